// FontCoverage.h: CFontCoverage, the installed face to draw a character or a cluster in when the
// run's font lacks it
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// Faces are tried in this order: the usual Windows faces of the character's script (Yu Gothic,
// Meiryo, MS Gothic for kana; Microsoft YaHei, SimSun, then the Japanese ones for ideographs;
// Malgun Gothic for Hangul; Leelawadee UI, Tahoma for Thai; Nirmala UI, Mangal for Devanagari;
// Segoe UI Emoji, Segoe UI Symbol for emoji and symbols; ...), then the faces of
// CFontFallback::m_apszFaces, then every installed family by name. A name counts only when the
// font the platform makes for it has that face name (GetTextFaceW; under Wine many Windows names
// give one Latin substitute) and that font has a glyph for the character (GetFontUnicodeRanges;
// outside the BMP, shaping the character). The installed families are enumerated at most once
// per thread, when first needed; every face is checked once, and every answer is remembered, so
// a second question about a character costs a hash lookup. No GDI object is held between calls.
// The answers are per thread: fonts and DCs belong to the thread that makes them.
class CFontCoverage
{
public:
    // The face to draw dwCode in when the run's face pszRunFace lacks it. NULL when the font
    // made for pszRunFace has a glyph for it, or no installed face has it (or dwCode is above
    // U+10FFFF or a surrogate). The name stays valid until the thread ends.
    static const WCHAR* FindFace(DWORD dwCode, const WCHAR* pszRunFace);
    // The same for a cluster psz[0, n) (a base and its marks, an emoji sequence, a flag): the
    // first face of the cluster's first character's order that has every character of it (the
    // joiners and variation selectors, which draw nothing, are not asked for), else that of its
    // first character. NULL when the run's face has all of them. Only the first 32 characters of
    // a cluster are asked for.
    static const WCHAR* FindClusterFace(const WCHAR* psz, int n, const WCHAR* pszRunFace);
    // TRUE when the font the platform makes for pszFace has a glyph for dwCode.
    static BOOL FaceHasGlyph(const WCHAR* pszFace, DWORD dwCode);
    // TRUE when the font selected into hDC has a glyph for dwCode: its glyph index table in the
    // BMP, shaping the character above it (never for a font without glyph tables).
    static BOOL SelectedFontHasGlyph(HDC hDC, DWORD dwCode);
    // The installed families (no vertical '@' faces), sorted by name.
    static const std::vector<std::wstring>& InstalledFaces();
};
