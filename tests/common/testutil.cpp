// Shared helpers of the test programs.
#include "testutil.h"
#include <cstdio>

// Gives the test programs a registry key and a temporary folder of their own, and ways to act on
// windows and look at the outcome. Windows and plain parents append the messages they receive to
// lists that tests count afterwards. A screen capture is copied once into memory and then searched
// for colours and bounds. PumpMessages is the loop that lets posted messages and input reach the
// windows before a test looks at them.
CStringA CTestApp::ProfileKeyPath() const
{
    return CStringA("Software\\") + RegistryKey() + "\\" + m_pszAppName;
}

// SHDeleteKey removes the subkeys as well. The result is ignored, since the key may not exist
// before the first run.
void CTestApp::DeleteProfile()
{
    ::SHDeleteKeyA(HKEY_CURRENT_USER, ProfileKeyPath());
}

CTempFolder::CTempFolder()
{
    char szTemp[MAX_PATH] = "";
    ::GetTempPathA(sizeof(szTemp), szTemp);
    // The process id keeps test programs that run at the same time apart. GetTempPath ends its
    // result with a backslash, so none is added.
    m_strPath.Format("%spelorin-test-%lu", szTemp, ::GetCurrentProcessId());
    ::CreateDirectoryA(m_strPath, NULL);
}

CTempFolder::~CTempFolder()
{
    // SHFileOperation wants a list ended by two NULs.
    std::string from(m_strPath);
    from.push_back('\0');
    from.push_back('\0');
    SHFILEOPSTRUCTA op;
    ZeroMemory(&op, sizeof(op));
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // With these flags no question or error box can appear and hold up the end of the run.
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    ::SHFileOperationA(&op);
}

CStringA BuildPath(const char* pszUnixPath)
{
    // "/src/a.txt" becomes "Z:\src\a.txt".
    std::string strPath = std::string("Z:") + pszUnixPath;
    for (char& ch : strPath)
        if (ch == '/')
            ch = '\\';
    return strPath.c_str();
}

// A file that can't be opened gives the same empty string as an empty file.
std::string FileBytes(LPCSTR lpszPath)
{
    std::string bytes;
    // Binary mode keeps \r\n pairs and a 0x1A byte as they are in the file.
    FILE* pFile = fopen(lpszPath, "rb");
    if (pFile == NULL)
        return bytes;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), pFile)) > 0)
        bytes.append(buf, n);
    fclose(pFile);
    return bytes;
}

void WriteFileBytes(LPCSTR lpszPath, const std::string& bytes)
{
    // Replaces an existing file. If it can't be opened, nothing is written and the caller isn't
    // told.
    FILE* pFile = fopen(lpszPath, "wb");
    if (pFile == NULL)
        return;
    fwrite(bytes.data(), 1, bytes.size(), pFile);
    fclose(pFile);
}

void CTempFolder::Write(LPCSTR lpszName, const std::string& bytes) const
{
    WriteFileBytes(File(lpszName), bytes);
}

std::string CTempFolder::Read(LPCSTR lpszName) const
{
    return FileBytes(File(lpszName));
}

CTempFolder& TestFolder()
{
    // Made on the first call and removed when static objects are destroyed, after main has
    // returned.
    static CTempFolder s_folder;
    return s_folder;
}

BOOL CRecorderWnd::Create(BOOL bVisible, int x, int y, int cx, int cy)
{
    DWORD dwStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (bVisible ? WS_VISIBLE : 0);
    // A system colour index plus 1 is accepted as a background brush and needs no deletion.
    LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    return CreateEx(0, lpszClass, _T("Recorder"), dwStyle, x, y, cx, cy, NULL, NULL);
}

LRESULT CRecorderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    Record record = { message, wParam, lParam };
    // Recorded before the base class handles it, so messages sent during the handling come later
    // in the list. Only the raw parameters are kept: a pointer in lParam may no longer be valid
    // when a test looks at it.
    m_records.push_back(record);
    return CWnd::WindowProc(message, wParam, lParam);
}

