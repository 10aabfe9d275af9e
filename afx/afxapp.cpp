// CWinApp: application names, the profile in the registry, the message pump and the entry point.
#include "afxapp.h"

#include <cstdio>

// Runs an application from start to exit and keeps its settings in the registry. AfxWinMain takes
// the CWinApp object, gives it the instance and names, then calls InitInstance and, on success,
// Run. Run offers each message to AfxPreTranslateMessage, and a TRUE from there means it is
// consumed and not dispatched. The profile functions open their key through GetSectionKey or
// GetAppRegistryKey and close it before returning, so no registry handle outlives a call.
BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // GetParent returns the owner of a popup, so without this stop a dialog's messages would
        // also be offered to the window that owns it.
        if (!(::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // Shared by all calls: the returned name is overwritten by the next call with other arguments,
    // so use or copy it first.
    static TCHAR s_szName[64];
    _sntprintf(s_szName, 64, _T("Afx:%x:%p:%p:%p"), nClassStyle, (void*)hCursor, (void*)hbrBackground, (void*)hIcon);
    // _sntprintf adds no NUL when the text fills the buffer. The longest name, with 64-bit
    // handles, is 4 + 8 + 3 * 17 = 63 characters and just fits.
    s_szName[63] = '\0';
    WNDCLASS wc;
    if (!::GetClassInfo(AfxGetInstanceHandle(), s_szName, &wc))
    {
        ZeroMemory(&wc, sizeof(wc));
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = s_szName;
        ::RegisterClass(&wc);
    }
    return s_szName;
}

// ---------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(NULL), m_pszExeName(NULL), m_pszRegistryKey(NULL), m_pszProfileName(NULL),
      m_hInstance(NULL), m_pMainWnd(NULL)
{
    if (lpszAppName != NULL)
    {
        m_strAppName = lpszAppName;
        // Points into m_strAppName, so that string must not change without setting this pointer
        // again.
        m_pszAppName = m_strAppName;
    }
    AfxGetModuleState()->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp()
{
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    // A CWinApp constructed later may have taken the slot; its registration must survive this
    // destructor.
    if (pState->m_pCurrentWinApp == this)
        pState->m_pCurrentWinApp = NULL;
}

void CWinApp::InitApplication(HINSTANCE hInstance)
{
    m_hInstance = hInstance;
    AfxGetModuleState()->m_hCurrentInstanceHandle = hInstance;

    // Zero-filled, and the call is told one character less, so a truncated path still ends with a
    // NUL.
    TCHAR szPath[MAX_PATH * 3] = _T("");
    ::GetModuleFileName(hInstance, szPath, MAX_PATH * 3 - 1);
    CString strPath(szPath);
    // Without a backslash ReverseFind gives -1 and Mid(0) keeps the whole string.
    // C:\Tools\edit.v2.exe becomes edit.v2.exe, and cutting at the last dot leaves edit.v2.
    CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
    int nDot = strName.ReverseFind('.');
    m_strExeName = nDot >= 0 ? strName.Left(nDot) : strName;
    m_pszExeName = m_strExeName;

    // No name given: the application title string, else the executable's base name.
    if (m_pszAppName == NULL)
    {
        if (!m_strAppName.LoadString(0xE000))
            m_strAppName = m_strExeName;
        m_pszAppName = m_strAppName;
    }
    m_pszProfileName = m_pszAppName;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

BOOL CWinApp::OnIdle(LONG)
{
    AfxDeleteTempObjects(0);
    return FALSE;
}

int CWinApp::Run()
{
    MSG msg;
    for (;;)
    {
        // PM_NOREMOVE leaves the message for GetMessage. OnIdle's result is not used: it runs once
        // when the queue is found empty, then GetMessage blocks.
        if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE))
            OnIdle(0);
        if (!::GetMessage(&msg, NULL, 0, 0))
            break;
        if (!AfxPreTranslateMessage(&msg))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    ExitInstance();
    // The value given to PostQuitMessage, which WM_QUIT carries in wParam.
    return (int)msg.wParam;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey != NULL ? lpszRegistryKey : _T("");
    m_pszRegistryKey = m_strRegistryKey;
}

HKEY CWinApp::GetAppRegistryKey()
{
    // The profile name is set only by InitApplication, so before that this returns NULL even with
    // a registry key set.
    if (m_pszRegistryKey == NULL || *m_pszRegistryKey == '\0' || m_pszProfileName == NULL)
        return NULL;
    CString strPath = CString(_T("Software\\")) + m_pszRegistryKey + _T("\\") + m_pszProfileName;
    HKEY hKey = NULL;
    DWORD dwDisposition = 0;
    // Opens the key or creates it, so merely reading a setting also creates the missing keys.
    // Registry key Demo and application Editor give Software\Demo\Editor.
    if (::RegCreateKeyEx(HKEY_CURRENT_USER, strPath, 0, NULL, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_WRITE, NULL, &hKey, &dwDisposition) != ERROR_SUCCESS)
        return NULL;
    return hKey;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == NULL)
        return NULL;
    HKEY hKey = NULL;
    DWORD dwDisposition = 0;
    LONG lResult = ::RegCreateKeyEx(hAppKey, lpszSection, 0, NULL, REG_OPTION_NON_VOLATILE,
                                     KEY_READ | KEY_WRITE, NULL, &hKey, &dwDisposition);
    ::RegCloseKey(hAppKey);
    // The section key stays valid after its parent handle is closed.
    return lResult == ERROR_SUCCESS ? hKey : NULL;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == NULL)
        return nDefault;
    DWORD dwType = 0, dwValue = 0, dwSize = sizeof(dwValue);
    LONG lResult = ::RegQueryValueEx(hKey, lpszEntry, NULL, &dwType, (LPBYTE)&dwValue, &dwSize);
    ::RegCloseKey(hKey);
    // Only a DWORD of exactly four bytes is an integer; anything else reads as absent.
    if (lResult != ERROR_SUCCESS || dwType != REG_DWORD || dwSize != sizeof(dwValue))
        return nDefault;
    // A stored -1 comes back as 0xFFFFFFFF; converting the result to int restores it.
    return dwValue;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    CString strDefault(lpszDefault);
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == NULL)
        return strDefault;
    DWORD dwType = 0, dwSize = 0;
    // With no buffer this fetches only the type and the size in bytes.
    LONG lResult = ::RegQueryValueEx(hKey, lpszEntry, NULL, &dwType, NULL, &dwSize);
    CString strValue;
    if (lResult == ERROR_SUCCESS && dwType == REG_SZ)
    {
        // The stored bytes need not end with a NUL (nor fill whole characters): read into one
        // character more than they take, zero-filled.
        int nChars = (int)(dwSize / sizeof(TCHAR)) + 2;
        // Five stored bytes give 7 characters in an ANSI build, and 4 characters, or 8 bytes, in a
        // Unicode one.
        LPTSTR pBuffer = strValue.GetBuffer(nChars);
        ZeroMemory(pBuffer, nChars * sizeof(TCHAR));
        // dwSize still holds the first call's size, so a value that has grown since fails with
        // ERROR_MORE_DATA and the default is returned.
        lResult = ::RegQueryValueEx(hKey, lpszEntry, NULL, &dwType, (LPBYTE)pBuffer, &dwSize);
        strValue.ReleaseBuffer();
    }
    ::RegCloseKey(hKey);
    if (lResult != ERROR_SUCCESS || dwType != REG_SZ)
        return strDefault;
    return strValue;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == NULL)
        return FALSE;
    DWORD dwValue = (DWORD)nValue;
    LONG lResult = ::RegSetValueEx(hKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof(dwValue));
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    LONG lResult;
    if (lpszEntry == NULL)
    {
        // Works from the application key because GetSectionKey would create the section first.
        // RegDeleteKey fails on a section that has subkeys.
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == NULL)
            return FALSE;
        lResult = ::RegDeleteKey(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
        return lResult == ERROR_SUCCESS;
    }
    HKEY hKey = GetSectionKey(lpszSection);
    if (hKey == NULL)
        return FALSE;
    // Deleting an entry that does not exist returns FALSE.
    if (lpszValue == NULL)
        lResult = ::RegDeleteValue(hKey, lpszEntry);
    else
        lResult = ::RegSetValueEx(hKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                   (lstrlen(lpszValue) + 1) * sizeof(TCHAR));
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return -1;
    pApp->InitApplication(hInstance);
    // The pump never starts here, so ExitInstance supplies the exit code.
    if (!pApp->InitInstance())
        return pApp->ExitInstance();
    return pApp->Run();
}
