// LinkTests.cpp: the markup control's link hot spots, hover poll, cursor, clicks and app commands
#include "MarkupTestUtil.h"
#include "HtmAssociation.h"
#include "DrawingCorpus.h"
#include <random>

namespace
{
const UINT WM_APP_COMMAND = WM_APP + 100;

class MarkupLinks : public ::testing::Test
{
protected:
    CMarkupHost m_host;
    CMarkupProbe& m_ctl = m_host.m_ctl;
    HFONT m_hFont = (HFONT)m_host.m_font.m_hObject;
    int m_h = 0;
    HCURSOR m_hCross = ::LoadCursorA(NULL, IDC_CROSS);

    void SetUp() override
    {
        m_h = Extent(m_hFont, "Xy").cy;
        CPassedOn::Clear();
    }
    int W(const std::string& s) { return Extent(m_hFont, s).cx; }

    // Puts the cursor on a client point of the control and runs one poll.
    void HoverAt(int x, int y)
    {
        MoveCursorTo(m_host.ToScreen(x, y));
        m_ctl.SendMessage(WM_TIMER, 1);
    }
    // A real left click on a client point of the control.
    void ClickAt(int x, int y)
    {
        CPoint pt = m_host.ToScreen(x, y);
        MoveCursorTo(pt);
        SendMouseMove(pt);
        SendLeftClick();
        PumpMessages(100);
    }
};

class CCommandTarget : public CRecorderWnd
{
public:
    CCommandTarget() { Create(FALSE); }
    int Received() const { return Count(WM_APP_COMMAND); }
};
}  // namespace

TEST_F(MarkupLinks, EveryLinkRunGetsAHotSpotAndItsTarget)
{
    m_ctl.SetMargins(4, 0);
    m_ctl.SetWindowText("go <a href=\"app:one\">first</a> and <a href=two><b>bo</b>ld</a> end");
    ASSERT_EQ(m_ctl.m_aLinkRects.GetSize(), 3);
    ASSERT_EQ(m_ctl.m_aLinkURLs.GetSize(), 3);
    EXPECT_STREQ(m_ctl.m_aLinkURLs[0], "\"app:one\"");
    EXPECT_STREQ(m_ctl.m_aLinkURLs[1], "two");
    EXPECT_STREQ(m_ctl.m_aLinkURLs[2], "two");
    EXPECT_EQ(CRect(m_ctl.LinkRect(0)), CRect(4 + W("go "), 0, 4 + W("go first"), m_h));
    CFont bold;
    bold.Attach(MakeFont("Tahoma", -13, FW_BOLD));
    int xBold = 4 + W("go first and ");
    int cxBold = Extent((HFONT)bold.m_hObject, "bo").cx;
    EXPECT_EQ(CRect(m_ctl.LinkRect(1)), CRect(xBold, 0, xBold + cxBold, m_h));
    EXPECT_EQ(CRect(m_ctl.LinkRect(2)), CRect(xBold + cxBold, 0, xBold + cxBold + W("ld"), m_h));
    // Repaints do not add copies.
    m_ctl.Invalidate();
    m_ctl.UpdateWindow();
    EXPECT_EQ(m_ctl.m_aLinkRects.GetSize(), 3);
    EXPECT_EQ(m_ctl.m_aLinkURLs.GetSize(), 3);
}

TEST_F(MarkupLinks, AWrappedLinkRunGetsOneHotSpotEndingOnItsLastLine)
{
    const std::string run = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    m_ctl.SetWindowText(("<a href=t>" + run + "</a>").c_str());
    CDrawing drawing = RecordPaint(m_ctl);
    ASSERT_GE(drawing.texts.size(), 2u);
    const CDrawnText& last = drawing.texts.back();
    ASSERT_EQ(m_ctl.m_aLinkRects.GetSize(), 1);
    RECT rc = m_ctl.LinkRect(0);
    EXPECT_EQ(rc.right, W(last.text));
    EXPECT_EQ(rc.left, rc.right - W(run));
    EXPECT_LT(rc.left, 0);  // it reaches back left of the text
    EXPECT_EQ(rc.top, last.y);
    EXPECT_EQ(rc.bottom, last.y + m_h);
}

