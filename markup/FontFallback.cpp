// FontFallback.cpp: CFontFallback, a covering face per character chosen with the fonts' own glyph tables
#include "FontFallback.h"
#include "FontCoverage.h"
#include "MarkupFonts.h"
#include "Utf8Text.h"
#include <usp10.h>
#include <cstring>

// Faces found on Windows first, then those of other systems; a face that is not installed is
// replaced by the platform with some other one, which is checked like any other.
const WCHAR* const CFontFallback::m_apszFaces[] =
{
    L"Tahoma", L"Segoe UI", L"Arial Unicode MS", L"DejaVu Sans", L"Liberation Sans", L"Segoe UI Symbol",
    L"Segoe UI Emoji", L"Noto Sans", L"DejaVu Math TeX Gyre", NULL,
};

CFontFallback::CFontFallback(CMarkupFontCache& cache) : m_cache(cache)
{
    m_hSelected = NULL;
    m_hFaceDC = ::CreateCompatibleDC(NULL);
    for (int i = 0; m_apszFaces[i] != NULL; i++)
        m_aFaces.push_back(m_apszFaces[i]);
}

// The installed face that covers the character, by its index among the faces (added when new);
// FACE_UNKNOWN when there is none or no index is left for it.
int CFontFallback::CoveringFace(DWORD dwCode, const FONT_STATE& state)
{
    const WCHAR* pszFace = CFontCoverage::FindFace(dwCode, state.lf.lfFaceName);
    if (pszFace == NULL)
        return FACE_UNKNOWN;
    for (int i = 0; i < FaceCount(); i++)
    {
        if (m_aFaces[i] == pszFace)
            return i;
    }
    if (FaceCount() >= MAX_FACES)
        return FACE_UNKNOWN;
    m_aFaces.push_back(pszFace);
    return FaceCount() - 1;
}

CFontFallback::~CFontFallback()
{
    Reset();
    if (m_hFaceDC != NULL)
        ::DeleteDC(m_hFaceDC);
}

// The face DC with hFont selected; the font stays the cache's. NULL when there is no DC.
HDC CFontFallback::MeasureDC(HFONT hFont)
{
    if (m_hFaceDC == NULL || hFont == NULL)
        return NULL;
    ::SelectObject(m_hFaceDC, hFont);
    return m_hFaceDC;
}

// A piece in its font: the selected one in hDC, a face font in the measuring DC.
SIZE CFontFallback::MeasurePiece(HDC hDC, const WCHAR* psz, const PIECE& piece)
{
    SIZE size = { 0, 0 };
    HDC hMeasureDC = piece.nFace == FACE_SELECTED ? hDC : MeasureDC(FaceFont(m_states.back(), piece.nFace));
    if (hMeasureDC == NULL)
        return size;
    std::vector<WORD> aGlyphs;
    if (HasSurrogates(psz + piece.nStart, piece.nLength) && ShapeGlyphs(hMeasureDC, psz + piece.nStart, piece.nLength, aGlyphs))
        ::GetTextExtentPointI(hMeasureDC, aGlyphs.data(), (int)aGlyphs.size(), &size);
    else
        ::GetTextExtentPoint32W(hMeasureDC, psz + piece.nStart, piece.nLength, &size);
    return size;
}

// Draws a piece in the font selected into hDC. The platform's text output takes the two halves
// of a surrogate pair for two characters and draws neither: a piece with characters outside the
// BMP is drawn from the glyphs that shaping finds for it. A piece in a face is kept to its cell of
// the line (pCell): a face taller than the selected font would otherwise fill its background over
// the lines above and below.
void CFontFallback::DrawPiece(HDC hDC, int x, int y, const WCHAR* psz, int n, const RECT* pCell)
{
    UINT nOptions = 0;
    if (pCell != NULL)
        nOptions = ETO_CLIPPED | (::GetBkMode(hDC) == OPAQUE ? ETO_OPAQUE : 0);
    std::vector<WORD> aGlyphs;
    if (HasSurrogates(psz, n) && ShapeGlyphs(hDC, psz, n, aGlyphs))
        ::ExtTextOutW(hDC, x, y, nOptions | ETO_GLYPH_INDEX, pCell, (LPCWSTR)aGlyphs.data(),
                                 (UINT)aGlyphs.size(), NULL);
    else if (pCell != NULL)
        ::ExtTextOutW(hDC, x, y, nOptions, pCell, psz, n, NULL);
    else
        ::TextOutW(hDC, x, y, psz, n);
}

