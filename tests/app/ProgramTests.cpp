// Pelorin.exe end to end: a copy started as a process and driven by captions, control ids and
// messages, checked through its windows, its registry key and the file it writes.
#include "AppTestUtil.h"
#include "ProgramFixture.h"
#include "resource.h"
#include "testutil.h"

#include <gtest/gtest.h>

namespace
{
// Drives the running program from outside with posted messages and a real mouse click, then judges
// it by its windows, screen pixels, registry values and extracted file. The usual path is to
// start, wait for the tip dialog, close it, wait for the test dialog and quit; this order matters
// because the test dialog stays hidden while the start-up tip is open. Tests that do not need that
// tip begin with StartWithTipsOff, which stores the setting before the launch. The fixture clears
// the profile first, so a test's first launch finds no stored state.
const char TIP_CAPTION[] = "Tip of the Day";
const char TEST_CAPTION[] = "Pelorin";
const char ABOUT_CAPTION[] = "About Pelorin";
// 0x8000 + 100 = 0x8064. The number must equal the one the program handles, since it is all that
// crosses the process boundary.
const UINT WM_APP_COMMAND_MESSAGE = WM_APP + 100;

CString TipNumberText(int nTipNo)
{
    CString str;
    // The closing "<" ends the number: the text for tip 1 does not match "m_nTipNo = 12<".
    str.Format("m_nTipNo = %d<", nTipNo);
    return str;
}

class ProgramTest : public CProgramFixture
{
protected:
    static CString TipText(HWND hTip) { return WindowText(::GetDlgItem(hTip, IDC_TIPSTRING)); }
    static CString HeaderText(HWND hTip) { return WindowText(::GetDlgItem(hTip, IDC_HEADER)); }

