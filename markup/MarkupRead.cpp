// MarkupRead.cpp: CMarkupStatic's links followed: visited targets, and following a link by its index
#include "MarkupStatic.h"

void CMarkupStatic::MarkVisited(LPCSTR lpszTarget)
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
    const CStringA& strTarget = m_doc.m_aLinks[nLink].strTarget;
    for (size_t i = 0; i < m_aVisitedTargets.size(); i++)
    {
        if (m_aVisitedTargets[i] == strTarget)
            return TRUE;
    }
    return FALSE;
}

// The target is copied first: an app command may set a new text, which replaces the links.
BOOL CMarkupStatic::FollowLink(int nLink)
{
    if (nLink < 0 || nLink >= GetLinkCount())
        return FALSE;
    CStringA strTarget = m_doc.m_aLinks[nLink].strTarget;
    return GotoLink(strTarget, SW_SHOW);
}
