// GotoURL.h: the URL launcher shared by the link-bearing controls (GotoURL, OpenURL, GetRegKey)
#pragma once

#include "afxwin.h"

// Opens lpszURL through the shell with the verb "new" (bNewWindow) or "open", falling back to the
// command registered for ".htm" files. Result: the code of the last launch attempt; > 32 is success.
// An empty or missing target launches nothing and gives 36; a target longer than GOTOURL_MAX_TARGET
// characters launches nothing and gives SE_ERR_FNF (2).
const int GOTOURL_MAX_TARGET = 900;
int GotoURL(LPCTSTR lpszURL, int nShowCmd, BOOL bNewWindow);

// The markup control's form: no empty-target check, always the verb "open"; TRUE when the final code is > 32.
BOOL OpenURL(LPCTSTR lpszURL, int nShowCmd);

// The same for a Unicode target: the shell with ShellExecuteW and, failing that, the ".htm" command
// started with CreateProcessW. In an ANSI build an ASCII target takes the ANSI path above; in a
// Unicode build the forms above are these.
int GotoURLW(LPCWSTR lpszURL, int nShowCmd, BOOL bNewWindow);
BOOL OpenURLW(LPCWSTR lpszURL, int nShowCmd);

// Reads the default value of hKeyRoot\lpszSubKey into lpszData (at least MAX_PATH characters; may be the
// same buffer as lpszSubKey). Result: ERROR_SUCCESS or the registry's error code (lpszData then empty).
LONG GetRegKey(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPTSTR lpszData);
