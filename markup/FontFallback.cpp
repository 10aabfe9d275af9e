// FontFallback.cpp: CFontFallback, a covering face per character chosen with the fonts' own glyph tables
#include "FontFallback.h"
#include "Utf8Text.h"
#include <usp10.h>
#include <cstring>

// Faces found on Windows first, then those of other systems; a face that is not installed is
// replaced by the platform with some other one, which is checked like any other.
const WCHAR* const CFontFallback::m_apszFaces[] =
{
    L"Tahoma", L"Segoe UI", L"Arial Unicode MS", L"DejaVu Sans", L"Liberation Sans", L"Segoe UI Symbol",
    L"Segoe UI Emoji", L"Noto Sans", NULL,
};

CFontFallback::CFontFallback()
{
    m_hSelected = NULL;
    m_nSelectedAscent = 0;
}

CFontFallback::~CFontFallback()
{
    Reset();
}

void CFontFallback::DeleteFonts(FONT_STATE& state)
{
    for (HFONT hFont : state.aFaceFonts)
    {
        if (hFont != NULL)
            ::DeleteObject(hFont);
    }
    state.aFaceFonts.clear();
}

void CFontFallback::Reset()
{
    for (FONT_STATE& state : m_states)
        DeleteFonts(state);
    m_states.clear();
    m_hSelected = NULL;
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
    TEXTMETRICW tm;
    m_nSelectedAscent = ::GetTextMetricsW(hDC, &tm) ? tm.tmAscent : 0;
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
    {
        DeleteFonts(m_states.front());
        m_states.erase(m_states.begin());
    }
    FONT_STATE state;
    state.lf = lf;
    int nFaces = 0;
    while (m_apszFaces[nFaces] != NULL)
        nFaces++;
    state.aFaceFonts.assign(nFaces, (HFONT)NULL);
    state.aFaceAscents.assign(nFaces, 0);
    m_states.push_back(std::move(state));
}

