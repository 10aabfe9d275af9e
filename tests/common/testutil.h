// testutil.h: CTestApp, CTempFolder, CRecorderWnd, CRegValue and helpers shared by the test programs
// (files, messages, the mouse, the registry, windows, pixels)
#pragma once

#include "afxwin.h"
#include <gtest/gtest.h>
#include <vector>
#include <string>

// Each test program has an application object of its own name, so that its profile lives under
// HKEY_CURRENT_USER\Software\PelorinTests\<program> and is deleted when the program ends.
// The object itself is defined once, in testmain.cpp: no name is given, so the name is the
// executable's base name.
class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp(NULL) {}
    static const char* RegistryKey() { return "PelorinTests"; }
    // HKEY_CURRENT_USER\Software\PelorinTests\<program>
    CStringA ProfileKeyPath() const;
    void DeleteProfile();
};

// A folder of the test program's own under %TEMP%, removed with everything in it at the end.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    const CStringA& Path() const { return m_strPath; }
    CStringA File(LPCSTR lpszName) const { return m_strPath + "\\" + lpszName; }
    void Write(LPCSTR lpszName, const std::string& bytes) const;
    std::string Read(LPCSTR lpszName) const;

private:
    CStringA m_strPath;
};
CTempFolder& TestFolder();

// A path of the build or source tree (a Unix path) as a path of drive Z:, where the tree is.
CStringA BuildPath(const char* pszUnixPath);

// The bytes of a file (empty when it cannot be read), and a file written with exactly these bytes.
std::string FileBytes(LPCSTR lpszPath);
void WriteFileBytes(LPCSTR lpszPath, const std::string& bytes);

// A hidden top-level window that records every message sent or posted to it, with a
// visible variant for tests that draw.
class CRecorderWnd : public CWnd
{
public:
    struct Record { UINT message; WPARAM wParam; LPARAM lParam; };
    std::vector<Record> m_records;

    BOOL Create(BOOL bVisible = FALSE, int x = 0, int y = 0, int cx = 400, int cy = 300);
    int Count(UINT message) const;
    const Record* Last(UINT message) const;
    void Clear() { m_records.clear(); }

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Before a test reads the last recorded message or the last element of a list: fails the test
// (and returns from it) instead of reading past the end.
#define ASSERT_RECORDED(wnd, message) \
    ASSERT_NE(nullptr, (wnd).Last(message)) << "no " #message " was recorded"
#define ASSERT_NOT_EMPTY(list) ASSERT_FALSE((list).empty()) << #list " is empty"

// Runs the messages of the thread for about nMilliseconds, with the framework's pre-translation.
void PumpMessages(DWORD nMilliseconds = 0);
// Pumps until pred() is true or nTimeout ms passed; returns pred().
template <class Pred> bool PumpUntil(Pred pred, DWORD nTimeout = 5000)
{
    DWORD dwStart = ::GetTickCount();
    while (!pred())
    {
        if (::GetTickCount() - dwStart > nTimeout)
            return pred();
        PumpMessages(10);
    }
    return true;
}

// A 32-bit DIB section of cx x cy pixels, rows top down, for reading pixels; *ppBits its bits.
HBITMAP CreateTopDownDib(HDC hDC, int cx, int cy, void** ppBits);

// Pixels of a window's client area as they are on the screen now (any process's window).
class CScreenPixels
{
public:
    explicit CScreenPixels(HWND hWnd);
    COLORREF At(int x, int y) const;
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    // Number of pixels in rect whose colour is cr.
    int Count(const RECT& rect, COLORREF cr) const;
    // Bounding box of pixels that differ from crBackground (empty when none).
    CRect Ink(COLORREF crBackground) const;
    // Bounding box of pixels of colour cr (empty when none).
    CRect Find(COLORREF cr) const;

private:
    int m_cx, m_cy;
    std::vector<COLORREF> m_pixels;
};

// Width and height of text in the font, measured on the screen DC.
CSize Extent(HFONT hFont, const std::string& text);
CSize Extent(HFONT hFont, const std::wstring& text);

// ---- The mouse ---------------------------------------------------------------------------------

// Puts the cursor on a screen point with SetCursorPos and waits, without dispatching, until
// GetCursorPos reports it and it stays there (a late pointer motion can put it back).
void MoveCursorTo(POINT pt);
// Moves the mouse as a user would (SendInput, absolute), so that the window below gets its
// WM_MOUSEMOVE. Returns the number of inputs sent.
UINT SendMouseMove(POINT pt);
// A real left click (button down and up) where the cursor is. Returns the number of inputs sent.
UINT SendLeftClick();

// ---- The registry ------------------------------------------------------------------------------

// A registry value as it is stored. bFound is false when the key or the value does not exist:
// the one meaning of "missing" in the tests.
struct CRegValue
{
    bool bFound = false;
    DWORD dwType = REG_NONE;
    std::string data;

    bool IsDword() const { return bFound && dwType == REG_DWORD && data.size() == sizeof(DWORD); }
    DWORD Dword() const;       // 0 unless IsDword()
    bool IsString() const { return bFound && dwType == REG_SZ; }
    CStringA String() const;    // up to the first NUL; empty unless IsString()
};
CRegValue ReadRegValue(HKEY hRoot, LPCSTR lpszKey, LPCSTR lpszValue);
bool RegKeyExists(HKEY hRoot, LPCSTR lpszKey);
// Creates the key when it is missing. FALSE when the value could not be written.
bool WriteRegValue(HKEY hRoot, LPCSTR lpszKey, LPCSTR lpszValue, DWORD dwType, const void* pData, DWORD cbData);

// ---- Windows -----------------------------------------------------------------------------------

// Parents for controls: a visible top-level window outside the class layer (a plain window
// procedure, or a plain dialog procedure on a template without controls), or the class layer's
// recorder window. The plain ones record the WM_COMMAND notifications and the registered messages
// they get.
enum PLAIN_PARENT { PLAIN_WINDOW_PROCEDURE, PLAIN_DIALOG_PROCEDURE, CLASS_LAYER_PARENT };
HWND CreateTestParent(PLAIN_PARENT kind, CRecorderWnd& wndRecorder);
struct CPlainParent
{
    struct Record { UINT message; WPARAM wParam; };
    static std::vector<Record>& Records();
    static void Clear() { Records().clear(); }
    // WM_COMMAND with notification code nCode (HIWORD of wParam), or a registered message (nCode ignored).
    static int Count(UINT message, UINT nCode = 0);
};

// Runs a command line without a window and waits for it (ended as failed, with 99, after
// dwTimeout ms); its exit code, -1 when it could not start.
int RunCommand(const CStringA& strCommand, DWORD dwTimeout);

// The first top-level window of the process with exactly this caption (visible ones only when
// bVisible), or NULL.
HWND FindProcessWindow(DWORD dwProcessId, LPCSTR lpszCaption, BOOL bVisible);
// The whole text of any window, also of another process's.
CStringA WindowText(HWND hWnd);
