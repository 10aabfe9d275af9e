// EmfDrawing.h: CDrawing, what a paint drew, read back from an enhanced metafile; the glyph check
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// What one paint drew, read back from an enhanced metafile.
struct CDrawnText
{
    int x, y;
    std::string text;     // in the ANSI code page
    std::wstring wtext;   // the UTF-16 code units as recorded
    COLORREF crText, crBk;
    LOGFONTA lf;          // the font selected when it was drawn
    LOGFONTW lfw;         // the same, with the face name as recorded
    int nAdvance;         // sum of the recorded character advances
    UINT fuOptions;       // ETO_ flags of the output
};
struct CDrawnFill
{
    RECT rc;
    COLORREF crBk;
};
struct CDrawnLine
{
    POINT ptFrom, ptTo;
    int nWidth;
    COLORREF crColor;
};
struct CDrawing
{
    std::vector<CDrawnText> texts;  // text outputs with at least one character, in order
    std::vector<CDrawnFill> fills;  // opaque fills without text
    std::vector<CDrawnLine> lines;
    std::string order;              // 'f', 't' or 'l' for each fill, text and line, in the drawing order
    // Texts concatenated in order.
    std::string AllText() const;
};

// A metafile for the screen to record into, and what it holds once closed (the handle is deleted).
HDC CreateScreenMetafile();
CDrawing ReadMetafile(HENHMETAFILE hEmf);

// Whether a font of the face recorded for a text output has a glyph for every character of text
// (spaces and surrogate halves aside).
bool FaceHasEveryGlyph(const LOGFONTW& lfDrawn, const std::wstring& text);
// The glyph index that a font of the face recorded for a text output has for ch; for
// MISSING_CHARACTER, which is no character and in no font, the glyph it draws for what it lacks.
const WCHAR MISSING_CHARACTER = 0xFFFF;
WORD FaceGlyph(const LOGFONTW& lfDrawn, WCHAR ch);
// The advance of one glyph (by index) in a font of the face recorded for a text output.
int GlyphAdvance(const LOGFONTW& lfDrawn, WORD wGlyph);