    // Waits until the dialog is gone, so that a later search for the same caption cannot return
    // the one just closed.
    void CloseTip(HWND hTip)
    {
        ::PostMessageA(hTip, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(m_process.WaitForNoWindow(TIP_CAPTION));
    }

    // Clicks a button of the test dialog and waits for the tip dialog it runs.
    HWND RunTipFrom(HWND hTest, int nButton)
    {
        // Any earlier tip dialog must be closed by now, or the wait below would return that one at
        // once.
        PostButtonClick(hTest, nButton);
        return m_process.WaitForWindow(TIP_CAPTION);
    }

    // Closes the program through its test dialog; TRUE when it ended.
    BOOL Quit(HWND hTest)
    {
        ::PostMessageA(hTest, WM_COMMAND, IDCANCEL, 0);
        return m_process.WaitForExit(10000);
    }

    // Starts with tips off at start-up and waits for the test dialog. bTipSeen tells whether a tip
    // dialog became visible meanwhile.
    HWND StartWithTipsOff(BOOL& bTipSeen)
    {
        // Must precede Start, so that the new process finds the setting when it launches.
        CProfileValues::SetInt("StartUp", 0);
        bTipSeen = FALSE;
        if (!m_process.Start())
            return NULL;
        HWND hTest = NULL;
        PumpUntil([&] {
            // The |= keeps a sighting even if the tip dialog has vanished again before the test
            // dialog appears.
            bTipSeen |= m_process.FindWindow(TIP_CAPTION) != NULL;
            return (hTest = m_process.FindWindow(TEST_CAPTION)) != NULL || !m_process.IsRunning();
        }, 20000);
        return hTest;
    }
};

TEST_F(ProgramTest, FirstStartShowsTheWelcomeTipBeforeTheTestDialog)
{
    ASSERT_TRUE(m_process.Start());
    HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    EXPECT_NE(-1, HeaderText(hTip).Find("Welcome"));
    EXPECT_NE(-1, TipText(hTip).Find(TipNumberText(0)));
    // FALSE includes hidden windows: the test dialog already exists and owns the tip dialog, but
    // is not shown yet.
    HWND hHiddenTest = m_process.FindWindow(TEST_CAPTION, FALSE);
    ASSERT_TRUE(hHiddenTest != NULL);
    EXPECT_FALSE(::IsWindowVisible(hHiddenTest));
    EXPECT_EQ(hHiddenTest, ::GetWindow(hTip, GW_OWNER));

    EXPECT_EQ(ResourceBytes(IDR_TIPS, "TIPS"), FileBytes(m_process.Folder() + "\\Tips.tip"));
    EXPECT_EQ(1470u, FileBytes(m_process.Folder() + "\\Tips.tip").size());

    CloseTip(hTip);
    HWND hTest = m_process.WaitForWindow(TEST_CAPTION);
    // The same handle proves that the hidden dialog was shown, not replaced by a new one.
    ASSERT_EQ(hHiddenTest, hTest);
    EXPECT_TRUE(::GetWindowLongA(hTest, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_TRUE(Quit(hTest));
}

TEST_F(ProgramTest, StateLivesUnderTheHarvindelPelorinKey)
{
    ASSERT_TRUE(m_process.Start());
    HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    EXPECT_TRUE(CProfileValues::KeyExists());
    // Checked with the tip dialog still open, so the time stamp must be stored before it closes.
    // TipNo and StartUp are read only once the test dialog is visible.
    EXPECT_FALSE(CProfileValues::GetString("TimeStamp").IsEmpty());
    CloseTip(hTip);
    HWND hTest = m_process.WaitForWindow(TEST_CAPTION);
    ASSERT_TRUE(hTest != NULL);
    EXPECT_EQ(0, CProfileValues::GetInt("TipNo"));
    EXPECT_EQ(1, CProfileValues::GetInt("StartUp"));
    EXPECT_TRUE(Quit(hTest));
}

TEST_F(ProgramTest, TestAgainGoesOnWithTheNextTip)
{
    ASSERT_TRUE(m_process.Start());
    HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    CloseTip(hTip);
    HWND hTest = m_process.WaitForWindow(TEST_CAPTION);
    ASSERT_TRUE(hTest != NULL);
    // Start-up has shown tip 0, so the two clicks must bring tips 1 and 2.
    for (int nTipNo = 1; nTipNo <= 2; ++nTipNo)
    {
        SCOPED_TRACE(testing::Message() << "Test Again, expecting tip " << nTipNo);
        hTip = RunTipFrom(hTest, IDC_TEST_AGAIN);
        ASSERT_TRUE(hTip != NULL);
        EXPECT_NE(-1, TipText(hTip).Find(TipNumberText(nTipNo))) << (LPCTSTR)TipText(hTip);
        // The tip dialog is modal, so its owner takes no input while it is open.
        EXPECT_FALSE(::IsWindowEnabled(hTest));
        CloseTip(hTip);
    }
    EXPECT_TRUE(Quit(hTest));
}

TEST_F(ProgramTest, LaterStartsBeginAtTipOneAndTheWelcomeButtonShowsTipZero)
{
    ASSERT_TRUE(m_process.Start());
    HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    CloseTip(hTip);
    ASSERT_TRUE(Quit(m_process.WaitForWindow(TEST_CAPTION)));

    ::Sleep(1100);  // the rewritten file's time stamp must fall in another second
    // The second launch reuses the same folder and profile, because the fixture clears the values
    // only around the whole test.
    ASSERT_TRUE(m_process.Start());
    hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    // With the first run's state stored, the start-up tip is number 1 and no longer the welcome
    // tip.
    EXPECT_NE(-1, TipText(hTip).Find(TipNumberText(1))) << (LPCTSTR)TipText(hTip);
    CloseTip(hTip);
    HWND hTest = m_process.WaitForWindow(TEST_CAPTION);
    ASSERT_TRUE(hTest != NULL);

    hTip = RunTipFrom(hTest, IDC_TEST_WELCOME);
    ASSERT_TRUE(hTip != NULL);
    EXPECT_NE(-1, TipText(hTip).Find(TipNumberText(0))) << (LPCTSTR)TipText(hTip);
    EXPECT_NE(-1, HeaderText(hTip).Find("Welcome"));
    CloseTip(hTip);
    EXPECT_TRUE(Quit(hTest));
}

TEST_F(ProgramTest, TipsOffShowsNoTipDialogUntilForced)
{
    BOOL bTipSeen = FALSE;
    HWND hTest = StartWithTipsOff(bTipSeen);
    ASSERT_TRUE(hTest != NULL);
    EXPECT_FALSE(bTipSeen);
    EXPECT_TRUE(m_process.FindWindow(TIP_CAPTION, FALSE) == NULL);

    // "Test Again" runs a tip dialog that closes itself before it is shown.
    PostButtonClick(hTest, IDC_TEST_AGAIN);
    // Here the time-out is the expected outcome: no visible tip dialog may turn up within 1.5
    // seconds.
    BOOL bShown = PumpUntil([&] { return m_process.FindWindow(TIP_CAPTION) != NULL; }, 1500);
    EXPECT_FALSE(bShown);
    // An enabled test dialog shows that the unseen modal dialog has ended and released its owner.
    EXPECT_TRUE(::IsWindowEnabled(hTest));

    HWND hTip = RunTipFrom(hTest, IDC_TEST_FORCE_DISPLAY);
    ASSERT_TRUE(hTip != NULL);
    // The box is checked although StartUp was stored as 0; closing the dialog then turns tips on
    // again.
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(hTip, IDC_SHOW_AT_STARTUP), BM_GETCHECK, 0, 0));
    CloseTip(hTip);
    // The dialog can disappear before its value reaches the registry, so the value is polled for
    // up to 3 seconds and the next line decides.
    PumpUntil([&] { return CProfileValues::GetInt("StartUp") == 1; }, 3000);
    EXPECT_EQ(1, CProfileValues::GetInt("StartUp"));
    EXPECT_TRUE(Quit(hTest));
}

TEST_F(ProgramTest, SystemCommands16To31AndTheAppCommandOpenTheAboutBox)
{
    BOOL bTipSeen = FALSE;
    HWND hTest = StartWithTipsOff(bTipSeen);
    ASSERT_TRUE(hTest != NULL);
    struct Case { UINT message; WPARAM wParam; };
    std::vector<Case> cases;
    // Windows reserves the low four bits of a system command, so 16 to 31 all become 16 under the
    // mask 0xFFF0. The neighbours tried further down do not: 15 becomes 0 and 32 stays 32.
    for (UINT nId = 16; nId <= 31; ++nId)
        cases.push_back({ WM_SYSCOMMAND, nId });
    cases.push_back({ WM_APP_COMMAND_MESSAGE, 0 });
    // A second wParam shows that the command opens the box for values other than 0 as well.
    cases.push_back({ WM_APP_COMMAND_MESSAGE, 3 });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "message " << std::hex << c.message << ", wParam " << c.wParam);
        ::PostMessageA(hTest, c.message, c.wParam, 0);
        HWND hAbout = m_process.WaitForWindow(ABOUT_CAPTION, 10000);
        ASSERT_TRUE(hAbout != NULL);
        EXPECT_EQ(hTest, ::GetWindow(hAbout, GW_OWNER));
        ::PostMessageA(hAbout, WM_COMMAND, IDOK, 0);
        // The box must be gone before the next message, or the next case would find this one and
        // pass without opening its own.
        ASSERT_TRUE(m_process.WaitForNoWindow(ABOUT_CAPTION));
    }
    // Neighbouring system commands do not open it.
    for (UINT nId : { 0u, 15u, 32u })
    {
        ::PostMessageA(hTest, WM_SYSCOMMAND, nId, 0);
        // Each of the three commands gets 700 ms in which no box may appear.
        EXPECT_FALSE(PumpUntil([&] { return m_process.FindWindow(ABOUT_CAPTION) != NULL; }, 700)) << nId;
    }
    EXPECT_TRUE(Quit(hTest));
}

