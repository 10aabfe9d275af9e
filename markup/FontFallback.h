// FontFallback.h: CFontFallback, measuring and drawing UTF-16 text with faces that have its glyphs
#pragma once

#include <windows.h>
#include <usp10.h>
#include <string>
#include <unordered_map>
#include <vector>

class CMarkupFontCache;

// How a piece of text is shaped: its bidirectional level (SHAPE_ANY_LEVEL: as the platform's
// itemizer finds), and the letters just before and after it that join it (0 for none): a change
// of style inside an Arabic word keeps the word joined.
struct SHAPE_CONTEXT
{
    BYTE nLevel;
    WCHAR chBefore, chAfter;
};
enum { SHAPE_ANY_LEVEL = 0xFF };
SHAPE_CONTEXT MakeShapeContext(const std::wstring& units, int nStart, int nLength, BYTE nLevel);

// Text is measured and drawn in the font selected into the DC. Text of a script that needs
// shaping (Arabic, Hebrew, the Indic scripts, Thai...) is itemized, shaped and placed by the
// platform's script processor, item by item in a font that has its glyphs, and drawn as exactly
// those glyphs: its width is the width of what is drawn. A character that font has no
// glyph for is drawn in the first face of a fixed list that has one, at the same size and style
// and on the same baseline; a character no face has stays in the selected font (one outside the
// BMP goes to a face that draws it as one missing glyph). Characters of the
// ANSI code page always stay in the selected font (ANSI text draws as it always did), and text
// without any character at or above U+00A0 goes to the platform in one call. The face fonts come
// from the thread's font cache; one DC of its own measures them.
class CFontFallback
{
public:
    explicit CFontFallback(CMarkupFontCache& cache);
    ~CFontFallback();

    // One item of shaped text: its glyphs, in visual order, in one font.
    struct SHAPED_ITEM
    {
        SCRIPT_ANALYSIS sa;
        int nFace;                      // -1 for the selected font, else a face index
        std::vector<WORD> aGlyphs;
        std::vector<int> anAdvances;
        std::vector<GOFFSET> aOffsets;
        int nWidth;
    };
    typedef std::vector<SHAPED_ITEM> SHAPED_TEXT;

    SIZE Measure(HDC hDC, const WCHAR* psz, int n, const SHAPE_CONTEXT& context = s_noContext);
    void Draw(HDC hDC, int x, int y, const WCHAR* psz, int n, const SHAPE_CONTEXT& context = s_noContext);
    // Text that NeedsShaping, shaped to be drawn (again) at the selected font's baseline: the
    // glyphs Draw would draw. Drawn without filling the cells where the background is already
    // the text's (!bOpaque).
    void ShapeText(HDC hDC, const WCHAR* psz, int n, const SHAPE_CONTEXT& context, SHAPED_TEXT& text);
    void DrawShapedText(HDC hDC, int x, int y, const SHAPED_TEXT& text, BOOL bOpaque);
    // TRUE when the text is measured and drawn in the selected font alone, in one call.
    BOOL IsInSelectedFont(HDC hDC, const WCHAR* psz, int n);
    // Forgets every choice.
    void Reset();
    // Below this many pixels no covering face is used: the platform's metrics of some faces
    // divide by zero at such sizes, and a glyph of a pixel or two shows nothing anyway.
    enum { MIN_COVERED_SIZE = 4 };

    // The face names tried after the installed face that covers a character, in order, ending
    // with NULL.
    static const WCHAR* const m_apszFaces[];
    static const SHAPE_CONTEXT s_noContext;
    // TRUE when the text holds a character of a script that is shaped, or right-to-left text.
    static BOOL NeedsShaping(const WCHAR* psz, int n);

protected:
    // A piece of text drawn in one font: nFace -1 for the selected font, else an index into the faces.
    struct PIECE
    {
        int nStart, nLength;
        int nFace;
    };
    enum { FACE_SELECTED = -1, FACE_UNKNOWN = -2 };

    struct COVERAGE
    {
        DWORD dwChecked = 0, dwHas = 0;  // one bit per face index
    };
    // What is known for one description of the selected font: the face chosen for each
    // character met so far, and which faces have which characters.
    struct FONT_STATE
    {
        LOGFONTW lf;
        int nAscent, nHeight;                       // of the selected font itself
        BOOL bCovers;                               // covering faces are used at its size
        std::unordered_map<DWORD, int> choices;     // code point -> first face that has it, or FACE_SELECTED
        std::unordered_map<DWORD, COVERAGE> coverage;  // code point -> the faces asked, and those that have it
    };
    enum { MAX_STATES = 64 };

