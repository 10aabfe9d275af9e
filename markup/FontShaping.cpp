// FontShaping.cpp: CFontFallback's shaped text: scripts that need shaping measured and drawn as
// the glyphs the platform's script processor gives, item by item in a font that has them
#include "FontFallback.h"
#include "MarkupFonts.h"
#include "TextBidi.h"
#include "Utf8Text.h"
#include <algorithm>
#include <cstring>

const SHAPE_CONTEXT CFontFallback::s_noContext = { SHAPE_ANY_LEVEL, 0, 0 };

namespace
{
// Letters and marks of the scripts whose letters join their neighbours: Arabic, Syriac, N'Ko,
// Mongolian.
BOOL IsJoiningScript(WCHAR ch)
{
    return (ch >= 0x0620 && ch <= 0x06FF) || (ch >= 0x0710 && ch <= 0x077F) ||
           (ch >= 0x07CA && ch <= 0x07FA) || (ch >= 0x0860 && ch <= 0x08FF) || (ch >= 0x1800 && ch <= 0x18AF);
}

// The platform's shaper takes time in the square of an item's length (a word of 150,000 Arabic
// letters: 8 s): a longer item, which only a hostile text has, is shaped in pieces of at most
// this many units.
const int MAX_SHAPED_UNITS = 1000;

// Where a piece of the item from nFirst to nEnd ends: at most MAX_SHAPED_UNITS on, never inside a
// surrogate pair nor before a mark that goes with the letter before it.
int PieceEnd(const std::wstring& text, int nFirst, int nEnd)
{
    if (nEnd - nFirst <= MAX_SHAPED_UNITS)
        return nEnd;
    int nCut = nFirst + MAX_SHAPED_UNITS;
    while (nCut > nFirst + 1)
    {
        WORD wType = 0;
        if (!IS_LOW_SURROGATE(text[nCut]) &&
            !(::GetStringTypeW(CT_CTYPE3, &text[nCut], 1, &wType) && (wType & C3_NONSPACING) != 0))
            break;
        nCut--;
    }
    return nCut;
}
}  // namespace

SHAPE_CONTEXT MakeShapeContext(const std::wstring& units, int nStart, int nLength, BYTE nLevel)
{
    SHAPE_CONTEXT context = { nLevel, 0, 0 };
    if (nLength <= 0)
        return context;
    const int nEnd = nStart + nLength;
    if (nStart > 0 && IsJoiningScript(units[nStart - 1]) && IsJoiningScript(units[nStart]))
        context.chBefore = units[nStart - 1];
    if (nEnd < (int)units.size() && IsJoiningScript(units[nEnd]) && IsJoiningScript(units[nEnd - 1]))
        context.chAfter = units[nEnd];
    return context;
}

// The blocks of the scripts whose letters change with their neighbours or are reordered by
// shaping: Hebrew to Mongolian (Arabic, Syriac, Thaana, N'Ko, the Indic scripts, Thai, Lao,
// Tibetan, Myanmar, Khmer...), and the Arabic and Hebrew presentation forms.
BOOL CFontFallback::NeedsShaping(const WCHAR* psz, int n)
{
    for (int i = 0; i < n; i++)
    {
        WCHAR ch = psz[i];
        if ((ch >= 0x0590 && ch <= 0x18AF) || (ch >= 0xA800 && ch <= 0xABFF) || (ch >= 0xFB1D && ch <= 0xFDFF) ||
            (ch >= 0xFE70 && ch <= 0xFEFF))
            return TRUE;
    }
    return MayHaveRightToLeft(psz, n);
}

