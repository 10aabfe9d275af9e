// RunFontCache.h: CRunFontCache, the run fonts a CMarkupStatic has made, kept from one paint to the next
#pragma once

#include <windows.h>
#include <unordered_map>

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
        LOGFONTW lf;     // the description the font was made from
        HFONT hFont;
        TEXTMETRICW tm;  // its metrics in the DC it was made for
        // The advance width of each character in this font, WIDTH_UNKNOWN (or absent) until a
        // text holding it was measured, WIDTH_COVERED for one the font lacks.
        int aWidths[256];
        std::unordered_map<WCHAR, int> otherWidths;
    };
    enum { MAX_FONTS = 32 };
    // Widths that are none: not measured yet, drawn in a covering face, being measured now.
    enum { WIDTH_UNKNOWN = -1, WIDTH_COVERED = -2, WIDTH_LEARNING = -3 };
    // What the widths of a text say: its width, that one is not known yet, or that they cannot
    // give it (a character the font lacks, or one of two units, measured whole).
    enum WIDTHS { WIDTHS_KNOWN, WIDTHS_UNKNOWN, WIDTHS_NONE };

    CRunFontCache() : m_nFonts(0), m_nNextReplaced(0), m_nLastFound(0) {}

    // The entry made from a description equal to lf (face name compared up to its terminator), or NULL.
    ENTRY* Find(const LOGFONTW& lf);
    ENTRY* FindFont(HFONT hFont);
    // Adds a font the cache then owns, with its metrics. When the cache is full the oldest entry
    // whose font is neither hKeep nor hKeep2 is deleted to make room; entries returned before may
    // then be gone.
    ENTRY* Add(const LOGFONTW& lf, HFONT hFont, const TEXTMETRICW& tm, HFONT hKeep, HFONT hKeep2);
    // Deletes every font but hKeep, which the caller owns from then on.
    void DeleteAllExcept(HFONT hKeep);
    BOOL IsEmpty() const { return m_nFonts == 0; }

    // The width of n UTF-16 units in the entry's font, as the text is measured: the sum of their
    // widths (cx is set only for WIDTHS_KNOWN).
    static WIDTHS TextWidth(const ENTRY& entry, const WCHAR* psz, int n, LONG& cx);
    static int GetWidth(const ENTRY& entry, WCHAR ch);
    static void SetWidth(ENTRY& entry, WCHAR ch, int nWidth);

private:
    ENTRY m_aEntries[MAX_FONTS];
    int m_nFonts;
    int m_nNextReplaced;
    int m_nLastFound;  // where the last search succeeded: runs mostly repeat the font before
};
