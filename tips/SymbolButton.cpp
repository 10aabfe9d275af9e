// CSymbolButton: a push button that shows one glyph of a symbol font.
#include "SymbolButton.h"
#include "AccessibleControl.h"

BEGIN_MESSAGE_MAP(CSymbolButton, CButton)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSymbolButton::CSymbolButton()
    : m_nSymbol(180), m_pAccessible(NULL)
{
    ZeroMemory(&m_lf, sizeof(m_lf));
    m_lf.lfHeight = -30;
    m_lf.lfWeight = FW_NORMAL;
    m_lf.lfCharSet = DEFAULT_CHARSET;
    m_lf.lfQuality = CLEARTYPE_QUALITY;
    lstrcpyn(m_lf.lfFaceName, _T("WingDings"), LF_FACESIZE);
}

CSymbolButton::~CSymbolButton()
{
    CAccessibleControl::Release(m_pAccessible);
    m_font.DeleteObject();
}

void CSymbolButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    RecreateFont();
    ShowSymbol();
}

void CSymbolButton::SetSymbolFont(int nPointSize, LPCTSTR lpszFaceName, UINT nSymbol)
{
    // A face name longer than the field is cut to the field's 31 characters.
    m_lf.lfFaceName[0] = '\0';
    if (lpszFaceName != NULL)
        lstrcpyn(m_lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    m_lf.lfHeight = PointsToHeight(nPointSize);
    RecreateFont();
    SetSymbol(nSymbol);
}

void CSymbolButton::SetSymbol(UINT nSymbol)
{
    m_nSymbol = nSymbol;
    ShowSymbol();
}

// The caption is the one character of the glyph code's low byte (empty for a low byte of 0).
void CSymbolButton::ShowSymbol()
{
    TCHAR szCaption[2] = { (TCHAR)(m_nSymbol & 0xFF), '\0' };
    SetWindowText(szCaption);
}

void CSymbolButton::RecreateFont()
{
    m_font.DeleteObject();
    m_lf.lfQuality = CLEARTYPE_QUALITY;
    m_font.CreateFontIndirect(&m_lf);
    SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_font, TRUE);
}

// A negative height asks the font mapper for the character height of nPointSize on the display.
int CSymbolButton::PointsToHeight(int nPointSize)
{
    HDC hDC = ::CreateDC(_T("DISPLAY"), NULL, NULL, NULL);
    int nPixelsPerInch = ::GetDeviceCaps(hDC, LOGPIXELSY);
    ::DeleteDC(hDC);
    return -::MulDiv(nPointSize, nPixelsPerInch, 72);
}
