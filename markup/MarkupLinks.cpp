// MarkupLinks.cpp: CMarkupStatic's link hot spots: hover poll, cursor, click, app commands
#include "MarkupStatic.h"
#include "GotoURL.h"
#include "Utf8Text.h"
#include <vector>

namespace
{
BOOL IsAscii(LPCTSTR psz)
{
    for (; *psz != '\0'; psz++)
    {
        if ((BYTE)*psz >= 0x80)
            return FALSE;
    }
    return TRUE;
}

// A UTF-8 text in the ANSI code page (characters it lacks become its default character).
CString ToAnsi(const CString& strUtf8)
{
    std::wstring str = Utf8ToUtf16(strUtf8, strUtf8.GetLength());
    if (str.empty())
        return CString();
    std::vector<char> buffer(str.size() * 2 + 1);
    int n = ::WideCharToMultiByte(CP_ACP, 0, str.data(), (int)str.size(), buffer.data(), (int)buffer.size(), NULL, NULL);
    return CString(buffer.data(), n > 0 ? n : 0);
}
}  // namespace

#include <algorithm>

// Index of the first hot spot (in recording order) that holds the screen point, or -1. The point
// is taken into client coordinates once, and only spots that can hold it are looked at: with the
// spots in order of their tops, and of their lefts along each line, those of a line or two and
// whose left is not right of the point. Spots left unmeasured are measured first when the point
// may lie in one of them.
int CMarkupStatic::FindLinkAt(POINT ptScreen)
{
    if (m_aLinkRects.GetSize() == 0)
        return -1;
    POINT pt = ptScreen;
    ScreenToClient(&pt);
    MeasureSpotsAt(pt);
    SortLinks();
    auto itOrder = m_anLinkOrder.begin();
    // Places before nEnd hold the spots whose top is at or above the point.
    int nEnd = (int)(std::upper_bound(itOrder, m_anLinkOrder.end(), pt.y,
                                      [this](LONG y, int nLink) { return y < HotSpot(nLink).top; }) - itOrder);
    int nFound = -1;
    for (int i = nEnd - 1; i >= 0 && m_anLinkReach[i] > pt.y; i = m_anLinkLineStart[i] - 1)
    {
        // The line of spots with this top, from its start to i: those whose left is not right of
        // the point, back to where none before reaches right of it.
        int nStart = m_anLinkLineStart[i];
        int j = (int)(std::upper_bound(itOrder + nStart, itOrder + i + 1, pt.x,
                                       [this](LONG x, int nLink) { return x < HotSpot(nLink).left; }) - itOrder) - 1;
        for (; j >= nStart && m_anLinkRightReach[j] > pt.x; j--)
        {
            int nLink = m_anLinkOrder[j];
            if ((nFound < 0 || nLink < nFound) && ::PtInRect(&HotSpot(nLink), pt))
                nFound = nLink;
        }
    }
    return nFound;
}

int CMarkupStatic::HitTestLink(POINT ptClient)
{
    POINT pt = ptClient;
    ClientToScreen(&pt);
    int nSpot = FindLinkAt(pt);
    if (nSpot < 0)
        return -1;
    for (int i = 0; i < GetLinkCount(); i++)
    {
        if (m_aLinks[i].strTarget == m_aLinkURLs[nSpot])
            return i;
    }
    return -1;
}

const RECT& CMarkupStatic::HotSpot(int nLink) const
{
    return *static_cast<const RECT*>(m_aLinkRects[nLink]);
}

// Orders the hot spots by top, and by left among equal tops, once after a paint recorded them.
void CMarkupStatic::SortLinks()
{
    if (m_bLinkOrderValid)
        return;
    int nLinks = m_aLinkRects.GetSize();
    m_anLinkOrder.resize(nLinks);
    for (int i = 0; i < nLinks; i++)
        m_anLinkOrder[i] = i;
    std::stable_sort(m_anLinkOrder.begin(), m_anLinkOrder.end(), [this](int a, int b) {
        const RECT& rcA = HotSpot(a);
        const RECT& rcB = HotSpot(b);
        return rcA.top != rcB.top ? rcA.top < rcB.top : rcA.left < rcB.left;
    });
    m_anLinkReach.resize(nLinks);
    m_anLinkRightReach.resize(nLinks);
    m_anLinkLineStart.resize(nLinks);
    LONG nReach = LONG_MIN;
    for (int i = 0; i < nLinks; i++)
    {
        const RECT& rc = HotSpot(m_anLinkOrder[i]);
        BOOL bNewLine = i == 0 || rc.top != HotSpot(m_anLinkOrder[i - 1]).top;
        m_anLinkLineStart[i] = bNewLine ? i : m_anLinkLineStart[i - 1];
        m_anLinkRightReach[i] = bNewLine ? rc.right : std::max(m_anLinkRightReach[i - 1], rc.right);
        nReach = std::max(nReach, rc.bottom);
        m_anLinkReach[i] = nReach;
    }
    m_bLinkOrderValid = TRUE;
}

