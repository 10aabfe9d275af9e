// RunFontCache.cpp: CRunFontCache, the run fonts a CMarkupStatic has made, kept from one paint to the next
#include "RunFontCache.h"
#include <cstddef>
#include <cstring>
#include <cwchar>

namespace
{
BOOL SameDescription(const LOGFONTW& a, const LOGFONTW& b)
{
    return memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName)) == 0 && wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
}  // namespace

CRunFontCache::ENTRY* CRunFontCache::Find(const LOGFONTW& lf)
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

CRunFontCache::ENTRY* CRunFontCache::Add(const LOGFONTW& lf, HFONT hFont, const TEXTMETRICW& tm, HFONT hKeep,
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
    entry.otherWidths.clear();
    m_nLastFound = nIndex;
    return &entry;
}

void CRunFontCache::DeleteAllExcept(HFONT hKeep)
{
    for (int i = 0; i < m_nFonts; i++)
    {
        if (m_aEntries[i].hFont != hKeep)
            ::DeleteObject(m_aEntries[i].hFont);
        m_aEntries[i].otherWidths.clear();
    }
    m_nFonts = 0;
    m_nNextReplaced = 0;
    m_nLastFound = 0;
}

CRunFontCache::WIDTHS CRunFontCache::TextWidth(const ENTRY& entry, const WCHAR* psz, int n, LONG& cx)
{
    long long nWidth = 0;
    WIDTHS result = WIDTHS_KNOWN;
    for (int i = 0; i < n; i++)
    {
        WCHAR ch = psz[i];
        if (ch >= 0xD800 && ch <= 0xDFFF)
            return WIDTHS_NONE;
        int nChar = ch < 256 ? entry.aWidths[ch] : GetWidth(entry, ch);
        if (nChar == WIDTH_COVERED)
            return WIDTHS_NONE;
        if (nChar < 0)
            result = WIDTHS_UNKNOWN;
        else
            nWidth += nChar;
    }
    if (result == WIDTHS_KNOWN)
        cx = nWidth > 0x7FFFFFFF ? 0x7FFFFFFF : (LONG)nWidth;
    return result;
}

int CRunFontCache::GetWidth(const ENTRY& entry, WCHAR ch)
{
    if (ch < 256)
        return entry.aWidths[ch];
    auto found = entry.otherWidths.find(ch);
    return found != entry.otherWidths.end() ? found->second : (int)WIDTH_UNKNOWN;
}

void CRunFontCache::SetWidth(ENTRY& entry, WCHAR ch, int nWidth)
{
    if (ch < 256)
        entry.aWidths[ch] = nWidth;
    else
        entry.otherWidths[ch] = nWidth;
}