int CRecorderWnd::Count(UINT message) const
{
    int n = 0;
    for (size_t i = 0; i < m_records.size(); ++i)
        n += m_records[i].message == message;
    return n;
}

// The pointer leads into m_records, so it holds only until the next message is recorded and the
// vector may grow.
const CRecorderWnd::Record* CRecorderWnd::Last(UINT message) const
{
    for (size_t i = m_records.size(); i-- > 0;)
        if (m_records[i].message == message)
            return &m_records[i];
    return NULL;
}

// Empties the queue at least once: with 0 it handles what is waiting and returns without a pause.
void PumpMessages(DWORD nMilliseconds)
{
    DWORD dwStart = ::GetTickCount();
    do
    {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            // The WM_QUIT has been taken off the queue and isn't posted again.
            if (msg.message == WM_QUIT)
                return;
            // Windows get their first look at the message here, as CTestDialog needs for its
            // keyboard handling.
            if (!AfxPreTranslateMessage(&msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        // Sleeps until input arrives, but at most 5 ms, so that the clock is checked regularly
        // without a busy loop.
        if (nMilliseconds > 0)
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    } while (::GetTickCount() - dwStart < nMilliseconds);
}

HBITMAP CreateTopDownDib(HDC hDC, int cx, int cy, void** ppBits)
{
    BITMAPINFO bmi;
    ZeroMemory(&bmi, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    // A negative height puts the top row first. With 32 bits a pixel the rows have no padding, so
    // pixel (x, y) is at y * cx + x. The caller must delete the bitmap, and the bits live no
    // longer than it does.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, ppBits, NULL, 0);
}

CScreenPixels::CScreenPixels(HWND hWnd) : m_cx(0), m_cy(0)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    // An empty client area, as of a minimized window, leaves a 0x0 capture in which At finds no
    // pixel.
    if (rc.right <= 0 || rc.bottom <= 0)
        return;
    m_cx = rc.right;
    m_cy = rc.bottom;
    // A window of this process is read through its own DC, which sees its drawing at once. Another
    // process's window can only be read from the screen, which Wine updates a little later.
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    BOOL bOwn = dwProcessId == ::GetCurrentProcessId();
    // Stays (0,0) for the window's own DC, whose origin is the client area; the screen DC needs
    // the client area's screen position.
    POINT ptOrigin = { 0, 0 };
    if (!bOwn)
        ::ClientToScreen(hWnd, &ptOrigin);
    HDC hdcSource = ::GetDC(bOwn ? hWnd : NULL);
    HDC hdcMem = ::CreateCompatibleDC(hdcSource);
    void* pBits = NULL;
    HBITMAP hbm = CreateTopDownDib(hdcSource, m_cx, m_cy, &pBits);
    HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
    ::BitBlt(hdcMem, 0, 0, m_cx, m_cy, hdcSource, ptOrigin.x, ptOrigin.y, SRCCOPY);
    ::GdiFlush();
    // GDI may batch drawing, so the bits are read only after the GdiFlush above has completed the
    // BitBlt.
    m_pixels.resize((size_t)m_cx * m_cy);
    const DWORD* pSrc = (const DWORD*)pBits;
    for (size_t i = 0; i < m_pixels.size(); ++i)
    {
        DWORD v = pSrc[i];  // 0x00RRGGBB
        // A COLORREF has red in the low byte, the DIB has blue there: 0x00112233 becomes
        // 0x00332211.
        m_pixels[i] = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    ::SelectObject(hdcMem, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdcMem);
    ::ReleaseDC(bOwn ? hWnd : NULL, hdcSource);
}

COLORREF CScreenPixels::At(int x, int y) const
{
    // CLR_INVALID has its top byte set and no stored pixel does, so a point outside matches no
    // real colour. Count can therefore take a rectangle that reaches beyond the capture.
    if (x < 0 || y < 0 || x >= m_cx || y >= m_cy)
        return CLR_INVALID;
    return m_pixels[(size_t)y * m_cx + x];
}

int CScreenPixels::Count(const RECT& rect, COLORREF cr) const
{
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            n += At(x, y) == cr;
    return n;
}

template <class IsInk> static CRect Bounds(int cx, int cy, IsInk isInk)
{
    // Starts inside out, so the first hit sets all four sides: a single pixel at (3,5) gives
    // (3,5,4,6). A right side still at -1 means there was no hit.
    CRect rc(cx, cy, -1, -1);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (isInk(x, y))
            {
                if (x < rc.left) rc.left = x;
                if (y < rc.top) rc.top = y;
                if (x + 1 > rc.right) rc.right = x + 1;
                if (y + 1 > rc.bottom) rc.bottom = y + 1;
            }
    return rc.right < 0 ? CRect() : rc;
}

CRect CScreenPixels::Ink(COLORREF crBackground) const
{
    // A pixel counts as ink when it differs at all from the background, so the soft edges of
    // smoothed text are included.
    return Bounds(m_cx, m_cy, [&](int x, int y) { return At(x, y) != crBackground; });
}

CRect CScreenPixels::Find(COLORREF cr) const
{
    return Bounds(m_cx, m_cy, [&](int x, int y) { return At(x, y) == cr; });
}

namespace
{
// The size that measure gives in the screen DC with hFont selected.
template <typename MEASURE>
CSize ExtentIn(HFONT hFont, MEASURE measure)
{
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    // Stays 0 by 0 if the measuring call fails.
    SIZE size = { 0, 0 };
    measure(hdc, size);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(NULL, hdc);
    return size;
}
}  // namespace

CSize Extent(HFONT hFont, const std::string& text)
{
    // The length is passed explicitly, so a NUL inside the text doesn't end the measurement.
    return ExtentIn(hFont, [&](HDC hdc, SIZE& size) { ::GetTextExtentPoint32A(hdc, text.c_str(), (int)text.size(), &size); });
}

CSize Extent(HFONT hFont, const std::wstring& text)
{
    return ExtentIn(hFont, [&](HDC hdc, SIZE& size) { ::GetTextExtentPoint32W(hdc, text.c_str(), (int)text.size(), &size); });
}

// ---- The mouse ---------------------------------------------------------------------------------

static bool CursorIsAt(POINT pt)
{
    POINT ptNow;
    return ::GetCursorPos(&ptNow) && ptNow.x == pt.x && ptNow.y == pt.y;
}

// Waits about nMilliseconds, looking at the queue (so the cursor position updates) without dispatching.
static void WaitWithoutDispatching(DWORD nMilliseconds)
{
    // Steps of 5 ms: 20 gives four peeks. PM_NOREMOVE leaves posted messages for the test, though
    // messages sent from other threads are still delivered during a peek.
    for (DWORD i = 0; i < nMilliseconds; i += 5)
    {
        MSG msg;
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
        ::Sleep(5);
    }
}

void MoveCursorTo(POINT pt)
{
    // The position reaches GetCursorPos a little later, and a pointer motion of an earlier move that
    // the desktop handles late can put it back: move until it stays put.
    DWORD dwStart = ::GetTickCount();
    // Gives up after 2 seconds without telling the caller.
    while (::GetTickCount() - dwStart < 2000)
    {
        if (!CursorIsAt(pt))
            ::SetCursorPos(pt.x, pt.y);
        WaitWithoutDispatching(20);
        if (!CursorIsAt(pt))
            continue;
        // The position must be right at two looks 15 ms apart, so a late motion has time to show
        // itself.
        WaitWithoutDispatching(15);
        if (CursorIsAt(pt))
            return;
    }
}

UINT SendMouseMove(POINT pt)
{
    // Absolute coordinates run from 0 to 65535 across the screen: the smallest one that lands on
    // the pixel.
    int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input;
    ZeroMemory(&input, sizeof(input));
    input.type = INPUT_MOUSE;
    // Division rounded up. On a 1920 pixel wide screen x = 100 gives 3414, which maps back to 100,
    // while 3413 would land on 99.
    input.mi.dx = (pt.x * 65536 + cx - 1) / cx;
    input.mi.dy = (pt.y * 65536 + cy - 1) / cy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return ::SendInput(1, &input, sizeof(input));
}

UINT SendLeftClick()
{
    // No position is given, so the click lands where the cursor is. Both events go in one call so
    // that nothing comes between press and release.
    INPUT inputs[2];
    ZeroMemory(inputs, sizeof(inputs));
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, inputs, sizeof(INPUT));
}

// ---- The registry ------------------------------------------------------------------------------

DWORD CRegValue::Dword() const
{
    DWORD dwValue = 0;
    // Any other type reads as 0. The bytes are copied because the string's buffer isn't a DWORD
    // object.
    if (IsDword())
        memcpy(&dwValue, data.data(), sizeof(dwValue));
    return dwValue;
}

CStringA CRegValue::String() const
{
    // c_str() ends at the first NUL, which drops the terminator stored with the value.
    return IsString() ? CStringA(data.c_str()) : CStringA();
}

// Asks for the size first and then for the data. If the value grows in between, the second query
// fails and the value is reported as not found.
CRegValue ReadRegValue(HKEY hRoot, LPCSTR lpszKey, LPCSTR lpszValue)
{
    CRegValue value;
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(hRoot, lpszKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return value;
    DWORD cbData = 0;
    LONG lResult = ::RegQueryValueExA(hKey, lpszValue, NULL, &value.dwType, NULL, &cbData);
    if (lResult == ERROR_SUCCESS)
    {
        value.data.assign(cbData, '\0');
        // An empty value has no byte whose address could be passed, hence NULL.
        lResult = ::RegQueryValueExA(hKey, lpszValue, NULL, &value.dwType,
                                     cbData != 0 ? (LPBYTE)&value.data[0] : NULL, &cbData);
        // Cut to the size the second query reports, which may be smaller than the first.
        value.data.resize(cbData);
    }
    ::RegCloseKey(hKey);
    value.bFound = lResult == ERROR_SUCCESS;
    if (!value.bFound)
    {
        // The queries may have filled in the type already, so a failure is set back to look like a
        // value that was never there.
        value.dwType = REG_NONE;
        value.data.clear();
    }
    return value;
}

bool RegKeyExists(HKEY hRoot, LPCSTR lpszKey)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(hRoot, lpszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

bool WriteRegValue(HKEY hRoot, LPCSTR lpszKey, LPCSTR lpszValue, DWORD dwType, const void* pData, DWORD cbData)
{
    HKEY hKey = NULL;
    // Creates the key if it is missing, along with any missing keys above it. For string types
    // cbData must count the terminating NUL.
    if (::RegCreateKeyExA(hRoot, lpszKey, 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL) != ERROR_SUCCESS)
        return false;
    LONG lResult = ::RegSetValueExA(hKey, lpszValue, 0, dwType, (const BYTE*)pData, cbData);
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}

// ---- Windows -----------------------------------------------------------------------------------

namespace
{
struct FindData { DWORD dwProcessId; LPCSTR lpszCaption; BOOL bVisible; HWND hFound; };

BOOL CALLBACK FindProc(HWND hWnd, LPARAM lParam)
{
    FindData* pData = (FindData*)lParam;
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    // Returning TRUE goes on to the next window. With bVisible FALSE, hidden and visible windows
    // both qualify.
    if (dwProcessId != pData->dwProcessId || (pData->bVisible && !::IsWindowVisible(hWnd)))
        return TRUE;
    // Captions are cut at 255 characters, so a longer one can't match. For another process's
    // window GetWindowText reads the stored caption without sending a message, so a hung program
    // can't block the search.
    char szText[256] = "";
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    if (lstrcmpA(szText, pData->lpszCaption) != 0)
        return TRUE;
    pData->hFound = hWnd;
    return FALSE;
}
}  // namespace

// Waits without pumping messages, so the command must not depend on an answer from a window of
// this thread. Returns -1 if the process can't be started.
int RunCommand(const CStringA& strCommand, DWORD dwTimeout)
{
    CStringA strLine = strCommand;
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    if (!::CreateProcessA(NULL, strLine.GetBuffer(0), NULL, NULL, FALSE, CREATE_NO_WINDOW, NULL, NULL, &si, &pi))
        return -1;
    if (::WaitForSingleObject(pi.hProcess, dwTimeout) == WAIT_TIMEOUT)
        ::TerminateProcess(pi.hProcess, 99);
    DWORD dwExit = 0;
    ::GetExitCodeProcess(pi.hProcess, &dwExit);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return (int)dwExit;
}

HWND FindProcessWindow(DWORD dwProcessId, LPCSTR lpszCaption, BOOL bVisible)
{
    // hFound stays NULL when no top-level window matches; otherwise the first match ends the
    // enumeration.
    FindData data = { dwProcessId, lpszCaption, bVisible, NULL };
    ::EnumWindows(FindProc, (LPARAM)&data);
    return data.hFound;
}

CStringA WindowText(HWND hWnd)
{
    CStringA strText;
    // Sent messages also fetch the text of another process's controls, which GetWindowText
    // doesn't, but the call waits until that window answers.
    int nLength = (int)::SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageA(hWnd, WM_GETTEXT, nLength + 1, (LPARAM)strText.GetBuffer(nLength + 1));
    // Sets the length from the terminator, because WM_GETTEXTLENGTH may report more than the text
    // has.
    strText.ReleaseBuffer();
    return strText;
}


// ---- Parents outside the class layer -----------------------------------------------------------

std::vector<CPlainParent::Record>& CPlainParent::Records()
{
    // One list for all plain parents, because their procedures have no object to store in. Entries
    // stay until a caller clears them.
    static std::vector<Record> s_records;
    return s_records;
}

int CPlainParent::Count(UINT message, UINT nCode)
{
    int n = 0;
    // nCode is compared only for WM_COMMAND, whose high word is the notification code; for other
    // messages it is ignored.
    for (const Record& r : Records())
        n += r.message == message && (message != WM_COMMAND || HIWORD(r.wParam) == nCode);
    return n;
}

namespace
{
bool IsRecordedByPlainParent(UINT message)
{
    // RegisterWindowMessage hands out numbers from 0xC000 up, so these are messages registered by
    // name.
    return message == WM_COMMAND || message >= 0xC000;
}

LRESULT CALLBACK PlainParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsRecordedByPlainParent(message))
        CPlainParent::Records().push_back({ message, wParam });
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (IsRecordedByPlainParent(message))
    {
        CPlainParent::Records().push_back({ message, wParam });
        // TRUE tells the dialog manager that the message was handled, so its default processing is
        // skipped.
        return TRUE;
    }
    return message == WM_INITDIALOG;
}
}  // namespace

// Makes a parent of the kind asked for; any kind but the two plain ones uses wndRecorder, which
// must then outlive the window. NULL means the creation failed.
HWND CreateTestParent(PLAIN_PARENT kind, CRecorderWnd& wndRecorder)
{
    HINSTANCE hInst = ::GetModuleHandleW(NULL);
    if (kind == PLAIN_DIALOG_PROCEDURE)
    {
        // A template without controls, menu, class or title.
        struct alignas(4) { DLGTEMPLATE dlg; WORD wMenu, wClass, wTitle; } tmpl = {};
        // Without DS_SETFONT no font data may follow the title, and the zeroed count says there
        // are no controls.
        tmpl.dlg.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
        tmpl.dlg.x = 40;
        tmpl.dlg.y = 40;
        tmpl.dlg.cx = 240;
        tmpl.dlg.cy = 80;
        return ::CreateDialogIndirectParamW(hInst, &tmpl.dlg, NULL, PlainDialogProc, 0);
    }
    if (kind == PLAIN_WINDOW_PROCEDURE)
    {
        // Registering again on a later call fails because the class exists, and the window is then
        // created from the first registration.
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PlainParentProc;
        wc.hInstance = hInst;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = L"PelorinPlainParent";
        ::RegisterClassW(&wc);
        return ::CreateWindowExW(0, wc.lpszClassName, L"plain parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 60, 60, 420, 200, NULL, NULL, hInst, NULL);
    }
    return wndRecorder.Create(TRUE, 60, 60, 420, 200) ? wndRecorder.m_hWnd : NULL;
}
