// Helpers shared by the program's tests.
#include "AppTestUtil.h"
#include "testutil.h"

#include <cstdio>

CSubFolder::CSubFolder(LPCTSTR lpszName) : m_strPath(TestFolder().File(lpszName))
{
    ::CreateDirectoryA(m_strPath, NULL);
}

int CSubFolder::CountEntries() const
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(m_strPath + "\\*", &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    int nCount = 0;
    // FindFirstFileA has already delivered the first entry, so the body runs before FindNextFileA
    // asks for another. A folder holding only a.txt lists ".", ".." and a.txt and counts 1.
    do
    {
        if (lstrcmpA(data.cFileName, ".") != 0 && lstrcmpA(data.cFileName, "..") != 0)
            ++nCount;
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return nCount;
}

std::string ResourceBytes(UINT nId, LPCTSTR lpszType)
{
    return ModuleResourceBytes(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(nId), lpszType);
}

// A NULL module, a missing resource and a failed load all give an empty string, so a caller cannot
// tell them from a resource of no bytes.
std::string ModuleResourceBytes(HMODULE hModule, LPCTSTR lpszName, LPCTSTR lpszType)
{
    if (hModule == NULL)
        return std::string();
    HRSRC hResource = ::FindResourceA(hModule, lpszName, lpszType);
    if (hResource == NULL)
        return std::string();
    HGLOBAL hData = ::LoadResource(hModule, hResource);
    const char* pData = hData != NULL ? (const char*)::LockResource(hData) : NULL;
    // The explicit size keeps NUL bytes inside binary data, and the copy stays valid after the
    // module is unloaded.
    return pData != NULL ? std::string(pData, ::SizeofResource(hModule, hResource)) : std::string();
}

BOOL FileExists(LPCTSTR lpszPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(lpszPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL FolderExists(LPCTSTR lpszPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(lpszPath);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would pass for a folder.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

ULONGLONG FileWriteTime(LPCTSTR lpszPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(lpszPath, GetFileExInfoStandard, &data))
        return 0;
    // The cast comes before the shift because a 32-bit value cannot be shifted by 32. High 1 and
    // low 2 give 0x100000002.
    return (ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32 | data.ftLastWriteTime.dwLowDateTime;
}

// PELORIN_EXE is the build's path of Pelorin.exe as a Unix path; the build tree is on drive Z:.
CString PelorinBuildPath()
{
    CString strPath = CString("Z:") + PELORIN_EXE;
    char* psz = strPath.GetBuffer(strPath.GetLength());
    for (; *psz != '\0'; ++psz)
        if (*psz == '/')
            *psz = '\\';
    strPath.ReleaseBuffer();
    return strPath;
}

HMODULE PelorinResources()
{
    // Loaded on the first call and kept for later ones, a NULL from a failed load included;
    // callers must not free it.
    static HMODULE s_hModule = ::LoadLibraryExA(PelorinBuildPath(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    return s_hModule;
}


