// CLinkLabel: a static text control that behaves as a hyperlink.
#include "LinkLabelState.h"
#include "GotoURL.h"
#include "AccessibleControl.h"

const UINT WM_VESKARO_CLICKED = ::RegisterWindowMessageA("WM_VESKARO_CLICKED");

static const UINT HOVER_POLL_MS = 100;
static const UINT_PTR TOOL_ID = 1;

BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_REGISTERED_MESSAGE(WM_ACC_DEFAULT_ACTION, OnAccDefaultAction)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_SETFOCUS, OnFocusChange)
    ON_MESSAGE(WM_KILLFOCUS, OnFocusChange)
    ON_MESSAGE(WM_UPDATEUISTATE, OnFocusChange)
END_MESSAGE_MAP()

CLinkLabel::CLinkLabel()
    : m_crLink(RGB(0, 0, 238)),
      m_crVisited(RGB(85, 26, 139)),
      m_crHover(RGB(255, 0, 0)),
      m_crBackground((COLORREF)-1),
      m_bAdjustToFit(TRUE),
      m_nTimerID(100),
      m_bGotoURL(TRUE),
      m_bNotifyParent(FALSE),
      m_bToolTip(TRUE),
      m_bNewWindow(FALSE),
      m_pState(new CLinkLabelState(*this))
{
}

CLinkLabel::~CLinkLabel()
{
    delete m_pState;
}

CLinkLabelState::CLinkLabelState(CLinkLabel& label)
    : m_label(label),
      m_bOverControl(FALSE),
      m_bVisited(FALSE),
      m_nUnderline(-1),
      m_bUnicodeURL(FALSE),
      m_hLinkCursor(NULL),
      m_pAccessible(NULL)
{
}

CLinkLabelState::~CLinkLabelState()
{
    CAccessibleControl::Release(m_pAccessible);
    // Destroying the shared system cursor does nothing; a copied one is ours.
    if (m_hLinkCursor != NULL)
    {
        ::DestroyCursor(m_hLinkCursor);
        m_hLinkCursor = NULL;
    }
    m_fontUnderline.DeleteObject();
}

// ---------------------------------------------------------------------------------------------
// Attaching

void CLinkLabel::PreSubclassWindow()
{
    // Clicks on a static control produce STN_CLICKED only with SS_NOTIFY; the link is a tab stop.
    ::SetWindowLong(m_hWnd, GWL_STYLE, (LONG)(GetStyle() | SS_NOTIFY | WS_TABSTOP));

    if (m_pState->m_strURL.IsEmpty())
        GetWindowText(m_pState->m_strURL);
    if (GetWindowTextLength() == 0)
        SetLabelText(m_pState->m_strURL);

    m_pState->MakeFonts((HFONT)SendMessage(WM_GETFONT));
    m_pState->FitWindowToText();
    m_pState->LoadLinkCursor();
    SetUnderline(-1);

    if (m_bToolTip)
    {
        CRect rect;
        GetClientRect(rect);
        m_pState->m_wndToolTip.Create(this, 0);
        m_pState->m_wndToolTip.AddTool(this, m_pState->m_strURL, rect, TOOL_ID);
    }

    CStatic::PreSubclassWindow();
}

void CLinkLabelState::MakeFonts(HFONT hFont)
{
    if (hFont == NULL)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    if (hFont == NULL)
        hFont = (HFONT)::GetStockObject(ANSI_VAR_FONT);
    LOGFONT lf;
    ZeroMemory(&lf, sizeof(lf));
    ::GetObject(hFont, sizeof(lf), &lf);
    // A label attached a second time makes its fonts afresh rather than leaking the old ones.
    m_fontStandard.DeleteObject();
    m_fontUnderline.DeleteObject();
    m_fontStandard.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_fontUnderline.CreateFontIndirect(&lf);
}

// A new resolution: the label takes the font its dialog now has (the one made for the
// resolution), fits itself to its text in it, and its tooltip answers over all of it.
LRESULT CLinkLabel::OnDpiChangedAfterParent(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CWnd* pParent = GetParent();
    HFONT hParentFont = pParent != NULL ? (HFONT)pParent->SendMessage(WM_GETFONT) : NULL;
    if (hParentFont != NULL)
    {
        BOOL bUnderlined = (HFONT)SendMessage(WM_GETFONT) == (HFONT)m_pState->m_fontUnderline;
        CFont fontStandard, fontUnderline;
        fontStandard.Attach(m_pState->m_fontStandard.Detach());
        fontUnderline.Attach(m_pState->m_fontUnderline.Detach());
        m_pState->MakeFonts(hParentFont);
        SetFont(bUnderlined ? &m_pState->m_fontUnderline : &m_pState->m_fontStandard, TRUE);
    }
    m_pState->FitWindowToText();
    CRect rect;
    GetClientRect(rect);
    m_pState->m_wndToolTip.SetToolRect(this, TOOL_ID, rect);
    Invalidate(TRUE);
    return Default();
}

BOOL CLinkLabel::DestroyWindow()
{
    KillTimer(m_nTimerID);
    return CStatic::DestroyWindow();
}

