// RunFontCache.cpp: CRunFontCache, the fonts a paint pass of CMarkupStatic has made so far
#include "RunFontCache.h"
#include <cstddef>
#include <cstring>
#include <cwchar>

const CRunFontCache::ENTRY* CRunFontCache::Find(const LOGFONTW& lf) const
{
    for (int i = 0; i < m_nFonts; i++)
    {
        const LOGFONTW& lfEntry = m_aEntries[i].lf;
        if (memcmp(&lfEntry, &lf, offsetof(LOGFONTW, lfFaceName)) == 0 &&
            wcsncmp(lfEntry.lfFaceName, lf.lfFaceName, LF_FACESIZE) == 0)
            return &m_aEntries[i];
    }
    return NULL;
}

const CRunFontCache::ENTRY* CRunFontCache::Add(const LOGFONTW& lf, HFONT hFont, const TEXTMETRICW& tm, HFONT hKeep)
{
    int nIndex = m_nFonts;
    if (m_nFonts < MAX_FONTS)
    {
        m_nFonts++;
    }
    else
    {
        if (m_aEntries[m_nNextReplaced].hFont == hKeep)
            m_nNextReplaced = (m_nNextReplaced + 1) % MAX_FONTS;
        nIndex = m_nNextReplaced;
        m_nNextReplaced = (m_nNextReplaced + 1) % MAX_FONTS;
        ::DeleteObject(m_aEntries[nIndex].hFont);
    }
    ENTRY& entry = m_aEntries[nIndex];
    entry.lf = lf;
    entry.hFont = hFont;
    entry.tm = tm;
    return &entry;
}

BOOL CRunFontCache::Holds(HFONT hFont) const
{
    for (int i = 0; i < m_nFonts; i++)
    {
        if (m_aEntries[i].hFont == hFont)
            return TRUE;
    }
    return FALSE;
}

void CRunFontCache::DeleteAllExcept(HFONT hKeep)
{
    for (int i = 0; i < m_nFonts; i++)
    {
        if (m_aEntries[i].hFont != hKeep)
            ::DeleteObject(m_aEntries[i].hFont);
    }
    m_nFonts = 0;
    m_nNextReplaced = 0;
}
