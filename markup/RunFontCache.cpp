// RunFontCache.cpp: CRunFontCache, the run fonts a CMarkupStatic has made, kept from one paint to the next
#include "RunFontCache.h"
#include <cstddef>
#include <cstring>
#include <cwchar>

namespace
{
// Letter case in the face name counts: "Arial" and "arial" become two entries. Bytes after the
// terminator are ignored, since they may differ between equal descriptions.
BOOL SameDescription(const LOGFONTW& a, const LOGFONTW& b)
{
    return memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName)) == 0 && wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
}  // namespace

// The fields before the face name and the face name up to its terminator, as SameDescription compares them.
size_t CRunFontCache::Hash(const LOGFONTW& lf)
{
    size_t nHash = 2166136261u;
    const BYTE* p = (const BYTE*)&lf;
    for (size_t i = 0; i < offsetof(LOGFONTW, lfFaceName); i++)
        nHash = (nHash ^ p[i]) * 16777619u;
    // Stopping at the terminator keeps the hash in step with SameDescription: equal descriptions
    // must hash alike, or Find would miss them.
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i] != 0; i++)
        nHash = (nHash ^ lf.lfFaceName[i]) * 16777619u;
    return nHash;
}

CRunFontCache::ENTRY* CRunFontCache::Find(const LOGFONTW& lf)
{
    // This pointer is read before any lookup, so whatever destroys entries must also reset it, as
    // ForgetUnmade and DeleteAllExcept do.
    if (m_pLastFound != NULL && SameDescription(m_pLastFound->lf, lf))
        return m_pLastFound;
    // Different descriptions can share a hash, so each candidate is still compared in full.
    auto range = m_byHash.equal_range(Hash(lf));
    for (auto it = range.first; it != range.second; ++it)
    {
        if (SameDescription(it->second->lf, lf))
        {
            m_pLastFound = it->second;
            return it->second;
        }
    }
    return NULL;
}

CRunFontCache::ENTRY* CRunFontCache::FindFont(HFONT hFont)
{
    // NULL marks an entry whose font is not kept, so it identifies none.
    if (hFont == NULL)
        return NULL;
    for (ENTRY* pEntry : m_made)
    {
        if (pEntry->hFont == hFont)
            return pEntry;
    }
    return NULL;
}

CRunFontCache::ENTRY* CRunFontCache::Add(const LOGFONTW& lf, HFONT hFont, const TEXTMETRICW& tm, HFONT hKeep,
                                         HFONT hKeep2)
{
    // Room is made before the limit is checked, so an entry that loses its font here can be
    // forgotten by ForgetUnmade too.
    MakeRoom(hKeep, hKeep2);
    if (m_entries.size() >= MAX_ENTRIES)
        ForgetUnmade();
    m_entries.emplace_back(new ENTRY);
    ENTRY& entry = *m_entries.back();
    entry.lf = lf;
    entry.hFont = hFont;
    entry.hHolder = NULL;
    entry.tm = tm;
    // Bytes of 0xFF make each int -1, which is WIDTH_UNKNOWN.
    memset(entry.aWidths, 0xFF, sizeof(entry.aWidths));
    m_byHash.emplace(Hash(lf), &entry);
    Hold(entry);
    m_pLastFound = &entry;
    return &entry;
}

void CRunFontCache::ForgetUnmade()
{
    // Entries with a font must survive because m_made points to them. Moving a unique_ptr leaves
    // the ENTRY at its address, so those pointers stay valid.
    std::vector<std::unique_ptr<ENTRY>> kept;
    for (std::unique_ptr<ENTRY>& pEntry : m_entries)
    {
        if (pEntry->hFont != NULL)
            kept.push_back(std::move(pEntry));
    }
    m_entries.swap(kept);
    m_byHash.clear();
    for (std::unique_ptr<ENTRY>& pEntry : m_entries)
        m_byHash.emplace(Hash(pEntry->lf), pEntry.get());
    m_pLastFound = NULL;
}

void CRunFontCache::SetFont(ENTRY& entry, HFONT hFont, HFONT hKeep, HFONT hKeep2)
{
    // The entry must have no font on arrival, or Hold would list it in m_made twice. Its metrics
    // and learned widths are left as they are.
    MakeRoom(hKeep, hKeep2);
    entry.hFont = hFont;
    Hold(entry);
}

// The entry's font joins those kept made, selected into a holder DC.
void CRunFontCache::Hold(ENTRY& entry)
{
    if (!m_freeHolders.empty())
    {
        entry.hHolder = m_freeHolders.back();
        m_freeHolders.pop_back();
    }
    else
    {
        entry.hHolder = ::CreateCompatibleDC(NULL);
    }
    // Without a DC the font is still listed as made, merely not selected anywhere; Release then
    // has nothing to undo.
    if (entry.hHolder != NULL)
        ::SelectObject(entry.hHolder, entry.hFont);
    m_made.push_back(&entry);
}

// The font leaves its holder DC (a font still selected must not be deleted), which is kept for the next.
void CRunFontCache::Release(ENTRY& entry)
{
    if (entry.hHolder == NULL)
        return;
    ::SelectObject(entry.hHolder, ::GetStockObject(SYSTEM_FONT));
    m_freeHolders.push_back(entry.hHolder);
    entry.hHolder = NULL;
}

void CRunFontCache::MakeRoom(HFONT hKeep, HFONT hKeep2)
{
    if (m_made.size() < MAX_FONTS)
        return;
    // If every font is one of the two to keep, none is deleted and the count may pass MAX_FONTS.
    for (auto it = m_made.begin(); it != m_made.end(); ++it)
    {
        ENTRY* pEntry = *it;
        if (pEntry->hFont == hKeep || pEntry->hFont == hKeep2)
            continue;
        Release(*pEntry);
        ::DeleteObject(pEntry->hFont);
        m_nDeletions++;
        pEntry->hFont = NULL;
        // Erasing invalidates the iterator, so the loop must end here.
        m_made.erase(it);
        return;
    }
}

void CRunFontCache::DeleteAllExcept(HFONT hKeep)
{
    // Counted even when no font is deleted, because callers' entry pointers become stale either
    // way.
    m_nDeletions++;
    for (ENTRY* pEntry : m_made)
    {
        // Even hKeep leaves its DC, and every holder lands in m_freeHolders, so the loop below
        // deletes them all.
        Release(*pEntry);
        if (pEntry->hFont != hKeep)
            ::DeleteObject(pEntry->hFont);
    }
    for (HDC hHolder : m_freeHolders)
        ::DeleteDC(hHolder);
    m_freeHolders.clear();
    m_made.clear();
    m_byHash.clear();
    m_entries.clear();
    m_pLastFound = NULL;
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
        // The scan goes on after an unknown width, since a later covered character overrides it:
        // widths 7, -1, -2 give WIDTHS_NONE, not WIDTHS_UNKNOWN. WIDTH_LEARNING (-3) counts as
        // unknown as well.
        if (nChar < 0)
            result = WIDTHS_UNKNOWN;
        else
            nWidth += nChar;
    }
    // The 64-bit sum is capped at the largest LONG instead of wrapping to a negative width.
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
