// MarkupFonts.h: CMarkupFontCache, the fonts of every markup control of a thread
#pragma once

#include <windows.h>
#include <list>
#include <memory>
#include <unordered_map>

class CFontFallback;

// Markup switches between a few fonts many times, and many controls show the same ones. The
// cache keeps, by font description, the metrics of every font met (up to MAX_DESCRIPTIONS) and
// the handles of the MAX_HANDLES fonts used most recently; it deletes the others and makes them
// again when they are used. One memory DC compatible with the screen measures text for all
// controls. Nothing here is shared between threads: each thread has a cache of its own.
class CMarkupFontCache
{
public:
    struct FONT
    {
        LOGFONTW lf;     // the description
        HFONT hFont;     // the font while it is kept made, else NULL
        TEXTMETRICW tm;  // its metrics, read when it was first made
        BOOL bMade;      // the font could be made (else tm is that of the stock font)
    };
    enum { MAX_HANDLES = 32, MAX_DESCRIPTIONS = 4096, MIN_WIDTHED_SIZE = 4 };

    static CMarkupFontCache& ForThread();
    // The controls of the thread that use the cache: with the last one gone, so are its fonts
    // and DCs.
    static void AddUser();
    static void RemoveUser();

    // The entry of a description, made (with its metrics) when it is new. Valid until the next
    // call that may make room (Find, Handle).
    FONT& Find(const LOGFONTW& lf);
    // The font itself, made again when it was let go; NULL when it cannot be made.
    HFONT Handle(FONT& font);
    // The screen-compatible DC text is measured in, with the font selected.
    HDC MeasureDC(FONT& font);
    HDC MeasureDC() const { return m_hMeasureDC; }
    // Covering faces for the characters a font lacks, shared by every control of the thread.
    CFontFallback& Fallback() { return *m_pFallback; }
    // How many font handles and descriptions are kept now.
    int GetHandleCount() const { return m_nHandles; }
    int GetDescriptionCount() const { return (int)m_fonts.size(); }
    // Lets every font handle go (the descriptions and metrics stay).
    void ReleaseHandles();
    // A font selected into a paint DC now: making room never deletes it (NULL: none).
    void Pin(HFONT hFont) { m_hPinned = hFont; }

    ~CMarkupFontCache();

private:
    CMarkupFontCache();
    struct KEY_HASH
    {
        size_t operator()(const LOGFONTW& lf) const;
    };
    struct KEY_EQUAL
    {
        bool operator()(const LOGFONTW& a, const LOGFONTW& b) const;
    };
    typedef std::list<FONT> FONT_LIST;  // the most recently used first

    void Touch(FONT_LIST::iterator it);
    void MakeRoomForHandle();
    void ForgetOldDescriptions();
    void LetGo(FONT& font);

    FONT_LIST m_fonts;
    std::unordered_map<LOGFONTW, FONT_LIST::iterator, KEY_HASH, KEY_EQUAL> m_index;
    int m_nHandles;               // fonts of m_fonts with a handle
    HDC m_hMeasureDC;             // memory DC compatible with the screen
    HFONT m_hMeasureFont;         // the font selected into it by the cache, or NULL
    HFONT m_hPinned;              // the font a paint has selected, never deleted to make room
    std::unique_ptr<CFontFallback> m_pFallback;
};

// A face name compared up to its terminator, the rest of the description as bytes.
BOOL IsSameLogFont(const LOGFONTW& a, const LOGFONTW& b);