// TRUE when the font selected into hDC has a glyph for the character (one unit, or a surrogate pair).
BOOL CFontFallback::HasGlyph(HDC hDC, const WCHAR* pszUnits, int nUnits)
{
    if (nUnits == 1)
    {
        WORD wGlyph = 0xFFFF;
        return ::GetGlyphIndicesW(hDC, pszUnits, 1, &wGlyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && wGlyph != 0xFFFF;
    }
    // GetGlyphIndicesW reads single units only; shaping reads the font's table for the whole
    // character. A font without glyph tables (a bitmap font) has nothing outside the BMP.
    TEXTMETRICW tm;
    if (!::GetTextMetricsW(hDC, &tm) || !(tm.tmPitchAndFamily & TMPF_TRUETYPE))
        return FALSE;
    SCRIPT_ITEM aItems[3];
    int nItems = 0;
    if (FAILED(::ScriptItemize(pszUnits, nUnits, 2, NULL, NULL, aItems, &nItems)) || nItems < 1)
        return FALSE;
    SCRIPT_CACHE cache = NULL;
    WORD aGlyphs[4], aClusters[2];
    SCRIPT_VISATTR aAttrs[4];
    int nGlyphs = 0;
    HRESULT hr = ::ScriptShape(hDC, &cache, pszUnits, nUnits, 4, &aItems[0].a, aGlyphs, aClusters, aAttrs, &nGlyphs);
    SCRIPT_FONTPROPERTIES props;
    props.cBytes = sizeof(props);
    BOOL bProps = SUCCEEDED(hr) && SUCCEEDED(::ScriptGetFontProperties(hDC, &cache, &props));
    ::ScriptFreeCache(&cache);
    return bProps && nGlyphs == 1 && aGlyphs[0] != props.wgDefault && aGlyphs[0] != 0;
}

HFONT CFontFallback::FaceFont(HDC hDC, FONT_STATE& state, int nFace)
{
    if (state.aFaceFonts[nFace] == NULL)
    {
        LOGFONTW lf = state.lf;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(lf.lfFaceName, m_apszFaces[nFace], LF_FACESIZE);
        HFONT hFont = ::CreateFontIndirectW(&lf);
        if (hFont == NULL)
            return NULL;
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        TEXTMETRICW tm;
        state.aFaceAscents[nFace] = ::GetTextMetricsW(hDC, &tm) ? tm.tmAscent : m_nSelectedAscent;
        ::SelectObject(hDC, hOld);
        state.aFaceFonts[nFace] = hFont;
    }
    return state.aFaceFonts[nFace];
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
    if (!IsAnsiCharacter(pszUnits, nUnits) && !HasGlyph(hDC, pszUnits, nUnits))
    {
        for (int nFace = 0; m_apszFaces[nFace] != NULL; nFace++)
        {
            HFONT hFont = FaceFont(hDC, state, nFace);
            if (hFont == NULL)
                continue;
            HGDIOBJ hOld = ::SelectObject(hDC, hFont);
            BOOL bHas = HasGlyph(hDC, pszUnits, nUnits);
            ::SelectObject(hDC, hOld);
            if (bHas)
            {
                nChoice = nFace;
                break;
            }
        }
    }
    state.choices[dwCode] = nChoice;
    return nChoice;
}

void CFontFallback::Split(HDC hDC, const WCHAR* psz, int n, std::vector<PIECE>& aPieces)
{
    UseSelectedFont(hDC);
    const WCHAR* p = psz;
    const WCHAR* pEnd = psz + n;
    while (p < pEnd)
    {
        const WCHAR* pChar = p;
        DWORD dwCode = DecodeUtf16(p, pEnd);
        int nFace = *pChar < 0xA0 ? (int)FACE_SELECTED : Choose(hDC, dwCode, pChar, (int)(p - pChar));
        int nStart = (int)(pChar - psz);
        if (!aPieces.empty() && aPieces.back().nFace == nFace)
            aPieces.back().nLength += (int)(p - pChar);
        else
            aPieces.push_back({ nStart, (int)(p - pChar), nFace });
    }
}

SIZE CFontFallback::Measure(HDC hDC, const WCHAR* psz, int n)
{
    SIZE size = { 0, 0 };
    std::vector<PIECE> aPieces;
    if (MayNeedFallback(psz, n))
        Split(hDC, psz, n, aPieces);
    if (aPieces.size() <= 1 && (aPieces.empty() || aPieces[0].nFace == FACE_SELECTED))
    {
        ::GetTextExtentPoint32W(hDC, psz, n, &size);
        return size;
    }
    // The line is as high as the selected font makes it, whatever the pieces' fonts.
    TEXTMETRICW tm;
    size.cy = ::GetTextMetricsW(hDC, &tm) ? tm.tmHeight : 0;
    HFONT hSelected = m_hSelected;
    for (const PIECE& piece : aPieces)
    {
        if (piece.nFace != FACE_SELECTED)
            ::SelectObject(hDC, m_states.back().aFaceFonts[piece.nFace]);
        SIZE sizePiece = { 0, 0 };
        ::GetTextExtentPoint32W(hDC, psz + piece.nStart, piece.nLength, &sizePiece);
        size.cx += sizePiece.cx;
        if (piece.nFace != FACE_SELECTED)
            ::SelectObject(hDC, hSelected);
    }
    return size;
}

void CFontFallback::Draw(HDC hDC, int x, int y, const WCHAR* psz, int n)
{
    std::vector<PIECE> aPieces;
    if (MayNeedFallback(psz, n))
        Split(hDC, psz, n, aPieces);
    if (aPieces.size() <= 1 && (aPieces.empty() || aPieces[0].nFace == FACE_SELECTED))
    {
        ::TextOutW(hDC, x, y, psz, n);
        return;
    }
    HFONT hSelected = m_hSelected;
    for (const PIECE& piece : aPieces)
    {
        int yPiece = y;
        if (piece.nFace != FACE_SELECTED)
        {
            ::SelectObject(hDC, m_states.back().aFaceFonts[piece.nFace]);
            yPiece = y + m_nSelectedAscent - m_states.back().aFaceAscents[piece.nFace];
        }
        SIZE sizePiece = { 0, 0 };
        ::GetTextExtentPoint32W(hDC, psz + piece.nStart, piece.nLength, &sizePiece);
        ::TextOutW(hDC, x, yPiece, psz + piece.nStart, piece.nLength);
        x += sizePiece.cx;
        if (piece.nFace != FACE_SELECTED)
            ::SelectObject(hDC, hSelected);
    }
}
