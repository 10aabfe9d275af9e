// Pelorin.exe started as a process of its own and driven through its windows.
#include "PelorinProcess.h"
#include "ProgramFixture.h"
#include "AppTestUtil.h"
#include "testutil.h"

// Runs a copy of the program from a test folder, finds its windows by polling, and isolates the
// registry data it uses. m_pi carries the process state: a NULL hProcess means nothing was
// started, Start fills it, and Kill closes both handles and zeroes it again. CRegistrySnapshot
// holds a key tree in memory for as long as it lives, so tests must run between its construction
// and destruction. CProfileValues reads and writes single values in the key that the program uses
// meanwhile.
CPelorinProcess::CPelorinProcess(LPCTSTR lpszFolderName) : m_strFolder(TestFolder().File(lpszFolderName))
{
    ZeroMemory(&m_pi, sizeof(m_pi));
    ::CreateDirectoryA(m_strFolder, NULL);
    ::CopyFileA(PelorinBuildPath(), m_strFolder + "\\Pelorin.exe", FALSE);
}

CPelorinProcess::~CPelorinProcess()
{
    Kill();
}

BOOL CPelorinProcess::Start()
{
    // Makes Start repeatable: the previous process ends and its handles are closed before m_pi is
    // overwritten.
    Kill();
    CString strExe = m_strFolder + "\\Pelorin.exe";
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    // The quotes keep a path with spaces together as one argument.
    CString strCommandLine = "\"" + strExe + "\"";
    // The copy's folder is also its working directory, so files it writes by relative name land
    // there.
    return ::CreateProcessA(strExe, strCommandLine.GetBuffer(0), NULL, NULL, FALSE, 0, NULL, m_strFolder, &si, &m_pi);
}

BOOL CPelorinProcess::IsRunning() const
{
    // A zero time-out only polls; WAIT_TIMEOUT means the process handle is not signalled yet.
    return m_pi.hProcess != NULL && ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

BOOL CPelorinProcess::WaitForExit(DWORD dwTimeout)
{
    // A process that was never started counts as ended.
    return m_pi.hProcess == NULL || ::WaitForSingleObject(m_pi.hProcess, dwTimeout) == WAIT_OBJECT_0;
}

void CPelorinProcess::Kill()
{
    if (m_pi.hProcess == NULL)
        return;
    // TerminateProcess only begins the ending, hence the wait of up to 5 seconds before the
    // handles are closed.
    if (IsRunning())
    {
        ::TerminateProcess(m_pi.hProcess, 1);
        ::WaitForSingleObject(m_pi.hProcess, 5000);
    }
    ::CloseHandle(m_pi.hThread);
    ::CloseHandle(m_pi.hProcess);
    // Turns a second Kill, such as the destructor's after a test's own, into a no-op.
    ZeroMemory(&m_pi, sizeof(m_pi));
}

HWND CPelorinProcess::FindWindow(LPCTSTR lpszCaption, BOOL bVisible) const
{
    return m_pi.hProcess != NULL ? FindProcessWindow(m_pi.dwProcessId, lpszCaption, bVisible) : NULL;
}

HWND CPelorinProcess::WaitForWindow(LPCTSTR lpszCaption, DWORD dwTimeout) const
{
    HWND hWnd = NULL;
    // Also stops when the process ends, so a program that dies early does not use up the whole
    // time-out; the result is then NULL.
    PumpUntil([&] { return (hWnd = FindWindow(lpszCaption)) != NULL || !IsRunning(); }, dwTimeout);
    return hWnd;
}

BOOL CPelorinProcess::WaitForNoWindow(LPCTSTR lpszCaption, DWORD dwTimeout) const
{
    // Searches hidden windows too, so a window that is merely hidden still counts as present.
    return PumpUntil([&] { return FindWindow(lpszCaption, FALSE) == NULL; }, dwTimeout);
}

// Posting returns at once, so a modal dialog opened by the click does not block the caller.
void PostButtonClick(HWND hDlg, int nId)
{
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, nId));
}

// ---------------------------------------------------------------------------------------------

