// The URL launcher: the shell first, then the program registered for ".htm" files.
#include "GotoURL.h"

#include <string.h>
#include <string>

// The command buffer holds first the key path of the open command, then the command line.
static const int COMMAND_BUFFER_SIZE = 2 * MAX_PATH;

// The target as one argument in quotation marks, escaped the way the command-line parser of the
// C run-time and CommandLineToArgvW read it back: a quotation mark gets a backslash, and the
// backslashes before it (or before the closing mark) are doubled. Only whole characters count, so
// a trail byte of a double-byte character is never taken for a backslash.
static CString QuoteArgument(LPCTSTR lpszArg)
{
    CString strQuoted("\"");
    int nBackslashes = 0;
    for (LPCTSTR p = lpszArg; *p != '\0'; ++p)
    {
        if (::IsDBCSLeadByte((BYTE)*p) && p[1] != '\0')
        {
            nBackslashes = 0;
            strQuoted += *p++;
            strQuoted += *p;
            continue;
        }
        if (*p == '\\')
            ++nBackslashes;
        else if (*p == '"')
        {
            for (int i = 0; i < nBackslashes + 1; ++i)
                strQuoted += '\\';
            nBackslashes = 0;
        }
        else
            nBackslashes = 0;
        strQuoted += *p;
    }
    for (int i = 0; i < nBackslashes; ++i)
        strQuoted += '\\';
    strQuoted += '"';
    return strQuoted;
}

// Cuts the command line at its placeholder: "%1" in quotation marks, else a bare %1.
static void CutAtPlaceholder(LPTSTR lpszCommand)
{
    unsigned char* pPlaceholder = _mbsstr((unsigned char*)lpszCommand, (const unsigned char*)"\"%1\"");
    if (pPlaceholder == NULL)
        pPlaceholder = _mbsstr((unsigned char*)lpszCommand, (const unsigned char*)"%1");
    if (pPlaceholder != NULL)
        *pPlaceholder = '\0';
}

// Runs the command registered for ".htm" files with the target; nShellCode is the result whenever
// no launch is attempted.
static int RunHtmCommand(LPCTSTR lpszURL, int nShowCmd, int nShellCode)
{
    TCHAR szCommand[COMMAND_BUFFER_SIZE];
    if (GetRegKey(HKEY_CLASSES_ROOT, ".htm", szCommand) != ERROR_SUCCESS)
        return nShellCode;
    // The type name is at most MAX_PATH - 1 bytes, so the key path always fits.
    lstrcatA(szCommand, "\\shell\\open\\command");
    if (GetRegKey(HKEY_CLASSES_ROOT, szCommand, szCommand) != ERROR_SUCCESS)
        return nShellCode;

    CutAtPlaceholder(szCommand);
    // One quoted argument, so that the target cannot bring arguments of its own.
    CString strArgument = QuoteArgument(lpszURL);
    if (lstrlenA(szCommand) + 1 + strArgument.GetLength() + 1 > COMMAND_BUFFER_SIZE)
        return nShellCode;
    lstrcatA(szCommand, " ");
    lstrcatA(szCommand, strArgument);

    return (int)::WinExec(szCommand, (UINT)nShowCmd);
}

// Text of the ANSI code page as UTF-16, for the wide shell call.
static std::wstring WideFromAnsi(LPCSTR lpsz)
{
    int nChars = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, NULL, 0);
    if (nChars <= 0)
        return std::wstring();
    std::wstring str((size_t)nChars, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, &str[0], nChars);
    str.resize((size_t)nChars - 1);
    return str;
}

// The shell with the verb, through its wide entry point (the ANSI one only converts and calls it).
static HINSTANCE ShellOpen(LPCTSTR lpszVerb, LPCTSTR lpszURL, int nShowCmd)
{
    std::wstring strVerb = WideFromAnsi(lpszVerb);
    std::wstring strURL = WideFromAnsi(lpszURL);
    return ::ShellExecuteW(NULL, strVerb.c_str(), strURL.c_str(), NULL, NULL, nShowCmd);
}

// Both forms of the launch: the shell with the verb, then the ".htm" command.
static int LaunchURL(LPCTSTR lpszURL, int nShowCmd, LPCTSTR lpszVerb)
{
    if (lpszURL == NULL)
        lpszURL = "";
    // Wine's shell copies the target into fixed stack buffers and overruns them from about 980
    // characters on, in ShellExecuteA and ShellExecuteW alike; such a target is refused here.
    if (lstrlenA(lpszURL) > GOTOURL_MAX_TARGET)
        return SE_ERR_FNF;
    HINSTANCE hResult = ShellOpen(lpszVerb, lpszURL, nShowCmd);
    int nShellCode = (int)(INT_PTR)hResult;
    if ((UINT_PTR)hResult > 32)
        return nShellCode;
    return RunHtmCommand(lpszURL, nShowCmd, nShellCode);
}

int GotoURL(LPCTSTR lpszURL, int nShowCmd, BOOL bNewWindow)
{
    // Nothing to open counts as done.
    if (lpszURL == NULL || *lpszURL == '\0')
        return 36;
    return LaunchURL(lpszURL, nShowCmd, bNewWindow ? "new" : "open");
}

BOOL OpenURL(LPCTSTR lpszURL, int nShowCmd)
{
    return LaunchURL(lpszURL, nShowCmd, "open") > 32;
}

LONG GetRegKey(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPTSTR lpszData)
{
    HKEY hKey = NULL;
    LONG lResult = ::RegOpenKeyExA(hKeyRoot, lpszSubKey, 0, KEY_QUERY_VALUE, &hKey);
    // Only now: the output may be the buffer that held the sub-key path.
    lpszData[0] = '\0';
    if (lResult != ERROR_SUCCESS)
        return lResult;

    // Zero-filled and cut at its end, so that a value stored without its zero still ends.
    TCHAR szData[MAX_PATH] = "";
    LONG cbData = MAX_PATH;
    lResult = ::RegQueryValue(hKey, NULL, szData, &cbData);
    if (lResult == ERROR_SUCCESS)
    {
        szData[MAX_PATH - 1] = '\0';
        lstrcpyA(lpszData, szData);
    }
    ::RegCloseKey(hKey);
    return lResult;
}