BOOL CFontFallback::HasSurrogates(const WCHAR* psz, int n)
{
    for (int i = 0; i < n; i++)
    {
        if (psz[i] >= 0xD800 && psz[i] <= 0xDFFF)
            return TRUE;
    }
    return FALSE;
}

// The glyphs of the text in the font selected into hDC, item by item in logical order; FALSE for
// a font without glyph tables (a bitmap font), whose text output is then the only way.
BOOL CFontFallback::ShapeGlyphs(HDC hDC, const WCHAR* psz, int n, std::vector<WORD>& aGlyphs)
{
    if (!HasGlyphTables(hDC))
        return FALSE;
    std::vector<SCRIPT_ITEM> aItems(n + 1);
    int nItems = 0;
    if (FAILED(::ScriptItemize(psz, n, n, NULL, NULL, aItems.data(), &nItems)))
        return FALSE;
    SCRIPT_CACHE cache = NULL;
    BOOL bOk = TRUE;
    for (int i = 0; i < nItems && bOk; i++)
    {
        int nStart = aItems[i].iCharPos;
        int nLength = aItems[i + 1].iCharPos - nStart;
        int nMax = nLength * 3 / 2 + 16;
        std::vector<WORD> aItemGlyphs(nMax), aClusters(nLength);
        std::vector<SCRIPT_VISATTR> aAttrs(nMax);
        int nGlyphs = 0;
        bOk = SUCCEEDED(::ScriptShape(hDC, &cache, psz + nStart, nLength, nMax, &aItems[i].a, aItemGlyphs.data(),
                                      aClusters.data(), aAttrs.data(), &nGlyphs));
        if (bOk)
            aGlyphs.insert(aGlyphs.end(), aItemGlyphs.begin(), aItemGlyphs.begin() + nGlyphs);
    }
    ::ScriptFreeCache(&cache);
    return bOk && !aGlyphs.empty();
}

void CFontFallback::Reset()
{
    m_states.clear();
    FreeShapingCaches();
    if (m_hFaceDC != NULL)
        ::SelectObject(m_hFaceDC, ::GetStockObject(SYSTEM_FONT));
    m_hSelected = NULL;
}

// TRUE when the text goes to the platform in one call, in the selected font.
BOOL CFontFallback::IsPlain(const WCHAR* psz, int n, const std::vector<PIECE>& aPieces)
{
    if (aPieces.empty())
        return TRUE;
    return aPieces.size() == 1 && aPieces[0].nFace == FACE_SELECTED && !HasSurrogates(psz, n);
}

BOOL CFontFallback::IsJoiner(WCHAR ch)
{
    return ch == ' ' || (ch > ' ' && ch < 0x7F && !IsCharAlphaNumericW(ch));
}

BOOL CFontFallback::MayNeedFallback(const WCHAR* psz, int n)
{
    for (int i = 0; i < n; i++)
    {
        if (psz[i] >= 0xA0)
            return TRUE;
    }
    return FALSE;
}