// Pixels of the welcome tip's link colour, "#ff9900", in the tip control.
CRect FindLinkInk(HWND hTipString)
{
    return CScreenPixels(hTipString).Find(RGB(0xff, 0x99, 0x00));
}

void ClickAt(POINT pt)
{
    ::SetCursorPos(pt.x, pt.y);
    PumpMessages(300);  // the tip control's hover poll sees the link first
    SendLeftClick();
}

TEST_F(ProgramTest, TheStartUpTipsLinkOpensTheAboutBoxAboveTheTipDialog)
{
    ASSERT_TRUE(m_process.Start());
    HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    HWND hTipString = ::GetDlgItem(hTip, IDC_TIPSTRING);
    CRect rcInk;
    // A visible window may not be painted yet, so the search repeats until the link colour is on
    // the screen.
    PumpUntil([&] { rcInk = FindLinkInk(hTipString); return !rcInk.IsRectEmpty(); }, 5000);
    ASSERT_FALSE(rcInk.IsRectEmpty());
    // The rectangle is relative to the control, while SetCursorPos needs screen coordinates, hence
    // the conversion below.
    POINT pt = rcInk.CenterPoint();
    ::ClientToScreen(hTipString, &pt);
    // Restored only after the wait for the About box, because injected clicks are handled
    // asynchronously and the pointer should stay on the link until then.
    POINT ptSaved;
    ::GetCursorPos(&ptSaved);
    ClickAt(pt);

    HWND hAbout = m_process.WaitForWindow(ABOUT_CAPTION, 10000);
    ::SetCursorPos(ptSaved.x, ptSaved.y);
    ASSERT_TRUE(hAbout != NULL);
    // The tip dialog, not the hidden test dialog, owns the box and is disabled while it is open.
    EXPECT_EQ(hTip, ::GetWindow(hAbout, GW_OWNER));
    EXPECT_TRUE(::IsWindowVisible(hTip));
    EXPECT_FALSE(::IsWindowEnabled(hTip));

    ::PostMessageA(hAbout, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_process.WaitForNoWindow(ABOUT_CAPTION));
    EXPECT_EQ(hTip, m_process.FindWindow(TIP_CAPTION));
    EXPECT_TRUE(::IsWindowEnabled(hTip));
    EXPECT_NE(-1, TipText(hTip).Find(TipNumberText(0)));
    // Closing the About box must not end the start-up tip, so the test dialog is still not
    // visible.
    EXPECT_TRUE(m_process.FindWindow(TEST_CAPTION) == NULL);
    CloseTip(hTip);
    HWND hTest = m_process.WaitForWindow(TEST_CAPTION);
    ASSERT_TRUE(hTest != NULL);
    EXPECT_TRUE(Quit(hTest));
}

