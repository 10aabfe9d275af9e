// afxutil.h: AfxGetWindowLogFont, AfxLoadHandCursor, AfxGetExecutableFolder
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
