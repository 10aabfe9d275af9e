// MarkupRead.cpp: a markup control's links followed: visited targets, and following a link by its index
#include "MarkupControl.h"

void CMarkupControl::MarkVisited(LPCSTR lpszTarget)
{
    for (size_t i = 0; i < m_aVisitedTargets.size(); i++)
    {
        if (m_aVisitedTargets[i] == lpszTarget)
            return;
    }
    m_aVisitedTargets.push_back(lpszTarget);
}

BOOL CMarkupStatic::IsLinkVisited(int nLink)
{
    if (nLink < 0 || nLink >= GetLinkCount())
        return FALSE;
    const CStringA& strTarget = m_pControl->m_doc.m_aLinks[nLink].strTarget;
    const std::vector<CStringA>& aVisited = m_pControl->m_aVisitedTargets;
    for (size_t i = 0; i < aVisited.size(); i++)
    {
        if (aVisited[i] == strTarget)
            return TRUE;
    }
    return FALSE;
}

// The target is copied first: an app command may set a new text, which replaces the links.
BOOL CMarkupStatic::FollowLink(int nLink)
{
    if (nLink < 0 || nLink >= GetLinkCount())
        return FALSE;
    CStringA strTarget = m_pControl->m_doc.m_aLinks[nLink].strTarget;
    return m_pControl->GotoLink(strTarget, SW_SHOW);
}
