// MarkupStatic.cpp: CMarkupStatic construction, set-up when attached and the setters; the state
// behind it, and the document and layout every paint, click and reader reads
#include "MarkupControl.h"
#include "MarkupEntities.h"
#include "ColorText.h"
#include "MarkupFonts.h"
#include "Utf8Text.h"
#include <vector>
#include "AccessibleControl.h"

#ifndef WM_MOUSELEAVE
#define WM_MOUSELEAVE 0x02A3
#endif

BEGIN_MESSAGE_MAP(CMarkupStatic, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
    ON_MESSAGE(WM_UPDATEUISTATE, OnFocusCueChange)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_SIZE, OnSize)
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnRedrawOnly)
    ON_MESSAGE(WM_ENABLE, OnRedrawOnly)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_REGISTERED_MESSAGE(WM_ACC_DEFAULT_ACTION, OnAccDefaultAction)
END_MESSAGE_MAP()

CMarkupControl::CMarkupControl(CMarkupStatic& wnd) : m_wnd(wnd)
{
    ZeroMemory(&m_lf, sizeof(m_lf));
    m_bUseLogFont = FALSE;
    m_paAppCommands = NULL;
    m_nAppCommands = 0;
    m_nFocusLink = 0;
    m_pAccessible = NULL;
    m_bHasFocus = FALSE;
    m_bTrackingMouse = FALSE;
    m_nLeftMargin = m_nRightMargin = 0;
    m_nDpi = 0;
    m_nDocDpi = 0;
    m_bDocValid = FALSE;
    m_bLinkRectsValid = FALSE;
    ZeroMemory(&m_lfDocBase, sizeof(m_lfDocBase));
    m_hLinkCursor = AfxLoadHandCursor();
    ResetState();
    CMarkupFontCache::AddUser();
}

CMarkupControl::~CMarkupControl()
{
    CAccessibleControl::Release(m_pAccessible);
    if (m_hLinkCursor != NULL)
        ::DestroyCursor(m_hLinkCursor);
    delete[] m_paAppCommands;
    ForgetText();
    CMarkupFontCache::RemoveUser();
}

CMarkupStatic::CMarkupStatic() : m_pControl(new CMarkupControl(*this))
{
}

CMarkupStatic::~CMarkupStatic()
{
    delete m_pControl;
}

void CMarkupControl::ResetState()
{
    m_crBackground = ::GetSysColor(COLOR_WINDOW);
    m_crText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_bOnLink = FALSE;
}

// The document and its layout go with the text they were made from; the memory a long text took
// is given back.
void CMarkupControl::ForgetText()
{
    m_doc.Clear();
    m_bDocValid = FALSE;
    m_layout.Clear();
    m_bLinkRectsValid = FALSE;
}

void CMarkupStatic::PreSubclassWindow()
{
    // SS_NOTIFY: clicks and the mouse come to the control. SS_NOPREFIX: an '&' of the text is no
    // dialog mnemonic (the static class would take the character after it as one).
    ::SetWindowLong(m_hWnd, GWL_STYLE, ::GetWindowLong(m_hWnd, GWL_STYLE) | SS_NOTIFY | SS_NOPREFIX);
    CStatic::PreSubclassWindow();
    m_pControl->m_bHasFocus = ::GetFocus() == m_hWnd;
}

BOOL CMarkupStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CStatic::Create(NULL, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // Set as a text: kept exactly, and a tab stop when it has a link.
    SetWindowText(lpszText != NULL ? lpszText : _T(""));
    return TRUE;
}

void CMarkupStatic::OnDestroy()
{
    CAccessibleControl::Release(m_pControl->m_pAccessible);
    m_pControl->ForgetText();
    CStatic::OnDestroy();
}

void CMarkupStatic::SetWindowText(LPCTSTR lpszString)
{
    m_pControl->ResetState();
#ifdef UNICODE
    AfxUseUnicodeText(m_hWnd);
#endif
    CStatic::SetWindowText(lpszString);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_pControl->UpdateTabStop();
}

#ifdef UNICODE
void CMarkupStatic::SetWindowText(LPCSTR lpszString)
{
    SetWindowText(lpszString != NULL ? (LPCTSTR)CString(lpszString) : NULL);
}
#else
void CMarkupStatic::SetWindowTextW(LPCWSTR lpszString)
{
    m_pControl->ResetState();
    AfxUseUnicodeText(m_hWnd);
    ::SetWindowTextW(m_hWnd, lpszString);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_pControl->UpdateTabStop();
}
#endif