// Makes the state of the font selected into hDC the last one (the one Split works with).
void CFontFallback::UseSelectedFont(HDC hDC)
{
    m_hSelected = (HFONT)::GetCurrentObject(hDC, OBJ_FONT);
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    ::GetObjectW(m_hSelected, sizeof(lf), &lf);
    for (size_t i = m_states.size(); i-- > 0;)
    {
        if (memcmp(&m_states[i].lf, &lf, sizeof(lf)) != 0)
            continue;
        if (i + 1 != m_states.size())
        {
            FONT_STATE state = std::move(m_states[i]);
            m_states.erase(m_states.begin() + i);
            m_states.push_back(std::move(state));
        }
        return;
    }
    if (m_states.size() >= MAX_STATES)
        m_states.erase(m_states.begin());
    FONT_STATE state;
    state.lf = lf;
    TEXTMETRICW tm;
    BOOL bMetrics = ::GetTextMetricsW(hDC, &tm);
    state.nAscent = bMetrics ? tm.tmAscent : 0;
    state.nHeight = bMetrics ? tm.tmHeight : 0;
    LONG nHeight = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    LONG nWidth = lf.lfWidth < 0 ? -lf.lfWidth : lf.lfWidth;
    state.bCovers = (lf.lfHeight == 0 || nHeight >= MIN_COVERED_SIZE) && (lf.lfWidth == 0 || nWidth >= MIN_COVERED_SIZE);
    m_states.push_back(std::move(state));
}

// TRUE when the font selected into hDC has a glyph for the character (one unit, or a surrogate pair).
BOOL CFontFallback::HasGlyph(HDC hDC, const WCHAR* pszUnits, int nUnits)
{
    const WCHAR* p = pszUnits;
    return CFontCoverage::SelectedFontHasGlyph(hDC, DecodeUtf16(p, pszUnits + nUnits));
}

LOGFONTW CFontFallback::FaceLogFont(const FONT_STATE& state, int nFace) const
{
    LOGFONTW lf = state.lf;
    lf.lfCharSet = DEFAULT_CHARSET;
    ZeroMemory(lf.lfFaceName, sizeof(lf.lfFaceName));
    lstrcpynW(lf.lfFaceName, m_aFaces[nFace].c_str(), LF_FACESIZE);
    return lf;
}

HFONT CFontFallback::FaceFont(FONT_STATE& state, int nFace)
{
    return m_cache.Handle(m_cache.Find(FaceLogFont(state, nFace)));
}

int CFontFallback::FaceAscent(FONT_STATE& state, int nFace)
{
    CMarkupFontCache::FONT& font = m_cache.Find(FaceLogFont(state, nFace));
    return font.bMade ? font.tm.tmAscent : state.nAscent;
}

// TRUE for a character of the ANSI code page: text set through the ANSI calls holds nothing else.
BOOL CFontFallback::IsAnsiCharacter(const WCHAR* pszUnits, int nUnits)
{
    char szBytes[4];
    BOOL bDefaultUsed = FALSE;
    int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, pszUnits, nUnits, szBytes, sizeof(szBytes), NULL,
                                  &bDefaultUsed);
    return n > 0 && !bDefaultUsed;
}

// The face to draw the character in, remembered for the selected font's description. A character
// of the ANSI code page stays in the selected font even where that font lacks it, so that ANSI
// text draws exactly as it always did.
int CFontFallback::Choose(HDC hDC, DWORD dwCode, const WCHAR* pszUnits, int nUnits)
{
    FONT_STATE& state = m_states.back();
    auto found = state.choices.find(dwCode);
    if (found != state.choices.end())
        return found->second;
    int nChoice = FACE_SELECTED;
    if (state.bCovers && !IsAnsiCharacter(pszUnits, nUnits) && !HasGlyph(hDC, pszUnits, nUnits))
    {
        int nCovering = CoveringFace(dwCode, state);
        if (nCovering >= 0 && FaceCovers(nCovering, dwCode, pszUnits, nUnits))
            nChoice = nCovering;
        for (int nFace = 0; nChoice == FACE_SELECTED && nFace < FaceCount(); nFace++)
        {
            if (FaceCovers(nFace, dwCode, pszUnits, nUnits))
            {
                nChoice = nFace;
                break;
            }
        }
        if (nChoice == FACE_SELECTED && nUnits == 2 && !HasGlyphTables(hDC))
            nChoice = FirstFaceWithGlyphTables();
    }
    state.choices[dwCode] = nChoice;
    return nChoice;
}

