// CSymbolButton: a push button that shows one glyph of a symbol font.
#include "SymbolButtonState.h"
#include "AccessibleControl.h"

BEGIN_MESSAGE_MAP(CSymbolButton, CButton)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
END_MESSAGE_MAP()

CSymbolButton::CSymbolButton() : m_pState(new CSymbolButtonState(*this))
{
}

CSymbolButton::~CSymbolButton()
{
    delete m_pState;
}

CSymbolButtonState::CSymbolButtonState(CSymbolButton& button)
    : m_button(button), m_nSymbol(180), m_nPointSize(0), m_pAccessible(NULL)
{
    ZeroMemory(&m_lf, sizeof(m_lf));
    m_lf.lfHeight = -30;
    m_lf.lfWeight = FW_NORMAL;
    m_lf.lfCharSet = DEFAULT_CHARSET;
    m_lf.lfQuality = CLEARTYPE_QUALITY;
    lstrcpyn(m_lf.lfFaceName, _T("WingDings"), LF_FACESIZE);
}

CSymbolButtonState::~CSymbolButtonState()
{
    CAccessibleControl::Release(m_pAccessible);
    m_font.DeleteObject();
}

void CSymbolButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    m_pState->RecreateFont();
    m_pState->ShowSymbol();
}

void CSymbolButton::SetSymbolFont(int nPointSize, LPCTSTR lpszFaceName, UINT nSymbol)
{
    LOGFONT& lf = m_pState->m_lf;
    // A face name longer than the field is cut to the field's 31 characters.
    lf.lfFaceName[0] = '\0';
    if (lpszFaceName != NULL)
        lstrcpyn(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    m_pState->m_nPointSize = nPointSize;
    lf.lfHeight = m_pState->PointsToHeight(nPointSize);
    m_pState->m_nSymbol = nSymbol;
    m_pState->RecreateFont();
    m_pState->ShowSymbol();
}

void CSymbolButton::SetSymbol(UINT nSymbol)
{
    m_pState->m_nSymbol = nSymbol;
    m_pState->RecreateFont();
    m_pState->ShowSymbol();
}

// The caption is the one character of the glyph code's low byte (empty for a low byte of 0).
void CSymbolButtonState::ShowSymbol()
{
    TCHAR szCaption[2] = { (TCHAR)(m_nSymbol & 0xFF), '\0' };
    m_button.SetWindowText(szCaption);
}

void CSymbolButtonState::RecreateFont()
{
    m_lf.lfQuality = CLEARTYPE_QUALITY;
    LOGFONT lf = m_lf;
    lf.lfHeight = FitHeight(m_lf.lfHeight);
    CFont fontOld;
    fontOld.Attach(m_font.Detach());
    m_font.CreateFontIndirect(&lf);
    m_button.SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_font, TRUE);
}

// A negative height asks the font mapper for the character height of nPointSize at the window's
// resolution.
int CSymbolButtonState::PointsToHeight(int nPointSize)
{
    return -::MulDiv(nPointSize, (int)AfxGetWindowDpi(m_button.m_hWnd), 72);
}

// The height, or the largest smaller one whose glyph keeps off the button's frame (the client
// area less the edge on each side).
int CSymbolButtonState::FitHeight(int nHeight)
{
    if (m_button.m_hWnd == NULL || nHeight == 0 || (m_nSymbol & 0xFF) == 0)
        return nHeight;
    RECT rcRoom;
    m_button.GetClientRect(&rcRoom);
    ::InflateRect(&rcRoom, -::GetSystemMetrics(SM_CXEDGE), -::GetSystemMetrics(SM_CYEDGE));
    if (rcRoom.right <= rcRoom.left || rcRoom.bottom <= rcRoom.top || GlyphFits(nHeight, rcRoom))
        return nHeight;
    int nSign = nHeight < 0 ? -1 : 1;
    int nFits = 1, nTooLarge = nHeight * nSign;
    while (nTooLarge - nFits > 1)
    {
        int nTry = nFits + (nTooLarge - nFits) / 2;
        if (GlyphFits(nTry * nSign, rcRoom))
            nFits = nTry;
        else
            nTooLarge = nTry;
    }
    return nFits * nSign;
}

// Whether the glyph's ink (its black box) is no wider and no taller than rcRoom: the button
// centres its caption, so then it lies inside.
BOOL CSymbolButtonState::GlyphFits(int nHeight, const RECT& rcRoom)
{
    LOGFONT lf = m_lf;
    lf.lfHeight = nHeight;
    CFont font;
    if (!font.CreateFontIndirect(&lf))
        return TRUE;
    HDC hDC = ::GetDC(m_button.m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, font.m_hObject);
    GLYPHMETRICS gm;
    ZeroMemory(&gm, sizeof(gm));
    static const MAT2 s_identity = { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };
    DWORD dwResult = ::GetGlyphOutlineA(hDC, m_nSymbol & 0xFF, GGO_METRICS, &gm, 0, NULL, &s_identity);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_button.m_hWnd, hDC);
    if (dwResult == GDI_ERROR)
        return TRUE;
    return (int)gm.gmBlackBoxX <= rcRoom.right - rcRoom.left && (int)gm.gmBlackBoxY <= rcRoom.bottom - rcRoom.top;
}

// A new resolution: the point size is read for it and the font fitted to the button's new size.
LRESULT CSymbolButton::OnDpiChangedAfterParent(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_pState->m_nPointSize != 0)
        m_pState->m_lf.lfHeight = m_pState->PointsToHeight(m_pState->m_nPointSize);
    m_pState->RecreateFont();
    return Default();
}
