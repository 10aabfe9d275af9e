// Helpers that several controls and dialogs share: the window's font, the hand cursor and the
// executable's folder.
#include "afxutil.h"
#include "afxstate.h"

#include <mbstring.h>

void AfxGetWindowLogFont(HWND hWnd, LOGFONT* pLogFont)
{
    HFONT hFont = (HFONT)::SendMessageA(hWnd, WM_GETFONT, 0, 0);
    if (hFont == NULL || ::GetObjectA(hFont, sizeof(LOGFONT), pLogFont) == 0)
        ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof(LOGFONT), pLogFont);
}

// Cursor 106 of winhlp32.exe is the hand that the help viewer showed over links, on systems whose
// cursor set had no IDC_HAND yet.
static const WORD HELP_VIEWER_HAND_CURSOR = 106;

HCURSOR AfxLoadHandCursor()
{
    HCURSOR hCursor = ::LoadCursorA(NULL, IDC_HAND);
    if (hCursor != NULL)
        return hCursor;

    char szPath[MAX_PATH];
    UINT nLength = ::GetWindowsDirectoryA(szPath, MAX_PATH);
    static const char szFile[] = "\\winhlp32.exe";
    if (nLength == 0 || nLength + sizeof(szFile) > MAX_PATH)
        return NULL;
    lstrcatA(szPath, szFile);
    // Only its resources are wanted: load it as data, running none of its code.
    HMODULE hModule = ::LoadLibraryExA(szPath, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (hModule == NULL)
        return NULL;
    HCURSOR hResult = NULL;
    hCursor = ::LoadCursorA(hModule, MAKEINTRESOURCEA(HELP_VIEWER_HAND_CURSOR));
    if (hCursor != NULL)
        hResult = (HCURSOR)::CopyIcon((HICON)hCursor);
    ::FreeLibrary(hModule);
    return hResult;
}

CString AfxGetExecutableFolder()
{
    // Room for a long path; the last two bytes stay NUL whatever the call writes.
    char szPath[MAX_PATH * 3];
    ZeroMemory(szPath, sizeof(szPath));
    ::GetModuleFileNameA(AfxGetInstanceHandle(), szPath, sizeof(szPath) - 2);
    unsigned char* pszBackslash = _mbsrchr((unsigned char*)szPath, '\\');
    if (pszBackslash != NULL)
        *pszBackslash = '\0';
    return szPath;
}
