// AppTestUtil.h: CSubFolder and helpers shared by the program's tests
#pragma once

#include "afxwin.h"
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
// The bytes of a file (empty when it cannot be read).
std::string FileBytes(LPCTSTR lpszPath);
void WriteFileBytes(LPCTSTR lpszPath, const std::string& bytes);
BOOL FileExists(LPCTSTR lpszPath);
BOOL FolderExists(LPCTSTR lpszPath);
// Last-write time of a file as a 64-bit number; 0 when it cannot be read.
ULONGLONG FileWriteTime(LPCTSTR lpszPath);

// The program as built: its full Windows path, and its resources loaded as data.
CString PelorinBuildPath();
HMODULE PelorinResources();
std::string ModuleResourceBytes(HMODULE hModule, LPCTSTR lpszName, LPCTSTR lpszType);

// The smallest rectangle holding every (x, y) of a cx by cy area for which isInk(x, y) is true.
template <class IsInk> CRect InkBounds(int cx, int cy, IsInk isInk)
{
    CRect rcInk;
    rcInk.SetRectEmpty();
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (isInk(x, y))
            {
                if (rcInk.IsRectEmpty())
                    rcInk.SetRect(x, y, x + 1, y + 1);
                rcInk.left = x < rcInk.left ? x : rcInk.left;
                rcInk.right = x + 1 > rcInk.right ? x + 1 : rcInk.right;
                rcInk.bottom = y + 1;
            }
    return rcInk;
}

// The pixels of a window's client area read from the screen, which also works for windows of
// other processes.
class CScreenArea
{
public:
    explicit CScreenArea(HWND hWnd);
    COLORREF At(int x, int y) const { return m_pixels[(size_t)y * m_cx + x]; }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    // Bounds of the pixels of colour cr, in client coordinates (empty when none).
    CRect Find(COLORREF cr) const
    {
        return InkBounds(m_cx, m_cy, [&](int x, int y) { return At(x, y) == cr; });
    }

private:
    int m_cx, m_cy;
    std::vector<COLORREF> m_pixels;
};