BOOL CLinkLabel::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip learns of the mouse over the label only through this relay.
    m_pState->m_wndToolTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------------
// Settings

void CLinkLabel::SetURL(CString strURL)
{
#ifdef UNICODE
    // The build's text is Unicode: one way to set it.
    SetURL((LPCWSTR)strURL);
#else
    m_pState->m_bUnicodeURL = FALSE;
    m_pState->m_strURLW.clear();
    m_pState->m_strURL = strURL;
    if (::IsWindow(m_hWnd))
    {
        m_pState->FitWindowToText();
        m_pState->m_wndToolTip.UpdateTipText(strURL, this, TOOL_ID);
    }
#endif
}

void CLinkLabel::SetURL(LPCWSTR lpszURL)
{
    m_pState->m_strURLW = lpszURL != NULL ? lpszURL : L"";
    m_pState->m_bUnicodeURL = TRUE;
    m_pState->m_strURL = CString(m_pState->m_strURLW.data(), (int)m_pState->m_strURLW.size());
    if (::IsWindow(m_hWnd))
    {
        m_pState->FitWindowToText();
        m_pState->m_wndToolTip.UpdateTipText(m_pState->m_strURLW.c_str(), this, TOOL_ID);
    }
}

const CString& CLinkLabel::GetURL() const
{
    return m_pState->m_strURL;
}

std::wstring CLinkLabel::GetURLW() const
{
    if (m_pState->m_bUnicodeURL)
        return m_pState->m_strURLW;
    CStringW strW(m_pState->m_strURL);
    return std::wstring(strW.GetString(), strW.GetLength());
}

BOOL CLinkLabel::IsVisited() const
{
    return m_pState->m_bVisited;
}

void CLinkLabel::SetVisited(BOOL bVisited)
{
    m_pState->m_bVisited = bVisited;
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

void CLinkLabel::SetUnderline(int nUnderline)
{
    if (nUnderline == m_pState->m_nUnderline)
        return;
    if (::IsWindow(m_hWnd))
    {
        SetFont(nUnderline == 1 ? &m_pState->m_fontUnderline : &m_pState->m_fontStandard, TRUE);
        Invalidate(TRUE);
    }
    m_pState->m_nUnderline = nUnderline;
}

void CLinkLabel::SetLabelText(LPCTSTR lpszText)
{
    if (lpszText == NULL)
        return;
#ifdef UNICODE
    AfxUseUnicodeText(m_hWnd);
#endif
    // The old text is wiped while the window still has its old size.
    SetWindowText(_T(""));
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    SetWindowText(lpszText);
    m_pState->FitWindowToText();
}

void CLinkLabel::SetLabelTextW(LPCWSTR lpszText)
{
    if (lpszText == NULL)
        return;
    AfxUseUnicodeText(m_hWnd);
    ::SetWindowTextW(m_hWnd, L"");
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ::SetWindowTextW(m_hWnd, lpszText);
    m_pState->FitWindowToText();
}

// ---------------------------------------------------------------------------------------------
// Size and cursor

void CLinkLabelState::FitWindowToText()
{
    if (!::IsWindow(m_label.m_hWnd) || !m_label.m_bAdjustToFit)
        return;

    CRect rcWnd, rcClient;
    m_label.GetWindowRect(rcWnd);
    m_label.GetClientRect(rcClient);
    m_label.ClientToScreen(rcClient);
    CWnd* pParent = m_label.GetParent();
    if (pParent != NULL)
    {
        pParent->ScreenToClient(rcWnd);
        pParent->ScreenToClient(rcClient);
    }

    // The window's Unicode text, which an ANSI text reads back as the window converted it.
    int nLength = ::GetWindowTextLengthW(m_label.m_hWnd);
    std::wstring strText(nLength > 0 ? nLength + 1 : 1, L'\0');
    nLength = ::GetWindowTextW(m_label.m_hWnd, &strText[0], (int)strText.size());
    CDC* pDC = m_label.GetDC();
    if (pDC == NULL)
        return;
    // Before the fonts exist the device context's own font measures; the fit is repeated later.
    CFont* pOldFont = m_fontUnderline.GetSafeHandle() != NULL ? pDC->SelectObject(&m_fontUnderline) : NULL;
    CSize sizeText(0, 0);
    ::GetTextExtentPoint32W(pDC->m_hDC, strText.c_str(), nLength > 0 ? nLength : 0, &sizeText);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
    m_label.ReleaseDC(pDC);

    // The non-client border stays as it is.
    int nWidth = sizeText.cx + (rcWnd.Width() - rcClient.Width());
    int nHeight = sizeText.cy + (rcWnd.Height() - rcClient.Height());

    DWORD dwStyle = m_label.GetStyle();
    if (dwStyle & SS_CENTERIMAGE)
    {
        int dy = (rcWnd.Height() - nHeight) / 2;
        rcWnd.InflateRect(0, -dy);
    }
    else
        rcWnd.bottom = rcWnd.top + nHeight;

    if (dwStyle & SS_CENTER)
    {
        int dx = (rcWnd.Width() - nWidth) / 2;
        rcWnd.InflateRect(-dx, 0);
    }
    else if (dwStyle & SS_RIGHT)
        rcWnd.left = rcWnd.right - nWidth;
    else
        rcWnd.right = rcWnd.left + nWidth;

    m_label.SetWindowPos(NULL, rcWnd.left, rcWnd.top, rcWnd.Width(), rcWnd.Height(), SWP_NOZORDER);
}

void CLinkLabelState::LoadLinkCursor()
{
    if (m_hLinkCursor == NULL)
        m_hLinkCursor = AfxLoadHandCursor();
}

// ---------------------------------------------------------------------------------------------
// Click

void CLinkLabelState::ReportOpenError(int /*nError*/)
{
}

void CLinkLabelState::NotifyParent()
{
    if (!m_label.m_bNotifyParent)
        return;
    CWnd* pParent = m_label.GetParent();
    if (pParent != NULL && ::IsWindow(pParent->m_hWnd))
        pParent->SendMessage(WM_VESKARO_CLICKED, (WPARAM)m_label.GetDlgCtrlID(), 0);
}

// The label's own click. The static class below tells the parent (STN_CLICKED); a parent of the
// class layer reflects that back to OnClicked. Any other parent keeps the notification, and the
// label opens its URL itself once it is back.
void CLinkLabel::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    BOOL bOuter = m_pState->m_click.Begin();
    Default();
    if (m_pState->m_click.End(bOuter, *this))
        OnClicked();
}