// The platform's cache for a font description; it holds the font's tables, which are slow to read.
SCRIPT_CACHE* CFontFallback::ShapingCache(const LOGFONTW& lf)
{
    for (size_t i = m_aShapingCaches.size(); i-- > 0;)
    {
        if (memcmp(&m_aShapingCaches[i].lf, &lf, sizeof(lf)) != 0)
            continue;
        if (i + 1 != m_aShapingCaches.size())
        {
            SHAPING_CACHE entry = m_aShapingCaches[i];
            m_aShapingCaches.erase(m_aShapingCaches.begin() + i);
            m_aShapingCaches.push_back(entry);
        }
        return &m_aShapingCaches.back().cache;
    }
    if (m_aShapingCaches.size() >= MAX_SHAPING_CACHES)
    {
        ::ScriptFreeCache(&m_aShapingCaches.front().cache);
        m_aShapingCaches.erase(m_aShapingCaches.begin());
    }
    m_aShapingCaches.push_back(SHAPING_CACHE{ lf, NULL });
    return &m_aShapingCaches.back().cache;
}

void CFontFallback::FreeShapingCaches()
{
    for (SHAPING_CACHE& entry : m_aShapingCaches)
        ::ScriptFreeCache(&entry.cache);
    m_aShapingCaches.clear();
}

// The item shaped and placed in the font selected into hDC (described by lf), without the glyphs
// of its context letters. bMissing: some glyph is the font's missing glyph. FALSE when the font
// cannot shape the item at all.
BOOL CFontFallback::ShapeItem(HDC hDC, const LOGFONTW& lf, const SHAPE_RANGE& range, SCRIPT_ANALYSIS& sa,
                              SHAPED_ITEM& item, BOOL& bMissing)
{
    SCRIPT_CACHE* pCache = ShapingCache(lf);
    const int n = range.nLength;
    std::vector<WORD> aClusters(n);
    std::vector<SCRIPT_VISATTR> aAttrs;
    int nGlyphs = 0;
    HRESULT hr = E_OUTOFMEMORY;
    for (int nMax = n * 3 / 2 + 16; hr == E_OUTOFMEMORY && nMax <= n * 8 + 64; nMax *= 2)
    {
        item.aGlyphs.resize(nMax);
        aAttrs.resize(nMax);
        hr = ::ScriptShape(hDC, pCache, range.psz, n, nMax, &sa, item.aGlyphs.data(), aClusters.data(), aAttrs.data(),
                           &nGlyphs);
    }
    if (FAILED(hr) || nGlyphs <= 0)
        return FALSE;
    if (!DropContextGlyphs(range, sa.fRTL, aClusters, item.aGlyphs, aAttrs, nGlyphs))
    {
        // A context letter formed one glyph with the text (a ligature): shaped without it.
        SHAPE_RANGE bare = { range.psz + range.nBefore, n - range.nBefore - range.nAfter, 0, 0 };
        return ShapeItem(hDC, lf, bare, sa, item, bMissing);
    }
    item.anAdvances.assign(nGlyphs, 0);
    item.aOffsets.assign(nGlyphs, GOFFSET{ 0, 0 });
    ABC abc = { 0, 0, 0 };
    if (nGlyphs > 0 && FAILED(::ScriptPlace(hDC, pCache, item.aGlyphs.data(), nGlyphs, aAttrs.data(), &sa,
                                            item.anAdvances.data(), item.aOffsets.data(), &abc)))
        return FALSE;
    item.sa = sa;
    item.nWidth = abc.abcA + (int)abc.abcB + abc.abcC;
    SCRIPT_FONTPROPERTIES props;
    props.cBytes = sizeof(props);
    bMissing = FALSE;
    if (SUCCEEDED(::ScriptGetFontProperties(hDC, pCache, &props)))
    {
        for (int i = 0; i < nGlyphs && !bMissing; i++)
            bMissing = item.aGlyphs[i] == props.wgDefault && !aAttrs[i].fZeroWidth;
    }
    return TRUE;
}

