// MarkupFocus.cpp: CMarkupStatic's links from the keyboard: one tab stop per link, Enter and Space
#include "MarkupControl.h"

// Moves the keyboard focus to another link: the old and the new one are repainted, and screen
// readers hear of the new one (child ids count the links from 1).
void CMarkupControl::SetFocusLink(int nLink)
{
    if (nLink < 0 || nLink >= m_wnd.GetLinkCount() || nLink == m_nFocusLink)
        return;
    m_nFocusLink = nLink;
    m_wnd.Invalidate(TRUE);
    if (::GetFocus() == m_wnd.m_hWnd)
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_wnd.m_hWnd, OBJID_CLIENT, nLink + 1);
}

// A focus rectangle around each rectangle of the focused link, while the control has the focus
// and its window shows focus cues (a dialog hides them until the keyboard is used).
void CMarkupControl::DrawLinkFocus(CDC* pDC)
{
    if (!m_bHasFocus || (m_wnd.SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) != 0)
        return;
    const MARKUP_LINK* pLink = m_wnd.GetLink(m_nFocusLink);
    if (pLink == NULL)
        return;
    RECT rcClient;
    m_wnd.GetClientRect(&rcClient);
    COLORREF crOldText = ::SetTextColor(pDC->m_hDC, RGB(0, 0, 0));
    COLORREF crOldBk = ::SetBkColor(pDC->m_hDC, RGB(255, 255, 255));
    for (const RECT& rcLink : pLink->aRects)
    {
        RECT rc;
        if (::IntersectRect(&rc, &rcLink, &rcClient))
            ::DrawFocusRect(pDC->m_hDC, &rc);
    }
    ::SetTextColor(pDC->m_hDC, crOldText);
    ::SetBkColor(pDC->m_hDC, crOldBk);
}

// The dialog manager asks before it handles a key: Tab stays in the control while there is a
// link after the focused one (Shift+Tab: before it), so that the focus never stays trapped at an
// end; only when the control is the dialog's one tab stop does Tab go round its links. Enter goes
// to the link instead of the default button.
LRESULT CMarkupStatic::OnGetDlgCode(WPARAM /*wParam*/, LPARAM lParam)
{
    // Not a static label to the dialog manager: this platform's looks for a mnemonic in a static's
    // text whatever its SS_NOPREFIX, and an '&' of the markup would make one of the next character.
    LRESULT lCode = Default() & ~DLGC_STATIC;
    const MSG* pMsg = (const MSG*)lParam;
    int nLinks = GetLinkCount();
    if (pMsg == NULL || pMsg->message != WM_KEYDOWN || nLinks == 0)
        return lCode;
    if (pMsg->wParam == VK_TAB)
    {
        BOOL bBack = ::GetKeyState(VK_SHIFT) < 0;
        int nFocusLink = m_pControl->m_nFocusLink;
        BOOL bAtEnd = bBack ? nFocusLink <= 0 : nFocusLink >= nLinks - 1;
        HWND hWndParent = ::GetParent(m_hWnd);
        HWND hWndNext = hWndParent != NULL ? ::GetNextDlgTabItem(hWndParent, m_hWnd, bBack) : NULL;
        if (!bAtEnd || hWndNext == NULL || hWndNext == m_hWnd)
            lCode |= DLGC_WANTTAB;
    }
    else if (pMsg->wParam == VK_RETURN)
    {
        lCode |= DLGC_WANTMESSAGE;
    }
    return lCode;
}

LRESULT CMarkupStatic::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    int nLinks = GetLinkCount();
    if (nLinks == 0)
        return Default();
    switch (wParam)
    {
    case VK_TAB:
    {
        // Past an end only when nothing else takes the focus: round to the other end.
        int nFocusLink = m_pControl->m_nFocusLink;
        int nLink = ::GetKeyState(VK_SHIFT) < 0 ? nFocusLink - 1 : nFocusLink + 1;
        m_pControl->SetFocusLink(nLink < 0 ? nLinks - 1 : nLink >= nLinks ? 0 : nLink);
        return 0;
    }
    case VK_RETURN:
    case VK_SPACE:
        // A key held down follows the link once.
        if ((lParam & 0x40000000) == 0)
            FollowLink(m_pControl->m_nFocusLink);
        return 0;
    }
    return Default();
}

// Entering with Tab selects the first link, with Shift+Tab the last; any other way in (a click,
// a mnemonic, SetFocus) keeps the link focused before.
LRESULT CMarkupStatic::OnSetFocus(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    m_pControl->m_bHasFocus = TRUE;
    LRESULT lResult = Default();
    int nLinks = GetLinkCount();
    if (nLinks > 0 && ::GetKeyState(VK_TAB) < 0)
        m_pControl->m_nFocusLink = ::GetKeyState(VK_SHIFT) < 0 ? nLinks - 1 : 0;
    Invalidate(TRUE);
    if (nLinks > 0)
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, m_pControl->m_nFocusLink + 1);
    return lResult;
}

LRESULT CMarkupStatic::OnKillFocus(WPARAM wParam, LPARAM lParam)
{
    m_pControl->m_bHasFocus = FALSE;
    return OnFocusCueChange(wParam, lParam);
}

// WM_KILLFOCUS and WM_UPDATEUISTATE: the focus rectangle goes, or the cues were switched on or off.
LRESULT CMarkupStatic::OnFocusCueChange(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    LRESULT lResult = Default();
    Invalidate(TRUE);
    return lResult;
}

// A new text starts again at its first link, with no link followed yet and the cursor over none.
// The static class below may draw the new text itself, as plain text, at once (and ask for no
// paint): the control is invalidated so that its own paint replaces that.
LRESULT CMarkupStatic::OnSetText(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    LRESULT lResult = Default();
    m_pControl->ForgetText();
    m_pControl->m_nFocusLink = 0;
    m_pControl->m_bOnLink = FALSE;
    m_pControl->m_aVisitedTargets.clear();
    Invalidate(TRUE);
    return lResult;
}

// A new window font: the static class keeps it (and may draw the raw text with it); the text is
// laid out in it at the next paint.
LRESULT CMarkupStatic::OnSetFont(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    LRESULT lResult = Default();
    Invalidate(TRUE);
    return lResult;
}

// A new resolution: the window's font (the owner gives it one for the resolution, or the font set
// with SetLogFont) and every pixel size of the markup are read again at the next paint.
LRESULT CMarkupStatic::OnDpiChangedAfterParent(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    m_pControl->m_nDpi = 0;
    Invalidate(TRUE);
    return Default();
}

// A new width wraps the text anew, and a new height decides anew which lines fit: all of it is
// repainted, not only the strip the system would (the static class's windows do not redraw on a
// change of size).
LRESULT CMarkupStatic::OnSize(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    LRESULT lResult = Default();
    Invalidate(TRUE);
    return lResult;
}

// WM_SYSCOLORCHANGE and WM_ENABLE: the static class would draw the window text as plain text at
// once; the control paints itself instead.
LRESULT CMarkupStatic::OnRedrawOnly(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    Invalidate(TRUE);
    return 0;
}