void CLinkLabel::OnClicked()
{
    m_pState->m_click.NoteReflected();
    // The poll keeps running until it sees the cursor outside.
    m_pState->m_bOverControl = FALSE;
    // A copy: the shell may pump messages, and a handler may set another URL meanwhile.
    CString strURL = m_pState->m_strURL;
    std::wstring strURLW = m_pState->m_strURLW;
    int nResult = 33;
    if (m_bGotoURL)
        nResult = m_pState->m_bUnicodeURL ? GotoURLW(strURLW.c_str(), SW_SHOW, m_bNewWindow)
                                          : GotoURL(strURL, SW_SHOW, m_bNewWindow);
    m_pState->m_bVisited = nResult > 32;
    if (m_pState->m_bVisited)
        SetVisited(TRUE);
    else
    {
        ::MessageBeep(MB_ICONEXCLAMATION);
        m_pState->ReportOpenError(nResult);
    }
    m_pState->NotifyParent();
}

// ---------------------------------------------------------------------------------------------
// Drawing and hover

HBRUSH CLinkLabel::CtlColor(CDC* pDC, UINT /*nCtlColor*/)
{
    if (m_pState->m_bOverControl)
        pDC->SetTextColor(m_crHover);
    else if (m_pState->m_bVisited)
        pDC->SetTextColor(m_crVisited);
    else
        pDC->SetTextColor(m_crLink);
    pDC->SetBkMode(TRANSPARENT);

    if (m_brBackground.GetSafeHandle() != NULL)
    {
        pDC->SetBkColor(m_crBackground);
        return m_brBackground;
    }
    // The static control then paints no background over what OnEraseBkgnd drew.
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

BOOL CLinkLabel::OnEraseBkgnd(CDC* pDC)
{
    if (pDC == NULL)
        return TRUE;
    CRect rect;
    GetClientRect(rect);
    COLORREF crBackground = m_crBackground;
    pDC->FillSolidRect(rect, crBackground == (COLORREF)-1 ? ::GetSysColor(COLOR_BTNFACE) : crBackground);
    return TRUE;
}

BOOL CLinkLabel::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/)
{
    if (m_pState->m_hLinkCursor == NULL)
        return FALSE;
    ::SetCursor(m_pState->m_hLinkCursor);
    return TRUE;
}

void CLinkLabel::OnMouseMove(UINT /*nFlags*/, CPoint /*point*/)
{
    if (!m_pState->m_bOverControl)
    {
        m_pState->m_bOverControl = TRUE;
        if (m_pState->m_nUnderline == -1)
            SetFont(&m_pState->m_fontUnderline, TRUE);
        Invalidate(TRUE);
        SetTimer(m_nTimerID, HOVER_POLL_MS, NULL);
    }
    Default();
}

void CLinkLabel::OnTimer(UINT_PTR /*nIDEvent*/)
{
    // Where the cursor is now; the label neither captures the mouse nor asks to hear of its leaving.
    // (The position of the timer message itself is not used: Wine gives timer messages the position
    // of an earlier mouse message, so a cursor that left for another program's window was never
    // seen outside.)
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CRect rect;
    GetClientRect(rect);
    if (!rect.PtInRect(point))
    {
        m_pState->m_bOverControl = FALSE;
        KillTimer(m_nTimerID);
        if (m_pState->m_nUnderline != 1)
            SetFont(&m_pState->m_fontStandard, TRUE);
        rect.bottom += 10;
        InvalidateRect(rect, TRUE);
    }
    Default();
}
