// AppTestUtil.h: CSubFolder and helpers shared by the program's tests
#pragma once

#include "afxwin.h"
#include "testutil.h"
#include <string>
#include <vector>

// A fresh folder below the test folder, for one test.
class CSubFolder
{
public:
    explicit CSubFolder(LPCTSTR lpszName);
    const CString& Path() const { return m_strPath; }
    CString File(LPCTSTR lpszName) const { return m_strPath + "\\" + lpszName; }
    // Number of entries in the folder, "." and ".." not counted.
    int CountEntries() const;

private:
    CString m_strPath;
};

// The bytes of a custom resource of this test program (empty when missing).
std::string ResourceBytes(UINT nId, LPCTSTR lpszType);
// FileBytes and WriteFileBytes come from testutil.h.
BOOL FileExists(LPCTSTR lpszPath);
BOOL FolderExists(LPCTSTR lpszPath);
// Last-write time of a file as a 64-bit number; 0 when it cannot be read.
ULONGLONG FileWriteTime(LPCTSTR lpszPath);

// The program as built: its full Windows path, and its resources loaded as data.
CString PelorinBuildPath();
HMODULE PelorinResources();
std::string ModuleResourceBytes(HMODULE hModule, LPCTSTR lpszName, LPCTSTR lpszType);


