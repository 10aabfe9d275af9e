// a11yutil.cpp: CAccProbe, ProbeText, PressKey, ActivateWithFocus, ChangedPixels, CTestDialog
#include "a11yutil.h"
#include "testutil.h"
#include <vector>

// Runs a helper process over two pipes and gives tests real keyboard input, pixel comparison and
// an in-memory dialog. A command leaves as one line. The reply is gathered in m_strPending, cut
// into lines and split at the first equals sign until a lone dot ends it. Each wait goes through
// PumpMessages, so windows of the calling thread go on answering. The dialog template is written
// as a run of WORDs, and the finished window is subclassed so that its commands can be recorded
// and its keys translated.
CAccProbe::CAccProbe() : m_hStdIn(NULL), m_hStdOut(NULL)
{
    // Zero handles mean "no process" to IsRunning and the destructor, which still work when the
    // pipes fail and the constructor returns early.
    ZeroMemory(&m_pi, sizeof(m_pi));
    // Both pipes start out inheritable so that the child can receive its ends.
    // SetHandleInformation then withdraws this side's ends: a child holding the write end of its
    // own input would never see it close.
    SECURITY_ATTRIBUTES sa = { sizeof(sa), NULL, TRUE };
    HANDLE hInRead = NULL, hOutWrite = NULL;
    if (!::CreatePipe(&hInRead, &m_hStdIn, &sa, 0) || !::CreatePipe(&m_hStdOut, &hOutWrite, &sa, 0))
        return;
    ::SetHandleInformation(m_hStdIn, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(m_hStdOut, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = hInRead;
    si.hStdOutput = hOutWrite;
    // Error output shares the answer pipe, so it turns up among the lines that ReadLine returns.
    si.hStdError = hOutWrite;
    // ACC_PROBE_PATH is the build's Unix path; the build tree is on drive Z:.
    std::string strCommand = std::string("\"Z:") + ACC_PROBE_PATH + "\"";
    for (char& c : strCommand)
        c = c == '/' ? '\\' : c;
    // The command line parameter is a non-const pointer, hence a writable copy with its own
    // terminator.
    std::vector<char> szCommand(strCommand.begin(), strCommand.end());
    szCommand.push_back('\0');
    ::CreateProcessA(NULL, szCommand.data(), NULL, NULL, TRUE, CREATE_NO_WINDOW, NULL, NULL, &si, &m_pi);
    ::CloseHandle(hInRead);
    ::CloseHandle(hOutWrite);
}

CAccProbe::~CAccProbe()
{
    // The probe may be in the middle of a call into a window of this thread, so the wait for it to
    // quit pumps messages. After 5 seconds it is terminated.
    if (IsRunning())
    {
        Send("quit");
        DWORD dwStart = ::GetTickCount();
        while (IsRunning() && ::GetTickCount() - dwStart < 5000)
            PumpMessages(10);
        if (IsRunning())
            ::TerminateProcess(m_pi.hProcess, 1);
    }
    if (m_pi.hProcess != NULL)
        ::CloseHandle(m_pi.hProcess);
    if (m_pi.hThread != NULL)
        ::CloseHandle(m_pi.hThread);
    // Each handle is tested by itself, because the constructor can stop after making only one
    // pipe.
    if (m_hStdIn != NULL)
        ::CloseHandle(m_hStdIn);
    if (m_hStdOut != NULL)
        ::CloseHandle(m_hStdOut);
}

bool CAccProbe::IsRunning() const
{
    // A process handle is signalled on exit, so a zero wait that times out means the process still
    // runs.
    return m_pi.hProcess != NULL && ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

bool CAccProbe::Send(const std::string& strCommand)
{
    std::string strLine = strCommand + "\n";
    DWORD dwWritten = 0;
    // A partial write counts as failure, since the probe acts only on whole lines.
    return m_hStdIn != NULL && ::WriteFile(m_hStdIn, strLine.data(), (DWORD)strLine.size(), &dwWritten, NULL) &&
           dwWritten == strLine.size();
}

// Takes one line out of m_strPending and refills that from the pipe. It peeks first, because a
// ReadFile on an empty pipe would block and stop the message pump.
bool CAccProbe::ReadLine(std::string& strLine, DWORD dwTimeout)
{
    DWORD dwStart = ::GetTickCount();
    for (;;)
    {
        size_t nEnd = m_strPending.find('\n');
        if (nEnd != std::string::npos)
        {
            strLine = m_strPending.substr(0, nEnd);
            // The C runtime writes \n as \r\n in text mode, so the \r is dropped here.
            if (!strLine.empty() && strLine.back() == '\r')
                strLine.pop_back();
            // What follows the line stays for the next call: "a=1\r\n.\r\n" returns "a=1" and
            // leaves ".\r\n".
            m_strPending.erase(0, nEnd + 1);
            return true;
        }
        DWORD dwAvailable = 0;
        // The constructor closed this process's copy of the write end, so the peek fails once the
        // probe is gone and the pipe is empty, and the wait ends before the time-out.
        if (!::PeekNamedPipe(m_hStdOut, NULL, 0, NULL, &dwAvailable, NULL))
            return false;
        if (dwAvailable > 0)
        {
            std::vector<char> buffer(dwAvailable);
            DWORD dwRead = 0;
            if (!::ReadFile(m_hStdOut, buffer.data(), dwAvailable, &dwRead, NULL))
                return false;
            // A chunk can end in mid-line or hold several lines, so the search runs again before
            // the clock is checked.
            m_strPending.append(buffer.data(), dwRead);
            continue;
        }
        // The unsigned difference stays right when the tick count wraps to 0.
        if (::GetTickCount() - dwStart > dwTimeout)
            return false;
        PumpMessages(5);
    }
}

// The time-out applies to each line, not to the whole answer. Lines read on the way to strKey are
// kept in rAnswer, and a repeated key takes the later value.
bool CAccProbe::ReadUntil(const std::string& strKey, ANSWER& rAnswer, DWORD dwTimeout)
{
    std::string strLine;
    while (ReadLine(strLine, dwTimeout))
    {
        if (strLine == ".")
            return false;
        size_t nEquals = strLine.find('=');
        std::string strName = strLine.substr(0, nEquals);
        // Only the first equals sign splits: "1.name=a=b" gives the value "a=b". A line without
        // one becomes a key with an empty value.
        rAnswer[strName] = nEquals == std::string::npos ? std::string() : strLine.substr(nEquals + 1);
        if (strName == strKey)
            return true;
    }
    return false;
}

CAccProbe::ANSWER CAccProbe::Command(const std::string& strCommand, DWORD dwTimeout)
{
    ANSWER answer;
    // The key "." can't match, because ReadUntil stops at that line first; so the whole answer is
    // read.
    if (Send(strCommand))
        ReadUntil(".", answer, dwTimeout);
    return answer;
}

bool CAccProbe::Open(HWND hWnd)
{
    char szCommand[32];
    // Window handles have 32 significant bits, so the cast to unsigned long loses nothing on
    // 64-bit Windows either.
    wsprintfA(szCommand, "open %lx", (unsigned long)(ULONG_PTR)hWnd);
    // A missing "open" key reads as an empty string, so a failed send or a time-out gives false.
    return Command(szCommand)["open"] == "00000000";
}

std::string ProbeText(const char* pszAnsi)
{
    int nWide = ::MultiByteToWideChar(CP_ACP, 0, pszAnsi, -1, NULL, 0);
    std::wstring wide(nWide, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, pszAnsi, -1, &wide[0], nWide);
    // The length -1 made the count include the terminator: "abc" gives 4 and is cut to 3.
    wide.resize(nWide > 0 ? nWide - 1 : 0);
    return ProbeText(wide);
}

std::string ProbeText(const std::wstring& text)
{
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string utf8(n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &utf8[0], n, NULL, NULL);
    std::string out;
    // Working byte by byte can't split a character, as no UTF-8 multi-byte sequence contains the
    // byte of \n.
    for (char c : utf8)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

void PressKey(WORD wVk, bool bShift)
{
    // Up to four events, Shift down, key down, key up, Shift up, go in a single SendInput call, so
    // no other input gets between them.
    INPUT inputs[4];
    ZeroMemory(inputs, sizeof(inputs));
    int n = 0;
    if (bShift)
    {
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n++].ki.wVk = VK_SHIFT;
    }
    inputs[n].type = INPUT_KEYBOARD;
    inputs[n++].ki.wVk = wVk;
    inputs[n].type = INPUT_KEYBOARD;
    inputs[n].ki.wVk = wVk;
    inputs[n++].ki.dwFlags = KEYEVENTF_KEYUP;
    if (bShift)
    {
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n].ki.wVk = VK_SHIFT;
        inputs[n++].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    ::SendInput(n, inputs, sizeof(INPUT));
    // The keys are in the queue once the key-up is seen; then they are handled.
    PumpUntil([wVk] { return ::GetAsyncKeyState(wVk) >= 0; }, 2000);
    PumpMessages(30);
}

// Pixels that differ between two captures of the same window, and their bounding box.
int ChangedPixels(const CScreenPixels& a, const CScreenPixels& b, CRect* pBox)
{
    // Only the area common to both captures is compared: 10x10 against 8x12 looks at 8x10.
    int nChanged = 0;
    CRect rcBox(0, 0, 0, 0);
    for (int y = 0; y < a.Height() && y < b.Height(); y++)
        for (int x = 0; x < a.Width() && x < b.Width(); x++)
        {
            if (a.At(x, y) == b.At(x, y))
                continue;
            // Right and bottom are exclusive. Changes at (3,5) and (7,2) give the box {3,2,8,6}.
            RECT rcPixel = { x, y, x + 1, y + 1 };
            ::UnionRect(&rcBox, nChanged++ > 0 ? &rcBox : &rcPixel, &rcPixel);
        }
    if (pBox != NULL)
        *pBox = rcBox;
    return nChanged;
}

bool ActivateWithFocus(HWND hWndTop, HWND hWndFocus)
{
    ::SetForegroundWindow(hWndTop);
    ::SetActiveWindow(hWndTop);
    // The focus is set after this wait because DefWindowProc answers activation by focusing the
    // window itself.
    PumpUntil([hWndTop] { return ::GetForegroundWindow() == hWndTop; }, 3000);
    ::SetFocus(hWndFocus);
    PumpMessages(20);
    return ::GetForegroundWindow() == hWndTop && ::GetFocus() == hWndFocus;
}

namespace
{
void AppendWord(std::vector<WORD>& data, WORD w) { data.push_back(w); }
// Low word first, as a DWORD lies in little-endian memory.
void AppendDword(std::vector<WORD>& data, DWORD dw)
{
    data.push_back(LOWORD(dw));
    data.push_back(HIWORD(dw));
}
void AppendText(std::vector<WORD>& data, LPCSTR psz)
{
    // The BYTE cast prevents sign extension; widening this way is correct for ASCII text.
    for (; *psz != '\0'; psz++)
        data.push_back((BYTE)*psz);
    data.push_back(0);
}

INT_PTR CALLBACK TestDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}
}  // namespace

BOOL CTestDialog::Create(const std::vector<ITEM>& items, int cx, int cy)
{
    std::vector<WORD> data;
    // DS_SETFONT obliges the template to carry a point size and a face name after the title.
    AppendDword(data, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME);
    AppendDword(data, 0);
    AppendWord(data, (WORD)items.size());
    AppendWord(data, 10);
    AppendWord(data, 10);
    AppendWord(data, (WORD)cx);
    AppendWord(data, (WORD)cy);
    AppendWord(data, 0);  // no menu
    AppendWord(data, 0);  // the dialog class
    AppendText(data, "Keyboard test");
    AppendWord(data, 8);
    AppendText(data, "MS Sans Serif");
    for (const ITEM& item : items)
    {
        // The vector counts WORDs, so an odd size is 2 bytes past a DWORD boundary.
        if (data.size() % 2 != 0)
            data.push_back(0);  // each item starts on a DWORD
        AppendDword(data, item.dwStyle | WS_CHILD | WS_VISIBLE);
        AppendDword(data, 0);
        AppendWord(data, (WORD)item.x);
        AppendWord(data, (WORD)item.y);
        AppendWord(data, (WORD)item.cx);
        AppendWord(data, (WORD)item.cy);
        AppendWord(data, (WORD)item.nID);
        AppendText(data, item.pszClass);
        AppendText(data, item.pszText);
        AppendWord(data, 0);  // no creation data
    }
    HWND hWnd = ::CreateDialogIndirectParamA(::GetModuleHandleA(NULL), (LPCDLGTEMPLATEA)data.data(), NULL,
                                             TestDialogProc, 0);
    // Subclassing comes after creation, so commands sent while the dialog is being built aren't
    // recorded.
    return hWnd != NULL && SubclassWindow(hWnd);
}

int CTestDialog::Commands(int nID) const
{
    int n = 0;
    for (int nCommand : m_aCommands)
        n += nCommand == nID;
    return n;
}

BOOL CTestDialog::PreTranslateMessage(MSG* pMsg)
{
    // A nonzero result means the dialog manager has used up the message, and PumpMessages then
    // doesn't dispatch it.
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

LRESULT CTestDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low word is the control id. The notification code in the high word is dropped, so every
    // kind of notification counts.
    if (message == WM_COMMAND)
        m_aCommands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
}
