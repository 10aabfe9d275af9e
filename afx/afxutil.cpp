// Helpers that several controls and dialogs share: the window's font, the hand cursor and the
// executable's folder.
#include "afxutil.h"
#include "afxstate.h"

#include <shlwapi.h>

void AfxGetWindowLogFont(HWND hWnd, LOGFONT* pLogFont)
{
    HFONT hFont = (HFONT)::SendMessage(hWnd, WM_GETFONT, 0, 0);
    if (hFont == NULL || ::GetObject(hFont, sizeof(LOGFONT), pLogFont) == 0)
        ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(LOGFONT), pLogFont);
}

// Cursor 106 of winhlp32.exe is the hand that the help viewer showed over links, on systems whose
// cursor set had no IDC_HAND yet.
static const WORD HELP_VIEWER_HAND_CURSOR = 106;

HCURSOR AfxLoadHandCursor()
{
    HCURSOR hCursor = ::LoadCursor(NULL, IDC_HAND);
    if (hCursor != NULL)
        return hCursor;

    TCHAR szPath[MAX_PATH];
    UINT nLength = ::GetWindowsDirectory(szPath, MAX_PATH);
    static const TCHAR szFile[] = _T("\\winhlp32.exe");
    if (nLength == 0 || nLength + sizeof(szFile) / sizeof(TCHAR) > MAX_PATH)
        return NULL;
    lstrcat(szPath, szFile);
    // Only its resources are wanted: load it as data, running none of its code.
    HMODULE hModule = ::LoadLibraryEx(szPath, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (hModule == NULL)
        return NULL;
    HCURSOR hResult = NULL;
    hCursor = ::LoadCursor(hModule, MAKEINTRESOURCE(HELP_VIEWER_HAND_CURSOR));
    if (hCursor != NULL)
        hResult = (HCURSOR)::CopyIcon((HICON)hCursor);
    ::FreeLibrary(hModule);
    return hResult;
}

CString AfxGetExecutableFolder()
{
    // Room for a long path; the last two characters stay NUL whatever the call writes.
    TCHAR szPath[MAX_PATH * 3];
    ZeroMemory(szPath, sizeof(szPath));
    ::GetModuleFileName(AfxGetInstanceHandle(), szPath, MAX_PATH * 3 - 2);
    // The name after the last backslash, found by whole characters (a trail byte is no backslash).
    LPTSTR pszName = ::PathFindFileName(szPath);
    if (pszName > szPath && pszName[-1] == '\\')
        pszName[-1] = '\0';
    return szPath;
}

// The window property that holds the procedure below UnicodeTextProc.
static const char s_szBelowTextProc[] = "AfxUseUnicodeText.Below";

// The procedures below the framework's may be ANSI ones (the class library's in an ANSI build, the
// window class's own for a window made with the ANSI calls), and a text message that passes them
// is converted to the ANSI code page. Above them this procedure answers the text messages in Unicode, so that
// SetWindowTextW and GetWindowTextW (of this or another process) see the exact text. WM_SETTEXT
// still passes down first, for whatever the procedures below do with it; the exact text is stored
// after it.
static LRESULT CALLBACK UnicodeTextProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfnBelow = (WNDPROC)::GetPropA(hWnd, s_szBelowTextProc);
    switch (message)
    {
    case WM_SETTEXT:
    {
        LRESULT lResult = ::CallWindowProcW(pfnBelow, hWnd, message, wParam, lParam);
        ::DefWindowProcW(hWnd, message, wParam, lParam);
        return lResult;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)pfnBelow);
        ::RemovePropA(hWnd, s_szBelowTextProc);
        break;
    }
    return ::CallWindowProcW(pfnBelow, hWnd, message, wParam, lParam);
}

void AfxUseUnicodeText(HWND hWnd)
{
    // Once per window: a second procedure would find the first as the one below it.
    if (hWnd == NULL || ::GetPropA(hWnd, s_szBelowTextProc) != NULL)
        return;
    WNDPROC pfnBelow = (WNDPROC)::GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    ::SetPropA(hWnd, s_szBelowTextProc, (HANDLE)pfnBelow);
    ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)UnicodeTextProc);
}
