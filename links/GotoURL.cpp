// The URL launcher: the shell first, then the program registered for ".htm" files.
#include "GotoURL.h"

#include <string.h>
#include <string>
#include <vector>

// The command buffer holds first the key path of the open command, then the command line.
static const int COMMAND_BUFFER_SIZE = 2 * MAX_PATH;

#ifndef UNICODE
static BOOL IsLeadUnit(char ch)
{
    return ::IsDBCSLeadByte((BYTE)ch);
}
#endif

static BOOL IsLeadUnit(WCHAR)
{
    return FALSE;
}

// The target as one argument in quotation marks, escaped the way the command-line parser of the
// C run-time and CommandLineToArgvW read it back: a quotation mark gets a backslash, and the
// backslashes before it (or before the closing mark) are doubled. Only whole characters count, so
// a trail byte of a double-byte character is never taken for a backslash.
template <class STRING, class CHAR_TYPE>
static STRING QuoteArgument(const CHAR_TYPE* lpszArg)
{
    STRING strQuoted;
    strQuoted += '"';
    int nBackslashes = 0;
    for (const CHAR_TYPE* p = lpszArg; *p != '\0'; ++p)
    {
        if (IsLeadUnit(*p) && p[1] != '\0')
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

// The first sPlaceholder in the command, by whole characters; NULL when there is none.
static LPTSTR FindPlaceholder(LPTSTR lpszCommand, LPCTSTR lpszPlaceholder)
{
#ifdef UNICODE
    return wcsstr(lpszCommand, lpszPlaceholder);
#else
    return (LPTSTR)_mbsstr((unsigned char*)lpszCommand, (const unsigned char*)lpszPlaceholder);
#endif
}

// Cuts the command line at its placeholder: "%1" in quotation marks, else a bare %1.
static void CutAtPlaceholder(LPTSTR lpszCommand)
{
    LPTSTR pPlaceholder = FindPlaceholder(lpszCommand, _T("\"%1\""));
    if (pPlaceholder == NULL)
        pPlaceholder = FindPlaceholder(lpszCommand, _T("%1"));
    if (pPlaceholder != NULL)
        *pPlaceholder = '\0';
}

// The command registered to open ".htm" files, cut before its target placeholder; FALSE when
// there is none.
static BOOL GetHtmOpenCommand(TCHAR (&szCommand)[COMMAND_BUFFER_SIZE])
{
    if (GetRegKey(HKEY_CLASSES_ROOT, _T(".htm"), szCommand) != ERROR_SUCCESS)
        return FALSE;
    // The type name is at most MAX_PATH - 1 characters, so the key path always fits.
    lstrcat(szCommand, _T("\\shell\\open\\command"));
    if (GetRegKey(HKEY_CLASSES_ROOT, szCommand, szCommand) != ERROR_SUCCESS)
        return FALSE;
    CutAtPlaceholder(szCommand);
    return TRUE;
}

#ifndef UNICODE
// Runs the command registered for ".htm" files with the target; nShellCode is the result whenever
// no launch is attempted.
static int RunHtmCommand(LPCTSTR lpszURL, int nShowCmd, int nShellCode)
{
    TCHAR szCommand[COMMAND_BUFFER_SIZE];
    if (!GetHtmOpenCommand(szCommand))
        return nShellCode;
    // One quoted argument, so that the target cannot bring arguments of its own.
    CString strArgument = QuoteArgument<CString>(lpszURL);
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

#endif

// The ".htm" command with a Unicode target: the command as WinExec would run it, started with
// CreateProcessW; the result follows WinExec's (> 31 on success, else the error code).
static int RunHtmCommandW(LPCWSTR lpszURL, int nShowCmd, int nShellCode)
{
    TCHAR szCommand[COMMAND_BUFFER_SIZE];
    if (!GetHtmOpenCommand(szCommand))
        return nShellCode;

    std::wstring strCommand(CStringW(szCommand).GetString());
    strCommand += L' ';
    strCommand += QuoteArgument<std::wstring>(lpszURL);
    // The command line fits the same buffer as the ANSI launch's, so that a target means the same
    // whichever launch takes it.
    if (strCommand.size() + 1 > (size_t)COMMAND_BUFFER_SIZE)
        return nShellCode;
    std::vector<WCHAR> buffer(strCommand.begin(), strCommand.end());
    buffer.push_back(L'\0');

    STARTUPINFOW si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = (WORD)nShowCmd;
    PROCESS_INFORMATION pi;
    if (!::CreateProcessW(NULL, buffer.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
    {
        DWORD dwError = ::GetLastError();
        return dwError != 0 && dwError < 32 ? (int)dwError : ERROR_FILE_NOT_FOUND;
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return 33;
}

#ifndef UNICODE
static BOOL IsAscii(LPCWSTR lpsz)
{
    for (; *lpsz != L'\0'; lpsz++)
    {
        if (*lpsz >= 0x80)
            return FALSE;
    }
    return TRUE;
}

static CString AsciiToAnsi(LPCWSTR lpsz)
{
    CString str;
    for (; *lpsz != L'\0'; lpsz++)
        str += (TCHAR)*lpsz;
    return str;
}

#endif

static int LaunchURLW(LPCWSTR lpszURL, int nShowCmd, LPCWSTR lpszVerb)
{
    if (lpszURL == NULL)
        lpszURL = L"";
    // As for ANSI targets: Wine's shell overruns its buffers with long targets.
    if (lstrlenW(lpszURL) > GOTOURL_MAX_TARGET)
        return SE_ERR_FNF;
    HINSTANCE hResult = ::ShellExecuteW(NULL, lpszVerb, lpszURL, NULL, NULL, nShowCmd);
    int nShellCode = (int)(INT_PTR)hResult;
    if ((UINT_PTR)hResult > 32)
        return nShellCode;
    return RunHtmCommandW(lpszURL, nShowCmd, nShellCode);
}

#ifdef UNICODE
// The Unicode build has one launch: the generic forms are the Unicode ones.
int GotoURLW(LPCWSTR lpszURL, int nShowCmd, BOOL bNewWindow)
{
    // Nothing to open counts as done.
    if (lpszURL == NULL || *lpszURL == '\0')
        return 36;
    return LaunchURLW(lpszURL, nShowCmd, bNewWindow ? L"new" : L"open");
}

BOOL OpenURLW(LPCWSTR lpszURL, int nShowCmd)
{
    return LaunchURLW(lpszURL, nShowCmd, L"open") > 32;
}

int GotoURL(LPCTSTR lpszURL, int nShowCmd, BOOL bNewWindow)
{
    return GotoURLW(lpszURL, nShowCmd, bNewWindow);
}

BOOL OpenURL(LPCTSTR lpszURL, int nShowCmd)
{
    return OpenURLW(lpszURL, nShowCmd);
}
#else
int GotoURLW(LPCWSTR lpszURL, int nShowCmd, BOOL bNewWindow)
{
    if (lpszURL == NULL || IsAscii(lpszURL))
        return GotoURL(lpszURL == NULL ? NULL : (LPCTSTR)AsciiToAnsi(lpszURL), nShowCmd, bNewWindow);
    return LaunchURLW(lpszURL, nShowCmd, bNewWindow ? L"new" : L"open");
}

BOOL OpenURLW(LPCWSTR lpszURL, int nShowCmd)
{
    if (lpszURL == NULL || IsAscii(lpszURL))
        return OpenURL(lpszURL == NULL ? NULL : (LPCTSTR)AsciiToAnsi(lpszURL), nShowCmd);
    return LaunchURLW(lpszURL, nShowCmd, L"open") > 32;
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
#endif

LONG GetRegKey(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPTSTR lpszData)
{
    HKEY hKey = NULL;
    LONG lResult = ::RegOpenKeyEx(hKeyRoot, lpszSubKey, 0, KEY_QUERY_VALUE, &hKey);
    // Only now: the output may be the buffer that held the sub-key path.
    lpszData[0] = '\0';
    if (lResult != ERROR_SUCCESS)
        return lResult;

    // Zero-filled and cut at its end, so that a value stored without its zero still ends.
    TCHAR szData[MAX_PATH] = _T("");
    LONG cbData = sizeof(szData);
    lResult = ::RegQueryValue(hKey, NULL, szData, &cbData);
    if (lResult == ERROR_SUCCESS)
    {
        szData[MAX_PATH - 1] = '\0';
        lstrcpy(lpszData, szData);
    }
    ::RegCloseKey(hKey);
    return lResult;
}
