// PelorinProcess.h: CPelorinProcess, CRegistrySnapshot, CProfileValues
#pragma once

#include "afxwin.h"
#include <map>
#include <string>
#include <vector>

// A copy of Pelorin.exe in a folder of the test, started as a process of its own. Its windows are
// found by caption among the top-level windows of the process.
class CPelorinProcess
{
public:
    explicit CPelorinProcess(LPCTSTR lpszFolderName);
    ~CPelorinProcess();

    const CString& Folder() const { return m_strFolder; }
    BOOL Start();
    BOOL IsRunning() const;
    // Waits for the process to end; FALSE when it is still running after the time-out.
    BOOL WaitForExit(DWORD dwTimeout);
    void Kill();

    // A top-level window of the process with this caption (visible ones only when bVisible), or NULL.
    HWND FindWindow(LPCTSTR lpszCaption, BOOL bVisible = TRUE) const;
    HWND WaitForWindow(LPCTSTR lpszCaption, DWORD dwTimeout = 20000) const;
    BOOL WaitForNoWindow(LPCTSTR lpszCaption, DWORD dwTimeout = 10000) const;

private:
    CString m_strFolder;
    PROCESS_INFORMATION m_pi;
};

// A click on a button of a dialog of another process, as the button would report it.
void PostButtonClick(HWND hDlg, int nId);

// Saves a registry key with everything below it, removes it, and puts it back when destroyed.
class CRegistrySnapshot
{
public:
    CRegistrySnapshot(HKEY hRoot, LPCTSTR lpszPath);
    ~CRegistrySnapshot();

private:
    struct Value { std::string strName; DWORD dwType; std::string data; };
    struct Node { std::vector<Value> values; std::map<std::string, Node> children; };

    HKEY m_hRoot;
    CString m_strPath;
    BOOL m_bExisted;
    Node m_node;

    static void Save(HKEY hKey, Node& node);
    static void Restore(HKEY hKey, const Node& node);
};

// The values of HKEY_CURRENT_USER\Software\Harvindel\Pelorin\TipOfTheDay.
class CProfileValues
{
public:
    static const char* KeyPath() { return "Software\\Harvindel\\Pelorin\\TipOfTheDay"; }
    static BOOL KeyExists();
    // -1 when the value is missing or no DWORD.
    static int GetInt(LPCTSTR lpszName);
    static CString GetString(LPCTSTR lpszName);
    static void SetInt(LPCTSTR lpszName, int nValue);
    static void DeleteAll();
};