// Removes the glyphs of the context letters at either end. A cluster's glyphs run from the glyph
// its characters point to up to the next cluster's (left to right), or down to it (right to
// left, where the glyphs are in visual order). FALSE when a context letter shares its cluster.
BOOL CFontFallback::DropContextGlyphs(const SHAPE_RANGE& range, BOOL bRtl, std::vector<WORD>& aClusters,
                                      std::vector<WORD>& aGlyphs, std::vector<SCRIPT_VISATTR>& aAttrs, int& nGlyphs)
{
    const int n = range.nLength;
    if (range.nBefore + range.nAfter >= n)
        return range.nBefore + range.nAfter == 0;
    std::vector<BYTE> abDrop(nGlyphs, 0);
    auto dropCluster = [&](int nChar, int nNeighbour) {
        WORD wFirst = aClusters[nChar];
        if (aClusters[nNeighbour] == wFirst)
            return FALSE;
        // The glyphs between this cluster's first and the neighbour's.
        int nFrom = wFirst, nTo = aClusters[nNeighbour];
        if (bRtl)
            std::swap(nFrom, nTo), nFrom++, nTo++;
        for (int g = std::max(0, std::min(nFrom, nTo)); g < std::max(nFrom, nTo) && g < nGlyphs; g++)
            abDrop[g] = 1;
        return TRUE;
    };
    BOOL bOk = TRUE;
    if (range.nBefore > 0)
        bOk &= dropCluster(0, 1);
    if (range.nAfter > 0 && bOk)
    {
        // The last character's cluster runs to the end of the glyphs in its direction.
        WORD wLast = aClusters[n - 1];
        if (aClusters[n - 2] == wLast)
            bOk = FALSE;
        else if (bRtl)
            for (int g = 0; g <= wLast && g < nGlyphs; g++)
                abDrop[g] = 1;
        else
            for (int g = wLast; g < nGlyphs; g++)
                abDrop[g] = 1;
    }
    if (!bOk)
        return FALSE;
    int nKept = 0;
    for (int g = 0; g < nGlyphs; g++)
    {
        if (abDrop[g])
            continue;
        aGlyphs[nKept] = aGlyphs[g];
        aAttrs[nKept] = aAttrs[g];
        nKept++;
    }
    nGlyphs = nKept;
    aGlyphs.resize(nKept);
    aAttrs.resize(nKept);
    return TRUE;
}

// The item in the font chosen for its script before, when that has all its glyphs; else in the
// selected font, or the first face, that has them all; else in the first that shapes it (a
// script no font has is drawn in that one from then on, without trying the others again).
void CFontFallback::ShapeInFont(HDC hDC, const SHAPE_RANGE& range, SCRIPT_ANALYSIS sa, SHAPED_ITEM& item)
{
    FONT_STATE& state = m_states.back();
    const DWORD dwKey = 0x80000000u | (DWORD)sa.eScript;
    enum { BEST_EFFORT = 0x1000, NOT_SHAPED = 0x2000, FACE_BITS = 0xFFF };
    auto found = state.choices.find(dwKey);
    if (found != state.choices.end() && (found->second & NOT_SHAPED))
    {
        ShapeUnshaped(hDC, range, sa, item);
        return;
    }
    if (found != state.choices.end())
    {
        int nFace = (found->second & FACE_BITS) == FACE_BITS ? (int)FACE_SELECTED : found->second & FACE_BITS;
        BOOL bMissing = FALSE;
        if (ShapeInFace(hDC, nFace, range, sa, item, bMissing) && (!bMissing || (found->second & BEST_EFFORT)))
            return;
    }
    // The selected font, the installed face that covers the item's first letter (its first
    // character beyond ASCII: spaces and punctuation go with the script item after them), then the others.
    const WCHAR* p = range.psz + range.nBefore;
    const WCHAR* pEnd = range.psz + range.nLength - range.nAfter;
    DWORD dwFirst = 0;
    while (p < pEnd && dwFirst < 0x80)
        dwFirst = DecodeUtf16(p, pEnd);
    int nCovering = dwFirst >= 0x80 ? CoveringFace(dwFirst, state) : (int)FACE_UNKNOWN;
    int nBest = FACE_UNKNOWN;
    for (int nTry = -2; nTry < FaceCount(); nTry++)
    {
        int nFace = nTry == -2 ? (int)FACE_SELECTED : nTry == -1 ? nCovering : nTry;
        if (nFace == FACE_UNKNOWN || (nTry >= 0 && nFace == nCovering))
            continue;
        SHAPED_ITEM candidate;
        BOOL bMissing = FALSE;
        if (!ShapeInFace(hDC, nFace, range, sa, candidate, bMissing))
            continue;
        if (!bMissing)
        {
            state.choices[dwKey] = nFace & FACE_BITS;
            item = std::move(candidate);
            return;
        }
        if (nBest == FACE_UNKNOWN)
        {
            nBest = nFace;
            item = std::move(candidate);
        }
    }
    if (nBest != FACE_UNKNOWN)
    {
        state.choices[dwKey] = (nBest & FACE_BITS) | BEST_EFFORT;
        return;
    }
    state.choices[dwKey] = NOT_SHAPED;
    ShapeUnshaped(hDC, range, sa, item);
}