// Every 80 ms while links are shown: the hand over a link, the saved cursor and a repaint on leaving.
void CMarkupStatic::OnTimer(UINT_PTR /*nIDEvent*/)
{
    if (m_aLinkRects.GetSize() == 0)
        return;

    POINT pt;
    ::GetCursorPos(&pt);
    m_bOnLink = FALSE;
    if (m_hLinkCursor != NULL && FindLinkAt(pt) >= 0)
    {
        HCURSOR hPrevious = ::SetCursor(m_hLinkCursor);
        if (m_hPrevCursor == NULL)
            m_hPrevCursor = hPrevious;
        m_bOnLink = TRUE;
    }
    if (!m_bOnLink && m_hPrevCursor != NULL)
    {
        ::SetCursor(m_hPrevCursor);
        m_hPrevCursor = NULL;
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    Default();
}

// Over a link the class cursor must not replace the hand.
BOOL CMarkupStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bOnLink)
        return FALSE;
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

void CMarkupStatic::OnClicked()
{
    POINT pt;
    ::GetCursorPos(&pt);
    int nLink = FindLinkAt(pt);
    if (nLink < 0)
        return;
    // A copy: the shell may pump messages, and a repaint empties and refills the link list.
    CString strTarget = m_aLinkURLs[nLink];
    GotoLink(strTarget, SW_SHOW);
}

// "APP:name" (also still in the quotes of its HREF) runs an app command; anything else is opened,
// through the Unicode launch when the target (UTF-8) is not ASCII.
BOOL CMarkupStatic::GotoLink(LPCTSTR lpszTarget, int nShowCmd)
{
    MarkVisited(lpszTarget);
    const unsigned char* psz = (const unsigned char*)lpszTarget;
    if (_mbsnbicmp(psz, (const unsigned char*)"APP:", 4) == 0)
        return ExecuteAppCommand(lpszTarget + 4);
    if (_mbsnbicmp(psz, (const unsigned char*)"\"APP:", 5) == 0)
        return ExecuteAppCommand(lpszTarget + 5);
    if (IsAscii(lpszTarget))
        return OpenURL(lpszTarget, nShowCmd);
    return OpenURLW(Utf8ToUtf16(lpszTarget, lstrlenA(lpszTarget)).c_str(), nShowCmd);
}

// The command names of the table are ANSI texts: the name (UTF-8) is compared in that form.
BOOL CMarkupStatic::ExecuteAppCommand(LPCTSTR lpszCommand)
{
    CString strName = IsAscii(lpszCommand) ? CString(lpszCommand) : ToAnsi(lpszCommand);
    if (!strName.IsEmpty() && strName[0] == '"')
        strName = strName.Mid(1);
    if (!strName.IsEmpty() && strName[strName.GetLength() - 1] == '"')
        strName = strName.Left(strName.GetLength() - 1);

    if (m_nAppCommands <= 0 || m_paAppCommands == NULL)
        return FALSE;
    for (int i = 0; i < m_nAppCommands; i++)
    {
        const APP_COMMAND& command = m_paAppCommands[i];
        if (command.pszCommand == NULL ||
            _mbsicmp((const unsigned char*)command.pszCommand, (const unsigned char*)(LPCTSTR)strName) != 0)
            continue;
        if (command.hWnd == NULL || !::IsWindow(command.hWnd))
            continue;
        ::SendMessageA(command.hWnd, command.uMessage, command.wParam, 0);
        return TRUE;
    }
    return FALSE;
}