CRegistrySnapshot::CRegistrySnapshot(HKEY hRoot, LPCTSTR lpszPath) : m_hRoot(hRoot), m_strPath(lpszPath), m_bExisted(FALSE)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(hRoot, lpszPath, 0, KEY_READ, &hKey) == ERROR_SUCCESS)
    {
        m_bExisted = TRUE;
        Save(hKey, m_node);
        ::RegCloseKey(hKey);
    }
    ::SHDeleteKeyA(hRoot, lpszPath);
}

CRegistrySnapshot::~CRegistrySnapshot()
{
    ::SHDeleteKeyA(m_hRoot, m_strPath);
    // A key that was absent before must be absent again, so the deletion above is all that is
    // needed.
    if (!m_bExisted)
        return;
    HKEY hKey = NULL;
    if (::RegCreateKeyExA(m_hRoot, m_strPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL) == ERROR_SUCCESS)
    {
        Restore(hKey, m_node);
        ::RegCloseKey(hKey);
    }
}

void CRegistrySnapshot::Save(HKEY hKey, Node& node)
{
    for (DWORD i = 0;; ++i)
    {
        char szName[16384];
        // Set again on each turn because the enumeration replaces cchName with the length of the
        // name it found.
        DWORD cchName = sizeof(szName), dwType = 0, cbData = 0;
        if (::RegEnumValueA(hKey, i, szName, &cchName, NULL, &dwType, NULL, &cbData) != ERROR_SUCCESS)
            break;
        // The enumeration supplied only the size; the query below fills the buffer. Keeping the
        // length lets binary data with zero bytes survive.
        Value value = { szName, dwType, std::string(cbData, '\0') };
        ::RegQueryValueExA(hKey, szName, NULL, NULL, (LPBYTE)&value.data[0], &cbData);
        node.values.push_back(value);
    }
    for (DWORD i = 0;; ++i)
    {
        char szName[256];
        DWORD cchName = sizeof(szName);
        if (::RegEnumKeyExA(hKey, i, szName, &cchName, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        HKEY hChild = NULL;
        if (::RegOpenKeyExA(hKey, szName, 0, KEY_READ, &hChild) == ERROR_SUCCESS)
        {
            // The index operator creates the child node, and the recursion fills it in place.
            Save(hChild, node.children[szName]);
            ::RegCloseKey(hChild);
        }
    }
}

void CRegistrySnapshot::Restore(HKEY hKey, const Node& node)
{
    for (const Value& value : node.values)
        ::RegSetValueExA(hKey, value.strName.c_str(), 0, value.dwType, (const BYTE*)value.data.data(), (DWORD)value.data.size());
    for (const auto& child : node.children)
    {
        HKEY hChild = NULL;
        // Creates the subkey even when it holds no values, so empty keys come back too.
        if (::RegCreateKeyExA(hKey, child.first.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hChild, NULL) == ERROR_SUCCESS)
        {
            Restore(hChild, child.second);
            ::RegCloseKey(hChild);
        }
    }
}

// ---------------------------------------------------------------------------------------------

BOOL CProfileValues::KeyExists()
{
    return RegKeyExists(HKEY_CURRENT_USER, KeyPath());
}

int CProfileValues::GetInt(LPCTSTR lpszName)
{
    CRegValue value = ReadRegValue(HKEY_CURRENT_USER, KeyPath(), lpszName);
    return value.IsDword() ? (int)value.Dword() : -1;
}

CString CProfileValues::GetString(LPCTSTR lpszName)
{
    return ReadRegValue(HKEY_CURRENT_USER, KeyPath(), lpszName).String();
}

void CProfileValues::SetInt(LPCTSTR lpszName, int nValue)
{
    DWORD dwValue = (DWORD)nValue;
    WriteRegValue(HKEY_CURRENT_USER, KeyPath(), lpszName, REG_DWORD, &dwValue, sizeof(dwValue));
}

// Removes the whole Pelorin key, one level above KeyPath(), so KeyExists() is FALSE until
// something is written again.
void CProfileValues::DeleteAll()
{
    ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Harvindel\\Pelorin");
}

// One pointer shared by all suites derived from the fixture; SetUpTestSuite fills it, and
// TearDownTestSuite deletes the object and resets it to NULL.
CRegistrySnapshot* CProgramFixture::s_pSnapshot = NULL;
