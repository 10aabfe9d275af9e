// ScriptFigures.h: RunScriptFigures, the markup control on Japanese, Arabic and Hindi text
#pragma once

#include <windows.h>

// Prints, for 10 KB of each script, the repaint and the paint that sets the text against a
// RichEdit control showing the same text in the same font, with the aims beside them.
void RunScriptFigures(HFONT hFont, LPCSTR lpszRichEdit);
