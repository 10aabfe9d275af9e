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

// Index of the first hot spot that holds the screen point, or -1.
int CMarkupStatic::FindLinkAt(POINT ptScreen) const
{
    for (int i = 0; i < m_aLinkRects.GetSize(); i++)
    {
        const RECT* pRect = static_cast<const RECT*>(m_aLinkRects[i]);
        if (pRect == NULL)
            continue;
        RECT rc = *pRect;
        ClientToScreen(&rc);
        if (::PtInRect(&rc, ptScreen))
            return i;
    }
    return -1;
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