// Wine gives a minimised window no client area (only a small caption), so what can be seen is the
// icon in that caption.
TEST_F(ProgramTest, MinimisedItShowsTheApplicationIcon)
{
    BOOL bTipSeen = FALSE;
    HWND hTest = StartWithTipsOff(bTipSeen);
    ASSERT_TRUE(hTest != NULL);

    ::PostMessageA(hTest, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(PumpUntil([&] { return ::IsIconic(hTest) != FALSE; }, 5000));
    // Being iconic does not mean being drawn; the pause leaves time for painting before pixels are
    // read.
    PumpMessages(700);
    CRect rcWindow;
    ::GetWindowRect(hTest, &rcWindow);
    int nYellow = 0;
    // A NULL window gives the device context of the screen, so the coordinates from GetWindowRect
    // can be used unchanged.
    HDC hdc = ::GetDC(NULL);
    for (int y = rcWindow.top; y < rcWindow.bottom; ++y)
        for (int x = rcWindow.left; x < rcWindow.right; ++x)
            nYellow += ::GetPixel(hdc, x, y) == RGB(255, 255, 0);
    ::ReleaseDC(NULL, hdc);
    // At least 11 pure yellow pixels are needed, so a few stray ones do not pass for the icon.
    EXPECT_GT(nYellow, 10);
    EXPECT_TRUE(Quit(hTest));
}
// ---- Activation, focus and colours, seen from this process as a user's tool sees them -------

// TRUE when hDlg is the foreground window and the keyboard focus is on its default control.
bool IsActiveWithFocusOnDefault(HWND hDlg)
{
    // The reply packs the control id into the low word and DC_HASDEFID into the high word; a
    // dialog without a default button answers 0 and fails the test here.
    LRESULT lDefId = ::SendMessageA(hDlg, DM_GETDEFID, 0, 0);
    if (HIWORD(lDefId) != DC_HASDEFID)
        return false;
    GUITHREADINFO info = {};
    // GetGUIThreadInfo fails unless the size is set beforehand.
    info.cbSize = sizeof(info);
    // Focus belongs to the thread that owns the window, so GetFocus in this process could not
    // report it.
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hDlg, NULL), &info))
        return false;
    return ::GetForegroundWindow() == hDlg && info.hwndActive == hDlg &&
           info.hwndFocus == ::GetDlgItem(hDlg, LOWORD(lDefId));
}

