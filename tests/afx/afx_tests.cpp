// The framework layer through real windows: dispatch, reflection, subclassing, modal dialogs,
// the profile in the registry, strings, and the fonts of the test prefix.
#include "testutil.h"
#include "afxtest_res.h"
#include <gtest/gtest.h>
#include <functional>

// ---------------------------------------------------------------------------------------------
// CString

TEST(CStringTest, BufferReleaseStopsAtFirstNulOrTakesGivenLength)
{
    CString s(_T("old text"));
    LPTSTR p = s.GetBuffer(100);
    // Copies six characters: a, b, NUL, c, d and the closing NUL. ReleaseBuffer without a length
    // measures up to the first NUL, so only "ab" remains.
    memcpy(p, _T("ab\0cd"), 6 * sizeof(TCHAR));
    s.ReleaseBuffer();
    EXPECT_STREQ(_T("ab"), s);
    EXPECT_EQ(2, s.GetLength());

    p = s.GetBuffer(10);
    // No terminator is copied here, so ReleaseBuffer(3) has to end the string itself; measuring
    // would run on into whatever the buffer held before.
    memcpy(p, _T("xyz"), 3 * sizeof(TCHAR));
    s.ReleaseBuffer(3);
    EXPECT_STREQ(_T("xyz"), s);
}

TEST(CStringTest, FormatLoadStringAndCase)
{
    CString s;
    s.Format(_T("%s=%d,%d,%d"), _T("c"), 1, -2, 300);
    EXPECT_STREQ(_T("c=1,-2,300"), s);

    CString strTip;
    ASSERT_TRUE(strTip.LoadString(IDS_TEST_STRING));
    // The %s comes back untouched, because LoadString does no formatting.
    EXPECT_STREQ(_T("Tips file missing:\r\n\r\n%s"), strTip);
    CString strLong;
    // At 400 characters the string would come back shortened from a reader with a fixed buffer of,
    // say, 256.
    ASSERT_TRUE(strLong.LoadString(IDS_TEST_LONG));
    EXPECT_EQ(400, strLong.GetLength());
    EXPECT_FALSE(CString().LoadString(9999));

    CString strPath(_T("c:\\some\\Path.tip"));
    strPath.MakeUpper();
    EXPECT_STREQ(_T("C:\\SOME\\PATH.TIP"), strPath);
}

TEST(CStringTest, TrimFindAndParts)
{
    // Only white space at the end goes: the blank inside "a b" stays, and a string of nothing but
    // blanks becomes empty.
    struct { LPCTSTR in; LPCTSTR out; } trims[] = {
        { _T("Mon Dec 21 10:00:00 2026\n"), _T("Mon Dec 21 10:00:00 2026") },
        { _T("a b \t\r\n "), _T("a b") }, { _T("   "), _T("") }, { _T(""), _T("") }, { _T("x"), _T("x") },
    };
    for (auto& t : trims)
    {
        CString s(t.in);
        s.TrimRight();
        EXPECT_STREQ(t.out, s) << "input \"" << t.in << "\"";
    }

    // The string has 18 characters: '<' at 0, the blank at 5, "red" at 13 and '>' at 17.
    CString s(_T("<font color=\"red\">"));
    EXPECT_EQ(0, s.Find('<'));
    EXPECT_EQ(17, s.Find('>'));
    EXPECT_EQ(13, s.Find(_T("red")));
    EXPECT_EQ(-1, s.Find(_T("blue")));
    // The search starts at index 1, behind the only '<'.
    EXPECT_EQ(-1, s.Find('<', 1));
    EXPECT_STREQ(_T("<font"), s.Left(5));
    EXPECT_STREQ(_T("color=\"red\">"), s.Mid(6));
    EXPECT_STREQ(_T("col"), s.Mid(6, 3));
    EXPECT_STREQ(_T("\">"), s.Right(2));
    // Positions and counts out of range are clamped: starting past the end or asking for a
    // negative count gives an empty string, and too large a count gives the whole string.
    EXPECT_STREQ(_T(""), s.Mid(100));
    EXPECT_STREQ(s, s.Left(1000));
    EXPECT_STREQ(_T(""), s.Left(-1));
    EXPECT_STREQ(s, s.Right(1000));
}

TEST(CStringTest, ConcatenationAndComparison)
{
    CString a(_T("ab"));
    CString b = a + _T("cd") + 'e';
    b += CString(_T("f"));
    EXPECT_STREQ(_T("abcdef"), b);
    EXPECT_TRUE(a == _T("ab"));
    // Building b from a must leave a as it was.
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(CString() .IsEmpty());
    b.Empty();
    EXPECT_EQ(0, b.GetLength());
    EXPECT_EQ('b', a.GetAt(1));
}