// A character outside the BMP that no face has: a bitmap font's text output would draw its two
// halves as two missing characters, so it goes to the first face that has glyph tables, whose
// shaping gives it one missing glyph. FACE_SELECTED when there is none.
int CFontFallback::FirstFaceWithGlyphTables()
{
    FONT_STATE& state = m_states.back();
    for (int nFace = 0; nFace < FaceCount(); nFace++)
    {
        HFONT hFont = FaceFont(state, nFace);
        HDC hMeasureDC = hFont != NULL ? MeasureDC(hFont) : NULL;
        if (hMeasureDC != NULL && HasGlyphTables(hMeasureDC))
            return nFace;
    }
    return FACE_SELECTED;
}

// FALSE for a bitmap font, which has no glyph tables to shape with.
BOOL CFontFallback::HasGlyphTables(HDC hDC)
{
    TEXTMETRICW tm;
    return ::GetTextMetricsW(hDC, &tm) && (tm.tmPitchAndFamily & TMPF_TRUETYPE);
}

// TRUE when the face has a glyph for the character, remembered for the selected font's description.
BOOL CFontFallback::FaceCovers(int nFace, DWORD dwCode, const WCHAR* pszUnits, int nUnits)
{
    FONT_STATE& state = m_states.back();
    COVERAGE& coverage = state.coverage[dwCode];
    DWORD dwBit = 1u << nFace;
    if (!(coverage.dwChecked & dwBit))
    {
        HFONT hFont = FaceFont(state, nFace);
        HDC hMeasureDC = hFont != NULL ? MeasureDC(hFont) : NULL;
        if (hMeasureDC != NULL && HasGlyph(hMeasureDC, pszUnits, nUnits))
            coverage.dwHas |= dwBit;
        coverage.dwChecked |= dwBit;
    }
    return (coverage.dwHas & dwBit) != 0;
}

// The text in pieces of one font each. A character the selected font lacks goes to a face that
// has it; a word with such a character goes to one face as a whole, the face of the word before
// when it has all its characters, so that a word is not drawn in two designs.
void CFontFallback::Split(HDC hDC, const WCHAR* psz, int n, std::vector<PIECE>& aPieces)
{
    UseSelectedFont(hDC);
    struct CHARACTER
    {
        int nStart, nLength;
        DWORD dwCode;
        int nFace;
    };
    std::vector<CHARACTER> aChars;
    const WCHAR* p = psz;
    const WCHAR* pEnd = psz + n;
    while (p < pEnd)
    {
        const WCHAR* pChar = p;
        DWORD dwCode = DecodeUtf16(p, pEnd);
        int nLength = (int)(p - pChar);
        int nFace = *pChar < 0xA0 ? (int)FACE_SELECTED : Choose(hDC, dwCode, pChar, nLength);
        aChars.push_back({ (int)(pChar - psz), nLength, dwCode, nFace });
    }

    int nWordFace = FACE_SELECTED;
    for (size_t i = 0; i < aChars.size();)
    {
        if (IsJoiner(psz[aChars[i].nStart]))
        {
            i++;
            continue;
        }
        size_t nEnd = i;
        BOOL bFallback = FALSE;
        for (; nEnd < aChars.size() && !IsJoiner(psz[aChars[nEnd].nStart]); nEnd++)
            bFallback |= aChars[nEnd].nFace != FACE_SELECTED;
        if (!bFallback)
        {
            i = nEnd;
            continue;
        }
        // The faces in order of preference: the last word's, then the list's.
        for (int nTry = -1; nTry + 1 < FaceCount(); nTry++)
        {
            int nFace = nTry < 0 ? nWordFace : nTry;
            if (nFace == FACE_SELECTED)
                continue;
            size_t j = i;
            while (j < nEnd && FaceCovers(nFace, aChars[j].dwCode, psz + aChars[j].nStart, aChars[j].nLength))
                j++;
            if (j < nEnd)
                continue;
            for (j = i; j < nEnd; j++)
                aChars[j].nFace = nFace;
            nWordFace = nFace;
            break;
        }
        i = nEnd;
    }

    // The face of the next character that is no joiner, from each place on (FACE_UNKNOWN at the end).
    std::vector<int> anNextFace(aChars.size() + 1, FACE_UNKNOWN);
    for (size_t i = aChars.size(); i-- > 0;)
        anNextFace[i] = IsJoiner(psz[aChars[i].nStart]) ? anNextFace[i + 1] : aChars[i].nFace;

    for (size_t i = 0; i < aChars.size(); i++)
    {
        // A space or an ASCII punctuation mark goes with the piece before it, so that words of
        // one script in another face are drawn and measured as one piece with the spaces and
        // marks between them. A space before a word of the selected font is that font's, so
        // that the gap between words of the two faces is the selected font's space.
        const CHARACTER& ch = aChars[i];
        int nFace = ch.nFace;
        if (IsJoiner(psz[ch.nStart]) && !aPieces.empty())
        {
            BOOL bSpaceBeforeSelected = psz[ch.nStart] == ' ' && anNextFace[i] == FACE_SELECTED;
            nFace = bSpaceBeforeSelected ? (int)FACE_SELECTED : aPieces.back().nFace;
        }
        if (!aPieces.empty() && aPieces.back().nFace == nFace)
            aPieces.back().nLength += ch.nLength;
        else
            aPieces.push_back({ ch.nStart, ch.nLength, nFace });
    }
}

