// LinkTests.cpp: the markup control's links: where they are, the hand cursor, clicks and app commands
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
    HCURSOR m_hCross = ::LoadCursor(NULL, IDC_CROSS);

    void SetUp() override
    {
        m_h = Extent(m_hFont, "Xy").cy;
        CPassedOn::Clear();
    }
    int W(const std::string& s) { return Extent(m_hFont, s).cx; }

    // Puts the cursor on a client point of the control and tells the control, as the system does.
    void HoverAt(int x, int y)
    {
        MoveCursorTo(m_host.ToScreen(x, y));
        m_ctl.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    RECT LinkRect(int nLink, size_t nLine = 0)
    {
        const CMarkupStatic::LINK* pLink = m_ctl.GetLink(nLink);
        return pLink != NULL && nLine < pLink->aRects.size() ? pLink->aRects[nLine] : RECT{ 0, 0, 0, 0 };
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

// A link's place is the rectangles of its lines; runs side by side on a line make one rectangle.
TEST_F(MarkupLinks, EveryLinkGetsTheRectanglesOfItsLinesAndItsTarget)
{
    m_ctl.SetMargins(4, 0);
    m_ctl.SetWindowText("go <a href=\"app:one\">first</a> and <a href=two><b>bo</b>ld</a> end");
    ASSERT_EQ(m_ctl.GetLinkCount(), 2);
    EXPECT_STREQ(m_ctl.GetLink(0)->strTarget, "\"app:one\"");
    EXPECT_STREQ(m_ctl.GetLink(1)->strTarget, "two");
    EXPECT_EQ(CRect(LinkRect(0)), CRect(4 + W("go "), 0, 4 + W("go first"), m_h));
    CFont bold;
    bold.Attach(MakeFont("Tahoma", -13, FW_BOLD));
    int xBold = 4 + W("go first and ");
    int cxBold = Extent((HFONT)bold.m_hObject, "bo").cx;
    ASSERT_EQ(m_ctl.GetLink(1)->aRects.size(), 1u);
    EXPECT_EQ(CRect(LinkRect(1)), CRect(xBold, 0, xBold + cxBold + W("ld"), m_h));
    // Repaints change nothing.
    m_ctl.Invalidate();
    m_ctl.UpdateWindow();
    ASSERT_EQ(m_ctl.GetLinkCount(), 2);
    EXPECT_EQ(CRect(LinkRect(1)), CRect(xBold, 0, xBold + cxBold + W("ld"), m_h));
}

// Every line of a wrapped link answers: the first line as well as the last.
TEST_F(MarkupLinks, AWrappedLinkAnswersOnEveryLine)
{
    const std::string run = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    m_ctl.SetWindowText(("<a href=t>" + run + "</a>").c_str());
    CDrawing drawing = RecordPaint(m_ctl);
    ASSERT_GE(drawing.texts.size(), 2u);
    const CMarkupStatic::LINK* pLink = m_ctl.GetLink(0);
    ASSERT_NE(pLink, nullptr);
    ASSERT_EQ(pLink->aRects.size(), drawing.texts.size());
    for (size_t i = 0; i < drawing.texts.size(); i++)
    {
        const CDrawnText& text = drawing.texts[i];
        EXPECT_EQ(CRect(pLink->aRects[i]), CRect(text.x, text.y, text.x + W(text.text), text.y + m_h)) << i;
        EXPECT_EQ(m_ctl.HitTestLink({ text.x + 1, text.y + 1 }), 0) << i;
    }
    EXPECT_EQ(m_ctl.HitTestLink({ W(drawing.texts[0].text) + 5, 1 }), -1);
}

// Below the bottom a link is where its line would be: outside the client area, not drawn.
TEST_F(MarkupLinks, ALinkBelowTheBottomIsWhereItsLineWouldBe)
{
    std::string text;
    for (int i = 0; i < 15; i++)
        text += "x<br>";
    text += "<a href=\"below\">hidden</a>";
    CMarkupHost host(380, 9 * m_h);
    host.m_ctl.SetMargins(6, 0);
    host.m_ctl.SetWindowText(text.c_str());
    ASSERT_EQ(host.m_ctl.GetLinkCount(), 1);
    const CMarkupStatic::LINK* pLink = host.m_ctl.GetLink(0);
    ASSERT_EQ(pLink->aRects.size(), 1u);
    EXPECT_EQ(CRect(pLink->aRects[0]), CRect(6, 15 * m_h, 6 + W("hidden"), 16 * m_h));
    EXPECT_STREQ(pLink->strTarget, "\"below\"");
    EXPECT_EQ(RecordPaint(host.m_ctl).AllText().find("hidden"), std::string::npos);
}

TEST_F(MarkupLinks, HoverShowsTheHandAndLeavingALinkRepaintsOnce)
{
    m_ctl.SetWindowText("<a href=x>link text</a> plain text after it");
    ASSERT_NE(m_ctl.Control().m_hLinkCursor, nullptr);
    ::SetCursor(m_hCross);

    HoverAt(5, m_h / 2);
    EXPECT_TRUE(m_ctl.Control().m_bOnLink);
    EXPECT_EQ(::GetCursor(), m_ctl.Control().m_hLinkCursor);
    int nPaints = m_ctl.m_nPaints;
    HoverAt(6, m_h / 2);
    EXPECT_EQ(m_ctl.m_nPaints, nPaints);

    HoverAt(W("link text plain") + 2, m_h / 2);
    EXPECT_FALSE(m_ctl.Control().m_bOnLink);
    EXPECT_EQ(m_ctl.m_nPaints, nPaints + 1);
    HoverAt(W("link text plain") + 3, m_h / 2);
    EXPECT_EQ(m_ctl.m_nPaints, nPaints + 1);
    // Leaving the window ends the hover too.
    HoverAt(5, m_h / 2);
    ASSERT_TRUE(m_ctl.Control().m_bOnLink);
    m_ctl.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(m_ctl.Control().m_bOnLink);
    EXPECT_EQ(m_ctl.m_nPaints, nPaints + 2);
}

TEST_F(MarkupLinks, MovingBetweenAdjacentLinksKeepsTheHandWithoutARepaint)
{
    m_ctl.SetWindowText("<a href=a>aaaa</a><a href=b>bbbb</a>");
    ::SetCursor(m_hCross);
    HoverAt(2, 2);
    int nPaints = m_ctl.m_nPaints;
    HoverAt(W("aaaa") + 2, 2);
    EXPECT_TRUE(m_ctl.Control().m_bOnLink);
    EXPECT_EQ(::GetCursor(), m_ctl.Control().m_hLinkCursor);
    EXPECT_EQ(m_ctl.m_nPaints, nPaints);
}

TEST_F(MarkupLinks, HotSpotEdgesLeftAndTopInsideRightAndBottomOutside)
{
    m_ctl.SetWindowText("<a href=a>aaaa</a>");
    RECT rc = LinkRect(0);
    struct { int x, y; BOOL bOn; } cases[] = {
        { rc.left, rc.top, TRUE }, { rc.right - 1, rc.bottom - 1, TRUE },
        { rc.right, rc.top, FALSE }, { rc.left, rc.bottom, FALSE },
    };
    for (const auto& c : cases)
    {
        HoverAt(c.x, c.y);
        EXPECT_EQ(m_ctl.Control().m_bOnLink, c.bOn) << c.x << "," << c.y;
    }
}

// Over a link the control answers the system's cursor request with the hand itself; elsewhere
// the static class answers.
TEST_F(MarkupLinks, TheCursorRequestOverALinkGetsTheHand)
{
    m_ctl.SetWindowText("<a href=a>aaaa</a> bbbb");
    HoverAt(2, 2);
    ASSERT_TRUE(m_ctl.Control().m_bOnLink);
    CPassedOn::Clear();
    ::SetCursor(m_hCross);
    LRESULT lResult = m_ctl.SendMessage(WM_SETCURSOR, (WPARAM)m_host.m_hWndStatic, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(lResult, TRUE);
    EXPECT_EQ(CPassedOn::s_nSetCursor, 0);
    EXPECT_EQ(::GetCursor(), m_ctl.Control().m_hLinkCursor);

    HoverAt(W("aaaa bb"), 2);
    ASSERT_FALSE(m_ctl.Control().m_bOnLink);
    m_ctl.SendMessage(WM_SETCURSOR, (WPARAM)m_host.m_hWndStatic, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(CPassedOn::s_nSetCursor, 1);
}

TEST_F(MarkupLinks, WithoutLinksTheMouseNeverChangesTheCursor)
{
    m_ctl.SetWindowText("no links here");
    ::SetCursor(m_hCross);
    HoverAt(2, 2);
    EXPECT_FALSE(m_ctl.Control().m_bOnLink);
    EXPECT_EQ(::GetCursor(), m_hCross);
    m_ctl.SetWindowText("<a href=a>aaaa</a>");
    HoverAt(2, 2);
    EXPECT_TRUE(m_ctl.Control().m_bOnLink);
    EXPECT_EQ(CPassedOn::s_nTimer, 0);
}

// A text set by a plain WM_SETTEXT starts with the cursor over no link.
TEST_F(MarkupLinks, ANewTextEndsTheHover)
{
    m_ctl.SetWindowText("<a href=a>aaaa</a>");
    HoverAt(2, 2);
    ASSERT_TRUE(m_ctl.Control().m_bOnLink);
    ::SendMessageA(m_ctl.m_hWnd, WM_SETTEXT, 0, (LPARAM) "plain");
    EXPECT_FALSE(m_ctl.Control().m_bOnLink);
    EXPECT_EQ(m_ctl.SendMessage(WM_SETCURSOR, (WPARAM)m_host.m_hWndStatic, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), FALSE);
}

TEST_F(MarkupLinks, TargetsOfAppCommandsInEveryForm)
{
    CCommandTarget target;
    APP_COMMAND command = { target.m_hWnd, WM_APP_COMMAND, 2, _T("WM_APP_COMMAND") };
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
        EXPECT_EQ(m_ctl.Control().GotoLink(c.pszTarget, SW_SHOW), c.bSent) << c.pszTarget;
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
        { NULL, WM_APP_COMMAND, 0, _T("CMD") },
        { first.m_hWnd, WM_APP_COMMAND, 1, _T("cmd") },
        { second.m_hWnd, WM_APP_COMMAND, 2, _T("CMD") },
    };
    m_ctl.SetAppCommands(commands, 3);
    EXPECT_TRUE(m_ctl.Control().ExecuteAppCommand("Cmd"));
    EXPECT_EQ(first.Received(), 1);
    EXPECT_EQ(second.Received(), 0);

    first.DestroyWindow();
    EXPECT_TRUE(m_ctl.Control().ExecuteAppCommand("CMD"));
    EXPECT_EQ(second.Received(), 1);
    second.DestroyWindow();
    EXPECT_FALSE(m_ctl.Control().ExecuteAppCommand("CMD"));

    m_ctl.SetAppCommands(NULL, 0);
    EXPECT_FALSE(m_ctl.Control().ExecuteAppCommand("CMD"));
}

TEST_F(MarkupLinks, AClickOnALinkSendsItsCommandBeforeReturning)
{
    CCommandTarget target;
    APP_COMMAND commands[2] = {
        { target.m_hWnd, WM_APP_COMMAND, 7, _T("FIRST") },
        { target.m_hWnd, WM_APP_COMMAND, 8, _T("SECOND") },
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
    APP_COMMAND command = { target.m_hWnd, WM_APP_COMMAND, 0, _T("GO") };
    m_ctl.SetAppCommands(&command, 1);
    ::DestroyCursor(m_ctl.Control().m_hLinkCursor);
    m_ctl.Control().m_hLinkCursor = NULL;
    m_ctl.SetWindowText("<a href=app:GO>go</a>");
    ::SetCursor(m_hCross);
    HoverAt(2, 2);
    EXPECT_FALSE(m_ctl.Control().m_bOnLink);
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
        ASSERT_EQ(m_ctl.GetLinkCount(), 1) << nLength;
        EXPECT_EQ(target, (LPCSTR)m_ctl.GetLink(0)->strTarget) << nLength;
        EXPECT_FALSE(m_ctl.Control().GotoLink(target.c_str(), SW_SHOW)) << nLength;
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
    ASSERT_EQ(m_ctl.GetLinkCount(), 1);
    EXPECT_EQ(replacement, (LPCSTR)m_ctl.GetLink(0)->strTarget);
}

TEST_F(MarkupLinks, OtherTargetsReachTheLauncher)
{
    CUrlRecording recording;
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    CCommandTarget target;
    APP_COMMAND command = { target.m_hWnd, WM_APP_COMMAND, 0, _T("WM_APP_COMMAND") };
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

// The link under a point is the first link (in the order of the text) one of whose rectangles
// holds it, however they lie: overlapping, out of the order of their tops (a rule of negative
// size moves the text up), many on one line, wrapped, or shifted for subscript and superscript.
// Checked at points across and around the control and at each rectangle's corners, before and
// after the links were read whole.
TEST_F(MarkupLinks, TheLinkUnderAPointIsTheFirstLinkHoldingIt)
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
        for (int nRead = 0; nRead < 2; nRead++)
        {
            // First asked straight after the paint (only the lines in sight laid out), then after
            // the links were read.
            m_ctl.SetRawText(text.c_str());
            RecordPaint(m_ctl);
            std::vector<POINT> points;
            for (int y = -20; y < 200; y += 3)
                for (int x = -30; x < 420; x += 7)
                    points.push_back({ x, y });
            if (nRead == 0)
            {
                int nFirst = m_ctl.HitTestLink(points[0]);
                (void)nFirst;
            }
            std::vector<CMarkupProbe::SPOT> spots = m_ctl.Spots();
            std::vector<RECT> rects;
            for (const CMarkupProbe::SPOT& spot : spots)
            {
                rects.push_back(spot.rc);
                POINT corners[] = { { spot.rc.left, spot.rc.top }, { spot.rc.right - 1, spot.rc.bottom - 1 },
                                    { spot.rc.right, spot.rc.top } };
                points.insert(points.end(), std::begin(corners), std::end(corners));
            }
            for (POINT ptClient : points)
            {
                int nSpot = FirstSpotHolding(rects, ptClient);
                int nExpected = nSpot < 0 ? -1 : spots[nSpot].nLink;
                ASSERT_EQ(m_ctl.HitTestLink(ptClient), nExpected)
                    << "at " << ptClient.x << "," << ptClient.y << " in \"" << EscapeBytes(text.substr(0, 200)) << "\"";
                nHits += nExpected >= 0;
            }
        }
    }
    EXPECT_GT(nHits, 1000);  // the points do fall on links
}

// Every line of a wrapped link answers a real click, its first line too.
TEST_F(MarkupLinks, TheFirstLineOfAWrappedLinkAnswersAClick)
{
    CCommandTarget target;
    APP_COMMAND command = { target.m_hWnd, WM_APP_COMMAND, 5, _T("WRAPPED") };
    m_ctl.SetAppCommands(&command, 1);
    m_ctl.SetWindowText("<a href=\"app:WRAPPED\">a link long enough to wrap across two lines of the control, and it goes on</a>");
    const CMarkupStatic::LINK* pLink = m_ctl.GetLink(0);
    ASSERT_NE(pLink, nullptr);
    ASSERT_GE(pLink->aRects.size(), 2u);
    int nReceived = 0;
    for (const RECT& rc : pLink->aRects)
    {
        ClickAt(rc.left + 3 + 8 * nReceived, (rc.top + rc.bottom) / 2);
        EXPECT_EQ(target.Received(), ++nReceived) << "line at " << rc.top;
    }
}

// The hand shows only while the control is the window under the cursor: over a window that lies
// on the link the cursor is that window's.
TEST_F(MarkupLinks, NoHandOverAWindowLyingOnTheLink)
{
    m_ctl.SetWindowText("<a href=x>a link under another window</a>");
    RECT rc = LinkRect(0);
    CPoint pt = m_host.ToScreen(rc.left + 5, (rc.top + rc.bottom) / 2);
    HWND hCover = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE | SS_NOTIFY,
                                    pt.x - 20, pt.y - 20, 60, 40, NULL, NULL, ::GetModuleHandleA(NULL), NULL);
    ASSERT_NE(hCover, nullptr);
    ::SetClassLongPtrA(hCover, GCLP_HCURSOR, (LONG_PTR)m_hCross);
    PumpMessages(50);
    MoveCursorTo(pt);
    SendMouseMove(pt);
    PumpMessages(100);
    EXPECT_EQ(::WindowFromPoint(pt), hCover);
    EXPECT_FALSE(m_ctl.Control().m_bOnLink);
    EXPECT_NE(::GetCursor(), m_ctl.Control().m_hLinkCursor);
    ::DestroyWindow(hCover);
    PumpMessages(50);
    CPoint ptBeside(pt.x + 3, pt.y);
    MoveCursorTo(ptBeside);
    SendMouseMove(ptBeside);
    PumpMessages(100);
    EXPECT_TRUE(m_ctl.Control().m_bOnLink);
    EXPECT_EQ(::GetCursor(), m_ctl.Control().m_hLinkCursor);
}

// ---------------------------------------------------------------------------------------------
// Parents outside the class layer: the control follows its own click

// A click on a link is followed once, whatever the parent: a plain window procedure or dialog
// procedure gets the STN_CLICKED it always got and the link is followed all the same; a parent of
// the class layer (which reflects the notification) does not make it follow twice.
TEST(MarkupLinksAnyParent, AClickIsFollowedOnceWhateverTheParent)
{
    const struct { PLAIN_PARENT kind; const char* what; int nNotified; } cases[] = {
        { PLAIN_WINDOW_PROCEDURE, "plain window procedure", 1 },
        { PLAIN_DIALOG_PROCEDURE, "plain dialog procedure", 1 },
        { CLASS_LAYER_PARENT, "class-layer window", 0 },
    };
    for (const auto& c : cases)
    {
        CCommandTarget target;
        CRecorderWnd wndRecorder;
        HWND hWndParent = CreateTestParent(c.kind, wndRecorder);
        ASSERT_NE(nullptr, hWndParent) << c.what;
        HWND hWndStatic = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 10, 10, 300, 40,
                                            hWndParent, (HMENU)1200, ::GetModuleHandleW(NULL), NULL);
        CMarkupStatic ctl;
        ASSERT_TRUE(ctl.SubclassWindow(hWndStatic)) << c.what;
        ctl.SetWindowText(_T("<a href=\"app:GO\">go there</a>"));
        APP_COMMAND command = { target.m_hWnd, WM_APP_COMMAND, 0, _T("GO") };
        ctl.SetAppCommands(&command, 1);
        ::UpdateWindow(hWndParent);
        const CMarkupStatic::LINK* pLink = ctl.GetLink(0);
        ASSERT_TRUE(pLink != NULL && !pLink->aRects.empty()) << c.what;
        CPoint pt(pLink->aRects[0].left + 3, (pLink->aRects[0].top + pLink->aRects[0].bottom) / 2);
        ::ClientToScreen(hWndStatic, &pt);
        CPlainParent::Clear();
        MoveCursorTo(pt);
        SendMouseMove(pt);
        SendLeftClick();
        PumpUntil([&] { return target.Received() > 0; }, 2000);
        PumpMessages(100);
        EXPECT_EQ(1, target.Received()) << c.what;
        EXPECT_EQ(c.nNotified, CPlainParent::Count(WM_COMMAND, STN_CLICKED)) << c.what;
        ctl.DestroyWindow();
        if (c.kind != CLASS_LAYER_PARENT)
            ::DestroyWindow(hWndParent);
    }
}

// Made with Create, without a template: the control is a child of its parent with its id, a tab
// stop for its link, draws its markup and follows the link on a click.
TEST(MarkupLinksAnyParent, AControlMadeWithCreateDrawsAndFollowsItsLink)
{
    CCommandTarget target;
    CRecorderWnd parent;
    ASSERT_TRUE(parent.Create(TRUE, 60, 60, 420, 200));
    CMarkupStatic ctl;
    ASSERT_TRUE(ctl.Create(_T("<b>Bold</b> and <a href=\"app:GO\">a link</a>"), WS_VISIBLE, CRect(10, 10, 310, 60),
                           &parent, 1201));
    EXPECT_EQ(1201, ctl.GetDlgCtrlID());
    EXPECT_EQ(parent.m_hWnd, ::GetParent(ctl.m_hWnd));
    DWORD dwStyle = ctl.GetStyle();
    EXPECT_TRUE((dwStyle & WS_CHILD) && (dwStyle & SS_NOTIFY) && (dwStyle & WS_TABSTOP));
    EXPECT_STREQ("Bold and a link", ctl.GetReadText());
    APP_COMMAND command = { target.m_hWnd, WM_APP_COMMAND, 0, _T("GO") };
    ctl.SetAppCommands(&command, 1);
    ctl.UpdateWindow();
    CScreenPixels pixels(ctl.m_hWnd);
    EXPECT_FALSE(pixels.Ink(::GetSysColor(COLOR_WINDOW)).IsRectEmpty()) << "draws its text";

    const CMarkupStatic::LINK* pLink = ctl.GetLink(0);
    ASSERT_TRUE(pLink != NULL && !pLink->aRects.empty());
    CPoint pt(pLink->aRects[0].left + 3, (pLink->aRects[0].top + pLink->aRects[0].bottom) / 2);
    ::ClientToScreen(ctl.m_hWnd, &pt);
    MoveCursorTo(pt);
    SendMouseMove(pt);
    SendLeftClick();
    PumpUntil([&] { return target.Received() > 0; }, 2000);
    PumpMessages(100);
    EXPECT_EQ(1, target.Received());
    ctl.DestroyWindow();
}