TEST(ArraysTest, SizeAddGetRemove)
{
    CStringArray strings;
    strings.SetSize(0);
    EXPECT_EQ(0, strings.GetSize());
    // Add returns the index of the new element, so the first call gives 0 and not the new size.
    EXPECT_EQ(0, strings.Add(_T("one")));
    EXPECT_EQ(1, strings.Add(_T("two")));
    EXPECT_STREQ(_T("two"), strings.GetAt(1));
    EXPECT_STREQ(_T("one"), strings[0]);
    strings.RemoveAll();
    EXPECT_EQ(0, strings.GetSize());

    CPtrArray ptrs;
    int n = 5;
    ptrs.Add(&n);
    // Growing from one element to three keeps the stored pointer and fills the new slots with
    // NULL.
    ptrs.SetSize(3);
    EXPECT_EQ(3, ptrs.GetSize());
    EXPECT_EQ(&n, ptrs[0]);
    EXPECT_EQ(nullptr, ptrs.GetAt(2));
}

// ---------------------------------------------------------------------------------------------
// Dispatch

class CProbeWnd : public CRecorderWnd
{
public:
    // The starting values of these fields differ from everything the test sends, so a handler that
    // never ran shows up as a wrong value.
    UINT m_nFlags = 0;
    CPoint m_point = CPoint(0, 0);
    UINT_PTR m_nTimer = 0;
    CWnd* m_pCursorWnd = NULL;
    UINT m_nHitTest = 0, m_nCursorMessage = 0;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) { m_nFlags = nFlags; m_point = point; }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { m_nTimer = nIDEvent; }
    // Returns 7 rather than TRUE, so the test can tell that the handler's own result reaches the
    // sender unchanged.
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
        { m_pCursorWnd = pWnd; m_nHitTest = nHitTest; m_nCursorMessage = message; return 7; }
    // Weights the two arguments differently: 3 and 4 give 3004, and swapped they would give 4003.
    afx_msg LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam) { return (LRESULT)(wParam * 1000 + lParam); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CRecorderWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_APP + 1, OnAppMessage)
END_MESSAGE_MAP()