TEST_F(MarkupLinks, ALinkRunBelowTheBottomStillGetsAHotSpot)
{
    std::string text;
    for (int i = 0; i < 15; i++)
        text += "x<br>";
    text += "<a href=\"below\">hidden</a>";
    // Lines fill a control of 9 lines exactly: the text rectangle has no room left, the run
    // returns 0 and its hot spot ends at the left of the text.
    CMarkupHost host(380, 9 * m_h);
    host.m_ctl.SetMargins(6, 0);
    host.m_ctl.SetWindowText(text.c_str());
    ASSERT_EQ(host.m_ctl.m_aLinkRects.GetSize(), 1);
    RECT rc = host.m_ctl.LinkRect(0);
    EXPECT_EQ(rc.right, 6);
    EXPECT_EQ(rc.left, 6 - W("hidden"));
    EXPECT_STREQ(host.m_ctl.m_aLinkURLs[0], "\"below\"");
    // With a line's height partly left the run is measured though not drawn.
    m_ctl.SetMargins(6, 0);
    m_ctl.SetWindowText(text.c_str());
    ASSERT_EQ(m_ctl.m_aLinkRects.GetSize(), 1);
    EXPECT_EQ(m_ctl.LinkRect(0).right, 6 + W("hidden"));
    EXPECT_EQ(RecordPaint(m_ctl).AllText().find("hidden"), std::string::npos);
}

TEST_F(MarkupLinks, HoverShowsTheHandAndLeavingRestoresTheCursorWithOneRepaint)
{
    m_ctl.SetWindowText("<a href=x>link text</a> plain text after it");
    ASSERT_NE(m_ctl.m_hLinkCursor, nullptr);
    ::SetCursor(m_hCross);

    HoverAt(5, m_h / 2);
    EXPECT_TRUE(m_ctl.m_bOnLink);
    EXPECT_EQ(::GetCursor(), m_ctl.m_hLinkCursor);
    EXPECT_EQ(m_ctl.m_hPrevCursor, m_hCross);
    HoverAt(6, m_h / 2);
    EXPECT_EQ(m_ctl.m_hPrevCursor, m_hCross);  // still the cursor from before the first

    int nPaints = m_ctl.m_nPaints;
    HoverAt(W("link text plain") + 2, m_h / 2);
    EXPECT_FALSE(m_ctl.m_bOnLink);
    EXPECT_EQ(::GetCursor(), m_hCross);
    EXPECT_EQ(m_ctl.m_hPrevCursor, nullptr);
    EXPECT_EQ(m_ctl.m_nPaints, nPaints + 1);
    HoverAt(W("link text plain") + 3, m_h / 2);
    EXPECT_EQ(m_ctl.m_nPaints, nPaints + 1);
}

TEST_F(MarkupLinks, MovingBetweenAdjacentLinksKeepsTheHandWithoutARepaint)
{
    m_ctl.SetWindowText("<a href=a>aaaa</a><a href=b>bbbb</a>");
    ::SetCursor(m_hCross);
    HoverAt(2, 2);
    int nPaints = m_ctl.m_nPaints;
    HoverAt(W("aaaa") + 2, 2);
    EXPECT_TRUE(m_ctl.m_bOnLink);
    EXPECT_EQ(::GetCursor(), m_ctl.m_hLinkCursor);
    EXPECT_EQ(m_ctl.m_hPrevCursor, m_hCross);
    EXPECT_EQ(m_ctl.m_nPaints, nPaints);
}

TEST_F(MarkupLinks, HotSpotEdgesLeftAndTopInsideRightAndBottomOutside)
{
    m_ctl.SetWindowText("<a href=a>aaaa</a>");
    RECT rc = m_ctl.LinkRect(0);
    struct { int x, y; BOOL bOn; } cases[] = {
        { rc.left, rc.top, TRUE }, { rc.right - 1, rc.bottom - 1, TRUE },
        { rc.right, rc.top, FALSE }, { rc.left, rc.bottom, FALSE },
    };
    for (const auto& c : cases)
    {
        HoverAt(c.x, c.y);
        EXPECT_EQ(m_ctl.m_bOnLink, c.bOn) << c.x << "," << c.y;
    }
}

