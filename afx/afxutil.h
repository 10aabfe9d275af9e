// afxutil.h: AfxGetWindowLogFont, AfxLoadHandCursor, AfxGetExecutableFolder, AfxUseUnicodeText
#pragma once

#include <windows.h>
#include "afxstr.h"

// The LOGFONT of the window's font (WM_GETFONT), or of the stock SYSTEM_FONT when the window has
// none or its font cannot be read.
void AfxGetWindowLogFont(HWND hWnd, LOGFONT* pLogFont);

// The hand cursor over links: the system's IDC_HAND (shared; destroying it does nothing), else a
// copy of the help viewer's hand cursor (the caller's to destroy); NULL when neither exists.
HCURSOR AfxLoadHandCursor();

// The folder of the executable without a trailing backslash.
CString AfxGetExecutableFolder();

// Makes the window answer its text messages in Unicode whatever the procedures of the class
// library below do with them, so that a text set with SetWindowTextW is kept and read back exactly.
// Call it on a subclassed window, before the first Unicode text; the window keeps it until it is
// destroyed. A Unicode build needs it too where the window's own procedure is ANSI (a window made
// with CreateWindowExA or an ANSI dialog template function).
void AfxUseUnicodeText(HWND hWnd);