TEST(DispatchTest, HandlersGetCrackedArguments)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.Create());
    // MAKELPARAM packs the coordinates into 16-bit halves, where -5 becomes 0xFFFB. The dispatcher
    // has to extend the sign, or the handler would see 65531.
    wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7));
    EXPECT_EQ((UINT)(MK_LBUTTON | MK_SHIFT), wnd.m_nFlags);
    EXPECT_EQ(-5, wnd.m_point.x);
    EXPECT_EQ(7, wnd.m_point.y);

    wnd.SendMessage(WM_TIMER, 42, 0);
    EXPECT_EQ(42u, wnd.m_nTimer);

    EXPECT_EQ(7, wnd.SendMessage(WM_SETCURSOR, (WPARAM)wnd.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    // The handle in wParam must lead back to this very C++ object and not to a temporary wrapper
    // around the same window.
    EXPECT_EQ(&wnd, wnd.m_pCursorWnd);
    EXPECT_EQ((UINT)HTCLIENT, wnd.m_nHitTest);
    EXPECT_EQ((UINT)WM_MOUSEMOVE, wnd.m_nCursorMessage);

    EXPECT_EQ(3004, wnd.SendMessage(WM_APP + 1, 3, 4));
    // Messages without an entry reach the window's own procedure.
    wnd.SetWindowText(_T("title"));
    CString strTitle;
    wnd.GetWindowText(strTitle);
    EXPECT_STREQ(_T("title"), strTitle);
    wnd.DestroyWindow();
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

// ---------------------------------------------------------------------------------------------
// Reflection

class CReflectStatic : public CStatic
{
public:
    int m_nClicked = 0;
    // 99 is no CTLCOLOR_ value, so it remains only if the handler was never called.
    UINT m_nCtlColor = 99;
    // Gray here and white in the parent's handler: the brush that comes back tells which of the
    // two answered.
    HBRUSH m_hbrReturn = (HBRUSH)::GetStockObject(GRAY_BRUSH);

protected:
    afx_msg void OnClicked() { ++m_nClicked; }
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor) { m_nCtlColor = nCtlColor; return m_hbrReturn; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectStatic, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CParentWnd : public CRecorderWnd
{
public:
    // Both lists record only what reaches the parent; a message that a child has dealt with leaves
    // no entry.
    std::vector<UINT> m_clicked;
    std::vector<HWND> m_colored;

protected:
    afx_msg void OnClicked1() { m_clicked.push_back(1); }
    afx_msg void OnClicked2() { m_clicked.push_back(2); }
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd* pWnd, UINT) { m_colored.push_back(pWnd->m_hWnd); return (HBRUSH)::GetStockObject(WHITE_BRUSH); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CRecorderWnd)
    ON_STN_CLICKED(1, OnClicked1)
    ON_STN_CLICKED(2, OnClicked2)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(ReflectionTest, ChildHandlesItsOwnNotificationsFirst)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.Create());
    // SS_NOTIFY makes a static report clicks to its parent, which the real click at the end of the
    // test depends on. The HMENU argument is the child's id, which the ON_STN_CLICKED entries of
    // the parent match.
    HWND h1 = ::CreateWindowA("STATIC", "one", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 0, 50, 20, parent, (HMENU)1, NULL, NULL);
    HWND h2 = ::CreateWindowA("STATIC", "two", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 30, 50, 20, parent, (HMENU)2, NULL, NULL);
    CReflectStatic reflecting;
    CStatic plain;
    // Both children are subclassed, but only the first has reflecting entries in its map. The
    // second shows that notifications nobody takes still reach the parent.
    ASSERT_TRUE(reflecting.SubclassWindow(h1));
    ASSERT_TRUE(plain.SubclassWindow(h2));

    // Sent to the parent just as the control itself would send it; the framework then has to offer
    // it to the child first.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(1, STN_CLICKED), (LPARAM)h1);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(2, STN_CLICKED), (LPARAM)h2);
    EXPECT_EQ(1, reflecting.m_nClicked);
    // The click of child 1 is missing here because its own handler consumed it.
    EXPECT_EQ(std::vector<UINT>{2}, parent.m_clicked);

    HDC hdc = ::GetDC(parent);
    LRESULT lr1 = parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)h1);
    LRESULT lr2 = parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)h2);
    EXPECT_EQ((LRESULT)::GetStockObject(GRAY_BRUSH), lr1);
    EXPECT_EQ((UINT)CTLCOLOR_STATIC, reflecting.m_nCtlColor);
    EXPECT_EQ((LRESULT)::GetStockObject(WHITE_BRUSH), lr2);
    EXPECT_EQ(std::vector<HWND>{h2}, parent.m_colored);

    // A reflected colour handler that returns no brush leaves the message to the parent.
    reflecting.m_hbrReturn = NULL;
    // The colour type comes from the message and not from the kind of window, so this static is
    // told CTLCOLOR_BTN.
    parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)hdc, (LPARAM)h1);
    EXPECT_EQ((UINT)CTLCOLOR_BTN, reflecting.m_nCtlColor);
    EXPECT_EQ((std::vector<HWND>{h2, h1}), parent.m_colored);
    ::ReleaseDC(parent, hdc);

    // A real click on the static arrives the same way.
    parent.ShowWindow(SW_SHOW);
    reflecting.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    reflecting.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpMessages(50);
    // One click was sent by hand above and the second comes from the mouse messages.
    EXPECT_EQ(2, reflecting.m_nClicked);
    parent.DestroyWindow();
    EXPECT_EQ(nullptr, reflecting.m_hWnd) << "the child lets go of its window when it is destroyed";
}

// ---------------------------------------------------------------------------------------------
// Dialogs

class CProbeStatic : public CStatic
{
public:
    // Set from m_hWnd inside PreSubclassWindow, which shows that the handle is already in place
    // when that hook runs.
    HWND m_hWndAtPreSubclass = NULL;
    int m_nGetTextLength = 0;

protected:
    virtual void PreSubclassWindow() override { m_hWndAtPreSubclass = m_hWnd; }
    // The counter proves that the message came through the map; Default() then passes the current
    // message, with its original arguments, to the control's former procedure.
    afx_msg LRESULT OnGetTextLength(WPARAM, LPARAM) { ++m_nGetTextLength; return Default(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeStatic, CStatic)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

// A modal dialog driven from inside by a timer: each tick runs the next step of m_steps.
class CDrivenDialog : public CDialog
{
public:
    CProbeStatic m_wndStatic;
    // Each step runs inside DoModal, while the window exists. Tests copy what they need into
    // captured locals, because the handles are gone once DoModal returns.
    std::vector<std::function<void(CDrivenDialog*)>> m_steps;
    std::vector<MSG> m_pretranslated;
    BOOL m_bEverVisible = FALSE;
    BOOL m_bCloseWhenShown = FALSE;

    explicit CDrivenDialog(LPCTSTR lpszTemplate, CWnd* pParent = NULL) : CDialog(lpszTemplate, pParent) {}

    virtual BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Stores a copy, since the loop reuses its MSG, and then lets the base class work as
        // usual.
        m_pretranslated.push_back(*pMsg);
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    // Index of the step that the next timer tick will run.
    size_t m_nStep = 0;

    virtual void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // DDX_Control needs an existing control, so templates without this one skip the exchange.
        if (::GetDlgItem(m_hWnd, IDC_TEST_STATIC) != NULL)
            DDX_Control(pDX, IDC_TEST_STATIC, m_wndStatic);
    }
    virtual BOOL OnInitDialog() override
    {
        // The base class runs the data exchange, so m_wndStatic is attached to its control before
        // the timer can start the first step.
        CDialog::OnInitDialog();
        // With no callback the timer posts WM_TIMER to the dialog itself, which the modal loop
        // delivers to OnTimer.
        SetTimer(1, 20, NULL);
        return TRUE;
    }
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Looks at the visibility before every message, so even a brief appearance is noticed if
        // any message arrives during it. m_hWnd can be NULL at the edges of the window's life.
        if (m_hWnd != NULL && ::IsWindowVisible(m_hWnd))
            m_bEverVisible = TRUE;
        return CDialog::WindowProc(message, wParam, lParam);
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        // The index moves on before the step runs, so a tick that arrives during a step starts the
        // next one and not the same one again. When no step is left the dialog ends with -2, a
        // code no test expects, so a forgotten EndDialog fails the test instead of hanging it.
        if (m_nStep < m_steps.size())
            m_steps[m_nStep++](this);
        else
            EndDialog(-2);
    }
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos)
    {
        // This message arrives before the window is shown, the last moment at which showing can
        // still be prevented.
        if (m_bCloseWhenShown && (lpwndpos->flags & SWP_SHOWWINDOW))
        {
            // The flag has to go before the position change continues; otherwise the window would
            // appear although it is already closing.
            lpwndpos->flags &= ~SWP_SHOWWINDOW;
            SendMessage(WM_CLOSE);
        }
        CDialog::OnWindowPosChanging(lpwndpos);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrivenDialog, CDialog)
    ON_WM_TIMER()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