TEST_F(MarkupLinks, SetCursorIsNotPassedOnWhileOnALink)
{
    m_ctl.SetWindowText("<a href=a>aaaa</a> bbbb");
    HoverAt(2, 2);
    ASSERT_TRUE(m_ctl.m_bOnLink);
    CPassedOn::Clear();
    LRESULT lResult = m_ctl.SendMessage(WM_SETCURSOR, (WPARAM)m_host.m_hWndStatic, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(lResult, FALSE);
    EXPECT_EQ(CPassedOn::s_nSetCursor, 0);
    EXPECT_EQ(::GetCursor(), m_ctl.m_hLinkCursor);

    HoverAt(W("aaaa bb"), 2);
    ASSERT_FALSE(m_ctl.m_bOnLink);
    m_ctl.SendMessage(WM_SETCURSOR, (WPARAM)m_host.m_hWndStatic, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(CPassedOn::s_nSetCursor, 1);
}

TEST_F(MarkupLinks, WithoutLinksThePollNeitherPassesOnNorTouchesTheCursor)
{
    m_ctl.SetWindowText("no links here");
    ::SetCursor(m_hCross);
    HoverAt(2, 2);
    EXPECT_EQ(CPassedOn::s_nTimer, 0);
    EXPECT_EQ(::GetCursor(), m_hCross);
    m_ctl.SetWindowText("<a href=a>aaaa</a>");
    HoverAt(2, 2);
    EXPECT_EQ(CPassedOn::s_nTimer, 1);
}

TEST_F(MarkupLinks, TargetsOfAppCommandsInEveryForm)
{
    CCommandTarget target;
    APP_COMMAND command = { target.m_hWnd, WM_APP_COMMAND, 2, "WM_APP_COMMAND" };
    m_ctl.SetAppCommands(&command, 1);
    struct { const char* pszTarget; BOOL bSent; } cases[] = {
        { "APP:WM_APP_COMMAND", TRUE },
        { "app:wm_app_command", TRUE },
        { "\"app:WM_APP_COMMAND\"", TRUE },
        { "aPp:\"WM_APP_COMMAND\"", TRUE },
        { "APP:WM_APP_COMMAND ", FALSE },
        { "APP:WM_APP", FALSE },
        { "APP:", FALSE },
    };
    for (const auto& c : cases)
    {
        target.Clear();
        EXPECT_EQ(m_ctl.GotoLink(c.pszTarget, SW_SHOW), c.bSent) << c.pszTarget;
        EXPECT_EQ(target.Received(), c.bSent ? 1 : 0) << c.pszTarget;
        if (c.bSent)
        {
            ASSERT_RECORDED(target, WM_APP_COMMAND) << c.pszTarget;
            EXPECT_EQ(target.Last(WM_APP_COMMAND)->wParam, 2u);
            EXPECT_EQ(target.Last(WM_APP_COMMAND)->lParam, 0);
        }
    }
}

TEST_F(MarkupLinks, TheFirstEntryWhoseWindowStillExistsReceivesTheCommand)
{
    CCommandTarget first, second;
    APP_COMMAND commands[3] = {
        { NULL, WM_APP_COMMAND, 0, "CMD" },
        { first.m_hWnd, WM_APP_COMMAND, 1, "cmd" },
        { second.m_hWnd, WM_APP_COMMAND, 2, "CMD" },
    };
    m_ctl.SetAppCommands(commands, 3);
    EXPECT_TRUE(m_ctl.ExecuteAppCommand("Cmd"));
    EXPECT_EQ(first.Received(), 1);
    EXPECT_EQ(second.Received(), 0);

    first.DestroyWindow();
    EXPECT_TRUE(m_ctl.ExecuteAppCommand("CMD"));
    EXPECT_EQ(second.Received(), 1);
    second.DestroyWindow();
    EXPECT_FALSE(m_ctl.ExecuteAppCommand("CMD"));

    m_ctl.SetAppCommands(NULL, 0);
    EXPECT_FALSE(m_ctl.ExecuteAppCommand("CMD"));
}

TEST_F(MarkupLinks, AClickOnALinkSendsItsCommandBeforeReturning)
{
    CCommandTarget target;
    APP_COMMAND commands[2] = {
        { target.m_hWnd, WM_APP_COMMAND, 7, "FIRST" },
        { target.m_hWnd, WM_APP_COMMAND, 8, "SECOND" },
    };
    m_ctl.SetAppCommands(commands, 2);
    m_ctl.SetWindowText("<a href=\"app:FIRST\">first</a> gap <a href=\"app:second\">second</a>");

    ClickAt(W("first gap ") + 3, m_h / 2);
    ASSERT_EQ(target.Received(), 1);
    ASSERT_RECORDED(target, WM_APP_COMMAND);
    EXPECT_EQ(target.Last(WM_APP_COMMAND)->wParam, 8u);
    ClickAt(2, m_h / 2);
    ASSERT_EQ(target.Received(), 2);
    ASSERT_RECORDED(target, WM_APP_COMMAND);
    EXPECT_EQ(target.Last(WM_APP_COMMAND)->wParam, 7u);
    // Away from every link nothing happens.
    ClickAt(W("first g"), m_h / 2);
    ClickAt(2, m_h * 3);
    EXPECT_EQ(target.Received(), 2);
}

TEST_F(MarkupLinks, WithoutAHandCursorLinksStillWork)
{
    CCommandTarget target;
    APP_COMMAND command = { target.m_hWnd, WM_APP_COMMAND, 0, "GO" };
    m_ctl.SetAppCommands(&command, 1);
    ::DestroyCursor(m_ctl.m_hLinkCursor);
    m_ctl.m_hLinkCursor = NULL;
    m_ctl.SetWindowText("<a href=app:GO>go</a>");
    ::SetCursor(m_hCross);
    HoverAt(2, 2);
    EXPECT_FALSE(m_ctl.m_bOnLink);
    EXPECT_EQ(::GetCursor(), m_hCross);
    ClickAt(2, 2);
    EXPECT_EQ(target.Received(), 1);
}

TEST_F(MarkupLinks, LongTargetsAreRefusedWithoutCrashing)
{
    CUrlRecording recording;
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    int i = 0;
    for (size_t nLength : { 1000u, 2084u, 100000u })
    {
        std::string target = "pelorintest:" + std::string(nLength - 12, 't');
        m_ctl.SetWindowText(("<a href=" + target + ">open it</a>").c_str());
        ASSERT_EQ(m_ctl.m_aLinkURLs.GetSize(), 1) << nLength;
        EXPECT_EQ(target, (LPCTSTR)m_ctl.m_aLinkURLs[0]) << nLength;
        EXPECT_FALSE(m_ctl.GotoLink(target.c_str(), SW_SHOW)) << nLength;
        recording.Reset();
        ClickAt(3 + 8 * i++, m_h / 2);
        EXPECT_TRUE(recording.NothingArrives(100)) << nLength;
    }
}

TEST_F(MarkupLinks, ARepaintWhileTheShellRunsDoesNotChangeTheTargetBeingOpened)
{
    CUrlRecording recording;
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    CDdeScheme scheme;
    ASSERT_TRUE(scheme.IsRegistered());
    const std::string original = std::string(CDdeScheme::Name()) + ":" + std::string(100, 'o');
    const std::string replacement = std::string(CDdeScheme::Name()) + ":" + std::string(100, 'r');
    m_ctl.SetWindowText(("<a href=" + original + ">open it</a>").c_str());
    CDdeInitiateWnd wndDde;
    // The new text empties the link list and the repaint fills it again.
    wndDde.m_fnOnInitiate = [&] {
        m_ctl.SetWindowText(("<a href=" + replacement + ">open it</a>").c_str());
        m_ctl.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    };
    ClickAt(3, m_h / 2);
    ASSERT_TRUE(recording.Wait());
    ASSERT_GE(wndDde.Initiates(), 1) << "the shell ran no handler of this thread";
    ASSERT_NOT_EMPTY(recording.ShellArgs());
    EXPECT_EQ(original, recording.ShellArgs().back());
    ASSERT_EQ(m_ctl.m_aLinkURLs.GetSize(), 1);
    EXPECT_EQ(replacement, (LPCTSTR)m_ctl.m_aLinkURLs[0]);
}

TEST_F(MarkupLinks, OtherTargetsReachTheLauncher)
{
    CUrlRecording recording;
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    CCommandTarget target;
    APP_COMMAND command = { target.m_hWnd, WM_APP_COMMAND, 0, "WM_APP_COMMAND" };
    m_ctl.SetAppCommands(&command, 1);

    TestFolder().Write("tip page.htm", "<html></html>");
    const std::string page(TestFolder().File("tip page.htm"));
    // A scheme that nothing handles goes to the ".htm" command; a page is opened by the shell
    // through the association; a bare command name is no app command.
    const std::string targets[] = { "pelorintest:tip&amp;x", page, "WM_APP_COMMAND", "xapp:WM_APP_COMMAND" };
    const std::string expected[] = { std::string("pelorintest:tip\x01\x02x"), page, "WM_APP_COMMAND", "xapp:WM_APP_COMMAND" };
    for (size_t i = 0; i < sizeof(targets) / sizeof(targets[0]); i++)
    {
        recording.Reset();
        m_ctl.SetWindowText(("<a href=" + targets[i] + ">open it</a>").c_str());
        // A different place each time, so that no click counts as the second of a double-click.
        ClickAt(3 + 8 * (int)i, m_h / 2);
        ASSERT_TRUE(recording.Wait()) << targets[i];
        std::vector<std::string> args = recording.ShellArgs();
        ASSERT_GE(args.size(), 2u) << recording.CommandLine();
        EXPECT_EQ(args.back(), expected[i]) << recording.CommandLine();
    }
    EXPECT_EQ(target.Received(), 0);
}

// The link under a point is the first spot in recording order that holds it, however the spots
// lie: overlapping, out of the order of their tops (a rule of negative size moves the text up),
// many on one line, wrapped, or shifted for subscript and superscript. Checked against every
// spot in turn, at points across and around the control and at each spot's corners.
TEST_F(MarkupLinks, TheLinkUnderAPointIsTheFirstSpotHoldingIt)
{
    m_ctl.SetMargins(10, 20);
    std::vector<std::string> texts = {
        "<a href=1>one</a><hr size=-40><a href=2>two over one</a><hr size=-40><a href=3>three</a>",
        "<a href=a>a link long enough to wrap onto a second line of the control, and a third one too</a> "
        "<sub><a href=b>low</a></sub><sup><a href=c>high</a></sup><big><big><a href=d>big</a></big></big>",
    };
    std::string many;
    for (int i = 0; i < 400; i++)
        many += "<a href=" + std::to_string(i) + ">" + std::string(1 + i % 3, 'y') + "</a>";
    texts.push_back(many);
    std::mt19937 rng(13);
    for (int i = 0; i < 300; i++)
        texts.push_back("<a href=r>" + RandomMarkup(rng) + "<a href=s>" + RandomMarkup(rng));

    int nHits = 0;
    for (const std::string& text : texts)
    {
        m_ctl.SetRawText(text.c_str());
        RecordPaint(m_ctl);
        std::vector<RECT> spots;
        for (int i = 0; i < m_ctl.m_aLinkRects.GetSize(); i++)
            spots.push_back(m_ctl.LinkRect(i));
        std::vector<POINT> points;
        for (int y = -20; y < 200; y += 3)
            for (int x = -30; x < 420; x += 7)
                points.push_back({ x, y });
        for (const RECT& rc : spots)
        {
            POINT corners[] = { { rc.left, rc.top }, { rc.right - 1, rc.bottom - 1 }, { rc.right, rc.top } };
            points.insert(points.end(), std::begin(corners), std::end(corners));
        }
        for (POINT ptClient : points)
        {
            int nExpected = FirstSpotHolding(spots, ptClient);
            POINT ptScreen = ptClient;
            ::ClientToScreen(m_ctl.m_hWnd, &ptScreen);
            ASSERT_EQ(m_ctl.FindLinkAt(ptScreen), nExpected)
                << "at " << ptClient.x << "," << ptClient.y << " in \"" << EscapeBytes(text.substr(0, 200)) << "\"";
            nHits += nExpected >= 0;
        }
    }
    EXPECT_GT(nHits, 1000);  // the points do fall on spots
}
