// link_label_look: a window with two hyperlink labels to look at. After three seconds the cursor moves
// over the first label (hovered: red, underlined, hand cursor, tooltip); after eight the program ends.
#include "LinkLabel.h"

// Shows two CLinkLabel controls in a plain window and lets timers stand in for the user. Create
// makes the window, has Attach turn a static control into each label, and only then starts the
// timers. OnTimer later moves the real cursor over the first label or ends the message loop. The
// application object holds the window as a member, and InitInstance returns Create's result, so a
// failed creation ends the program.
class CLookWnd : public CWnd
{
public:
    CLinkLabel m_wndMail;
    CLinkLabel m_wndVisited;

    BOOL Create()
    {
        LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        if (!CreateEx(0, lpszClass, _T("Link label"), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                      200, 200, 320, 140, NULL, NULL))
            return FALSE;
        Attach(m_wndMail, "Write to the author", 20, 20, 1);
        m_wndMail.SetURL("mailto:author@example.org");
        Attach(m_wndVisited, "http://example.org/visited", 20, 50, 2);
        m_wndVisited.SetVisited(TRUE);
        SetTimer(1, 3000, NULL);
        SetTimer(2, 8000, NULL);
        return TRUE;
    }

    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        // A window timer repeats until it is killed, so this makes each one fire once.
        KillTimer(nIDEvent);
        if (nIDEvent == 2)
        {
            ::PostQuitMessage(0);
            return;
        }
        CRect rect;
        m_wndMail.GetWindowRect(rect);
        ::SetCursorPos(rect.CenterPoint().x, rect.CenterPoint().y);
    }

private:
    void Attach(CLinkLabel& label, LPCSTR lpszText, int x, int y, UINT nID)
    {
        HWND hWnd = ::CreateWindowExA(0, "STATIC", lpszText, WS_CHILD | WS_VISIBLE | SS_LEFT, x, y, 260, 20,
                                      m_hWnd, (HMENU)(UINT_PTR)nID, AfxGetInstanceHandle(), NULL);
        ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
        // The control already has its text and font when the label takes over its messages.
        label.SubclassWindow(hWnd);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLookWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CLookApp : public CWinApp
{
public:
    CLookApp() : CWinApp(_T("link_label_look")) {}
    virtual BOOL InitInstance() override
    {
        ::SetCursorPos(5, 5);
        m_pMainWnd = &m_wnd;
        return m_wnd.Create();
    }

private:
    CLookWnd m_wnd;
};

CLookApp theApp;
