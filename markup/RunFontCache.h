// RunFontCache.h: CRunFontCache, the run fonts a CMarkupStatic has made, kept from one paint to the next
#pragma once

#include <windows.h>

// Markup switches between a few fonts many times (bold, a link, back to plain ...), and every paint
// of the same text uses the same ones. A run whose font description was seen before is drawn in the
// font made then, with the metrics and character widths read then: a font made from the same
// description draws and measures the same, and making, selecting and measuring a font is most of
// the cost of a paint. The control empties the cache when its text or its base font changes, when
// the DC it paints into is of another kind, and when it goes.
class CRunFontCache
{
public:
    struct ENTRY
    {
        LOGFONT lf;      // the description the font was made from
        HFONT hFont;
        TEXTMETRIC tm;   // its metrics in the DC it was made for
        int aWidths[256];  // advance width of each character, -1 until a text holding it was measured
    };
    enum { MAX_FONTS = 32 };

    CRunFontCache() : m_nFonts(0), m_nNextReplaced(0), m_nLastFound(0) {}

    // The entry made from a description equal to lf (face name compared up to its terminator), or NULL.
    ENTRY* Find(const LOGFONT& lf);
    ENTRY* FindFont(HFONT hFont);
    // Adds a font the cache then owns, with its metrics. When the cache is full the oldest entry
    // whose font is neither hKeep nor hKeep2 is deleted to make room; entries returned before may
    // then be gone.
    ENTRY* Add(const LOGFONT& lf, HFONT hFont, const TEXTMETRIC& tm, HFONT hKeep, HFONT hKeep2);
    // Deletes every font but hKeep, which the caller owns from then on.
    void DeleteAllExcept(HFONT hKeep);
    BOOL IsEmpty() const { return m_nFonts == 0; }

    // The width of nLength characters in the entry's font, as GetTextExtentPoint32 gives it: the
    // sum of their advance widths. FALSE when a character's width is not known yet.
    static BOOL TextWidth(const ENTRY& entry, LPCTSTR psz, int nLength, LONG& cx);
    // Learns the widths of the characters from their partial extents (GetTextExtentExPoint).
    static void LearnWidths(ENTRY& entry, LPCTSTR psz, int nLength, const int* pnExtents);

private:
    ENTRY m_aEntries[MAX_FONTS];
    int m_nFonts;
    int m_nNextReplaced;
    int m_nLastFound;  // where the last search succeeded: runs mostly repeat the font before
};
