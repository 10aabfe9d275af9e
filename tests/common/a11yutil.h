// a11yutil.h: CAccProbe (a screen reader in a process of its own), keys sent through SendInput,
// CTestDialog (a dialog made in memory), ChangedPixels
#pragma once

#include "afxwin.h"
#include <map>
#include <string>
#include <vector>

// acc_probe.exe, started by the test, reading the test's windows through oleacc as a screen
// reader would. While it waits for an answer the test thread pumps its messages: the windows
// the probe asks about answer from this thread.
class CAccProbe
{
public:
    typedef std::map<std::string, std::string> ANSWER;

    CAccProbe();
    ~CAccProbe();
    bool IsRunning() const;

    // Sends one command and reads its answer up to the line "."; empty after the time-out.
    ANSWER Command(const std::string& strCommand, DWORD dwTimeout = 20000);
    // The client object of hWnd: the probe's answer to "open" is S_OK.
    bool Open(HWND hWnd);
    // Sends a command without waiting; then ReadUntil reads its lines as they come.
    bool Send(const std::string& strCommand);
    // Reads lines into rAnswer until one has the key strKey (TRUE) or the line "." (FALSE) came.
    bool ReadUntil(const std::string& strKey, ANSWER& rAnswer, DWORD dwTimeout = 20000);

private:
    PROCESS_INFORMATION m_pi;
    HANDLE m_hStdIn;    // write end of the probe's standard input
    HANDLE m_hStdOut;   // read end of its standard output
    std::string m_strPending;

    bool ReadLine(std::string& strLine, DWORD dwTimeout);
};

// The text of the system code page in UTF-8, as the probe prints names (new lines as \n).
std::string ProbeText(const char* pszAnsi);
// The same for a Unicode text.
std::string ProbeText(const std::wstring& text);

// A key pressed and released through SendInput (so that it carries the Shift state when bShift),
// then this thread's messages run until the input has arrived.
void PressKey(WORD wVk, bool bShift = false);
class CScreenPixels;
// Pixels that differ between two captures of the same window, and their bounding box (empty when none).
int ChangedPixels(const CScreenPixels& a, const CScreenPixels& b, CRect* pBox = NULL);

// Makes the top-level window the foreground window with the keyboard focus on hWndFocus.
bool ActivateWithFocus(HWND hWndTop, HWND hWndFocus);

// A modeless dialog of the test made from a template in memory; PumpMessages runs the dialog
// manager (IsDialogMessage) for it, and it records the commands it receives.
class CTestDialog : public CWnd
{
public:
    struct ITEM
    {
        LPCSTR pszClass;  // "Button" or "Static"
        LPCSTR pszText;
        DWORD dwStyle;    // WS_CHILD | WS_VISIBLE are added
        int nID;
        int x, y, cx, cy; // dialog units
    };
    std::vector<int> m_aCommands;  // control ids of the WM_COMMAND messages received, in order

    // A visible dialog with the items in this order (the tab order), font 8 "MS Sans Serif".
    BOOL Create(const std::vector<ITEM>& items, int cx, int cy);
    int Commands(int nID) const;
    virtual BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