TEST(DialogTest, DataExchangeSubclassesAndDefaultReachesOldProcedure)
{
    CDrivenDialog dlg(MAKEINTRESOURCE(IDD_TEST_DIALOG));
    HWND hWndStatic = NULL;
    int nLength = -1;
    dlg.m_steps.push_back([&](CDrivenDialog* p) {
        hWndStatic = ::GetDlgItem(p->m_hWnd, IDC_TEST_STATIC);
        // Sent straight to the handle and not through the wrapper, so the count rises only if the
        // window's procedure was really replaced.
        nLength = (int)::SendMessageA(hWndStatic, WM_GETTEXTLENGTH, 0, 0);
        p->EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_NE(nullptr, hWndStatic);
    EXPECT_EQ(hWndStatic, dlg.m_wndStatic.m_hWndAtPreSubclass);
    EXPECT_EQ(1, dlg.m_wndStatic.m_nGetTextLength);
    EXPECT_EQ(11, nLength) << "the static control's own procedure answered through Default()";
    // Both wrappers must have dropped their handles along with the windows.
    EXPECT_EQ(nullptr, dlg.m_wndStatic.m_hWnd);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(DialogTest, ModalLoopPreTranslatesChildMouseMessagesAndReturnsEndCode)
{
    CRecorderWnd owner;
    ASSERT_TRUE(owner.Create(TRUE, 0, 0, 200, 100));
    CDrivenDialog dlg(MAKEINTRESOURCE(IDD_TEST_DIALOG), &owner);
    HWND hWndButton = NULL;
    // Starts as TRUE so that only the step, run while the dialog is open, can make it FALSE.
    BOOL bOwnerEnabledDuring = TRUE;
    // The mouse message is posted and not sent: a sent message goes directly to the window
    // procedure and would never pass the loop's PreTranslateMessage.
    dlg.m_steps.push_back([&](CDrivenDialog* p) {
        hWndButton = ::GetDlgItem(p->m_hWnd, IDC_TEST_BUTTON);
        bOwnerEnabledDuring = owner.IsWindowEnabled();
        ::PostMessageA(hWndButton, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
    });
    dlg.m_steps.push_back([&](CDrivenDialog* p) { p->EndDialog(1234); });
    // 1234 is no standard button id, so it can only be the code given to EndDialog.
    EXPECT_EQ(1234, dlg.DoModal());
    EXPECT_FALSE(bOwnerEnabledDuring);
    EXPECT_TRUE(owner.IsWindowEnabled());
    bool bSeen = false;
    // The log holds everything the loop retrieved, timer messages included, so the posted one is
    // picked out by window, message and position.
    for (const MSG& msg : dlg.m_pretranslated)
        bSeen |= msg.hwnd == hWndButton && msg.message == WM_MOUSEMOVE && msg.lParam == MAKELPARAM(3, 4);
    EXPECT_TRUE(bSeen) << "PreTranslateMessage of the dialog saw the button's mouse message";
    owner.DestroyWindow();
}

TEST(DialogTest, CloseDuringCreationEndsBeforeEverVisible)
{
    CDrivenDialog dlg(MAKEINTRESOURCE(IDD_TEST_DIALOG));
    dlg.m_bCloseWhenShown = TRUE;
    // No steps are queued, so a dialog that survived its creation would end at the first tick with
    // -2 and not with IDCANCEL.
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(dlg.m_bEverVisible);
}

TEST(DialogTest, NamedTemplateWithoutVisibleStyleIsShownWhenIdle)
{
    CDrivenDialog dlg(_T("NAMED_DIALOG"));
    BOOL bVisible = FALSE;
    // By the first tick the loop must have shown the dialog on its own, since the template does
    // not ask for it.
    dlg.m_steps.push_back([&](CDrivenDialog* p) { bVisible = p->IsWindowVisible(); });
    // Escape has to be posted, because the loop turns it into a cancel while retrieving messages;
    // sent directly to the dialog it would bypass that.
    dlg.m_steps.push_back([&](CDrivenDialog* p) { ::PostMessageA(p->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0); });
    EXPECT_EQ(IDCANCEL, dlg.DoModal()) << "Escape goes through IsDialogMessage to OnCancel";
    EXPECT_TRUE(bVisible);
    // A template that cannot be found makes DoModal return -1 at once, without running a loop.
    EXPECT_EQ(-1, CDialog(_T("NO_SUCH_TEMPLATE")).DoModal());
}

// ---------------------------------------------------------------------------------------------
// Position and drawing

TEST(WindowTest, CenterWindowCentresOnTheOwnerOrElseInTheWorkArea)
{
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    struct Case { const char* what; CRect rcOwner; BOOL bOwnerVisible; CRect rcExpected; };
    // Odd sizes bring out the rounding: half of 201 is taken as 100 and half of 101 as 50.
    const CSize size(201, 101);
    auto At = [&](int x, int y) { return CRect(x, y, x + size.cx, y + size.cy); };
    // The visible owner spans 100 to 500 and 120 to 421, so its centre is (300, 270) and the popup
    // starts at (200, 220). A hidden owner does not count, and the work area takes its place. The
    // last owner is centred on the corner of the work area, so the popup has to be pushed back
    // until it fits.
    const Case cases[] = {
        { "visible owner", CRect(100, 120, 500, 421), TRUE, At(300 - 100, 270 - 50) },
        { "hidden owner", CRect(100, 120, 500, 421), FALSE,
          At((rcWork.left + rcWork.right) / 2 - 100, (rcWork.top + rcWork.bottom) / 2 - 50) },
        { "owner at the bottom right", CRect(rcWork.right - 100, rcWork.bottom - 50, rcWork.right + 100, rcWork.bottom + 50),
          TRUE, At(rcWork.right - size.cx, rcWork.bottom - size.cy) },
    };
    for (const Case& c : cases)
    {
        CRecorderWnd owner;
        ASSERT_TRUE(owner.Create(c.bOwnerVisible, c.rcOwner.left, c.rcOwner.top, c.rcOwner.Width(), c.rcOwner.Height()));
        CRect rcOwner;
        owner.GetWindowRect(&rcOwner);
        // The expected positions are computed from the requested rectangle, so they hold only if
        // the owner really got it.
        ASSERT_EQ(c.rcOwner, rcOwner) << c.what;
        CWnd popup;
        LPCTSTR lpszClass = AfxRegisterWndClass(0);
        // For a WS_POPUP window the handle passed here becomes the owner and not the parent, so
        // the popup's position is in screen coordinates.
        ASSERT_TRUE(popup.CreateEx(0, lpszClass, _T("centred"), WS_POPUP | WS_BORDER, 0, 0, size.cx, size.cy, owner.m_hWnd, NULL));
        popup.CenterWindow();
        CRect rc;
        popup.GetWindowRect(&rc);
        EXPECT_EQ(c.rcExpected, rc) << c.what;
        popup.DestroyWindow();
        owner.DestroyWindow();
    }
}

TEST(DrawingTest, FillSolidRectFillsExactlyTheRectangle)
{
    HDC hScreen = ::GetDC(NULL);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(hScreen));
    // Made from the screen DC on purpose: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 40, 30);
    ::ReleaseDC(NULL, hScreen);
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
    RECT rcAll = { 0, 0, 40, 30 };
    ::FillRect(dc.m_hDC, &rcAll, (HBRUSH)::GetStockObject(WHITE_BRUSH));

    const COLORREF crFirst = RGB(10, 120, 230), crSecond = RGB(200, 40, 0);
    // The two rectangles overlap from (20, 10) up to but not including (25, 14), and each is drawn
    // through a different overload of FillSolidRect.
    CRect rcFirst(5, 4, 25, 14);
    dc.FillSolidRect(&rcFirst, crFirst);
    dc.FillSolidRect(20, 10, 10, 15, crSecond);
    const CRect rcSecond(20, 10, 30, 25);
    // Every pixel is compared, so a fill one pixel too wide or too narrow is caught. Right and
    // bottom edges are exclusive both in the fill and in PtInRect: the first rectangle ends with
    // column 24.
    for (int y = 0; y < 30; y++)
    {
        for (int x = 0; x < 40; x++)
        {
            // The second rectangle is asked first because it was drawn last and covers the
            // overlap.
            COLORREF crExpected = rcSecond.PtInRect(CPoint(x, y)) ? crSecond
                                : rcFirst.PtInRect(CPoint(x, y)) ? crFirst : RGB(255, 255, 255);
            ASSERT_EQ(crExpected, ::GetPixel(dc.m_hDC, x, y)) << x << "," << y;
        }
    }
    ::SelectObject(dc.m_hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(dc.Detach());
}

TEST(DialogTest, TemporaryWrappersAreFreedWhenTheLoopIsIdle)
{
    // The mark before the dialog is the level that the temporary wrappers have to fall back to.
    size_t nMark = AfxGetTempMark();
    CDrivenDialog dlg(MAKEINTRESOURCE(IDD_TEST_DIALOG));
    size_t nInside = 0;
    // Neither button has a C++ object of its own, so each GetDlgItem call has to create a
    // temporary wrapper, which raises the mark by at least two.
    dlg.m_steps.push_back([&](CDrivenDialog* p) {
        for (int id : { IDOK, IDC_TEST_BUTTON })
            p->GetDlgItem(id);
        nInside = AfxGetTempMark();
    });
    dlg.m_steps.push_back([&](CDrivenDialog* p) { p->EndDialog(IDOK); });
    dlg.DoModal();
    EXPECT_GE(nInside, nMark + 2);
    EXPECT_EQ(nMark, AfxGetTempMark());
}

// ---------------------------------------------------------------------------------------------
// Profile

static CString ReadRegString(LPCTSTR lpszKey, LPCTSTR lpszValue, DWORD* pType = NULL)
{
    // Read as the platform stores it, through the ANSI calls in either build.
    CStringA strKey(lpszKey);
    // A missing key, a missing value and a value that is not a string each give their own marker
    // text, so a failed comparison tells which case occurred.
    if (!RegKeyExists(HKEY_CURRENT_USER, strKey))
        return _T("<no key>");
    // The temporary CStringA lives until the end of the whole statement, so the pointer taken from
    // it stays valid during the call.
    CRegValue value = ReadRegValue(HKEY_CURRENT_USER, strKey, lpszValue != NULL ? (LPCSTR)CStringA(lpszValue) : NULL);
    if (pType != NULL)
        *pType = value.dwType;
    if (!value.bFound)
        return _T("<absent>");
    return value.IsString() ? CString(value.String()) : CString(_T("<other type>"));
}

TEST(ProfileTest, ValuesRoundTripUnderTheApplicationKey)
{
    CWinApp* pApp = AfxGetApp();
    EXPECT_STREQ(_T("afx_tests"), pApp->m_pszAppName);
    // Nothing has been written yet, so the default comes back. The test relies on the section
    // being empty when it starts.
    EXPECT_EQ(9u, pApp->GetProfileInt(_T("Section"), _T("Number"), 9));
    EXPECT_TRUE(pApp->WriteProfileInt(_T("Section"), _T("Number"), -3));
    // The value is stored as 32 bits and returned unsigned: -3 comes back as 4294967293, which a
    // caller casts back to int.
    EXPECT_EQ((UINT)-3, pApp->GetProfileInt(_T("Section"), _T("Number"), 9));
    EXPECT_TRUE(pApp->WriteProfileString(_T("Section"), _T("Text"), _T("Mon Dec 21 10:00:00 2026")));
    EXPECT_STREQ(_T("Mon Dec 21 10:00:00 2026"), pApp->GetProfileString(_T("Section"), _T("Text")));

    CString strKey = static_cast<CTestApp*>(pApp)->ProfileKeyPath() + _T("\\Section");
    EXPECT_STREQ(_T("Software\\PelorinTests\\afx_tests\\Section"), strKey);
    // Reads the registry directly, so that a mistake made alike in writing and reading the profile
    // would still be noticed.
    EXPECT_STREQ(_T("Mon Dec 21 10:00:00 2026"), ReadRegString(strKey, _T("Text")));

    // A NULL text deletes the value instead of storing an empty one, so later reads give the
    // caller's default, or an empty string if there is none.
    EXPECT_TRUE(pApp->WriteProfileString(_T("Section"), _T("Text"), NULL));
    EXPECT_STREQ(_T("<absent>"), ReadRegString(strKey, _T("Text")));
    EXPECT_STREQ(_T("dflt"), pApp->GetProfileString(_T("Section"), _T("Text"), _T("dflt")));
    EXPECT_STREQ(_T(""), pApp->GetProfileString(_T("Section"), _T("Text")));

    // A NULL entry name removes the whole section, including the number written earlier.
    EXPECT_TRUE(pApp->WriteProfileString(_T("Section"), NULL, NULL));
    EXPECT_STREQ(_T("<no key>"), ReadRegString(strKey, _T("Number")));
}

TEST(ProfileTest, ValuesOfTheWrongShapeReadAsAbsent)
{
    CWinApp* pApp = AfxGetApp();
    HKEY hKey = pApp->GetSectionKey(_T("Odd"));
    ASSERT_NE(nullptr, hKey);
    // "Binary" and "Number" get the same four bytes, so only their type tells them apart, and a
    // reader that checked just the size would accept both. "Long" has eight bytes, twice what an
    // integer read has room for.
    const BYTE eight[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    ::RegSetValueExA(hKey, "Binary", 0, REG_BINARY, eight, 4);
    ::RegSetValueExA(hKey, "Long", 0, REG_QWORD, eight, 8);
    ::RegSetValueExA(hKey, "Text", 0, REG_SZ, (const BYTE*)"12", 3);
    ::RegSetValueExA(hKey, "Unterminated", 0, REG_SZ, (const BYTE*)"abc", 3);
    ::RegSetValueExA(hKey, "Number", 0, REG_DWORD, eight, 4);
    ::RegCloseKey(hKey);
    EXPECT_EQ(5u, pApp->GetProfileInt(_T("Odd"), _T("Binary"), 5));
    EXPECT_EQ(5u, pApp->GetProfileInt(_T("Odd"), _T("Long"), 5));
    EXPECT_EQ(5u, pApp->GetProfileInt(_T("Odd"), _T("Text"), 5));
    EXPECT_STREQ(_T("d"), pApp->GetProfileString(_T("Odd"), _T("Number"), _T("d")));
    // The value was stored as three bytes without a terminator, which the registry allows, so the
    // reader has to add the end itself.
    EXPECT_STREQ(_T("abc"), pApp->GetProfileString(_T("Odd"), _T("Unterminated")));
    // Removes the section so that the next run does not find these values.
    pApp->WriteProfileString(_T("Odd"), NULL, NULL);
}

// ---------------------------------------------------------------------------------------------
// Fonts of the Wine prefix

TEST(FontTest, SystemFacesAreRealNotTheFallback)
{
    // Wingdings is a symbol font: asked for with ANSI_CHARSET, the mapper could prefer another
    // face that has that character set.
    struct { const char* face; BYTE charset; } faces[] = {
        { "Wingdings", DEFAULT_CHARSET }, { "Times New Roman", ANSI_CHARSET },
        { "Courier New", ANSI_CHARSET }, { "MS Sans Serif", ANSI_CHARSET },
    };
    HDC hdc = ::GetDC(NULL);
    for (auto& f : faces)
    {
        LOGFONTA lf;
        ZeroMemory(&lf, sizeof(lf));
        lf.lfHeight = -13;
        lf.lfCharSet = f.charset;
        lstrcpynA(lf.lfFaceName, f.face, LF_FACESIZE);
        HFONT hFont = ::CreateFontIndirectA(&lf);
        HGDIOBJ hOld = ::SelectObject(hdc, hFont);
        char szFace[LF_FACESIZE] = "";
        ::GetTextFaceA(hdc, sizeof(szFace), szFace);
        TEXTMETRICA tm;
        ::GetTextMetricsA(hdc, &tm);
        ::SelectObject(hdc, hOld);
        ::DeleteObject(hFont);
        EXPECT_STRNE("DejaVu Sans", szFace) << f.face;
        // CreateFontIndirect succeeds even for a face that is not installed, so only the name of
        // the selected face shows whether the font is really there.
        EXPECT_STRCASEEQ(f.face, szFace) << f.face << " selected " << szFace;
        if (lstrcmpA(f.face, "Wingdings") == 0)
        {
            EXPECT_EQ(SYMBOL_CHARSET, tm.tmCharSet);
        }
    }
    ::ReleaseDC(NULL, hdc);
}

TEST(FontTest, WingdingsHasTheHollowArrows)
{
    LOGFONTA lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = -21;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, "Wingdings", LF_FACESIZE);
    HDC hdc = ::GetDC(NULL);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    // The casts are needed because these values do not fit a signed char, and a braced list
    // refuses the narrowing.
    const char glyphs[] = { (char)0xEF, (char)0xF0, (char)0xE8 };
    WORD indices[3] = { 0, 0, 0 };
    ::GetGlyphIndicesA(hdc, glyphs, 3, indices, GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hFont);
    ::ReleaseDC(NULL, hdc);
    // With GGI_MARK_NONEXISTING_GLYPHS a character the font lacks is reported as 0xFFFF.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(0xFFFF, indices[i]) << "glyph 0x" << std::hex << (unsigned char)glyphs[i];
    // Also catches a failed call, which would leave all indices at 0 and so pass the loop above.
    EXPECT_NE(indices[0], indices[1]);
}

// ---------------------------------------------------------------------------------------------
// A change of resolution

namespace
{
// The rectangles are relative to the dialog's client area, so moving the dialog does not change
// them. The order is that of the z-order, which lets two results be compared by index.
std::vector<CRect> ChildRects(HWND hDlg)
{
    std::vector<CRect> rects;
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        CRect rc;
        ::GetWindowRect(h, &rc);
        ::MapWindowPoints(NULL, hDlg, (POINT*)&rc, 2);
        rects.push_back(rc);
    }
    return rects;
}

// Returns the font the window says it uses, or an all-zero structure when it reports none.
LOGFONTA FontOf(HWND hWnd)
{
    LOGFONTA lf;
    ZeroMemory(&lf, sizeof(lf));
    ::GetObjectA((HFONT)::SendMessageA(hWnd, WM_GETFONT, 0, 0), sizeof(lf), &lf);
    return lf;
}
}  // namespace

// The dialog takes the suggested rectangle, places its controls in proportion, gives them and
// itself a font for the new resolution (the scalable face above 96 DPI), and going back puts
// everything where it was.
TEST(DialogTest, DpiChangedTakesTheSuggestedRectangleAndScalesControlsAndFont)
{
    // Doubling keeps the expected positions whole, so they can be compared exactly and without
    // allowing for rounding.
    const UINT nDpi = AfxGetSystemDpi(), nNewDpi = nDpi * 2;
    CDrivenDialog dlg(MAKEINTRESOURCE(IDD_TEST_DIALOG));
    std::vector<CRect> before, after, back;
    CRect rcSuggested, rcTaken, rcFirst;
    LOGFONTA lfBefore, lfAfter, lfStatic, lfBack;
    // Both changes happen inside one step and are sent, not posted, so each is complete before the
    // next line measures the result.
    dlg.m_steps.push_back([&](CDrivenDialog* p) {
        before = ChildRects(p->m_hWnd);
        lfBefore = FontOf(p->m_hWnd);
        p->GetWindowRect(&rcFirst);
        // Position and size both differ from the current rectangle, so a dialog that only resized
        // or only moved would fail.
        rcSuggested.SetRect(10, 20, 10 + rcFirst.Width() * 2, 20 + rcFirst.Height() * 2);
        // As the system sends it: the new resolution in both halves of wParam and a pointer to the
        // suggested window rectangle in lParam.
        p->SendMessage(WM_DPICHANGED, MAKEWPARAM(nNewDpi, nNewDpi), (LPARAM)(LPRECT)rcSuggested);
        p->GetWindowRect(&rcTaken);
        after = ChildRects(p->m_hWnd);
        lfAfter = FontOf(p->m_hWnd);
        lfStatic = FontOf(::GetDlgItem(p->m_hWnd, IDC_TEST_STATIC));
        p->SendMessage(WM_DPICHANGED, MAKEWPARAM(nDpi, nDpi), (LPARAM)(LPRECT)rcFirst);
        back = ChildRects(p->m_hWnd);
        lfBack = FontOf(p->m_hWnd);
        p->EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(rcSuggested, rcTaken);
    // Makes sure that the loop below has controls to compare; with empty lists it would pass
    // without checking anything.
    ASSERT_EQ(3u, before.size());
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); i++)
    {
        EXPECT_EQ(before[i].left * 2, after[i].left) << i;
        EXPECT_EQ(before[i].top * 2, after[i].top) << i;
        EXPECT_EQ(before[i].right * 2, after[i].right) << i;
        EXPECT_EQ(before[i].bottom * 2, after[i].bottom) << i;
    }
    // The template's font has 8 points: with a system at 96 DPI the new resolution is 192, and 8 *
    // 192 / 72 = 21.3 gives a height of -21.
    EXPECT_EQ(-::MulDiv(8, nNewDpi, 72), lfAfter.lfHeight);
    EXPECT_STREQ("Tahoma", lfAfter.lfFaceName);
    EXPECT_EQ(lfAfter.lfHeight, lfStatic.lfHeight);
    EXPECT_STREQ(lfAfter.lfFaceName, lfStatic.lfFaceName);
    // The way back must end at the exact starting pixels, so no rounding may be left over from the
    // round trip.
    EXPECT_EQ(before, back);
    EXPECT_EQ(lfBefore.lfHeight, lfBack.lfHeight);
    EXPECT_STREQ(lfBefore.lfFaceName, lfBack.lfFaceName);
    // The change concerned one window only; the resolution of the system stays as it was.
    EXPECT_EQ(nDpi, AfxGetWindowDpi(NULL));
}
