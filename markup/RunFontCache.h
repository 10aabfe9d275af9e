// RunFontCache.h: CRunFontCache, the run fonts a CMarkupStatic has made, kept from one paint to the next
#pragma once

#include <windows.h>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

// Markup switches between a few fonts many times (bold, a link, back to plain ...), and every paint
// of the same text uses the same ones. A run whose font description was seen before is measured
// with the metrics and character widths read then, and drawn in the font made then while it is
// kept: a font made from the same description draws and measures the same, and making, selecting
// and measuring a font is most of the cost of a paint. Each font kept made stays selected into a
// memory DC of its own: the platform keeps the glyphs of only a few fonts that no DC has selected,
// and switching between more fonts than that from run to run would have it read them again for
// every run drawn. Only a few fonts are kept made; the
// metrics and widths of every description met stay (up to a limit), so that text that is only
// measured (a link below the bottom) needs no font at all the next time. The control empties the
// cache when its text or its base font changes, when the DC it paints into is of another kind,
// and when it goes.
class CRunFontCache
{
public:
    struct ENTRY
    {
        LOGFONTW lf;     // the description the font was made from
        HFONT hFont;     // the font, or NULL while it is not kept made
        HDC hHolder;     // the memory DC that keeps hFont selected, or NULL
        TEXTMETRICW tm;  // its metrics in the DC it was made for
        // The advance width of each character in this font, WIDTH_UNKNOWN (or absent) until a
        // text holding it was measured, WIDTH_COVERED for one the font lacks.
        int aWidths[256];
        std::unordered_map<WCHAR, int> otherWidths;
    };
    enum { MAX_FONTS = 16, MAX_ENTRIES = 8192 };
    // Widths that are none: not measured yet, drawn in a covering face, being measured now.
    enum { WIDTH_UNKNOWN = -1, WIDTH_COVERED = -2, WIDTH_LEARNING = -3 };
    // What the widths of a text say: its width, that one is not known yet, or that they cannot
    // give it (a character the font lacks, or one of two units, measured whole).
    enum WIDTHS { WIDTHS_KNOWN, WIDTHS_UNKNOWN, WIDTHS_NONE };

    CRunFontCache() : m_pLastFound(NULL), m_nDeletions(0) {}
    ~CRunFontCache() { DeleteAllExcept(NULL); }

    // The entry made from a description equal to lf (face name compared up to its terminator), or NULL.
    ENTRY* Find(const LOGFONTW& lf);
    ENTRY* FindFont(HFONT hFont);
    // Adds a description with its font, which the cache then owns, and its metrics. With
    // MAX_ENTRIES kept, the entries without a font are forgotten first, so that no text can make
    // the cache grow without end; entries returned before may then be gone.
    ENTRY* Add(const LOGFONTW& lf, HFONT hFont, const TEXTMETRICW& tm, HFONT hKeep, HFONT hKeep2);
    // The font made again for an entry whose font is not kept.
    void SetFont(ENTRY& entry, HFONT hFont, HFONT hKeep, HFONT hKeep2);
    // Deletes every font but hKeep, which the caller owns from then on, and forgets every entry.
    void DeleteAllExcept(HFONT hKeep);
    BOOL IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return (int)m_entries.size(); }
    // How many times fonts were deleted (or all let go): while it stays, every font kept is the same.
    int GetDeletions() const { return m_nDeletions; }

    // The width of n UTF-16 units in the entry's font, as the text is measured: the sum of their
    // widths (cx is set only for WIDTHS_KNOWN).
    static WIDTHS TextWidth(const ENTRY& entry, const WCHAR* psz, int n, LONG& cx);
    static int GetWidth(const ENTRY& entry, WCHAR ch);
    static void SetWidth(ENTRY& entry, WCHAR ch, int nWidth);

private:
    // Before a font is kept: when MAX_FONTS are kept, the oldest that is neither hKeep nor hKeep2
    // is deleted (its entry stays, without a font).
    void MakeRoom(HFONT hKeep, HFONT hKeep2);
    void Hold(ENTRY& entry);
    void ForgetUnmade();
    void Release(ENTRY& entry);
    static size_t Hash(const LOGFONTW& lf);

    std::vector<std::unique_ptr<ENTRY>> m_entries;  // every description met, in order
    std::unordered_multimap<size_t, ENTRY*> m_byHash;
    std::deque<ENTRY*> m_made;  // the entries whose font is kept, the oldest first
    std::vector<HDC> m_freeHolders;  // memory DCs that held fonts let go, for the next ones
    ENTRY* m_pLastFound;        // where the last search succeeded: runs mostly repeat the font before
    int m_nDeletions;           // fonts deleted, and DeleteAllExcept calls, so far
};