// No font shapes the script: its characters as the selected font maps them.
void CFontFallback::ShapeUnshaped(HDC hDC, const SHAPE_RANGE& range, SCRIPT_ANALYSIS sa, SHAPED_ITEM& item)
{
    sa.eScript = SCRIPT_UNDEFINED;
    BOOL bMissing = FALSE;
    if (!ShapeInFace(hDC, FACE_SELECTED, range, sa, item, bMissing))
    {
        item.aGlyphs.clear();
        item.nWidth = 0;
    }
}

// The item shaped in the selected font (in hDC) or a face; FALSE when that font cannot shape it.
BOOL CFontFallback::ShapeInFace(HDC hDC, int nFace, const SHAPE_RANGE& range, SCRIPT_ANALYSIS sa, SHAPED_ITEM& item,
                                BOOL& bMissing)
{
    FONT_STATE& state = m_states.back();
    item.nFace = nFace;
    if (nFace == FACE_SELECTED)
        return HasGlyphTables(hDC) && ShapeItem(hDC, state.lf, range, sa, item, bMissing);
    HDC hFaceDC = MeasureDC(FaceFont(state, nFace));
    return hFaceDC != NULL && HasGlyphTables(hFaceDC) && ShapeItem(hFaceDC, FaceLogFont(state, nFace), range, sa, item, bMissing);
}

// Itemized (with the level given, or as the itemizer resolves it), each item shaped, and the
// items in visual order. The joining letters on either side are shaped with the text and their
// glyphs dropped, so that the letters at the ends take the forms they have inside the word.
void CFontFallback::Shape(HDC hDC, const WCHAR* psz, int n, const SHAPE_CONTEXT& context,
                          std::vector<SHAPED_ITEM>& aItems)
{
    UseSelectedFont(hDC);
    std::wstring text;
    text.reserve(n + 2);
    if (context.chBefore != 0)
        text += context.chBefore;
    text.append(psz, n);
    if (context.chAfter != 0)
        text += context.chAfter;
    const int nText = (int)text.size();
    SCRIPT_CONTROL control;
    SCRIPT_STATE state;
    ZeroMemory(&control, sizeof(control));
    ZeroMemory(&state, sizeof(state));
    if (context.nLevel != SHAPE_ANY_LEVEL)
    {
        state.uBidiLevel = context.nLevel;
        state.fOverrideDirection = 1;
    }
    std::vector<SCRIPT_ITEM> aScriptItems(nText + 2);
    int nItems = 0;
    if (nText == 0 || FAILED(::ScriptItemize(text.data(), nText, nText + 1, &control, &state, aScriptItems.data(), &nItems)))
        return;
    aItems.reserve(nItems);
    for (int i = 0; i < nItems; i++)
    {
        int nStart = aScriptItems[i].iCharPos;
        int nEnd = aScriptItems[i + 1].iCharPos;
        // A piece inside a long item has the letters on either side as its context, as a text has.
        for (int nFirst = nStart; nFirst < nEnd;)
        {
            int nLast = PieceEnd(text, nFirst, nEnd);
            int nFrom = nFirst > nStart ? nFirst - 1 : nStart;
            int nTo = nLast < nEnd ? nLast + 1 : nEnd;
            SHAPE_RANGE range = { text.data() + nFrom, nTo - nFrom, 0, 0 };
            range.nBefore = nFirst > nStart || (nStart == 0 && context.chBefore != 0);
            range.nAfter = nLast < nEnd || (nEnd == nText && context.chAfter != 0);
            nFirst = nLast;
            if (range.nBefore + range.nAfter >= range.nLength)
                continue;  // a context letter the itemizer put apart
            aItems.emplace_back();
            ShapeInFont(hDC, range, aScriptItems[i].a, aItems.back());
        }
    }
    ToVisualOrder(aItems);
}

