// MarkupStatic.cpp: CMarkupStatic construction, reset, set-up when attached, and the setters
#include "MarkupStatic.h"
#include "ColorText.h"
#include "Utf8Text.h"
#include <vector>
#include "AccessibleControl.h"

BEGIN_MESSAGE_MAP(CMarkupStatic, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
    ON_MESSAGE(WM_UPDATEUISTATE, OnFocusCueChange)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_REGISTERED_MESSAGE(WM_ACC_DEFAULT_ACTION, OnAccDefaultAction)
END_MESSAGE_MAP()

CMarkupStatic::CMarkupStatic()
{
    ZeroMemory(&m_lf, sizeof(m_lf));
    m_bUseLogFont = FALSE;
    m_hLinkCursor = NULL;
    m_paAppCommands = NULL;
    m_nAppCommands = 0;
    m_bTextRead = FALSE;
    m_nFocusLink = 0;
    m_pAccessible = NULL;
    m_bHasFocus = FALSE;
    m_nLeftMargin = m_nRightMargin = 0;
    m_nCurrentY = 0;
    ZeroMemory(&m_lfRunFontsBase, sizeof(m_lfRunFontsBase));
    ZeroMemory(&m_runFontsDC, sizeof(m_runFontsDC));
    m_bLinkOrderValid = FALSE;
    ForgetDeferredSpots();
    m_bPassTextRead = FALSE;
    ZeroMemory(&m_replayKey, sizeof(m_replayKey));
    m_nReplays = 0;
    m_fallback.SetRecord(&m_record);
    m_aLinkRects.SetSize(0);
    m_aLinkURLs.SetSize(0);
    m_hLinkCursor = AfxLoadHandCursor();
    InitEntityCodes();
    ResetState();
}

CMarkupStatic::~CMarkupStatic()
{
    CAccessibleControl::Release(m_pAccessible);
    ResetState();  // m_font then owns the one font left, and deletes it
    if (m_hLinkCursor != NULL)
    {
        ::DestroyCursor(m_hLinkCursor);
        m_hLinkCursor = NULL;
    }
    delete[] m_paAppCommands;
    m_paAppCommands = NULL;
}

void CMarkupStatic::InitEntityCodes()
{
    for (int i = 0; m_aEntities[i].pszName != NULL; i++)
        m_aEntities[i].cCode = (TCHAR)(i + 2);
}

void CMarkupStatic::ResetState()
{
    m_crBackground = ::GetSysColor(COLOR_WINDOW);
    m_crText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_nUnderline = m_nBold = m_nItalic = m_nStrikeOut = 0;
    m_nSubscript = m_nSuperscript = m_nHorizontalRules = 0;
    m_nRuleSize = 2;
    m_bTimerRunning = m_bOnLink = m_bInAnchor = m_bLineBreakRun = FALSE;
    m_hPrevCursor = NULL;
    RemoveLinks();
    EmptyRunFonts();
}

void CMarkupStatic::RemoveLinks()
{
    for (int i = 0; i < m_aLinkRects.GetSize(); i++)
        delete static_cast<RECT*>(m_aLinkRects[i]);
    m_aLinkRects.SetSize(0);
    m_aLinkURLs.SetSize(0);
    m_bLinkOrderValid = FALSE;
    ForgetDeferredSpots();
    m_aLinks.clear();
    m_strReadText.Empty();
    m_aRunLines.clear();
}

void CMarkupStatic::PreSubclassWindow()
{
    ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | SS_NOTIFY);
    CStatic::PreSubclassWindow();
    m_bHasFocus = ::GetFocus() == m_hWnd;

    LOGFONT lf;
    AfxGetWindowLogFont(m_hWnd, &lf);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
}

void CMarkupStatic::OnDestroy()
{
    if (m_bTimerRunning)
        KillTimer(HOVER_TIMER_ID);
    m_bTimerRunning = FALSE;
    EmptyRunFonts();
    CAccessibleControl::Release(m_pAccessible);
    CStatic::OnDestroy();
}

void CMarkupStatic::SetWindowText(LPCTSTR lpszString)
{
    ResetState();
    CStatic::SetWindowText(lpszString);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    GetLinkCount();  // reads a text that was not painted, for the tab stop
}

void CMarkupStatic::SetWindowTextW(LPCWSTR lpszString)
{
    ResetState();
    AfxUseUnicodeText(m_hWnd);
    ::SetWindowTextW(m_hWnd, lpszString);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    GetLinkCount();  // reads a text that was not painted, for the tab stop
}

// The window's text in UTF-8, its entities replaced: the text every pass parses. A window keeps
// its text as Unicode: an ANSI text set through the ANSI calls reads back as the window converted
// it, with the ANSI code page. It is read without a message, which would pass the ANSI procedures
// of the class library and lose what the ANSI code page cannot hold; and only once after each
// WM_SETTEXT, since a long text takes time to copy and to search for entities.
const CString& CMarkupStatic::GetPassText()
{
    if (m_bPassTextRead)
        return m_strPassText;
    // The length message gives the size to start with; the text itself decides.
    std::vector<WCHAR> buffer(::GetWindowTextLengthW(m_hWnd) + 2);
    int nLength;
    for (;;)
    {
        nLength = ::InternalGetWindowText(m_hWnd, buffer.data(), (int)buffer.size());
        if (nLength < (int)buffer.size() - 1)
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::string str = Utf16ToUtf8(buffer.data(), nLength > 0 ? nLength : 0);
    m_strPassText = ReplaceEntities(CString(str.data(), (int)str.size()));
    m_bPassTextRead = TRUE;
    return m_strPassText;
}

COLORREF CMarkupStatic::SetBkColor(COLORREF crColor)
{
    COLORREF crOld = m_crBackground;
    m_crBackground = crColor;
    return crOld;
}

COLORREF CMarkupStatic::SetTextColor(COLORREF crColor)
{
    COLORREF crOld = m_crText;
    m_crText = crColor;
    return crOld;
}

COLORREF CMarkupStatic::SetBkColor(LPCTSTR lpszColor)
{
    CColorSpec color(lpszColor);
    COLORREF crOld = m_crBackground;
    m_crBackground = color.GetColor();
    return crOld;
}

COLORREF CMarkupStatic::SetTextColor(LPCTSTR lpszColor)
{
    CColorSpec color(lpszColor);
    COLORREF crOld = m_crText;
    m_crText = color.GetColor();
    return crOld;
}

void CMarkupStatic::SetMargins(int nLeft, int nRight)
{
    m_nLeftMargin = nLeft;
    m_nRightMargin = nRight;
}

void CMarkupStatic::SetLogFont(const LOGFONT* pLogFont)
{
    if (pLogFont == NULL)
        return;
    m_lf = *pLogFont;
    m_bUseLogFont = TRUE;
}

void CMarkupStatic::SetAppCommands(APP_COMMAND* pCommands, int nCommands)
{
    delete[] m_paAppCommands;
    m_paAppCommands = NULL;
    m_nAppCommands = 0;
    if (pCommands == NULL || nCommands <= 0)
        return;
    m_paAppCommands = new APP_COMMAND[nCommands];
    for (int i = 0; i < nCommands; i++)
        m_paAppCommands[i] = pCommands[i];
    m_nAppCommands = nCommands;
}