CPoint Centre(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    // Integer division drops half a pixel: edges 10 and 21 give 15. The centring test therefore
    // allows a difference of 1.
    return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

TEST_F(ProgramTest, TheStartUpTipDialogIsActiveWithTheFocusOnClose)
{
    ASSERT_TRUE(m_process.Start());
    HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    // Activation and focus can follow visibility by a moment, so the state is polled and not read
    // once.
    EXPECT_TRUE(PumpUntil([&] { return IsActiveWithFocusOnDefault(hTip); }, 10000));
    EXPECT_EQ(IDOK, LOWORD(::SendMessageA(hTip, DM_GETDEFID, 0, 0)));
    CloseTip(hTip);
    HWND hTest = m_process.WaitForWindow(TEST_CAPTION);
    ASSERT_TRUE(hTest != NULL);
    EXPECT_TRUE(Quit(hTest));
}

TEST_F(ProgramTest, TheAboutBoxIsCentredOnItsOwnerActiveWithTheFocusOnOK)
{
    BOOL bTipSeen = FALSE;
    HWND hTest = StartWithTipsOff(bTipSeen);
    ASSERT_TRUE(hTest != NULL);
    ::PostMessageA(hTest, WM_SYSCOMMAND, 16, 0);
    HWND hAbout = m_process.WaitForWindow(ABOUT_CAPTION, 10000);
    ASSERT_TRUE(hAbout != NULL);
    ASSERT_EQ(hTest, ::GetWindow(hAbout, GW_OWNER));
    EXPECT_TRUE(PumpUntil([&] { return IsActiveWithFocusOnDefault(hAbout); }, 10000));
    EXPECT_EQ(IDOK, LOWORD(::SendMessageA(hAbout, DM_GETDEFID, 0, 0)));
    // Centred to the pixel, within the rounding of odd sizes.
    CPoint ptAbout = Centre(hAbout), ptTest = Centre(hTest);
    EXPECT_LE(abs(ptAbout.x - ptTest.x), 1) << ptAbout.x << " " << ptTest.x;
    EXPECT_LE(abs(ptAbout.y - ptTest.y), 1) << ptAbout.y << " " << ptTest.y;
    ::PostMessageA(hAbout, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_process.WaitForNoWindow(ABOUT_CAPTION));
    EXPECT_TRUE(Quit(hTest));
}

TEST_F(ProgramTest, TheTipAreaAndHeaderAreWhiteAndTheSidePanelHasTheShadowColour)
{
    ASSERT_TRUE(m_process.Start());
    HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    // A control's rectangle in the dialog's client coordinates.
    auto ItemRect = [&](int nId) {
        // GetWindowRect fills in screen coordinates, and MapWindowPoints then converts the two
        // corners as an array of two points.
        CRect rc;
        ::GetWindowRect(::GetDlgItem(hTip, nId), &rc);
        ::MapWindowPoints(NULL, hTip, (POINT*)&rc, 2);
        return rc;
    };
    // nPercent is the least share of the rectangle that must have the colour cr, which leaves room
    // for text and pictures.
    struct Case { const char* what; int nId; COLORREF cr; int nPercent; };
    const Case cases[] = {
        { "tip area", IDC_TIPSTRING, RGB(255, 255, 255), 80 },
        { "header", IDC_HEADER, RGB(255, 255, 255), 80 },
        // The bulb covers a part of the panel.
        { "side panel", IDC_SIDE, ::GetSysColor(COLOR_BTNSHADOW), 80 },
    };
    const COLORREF crFace = ::GetSysColor(COLOR_BTNFACE);
    // If both system colours were equal, the side panel could not have the shadow colour and yet
    // no pixel of the face colour.
    ASSERT_NE(crFace, ::GetSysColor(COLOR_BTNSHADOW));
    for (const Case& c : cases)
    {
        CRect rc = ItemRect(c.nId);
        // An empty rectangle would pass the share check below as 0 >= 0.
        ASSERT_FALSE(rc.IsRectEmpty()) << c.what;
        int nCount = 0;
        EXPECT_TRUE(PumpUntil([&] {
            nCount = CScreenPixels(hTip).Count(rc, c.cr);
            // Multiplying avoids a rounded percentage: 200 by 100 pixels at 80 percent need 16000,
            // since 16000 * 100 equals 20000 * 80.
            return nCount * 100 >= rc.Width() * rc.Height() * c.nPercent;
        }, 10000)) << c.what << ": " << nCount << " of " << rc.Width() * rc.Height();
        // A fresh look at the screen after painting has settled: not one pixel may show the
        // ordinary dialog background.
        EXPECT_EQ(0, CScreenPixels(hTip).Count(rc, crFace)) << c.what;
    }
    CloseTip(hTip);
    HWND hTest = m_process.WaitForWindow(TEST_CAPTION);
    ASSERT_TRUE(hTest != NULL);
    EXPECT_TRUE(Quit(hTest));
}
}  // namespace