    // The platform's shaping cache of one font description.
    struct SHAPING_CACHE
    {
        LOGFONTW lf;
        SCRIPT_CACHE cache;
    };
    enum { MAX_SHAPING_CACHES = 16 };

    enum { MAX_FACES = 32 };           // a face is a bit of a coverage mask

    CMarkupFontCache& m_cache;         // where the face fonts are kept
    std::vector<std::wstring> m_aFaces;  // m_apszFaces, then the covering faces met, by index
    std::vector<SHAPING_CACHE> m_aShapingCaches;  // the most recently used last
    std::vector<FONT_STATE> m_states;  // the most recently used last
    HFONT m_hSelected;                 // the selected font of the text being split
    HDC m_hFaceDC;                     // measures pieces in face fonts (memory DC, screen-compatible)

    static BOOL MayNeedFallback(const WCHAR* psz, int n);
    static BOOL IsJoiner(WCHAR ch);
    static BOOL IsPlain(const WCHAR* psz, int n, const std::vector<PIECE>& aPieces);
    static BOOL HasSurrogates(const WCHAR* psz, int n);
    static BOOL ShapeGlyphs(HDC hDC, const WCHAR* psz, int n, std::vector<WORD>& aGlyphs);
    void DrawPiece(HDC hDC, int x, int y, const WCHAR* psz, int n, const RECT* pCell);
    void UseSelectedFont(HDC hDC);
    void Split(HDC hDC, const WCHAR* psz, int n, std::vector<PIECE>& aPieces);
    int Choose(HDC hDC, DWORD dwCode, const WCHAR* pszUnits, int nUnits);
    LOGFONTW FaceLogFont(const FONT_STATE& state, int nFace) const;
    int FaceCount() const { return (int)m_aFaces.size(); }
    int CoveringFace(DWORD dwCode, const FONT_STATE& state);
    HFONT FaceFont(FONT_STATE& state, int nFace);
    int FaceAscent(FONT_STATE& state, int nFace);
    BOOL FaceCovers(int nFace, DWORD dwCode, const WCHAR* pszUnits, int nUnits);
    HDC MeasureDC(HFONT hFont);
    SIZE MeasurePiece(HDC hDC, const WCHAR* psz, const PIECE& piece);
    static BOOL HasGlyph(HDC hDC, const WCHAR* pszUnits, int nUnits);
    static BOOL HasGlyphTables(HDC hDC);
    int FirstFaceWithGlyphTables();
    static BOOL IsAnsiCharacter(const WCHAR* pszUnits, int nUnits);

    // Shaping (FontShaping.cpp)
    void Shape(HDC hDC, const WCHAR* psz, int n, const SHAPE_CONTEXT& context, std::vector<SHAPED_ITEM>& aItems);
    // A shaping of some units of which the first nBefore and the last nAfter only give context.
    struct SHAPE_RANGE
    {
        const WCHAR* psz;
        int nLength;
        int nBefore, nAfter;
    };
    BOOL ShapeItem(HDC hDC, const LOGFONTW& lf, const SHAPE_RANGE& range, SCRIPT_ANALYSIS& sa, SHAPED_ITEM& item,
                   BOOL& bMissing);
    static BOOL DropContextGlyphs(const SHAPE_RANGE& range, BOOL bRtl, std::vector<WORD>& aClusters,
                                  std::vector<WORD>& aGlyphs, std::vector<SCRIPT_VISATTR>& aAttrs, int& nGlyphs);
    void ShapeInFont(HDC hDC, const SHAPE_RANGE& range, SCRIPT_ANALYSIS sa, SHAPED_ITEM& item);
    void ShapeUnshaped(HDC hDC, const SHAPE_RANGE& range, SCRIPT_ANALYSIS sa, SHAPED_ITEM& item);
    BOOL ShapeInFace(HDC hDC, int nFace, const SHAPE_RANGE& range, SCRIPT_ANALYSIS sa, SHAPED_ITEM& item,
                     BOOL& bMissing);
    SCRIPT_CACHE* ShapingCache(const LOGFONTW& lf);
    void FreeShapingCaches();
    static void ToVisualOrder(std::vector<SHAPED_ITEM>& aItems);
    void DrawShaped(HDC hDC, int x, int y, const std::vector<SHAPED_ITEM>& aItems, BOOL bOpaque);
};
