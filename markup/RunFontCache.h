// RunFontCache.h: CRunFontCache, the fonts a paint pass of CMarkupStatic has made so far
#pragma once

#include <windows.h>

// Markup switches between a few fonts many times (bold, a link, back to plain ...). A run whose
// font description was seen before in the same pass is drawn in the font made then, with the
// metrics read then: a font made from the same description draws and measures the same, and
// making, selecting and measuring a font is most of a pass's cost on a long text.
class CRunFontCache
{
public:
    struct ENTRY
    {
        LOGFONTW lf;     // the description the font was made from
        HFONT hFont;
        TEXTMETRICW tm;  // its metrics in the pass's DC
    };
    enum { MAX_FONTS = 16 };

    CRunFontCache() : m_nFonts(0), m_nNextReplaced(0) {}

    // The entry made from a description equal to lf (face name compared up to its terminator), or NULL.
    const ENTRY* Find(const LOGFONTW& lf) const;
    // Adds a font the cache then owns. When it is full, the oldest entry other than hKeep (the
    // font selected into the DC) is deleted to make room.
    const ENTRY* Add(const LOGFONTW& lf, HFONT hFont, const TEXTMETRICW& tm, HFONT hKeep);
    BOOL Holds(HFONT hFont) const;
    // Deletes every font but hKeep, which the caller owns from then on.
    void DeleteAllExcept(HFONT hKeep);

private:
    ENTRY m_aEntries[MAX_FONTS];
    int m_nFonts;
    int m_nNextReplaced;
};