// The window's font, or the stock system font when the window has none; m_lf once set. The face
// name is zero-padded, so that descriptions compare as bytes.
void CMarkupControl::GetBaseLogFont(LOGFONTW* pLogFont)
{
    LOGFONT lf;
    if (m_bUseLogFont)
        lf = m_lf;
    else
        AfxGetWindowLogFont(m_wnd.m_hWnd, &lf);
    ZeroMemory(pLogFont, sizeof(*pLogFont));
    memcpy(pLogFont, &lf, offsetof(LOGFONTW, lfFaceName));
    CStringW strFace(lf.lfFaceName, (int)_tcsnlen(lf.lfFaceName, LF_FACESIZE));
    lstrcpynW(pLogFont->lfFaceName, strFace, LF_FACESIZE);
}

// The window's text in UTF-8, its entities replaced. A window keeps its text as Unicode: an ANSI
// text set through the ANSI calls reads back as the window converted it. It is read without a
// message, which would pass the ANSI procedures of the class library and lose what the ANSI code
// page cannot hold.
CStringA CMarkupControl::ReadPassText()
{
    HWND hWnd = m_wnd.m_hWnd;
    std::vector<WCHAR> buffer(::GetWindowTextLengthW(hWnd) + 2);
    int nLength;
    for (;;)
    {
        nLength = ::InternalGetWindowText(hWnd, buffer.data(), (int)buffer.size());
        if (nLength < (int)buffer.size() - 1)
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::string str = Utf16ToUtf8(buffer.data(), nLength > 0 ? nLength : 0);
    return CMarkupEntities::ReplaceEntities(CStringA(str.data(), (int)str.size()));
}

// The resolution the window is drawn for, read once and again after it changed.
UINT CMarkupControl::Dpi()
{
    if (m_nDpi == 0 && m_wnd.m_hWnd != NULL)
        m_nDpi = AfxGetWindowDpi(m_wnd.m_hWnd);
    return m_nDpi != 0 ? m_nDpi : AFX_DEFAULT_DPI;
}

// The window text parsed, again after every WM_SETTEXT and when the base font or the resolution
// changed.
CMarkupDocument& CMarkupControl::Document()
{
    LOGFONTW lfBase;
    GetBaseLogFont(&lfBase);
    UINT nDpi = Dpi();
    if (!m_bDocValid || memcmp(&lfBase, &m_lfDocBase, sizeof(lfBase)) != 0 || nDpi != m_nDocDpi)
    {
        ForgetText();
        if (m_wnd.m_hWnd != NULL)
            m_doc.Parse(ReadPassText(), lfBase, nDpi);
        m_lfDocBase = lfBase;
        m_nDocDpi = nDpi;
        m_bDocValid = TRUE;
    }
    return m_doc;
}

// What the layout for hDC depends on; the screen's resolution when there is no DC.
MARKUP_LAYOUT_INPUT CMarkupControl::MakeLayoutInput(HDC hDC)
{
    MARKUP_LAYOUT_INPUT input;
    ZeroMemory(&input, sizeof(input));
    RECT rc = { 0, 0, 0, 0 };
    if (m_wnd.m_hWnd != NULL)
        ::GetClientRect(m_wnd.m_hWnd, &rc);
    input.nClientWidth = rc.right;
    input.nLeftMargin = AfxScaleForDpi(m_nLeftMargin, Dpi());
    input.nRightMargin = AfxScaleForDpi(m_nRightMargin, Dpi());
    GetBaseLogFont(&input.lfBase);
    if (hDC != NULL)
    {
        input.nLogPixelsX = ::GetDeviceCaps(hDC, LOGPIXELSX);
        input.nLogPixelsY = ::GetDeviceCaps(hDC, LOGPIXELSY);
    }
    else
    {
        // The screen's resolution, read once: the mouse asks for the layout at every move, and a
        // DC of the screen costs more than the rest of the question.
        static int s_nLogPixelsX = 0, s_nLogPixelsY = 0;
        if (s_nLogPixelsX == 0)
        {
            HDC hScreen = ::GetDC(NULL);
            s_nLogPixelsX = ::GetDeviceCaps(hScreen, LOGPIXELSX);
            s_nLogPixelsY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
            ::ReleaseDC(NULL, hScreen);
        }
        input.nLogPixelsX = s_nLogPixelsX;
        input.nLogPixelsY = s_nLogPixelsY;
    }
    return input;
}

// The window's layout, made anew when anything it depends on changed.
CMarkupLayout& CMarkupControl::WindowLayout()
{
    CMarkupDocument& doc = Document();
    MARKUP_LAYOUT_INPUT input = MakeLayoutInput(NULL);
    if (!m_layout.IsFor(&doc, input))
    {
        m_layout.Reset(&doc, input);
        m_bLinkRectsValid = FALSE;
    }
    return m_layout;
}

// The control is a tab stop exactly while it has a link; the focused link is one that exists.
void CMarkupControl::UpdateTabStop()
{
    if (m_wnd.m_hWnd == NULL)
        return;
    int nLinks = m_wnd.GetLinkCount();
    if (m_nFocusLink >= nLinks)
        m_nFocusLink = nLinks - 1;
    if (m_nFocusLink < 0)
        m_nFocusLink = 0;
    DWORD dwStyle = m_wnd.GetStyle();
    DWORD dwWanted = nLinks > 0 ? (dwStyle | WS_TABSTOP) : (dwStyle & ~WS_TABSTOP);
    if (dwWanted != dwStyle)
        ::SetWindowLong(m_wnd.m_hWnd, GWL_STYLE, (LONG)dwWanted);
}

const CStringA& CMarkupStatic::GetReadText()
{
    return m_pControl->Document().m_strReadText;
}

int CMarkupStatic::GetLinkCount()
{
    return (int)m_pControl->Document().m_aLinks.size();
}

// The link with the rectangles of its lines: reading the links lays the whole text out.
const CMarkupStatic::LINK* CMarkupStatic::GetLink(int nLink)
{
    if (nLink < 0 || nLink >= GetLinkCount())
        return NULL;
    CMarkupControl& control = *m_pControl;
    CMarkupLayout& layout = control.WindowLayout();
    if (!control.m_bLinkRectsValid)
    {
        std::vector<std::vector<RECT>> aRects;
        layout.GetLinkRects(aRects);
        for (size_t i = 0; i < aRects.size() && i < control.m_doc.m_aLinks.size(); i++)
            control.m_doc.m_aLinks[i].aRects.swap(aRects[i]);
        control.m_bLinkRectsValid = TRUE;
    }
    return &control.m_doc.m_aLinks[nLink];
}

int CMarkupStatic::GetFocusLink()
{
    return GetLinkCount() > 0 ? m_pControl->m_nFocusLink : -1;
}

COLORREF CMarkupStatic::SetBkColor(COLORREF crColor)
{
    COLORREF crOld = m_pControl->m_crBackground;
    m_pControl->m_crBackground = crColor;
    return crOld;
}

COLORREF CMarkupStatic::SetTextColor(COLORREF crColor)
{
    COLORREF crOld = m_pControl->m_crText;
    m_pControl->m_crText = crColor;
    return crOld;
}

COLORREF CMarkupStatic::SetBkColor(LPCTSTR lpszColor)
{
    CColorSpec color(lpszColor != NULL ? (LPCSTR)CStringA(lpszColor) : NULL);
    COLORREF crOld = m_pControl->m_crBackground;
    m_pControl->m_crBackground = color.GetColor();
    return crOld;
}

COLORREF CMarkupStatic::SetTextColor(LPCTSTR lpszColor)
{
    CColorSpec color(lpszColor != NULL ? (LPCSTR)CStringA(lpszColor) : NULL);
    COLORREF crOld = m_pControl->m_crText;
    m_pControl->m_crText = color.GetColor();
    return crOld;
}

void CMarkupStatic::SetMargins(int nLeft, int nRight)
{
    m_pControl->m_nLeftMargin = nLeft;
    m_pControl->m_nRightMargin = nRight;
}

void CMarkupStatic::SetLogFont(const LOGFONT* pLogFont)
{
    if (pLogFont == NULL)
        return;
    m_pControl->m_lf = *pLogFont;
    m_pControl->m_bUseLogFont = TRUE;
}

void CMarkupStatic::SetAppCommands(APP_COMMAND* pCommands, int nCommands)
{
    delete[] m_pControl->m_paAppCommands;
    m_pControl->m_paAppCommands = NULL;
    m_pControl->m_nAppCommands = 0;
    if (pCommands == NULL || nCommands <= 0)
        return;
    m_pControl->m_paAppCommands = new APP_COMMAND[nCommands];
    for (int i = 0; i < nCommands; i++)
        m_pControl->m_paAppCommands[i] = pCommands[i];
    m_pControl->m_nAppCommands = nCommands;
}
