// MarkupLinks.cpp: a markup control's link hot spots: hover poll, cursor, click, app commands
#include "MarkupControl.h"
#include "GotoURL.h"
#include "Utf8Text.h"
#include <vector>

namespace
{
BOOL IsAscii(LPCSTR psz)
{
    for (; *psz != '\0'; psz++)
    {
        if ((BYTE)*psz >= 0x80)
            return FALSE;
    }
    return TRUE;
}

// A UTF-8 text as the build's text: in an ANSI build in the ANSI code page (characters it lacks
// become its default character).
CString FromUtf8(LPCSTR pszUtf8)
{
    if (IsAscii(pszUtf8))
        return CString(pszUtf8);
    std::wstring str = Utf8ToUtf16(pszUtf8, lstrlenA(pszUtf8));
    return CString(str.data(), (int)str.size());
}

// Command names compare without case, by whole characters.
BOOL IsSameCommand(LPCTSTR pszName, LPCTSTR pszOther)
{
#ifdef UNICODE
    return ::CompareStringOrdinal(pszName, -1, pszOther, -1, TRUE) == CSTR_EQUAL;
#else
    return _mbsicmp((const unsigned char*)pszName, (const unsigned char*)pszOther) == 0;
#endif
}
}  // namespace

// The link under the point (client coordinates): the layout is laid out down to it. A point of
// the client area needs only the lines laid out so far below it.
int CMarkupStatic::HitTestLink(POINT ptClient)
{
    if (GetLinkCount() == 0)
        return -1;
    CMarkupLayout& layout = m_pControl->WindowLayout();
    RECT rcClient;
    GetClientRect(&rcClient);
    BOOL bInClient = ::PtInRect(&rcClient, ptClient);
    if (bInClient)
        layout.LayOutDownTo(ptClient.y + 1);
    return layout.HitTest(ptClient, bInClient);
}

// The hand shows while the cursor is over a link of this window: the system asks the window under
// the cursor for its cursor (WM_SETCURSOR), so no other window's link can show it. Leaving a link
// repaints the control once.
void CMarkupStatic::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    if (!m_pControl->m_bTrackingMouse)
    {
        TRACKMOUSEEVENT tme = { sizeof(tme), TME_LEAVE, m_hWnd, 0 };
        m_pControl->m_bTrackingMouse = ::TrackMouseEvent(&tme);
    }
    m_pControl->SetHoverLink(HitTestLink(point));
}

LRESULT CMarkupStatic::OnMouseLeave(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    m_pControl->m_bTrackingMouse = FALSE;
    m_pControl->SetHoverLink(-1);
    return 0;
}

void CMarkupControl::SetHoverLink(int nLink)
{
    BOOL bOnLink = nLink >= 0 && m_hLinkCursor != NULL;
    if (bOnLink)
        ::SetCursor(m_hLinkCursor);
    BOOL bLeft = m_bOnLink && !bOnLink;
    m_bOnLink = bOnLink;
    if (bLeft)
        m_wnd.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Over a link the hand, instead of the class cursor.
BOOL CMarkupStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_pControl->m_bOnLink && nHitTest == HTCLIENT)
    {
        ::SetCursor(m_pControl->m_hLinkCursor);
        return TRUE;
    }
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

// STN_CLICKED reflected by a parent of the class layer: the link under the cursor is followed.
void CMarkupStatic::OnClicked()
{
    m_pControl->m_click.NoteReflected();
    POINT pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    m_pControl->FollowLinkAt(pt);
}

// The control's own click. The static class below tells the parent (STN_CLICKED), as it always
// did; a parent of the class layer reflects that back to OnClicked, which follows the link. Any
// other parent keeps the notification, and the control follows the link itself once it is back.
void CMarkupStatic::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    BOOL bOuter = m_pControl->m_click.Begin();
    Default();
    if (m_pControl->m_click.End(bOuter, *this))
        m_pControl->FollowLinkAt(point);
}

void CMarkupControl::FollowLinkAt(POINT ptClient)
{
    int nLink = m_wnd.HitTestLink(ptClient);
    if (nLink < 0)
        return;
    // A copy: the link goes with the text, which the command may replace.
    CStringA strTarget = m_doc.m_aLinks[nLink].strTarget;
    GotoLink(strTarget, SW_SHOW);
}

// "APP:name" (also still in the quotes of its HREF) runs an app command; anything else is opened,
// through the Unicode launch when the target (UTF-8) is not ASCII.
BOOL CMarkupControl::GotoLink(LPCSTR lpszTarget, int nShowCmd)
{
    MarkVisited(lpszTarget);
    const unsigned char* psz = (const unsigned char*)lpszTarget;
    if (_mbsnbicmp(psz, (const unsigned char*)"APP:", 4) == 0)
        return ExecuteAppCommand(lpszTarget + 4);
    if (_mbsnbicmp(psz, (const unsigned char*)"\"APP:", 5) == 0)
        return ExecuteAppCommand(lpszTarget + 5);
    if (IsAscii(lpszTarget))
        return OpenURL(CString(lpszTarget), nShowCmd);
    return OpenURLW(Utf8ToUtf16(lpszTarget, lstrlenA(lpszTarget)).c_str(), nShowCmd);
}

// The command names of the table are texts of the build: the name (UTF-8) is compared in that form.
BOOL CMarkupControl::ExecuteAppCommand(LPCSTR lpszCommand)
{
    CString strName = FromUtf8(lpszCommand);
    if (!strName.IsEmpty() && strName[0] == '"')
        strName = strName.Mid(1);
    if (!strName.IsEmpty() && strName[strName.GetLength() - 1] == '"')
        strName = strName.Left(strName.GetLength() - 1);

    if (m_nAppCommands <= 0 || m_paAppCommands == NULL)
        return FALSE;
    for (int i = 0; i < m_nAppCommands; i++)
    {
        const APP_COMMAND& command = m_paAppCommands[i];
        if (command.pszCommand == NULL || !IsSameCommand(command.pszCommand, strName))
            continue;
        if (command.hWnd == NULL || !::IsWindow(command.hWnd))
            continue;
        ::SendMessage(command.hWnd, command.uMessage, command.wParam, 0);
        return TRUE;
    }
    return FALSE;
}
