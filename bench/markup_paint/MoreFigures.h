// MoreFigures.h: RunMoreFigures, benchmark figures that use only the markup control's public API
#pragma once

#include <windows.h>
#include <string>

// What the figures take from the rest of the benchmark: the base font, the RichEdit class it made
// available, its every-tag paragraphs and its converters of markup to RTF and to plain text.
struct MORE_FIGURES_INPUT
{
    HFONT hFont;
    LPCSTR lpszRichEdit;
    const char* pszEveryTag;
    const char* pszEveryTagGreek;  // UTF-8
    std::string (*pfnToRtf)(const std::string& markup);
    std::string (*pfnStripTags)(const std::string& markup);
};

// Prints the figures, one line each with its aim: the first paint of 5,000 nested size changes, a
// window of 100 controls against 100 RichEdit controls, a width change against a repaint, the
// time idle controls take from the UI thread, and the GDI objects the controls hold.
void RunMoreFigures(const MORE_FIGURES_INPUT& input);