void CFontFallback::ShapeText(HDC hDC, const WCHAR* psz, int n, const SHAPE_CONTEXT& context, SHAPED_TEXT& text)
{
    text.clear();
    Shape(hDC, psz, n, context, text);
}

void CFontFallback::DrawShapedText(HDC hDC, int x, int y, const SHAPED_TEXT& text, BOOL bOpaque)
{
    UseSelectedFont(hDC);
    DrawShaped(hDC, x, y, text, bOpaque);
}

void CFontFallback::ToVisualOrder(std::vector<SHAPED_ITEM>& aItems)
{
    const int n = (int)aItems.size();
    std::vector<BYTE> abLevels(n);
    for (int i = 0; i < n; i++)
        abLevels[i] = (BYTE)aItems[i].sa.s.uBidiLevel;
    std::vector<int> anVisual(n);
    ReorderByLevels(abLevels.data(), n, anVisual.data());
    std::vector<SHAPED_ITEM> aVisual(n);
    for (int i = 0; i < n; i++)
        aVisual[i] = std::move(aItems[anVisual[i]]);
    aItems.swap(aVisual);
}

// The items from x on, each on the selected font's baseline; an item in a face is kept to its
// cell of the line, as the face pieces of other text are. Glyphs that the shaping did not move off
// their advance go to the platform's text output as they are; others through the script processor.
// The cells are filled with the background colour only when bOpaque (and the DC's mode is opaque).
void CFontFallback::DrawShaped(HDC hDC, int x, int y, const std::vector<SHAPED_ITEM>& aItems, BOOL bOpaque)
{
    FONT_STATE& state = m_states.back();
    const UINT nOpaque = bOpaque && ::GetBkMode(hDC) == OPAQUE ? ETO_OPAQUE : 0;
    int nSelectedFace = FACE_SELECTED;
    for (const SHAPED_ITEM& item : aItems)
    {
        if (!item.aGlyphs.empty())
        {
            RECT rcCell = { x, y, x + item.nWidth, y + state.nHeight };
            BOOL bFace = item.nFace != FACE_SELECTED;
            int yItem = bFace ? y + state.nAscent - FaceAscent(state, item.nFace) : y;
            if (item.nFace != nSelectedFace)
            {
                ::SelectObject(hDC, bFace ? FaceFont(state, item.nFace) : m_hSelected);
                nSelectedFace = item.nFace;
            }
            UINT nOptions = (bFace ? ETO_CLIPPED : 0) | nOpaque;
            BOOL bMoved = std::any_of(item.aOffsets.begin(), item.aOffsets.end(),
                                      [](const GOFFSET& offset) { return offset.du != 0 || offset.dv != 0; });
            if (!bMoved)
                ::ExtTextOutW(hDC, x, yItem, nOptions | ETO_GLYPH_INDEX, &rcCell, (LPCWSTR)item.aGlyphs.data(),
                              (UINT)item.aGlyphs.size(), item.anAdvances.data());
            else
                ::ScriptTextOut(hDC, ShapingCache(bFace ? FaceLogFont(state, item.nFace) : state.lf), x, yItem, nOptions,
                                &rcCell, &item.sa, NULL, 0, item.aGlyphs.data(), (int)item.aGlyphs.size(),
                                item.anAdvances.data(), NULL, item.aOffsets.data());
        }
        x += item.nWidth;
    }
    if (nSelectedFace != FACE_SELECTED)
        ::SelectObject(hDC, m_hSelected);
}
