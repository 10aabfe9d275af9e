// MarkupRead.cpp: CMarkupStatic's text as a reader reads it, and its links, gathered by the pass
#include "MarkupPass.h"
#include "Utf8Text.h"

// The run as read: placeholders become their characters (ReadCharacter, as the word layout
// decodes them), CR is dropped, and a line-break run (BR, HR or a CR LF of the text) is one new
// line. This is the one place that turns drawn runs into read text. Runs and the read text are UTF-8.
void CMarkupStatic::ReadRun(CMarkupPass& pass)
{
    const CString& strRun = pass.strRun;
    BOOL bLineBreak = IsLineBreakRun(strRun);
    // Most runs are plain text, read as they are.
    BOOL bPlain = !bLineBreak && strRun.Find((TCHAR)ENTITY_MARKER) < 0 && strRun.Find('\r') < 0;
    CString strDecoded;
    if (bLineBreak)
    {
        strDecoded = "\n";
    }
    else if (!bPlain)
    {
        std::string strChars;
        for (LPCTSTR psz = strRun; *psz != '\0';)
        {
            DWORD dwCode;
            if (*psz == '\r')
                psz++;
            else if (ReadCharacter(psz, dwCode))
                AppendUtf8(strChars, dwCode);
        }
        strDecoded = CString(strChars.data(), (int)strChars.size());
    }
    const CString& strRead = bPlain ? strRun : strDecoded;
    m_strReadText += strRead;
    std::vector<RECT> aLines;
    aLines.swap(m_aRunLines);
    if (!m_bInAnchor)
        return;

    // A new anchor begins a new link; its runs join it up to the anchor's end.
    if (m_aLinks.empty() || pass.nAnchor != pass.nReadAnchor)
    {
        m_aLinks.push_back(LINK());
        m_aLinks.back().strTarget = pass.strHref;
        pass.nReadAnchor = pass.nAnchor;
    }
    LINK& link = m_aLinks.back();
    link.strText += strRead;
    // The space that a line break leaves at the end of its line is no part of the link's place.
    if (bLineBreak)
        return;
    for (const RECT& rc : aLines)
        AddLinkLine(link, rc);
}

// Called by the word layout for each line of a link run: where the line's text is drawn (or would
// be, below the bottom). Unlike the run's hot spot, a wrapped run gets one rectangle per line.
void CMarkupStatic::NoteLinkLine(int x, const SIZE& sizeLine)
{
    RECT rc = { x, m_nCurrentY, AddSaturated(x, sizeLine.cx), AddSaturated(m_nCurrentY, sizeLine.cy) };
    m_aRunLines.push_back(rc);
}

// A run that continues the last one on the same line widens its rectangle; any other starts one.
void CMarkupStatic::AddLinkRect(LINK& link, const RECT& rc)
{
    if (!link.aRects.empty())
    {
        RECT& rcLast = link.aRects.back();
        if (rc.top == rcLast.top && rc.left <= rcLast.right && rc.right >= rcLast.left)
        {
            ::UnionRect(&rcLast, &rcLast, &rc);
            return;
        }
    }
    link.aRects.push_back(rc);
}

// After every pass: the read text belongs to the window text, the control is a tab stop exactly
// while it has a link, and the focused link is one that exists.
void CMarkupStatic::AfterPass()
{
    m_bTextRead = TRUE;
    int nLinks = (int)m_aLinks.size();
    if (m_nFocusLink >= nLinks)
        m_nFocusLink = nLinks - 1;
    if (m_nFocusLink < 0)
        m_nFocusLink = 0;
    DWORD dwStyle = GetStyle();
    DWORD dwWanted = nLinks > 0 ? (dwStyle | WS_TABSTOP) : (dwStyle & ~WS_TABSTOP);
    if (dwWanted != dwStyle)
        ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)dwWanted);
}

// A pass into a memory DC, for a text that has not been painted (a hidden control, or one whose
// text was set before its dialog was shown).
void CMarkupStatic::ReadPass()
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return;
    HDC hScreen = ::GetDC(NULL);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 1, 1);
    ::ReleaseDC(NULL, hScreen);
    if (hDC != NULL && hBitmap != NULL)
    {
        HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
        CDC dc;
        dc.Attach(hDC);
        PaintPass(&dc);
        dc.Detach();
        ::SelectObject(hDC, hOldBitmap);
        AfterPass();
    }
    if (hBitmap != NULL)
        ::DeleteObject(hBitmap);
    if (hDC != NULL)
        ::DeleteDC(hDC);
}

const CString& CMarkupStatic::GetReadText()
{
    if (!m_bTextRead)
        ReadPass();
    return m_strReadText;
}

int CMarkupStatic::GetLinkCount()
{
    if (!m_bTextRead)
        ReadPass();
    return (int)m_aLinks.size();
}

const CMarkupStatic::LINK* CMarkupStatic::GetLink(int nLink)
{
    if (nLink < 0 || nLink >= GetLinkCount())
        return NULL;
    MeasureDeferredSpots();
    return &m_aLinks[nLink];
}

int CMarkupStatic::GetFocusLink()
{
    return GetLinkCount() > 0 ? m_nFocusLink : -1;
}

void CMarkupStatic::MarkVisited(LPCTSTR lpszTarget)
{
    for (int i = 0; i < m_aVisitedTargets.GetSize(); i++)
    {
        if (m_aVisitedTargets[i] == lpszTarget)
            return;
    }
    m_aVisitedTargets.Add(lpszTarget);
}

BOOL CMarkupStatic::IsLinkVisited(int nLink)
{
    const LINK* pLink = GetLink(nLink);
    if (pLink == NULL)
        return FALSE;
    for (int i = 0; i < m_aVisitedTargets.GetSize(); i++)
    {
        if (m_aVisitedTargets[i] == pLink->strTarget)
            return TRUE;
    }
    return FALSE;
}

// The target is copied first: an app command may set a new text, which replaces the links.
BOOL CMarkupStatic::FollowLink(int nLink)
{
    const LINK* pLink = GetLink(nLink);
    if (pLink == NULL)
        return FALSE;
    CString strTarget = pLink->strTarget;
    return GotoLink(strTarget, SW_SHOW);
}