BOOL CFontFallback::IsInSelectedFont(HDC hDC, const WCHAR* psz, int n)
{
    if (NeedsShaping(psz, n))
        return FALSE;
    std::vector<PIECE> aPieces;
    if (MayNeedFallback(psz, n))
        Split(hDC, psz, n, aPieces);
    return IsPlain(psz, n, aPieces);
}

SIZE CFontFallback::Measure(HDC hDC, const WCHAR* psz, int n, const SHAPE_CONTEXT& context)
{
    SIZE size = { 0, 0 };
    if (NeedsShaping(psz, n))
    {
        std::vector<SHAPED_ITEM> aItems;
        Shape(hDC, psz, n, context, aItems);
        size.cy = m_states.back().nHeight;
        for (const SHAPED_ITEM& item : aItems)
            size.cx += item.nWidth;
        return size;
    }
    std::vector<PIECE> aPieces;
    if (MayNeedFallback(psz, n))
        Split(hDC, psz, n, aPieces);
    if (IsPlain(psz, n, aPieces))
    {
        ::GetTextExtentPoint32W(hDC, psz, n, &size);
        return size;
    }
    // The line is as high as the selected font makes it, whatever the pieces' fonts.
    size.cy = m_states.back().nHeight;
    for (const PIECE& piece : aPieces)
        size.cx += MeasurePiece(hDC, psz, piece).cx;
    return size;
}

void CFontFallback::Draw(HDC hDC, int x, int y, const WCHAR* psz, int n, const SHAPE_CONTEXT& context)
{
    if (NeedsShaping(psz, n))
    {
        std::vector<SHAPED_ITEM> aItems;
        Shape(hDC, psz, n, context, aItems);
        DrawShaped(hDC, x, y, aItems, TRUE);
        return;
    }
    std::vector<PIECE> aPieces;
    if (MayNeedFallback(psz, n))
        Split(hDC, psz, n, aPieces);
    if (IsPlain(psz, n, aPieces))
    {
        ::TextOutW(hDC, x, y, psz, n);
        return;
    }
    FONT_STATE& state = m_states.back();
    HFONT hSelected = m_hSelected;
    for (const PIECE& piece : aPieces)
    {
        int cx = MeasurePiece(hDC, psz, piece).cx;
        if (piece.nFace == FACE_SELECTED)
        {
            DrawPiece(hDC, x, y, psz + piece.nStart, piece.nLength, NULL);
        }
        else
        {
            RECT rcCell = { x, y, x + cx, y + state.nHeight };
            int nAscent = FaceAscent(state, piece.nFace);
            ::SelectObject(hDC, FaceFont(state, piece.nFace));
            DrawPiece(hDC, x, y + state.nAscent - nAscent, psz + piece.nStart, piece.nLength, &rcCell);
            ::SelectObject(hDC, hSelected);
        }
        x += cx;
    }
}
