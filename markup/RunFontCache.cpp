// RunFontCache.cpp: CRunFontCache, the run fonts a CMarkupStatic has made, kept from one paint to the next
#include "RunFontCache.h"
#include <cstddef>
#include <cstring>

namespace
{
BOOL SameDescription(const LOGFONT& a, const LOGFONT& b)
{
    return memcmp(&a, &b, offsetof(LOGFONT, lfFaceName)) == 0 && strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
}  // namespace

CRunFontCache::ENTRY* CRunFontCache::Find(const LOGFONT& lf)
{
    for (int n = 0; n < m_nFonts; n++)
    {
        int i = (m_nLastFound + n) % m_nFonts;
        if (SameDescription(m_aEntries[i].lf, lf))
        {
            m_nLastFound = i;
            return &m_aEntries[i];
        }
    }
    return NULL;
}

CRunFontCache::ENTRY* CRunFontCache::FindFont(HFONT hFont)
{
    for (int i = 0; i < m_nFonts; i++)
    {
        if (m_aEntries[i].hFont == hFont)
            return &m_aEntries[i];
    }
    return NULL;
}

CRunFontCache::ENTRY* CRunFontCache::Add(const LOGFONT& lf, HFONT hFont, const TEXTMETRIC& tm, HFONT hKeep,
                                         HFONT hKeep2)
{
    int nIndex = m_nFonts;
    if (m_nFonts < MAX_FONTS)
    {
        m_nFonts++;
    }
    else
    {
        while (m_aEntries[m_nNextReplaced].hFont == hKeep || m_aEntries[m_nNextReplaced].hFont == hKeep2)
            m_nNextReplaced = (m_nNextReplaced + 1) % MAX_FONTS;
        nIndex = m_nNextReplaced;
        m_nNextReplaced = (m_nNextReplaced + 1) % MAX_FONTS;
        ::DeleteObject(m_aEntries[nIndex].hFont);
    }
    ENTRY& entry = m_aEntries[nIndex];
    entry.lf = lf;
    entry.hFont = hFont;
    entry.tm = tm;
    memset(entry.aWidths, 0xFF, sizeof(entry.aWidths));
    m_nLastFound = nIndex;
    return &entry;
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
    m_nLastFound = 0;
}

BOOL CRunFontCache::TextWidth(const ENTRY& entry, LPCTSTR psz, int nLength, LONG& cx)
{
    long long nWidth = 0;
    for (int i = 0; i < nLength; i++)
    {
        int nChar = entry.aWidths[(unsigned char)psz[i]];
        if (nChar < 0)
            return FALSE;
        nWidth += nChar;
    }
    cx = nWidth > 0x7FFFFFFF ? 0x7FFFFFFF : (LONG)nWidth;
    return TRUE;
}

void CRunFontCache::LearnWidths(ENTRY& entry, LPCTSTR psz, int nLength, const int* pnExtents)
{
    for (int i = 0; i < nLength; i++)
    {
        int nWidth = pnExtents[i] - (i > 0 ? pnExtents[i - 1] : 0);
        if (nWidth >= 0)
            entry.aWidths[(unsigned char)psz[i]] = nWidth;
    }
}
