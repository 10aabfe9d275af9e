// ExtractResourceToFile: a custom resource written byte for byte to a file.
#include "ExtractResource.h"

#include <io.h>

namespace
{
// TRUE when the last character, read multibyte-aware, is a backslash (not the trail byte of a
// double-byte character).
BOOL EndsWithBackslash(const CString& str)
{
    if (str.IsEmpty())
        return FALSE;
    LPCTSTR pszEnd = (LPCTSTR)str + str.GetLength();
    LPCTSTR pszLast = ::CharPrev(str, pszEnd);
    return pszEnd - pszLast == 1 && *pszLast == '\\';
}

// The folder (trailing blanks removed, one backslash ensured) followed by the file name.
CString BuildPath(LPCTSTR lpszFileName, LPCTSTR lpszDirectory)
{
    CString strPath;
    if (lpszDirectory != NULL && *lpszDirectory != '\0')
    {
        strPath = lpszDirectory;
        strPath.TrimRight();
        if (!EndsWithBackslash(strPath))
            strPath += '\\';
    }
    strPath += lpszFileName;
    return strPath;
}

// The locked bytes of the resource, or NULL when it is missing or empty.
const void* LockCustomResource(UINT nResourceId, LPCTSTR lpszResourceType, DWORD* pdwSize)
{
    *pdwSize = 0;
    HINSTANCE hModule = AfxGetResourceHandle();
    if (hModule == NULL)
        return NULL;
    HRSRC hResource = ::FindResource(hModule, MAKEINTRESOURCE(LOWORD(nResourceId)), lpszResourceType);
    if (hResource == NULL)
        return NULL;
    DWORD dwSize = ::SizeofResource(hModule, hResource);
    if (dwSize == 0)
        return NULL;
    HGLOBAL hData = ::LoadResource(hModule, hResource);
    const void* pData = hData != NULL ? ::LockResource(hData) : NULL;
    if (pData != NULL)
        *pdwSize = dwSize;
    return pData;
}
}  // namespace

int ExtractResourceToFile(UINT nResourceId, LPCTSTR lpszResourceType, LPCTSTR lpszFileName,
                          LPCTSTR lpszDirectory, BOOL bOverwrite)
{
    // Refusals. An integer type would be no string to look at, so it is refused too.
    if (nResourceId == 0 || lpszFileName == NULL || *lpszFileName == '\0')
        return 0;
    if (lpszResourceType == NULL || IS_INTRESOURCE(lpszResourceType) || *lpszResourceType == '\0')
        return 0;

    CString strPath = BuildPath(lpszFileName, lpszDirectory);
    if (!bOverwrite && _taccess(strPath, 0) == 0)
        return 0;

    // The resource is found before the file is created, so that a missing or empty resource
    // leaves an existing file as it was.
    DWORD dwSize = 0;
    const void* pData = LockCustomResource(nResourceId, lpszResourceType, &dwSize);
    if (pData == NULL)
        return 0;

    HANDLE hFile = ::CreateFile(strPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    // One write straight from the resource memory; a short write is a failure.
    DWORD dwWritten = 0;
    BOOL bWritten = ::WriteFile(hFile, pData, dwSize, &dwWritten, NULL);
    ::CloseHandle(hFile);
    return bWritten && dwWritten == dwSize ? (int)dwSize : 0;
}
