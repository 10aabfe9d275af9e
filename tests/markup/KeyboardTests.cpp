// KeyboardTests.cpp: the markup control's links from the keyboard in a dialog: one tab stop per
// link, leaving at both ends, Enter and Space, the focus rectangle
#include "MarkupTestUtil.h"
#include "a11yutil.h"

namespace
{
const UINT WM_APP_COMMAND = WM_APP + 100;
enum { ID_BEFORE = 101, ID_LINKS = 102, ID_PLAIN = 103 };

// Three links; the second is two runs (bold and plain), each the same link.
const char s_szLinks[] =
    "Start <a href=\"app:one\">one</a> mid <a href=\"app:two\"><b>tw</b>o</a> and <a href=\"app:three\">three</a> end";

class MarkupKeyboard : public ::testing::Test
{
protected:
    CTestDialog m_dlg;
    CMarkupStatic m_links;
    CMarkupStatic m_plain;
    CRecorderWnd m_target;
    APP_COMMAND m_aCommands[3];

    void SetUp() override
    {
        m_target.Create(FALSE);
        static const LPCTSTR s_aNames[] = { _T("one"), _T("two"), _T("three") };
        for (int i = 0; i < 3; i++)
            m_aCommands[i] = { m_target.m_hWnd, WM_APP_COMMAND, (WPARAM)(i + 1), s_aNames[i] };
        ASSERT_TRUE(m_dlg.Create({
            { "Button", "Before", BS_PUSHBUTTON | WS_TABSTOP, ID_BEFORE, 4, 4, 50, 14 },
            { "Static", "", SS_LEFT, ID_LINKS, 4, 22, 200, 40 },
            { "Static", "", SS_LEFT, ID_PLAIN, 4, 64, 200, 12 },
            { "Button", "After", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 4, 80, 50, 14 },
        }, 210, 100));
        ASSERT_TRUE(m_links.SubclassWindow(::GetDlgItem(m_dlg.m_hWnd, ID_LINKS)));
        ASSERT_TRUE(m_plain.SubclassWindow(::GetDlgItem(m_dlg.m_hWnd, ID_PLAIN)));
        m_links.SetAppCommands(m_aCommands, 3);
        m_links.SetWindowText(s_szLinks);
        m_plain.SetWindowText("No <b>link</b> here");
        ASSERT_TRUE(ActivateWithFocus(m_dlg.m_hWnd, Item(ID_BEFORE)));
    }
    void TearDown() override
    {
        if (::IsWindow(m_dlg.m_hWnd))
            m_dlg.DestroyWindow();
        PumpMessages(0);
    }
    HWND Item(int nID) const { return ::GetDlgItem(m_dlg.m_hWnd, nID); }
    HFONT Font() const { return (HFONT)::SendMessageA(m_links.m_hWnd, WM_GETFONT, 0, 0); }
    int W(const std::string& s) const { return Extent(Font(), s).cx; }
    // Where the focus is: the control id, and the focused link for the link control.
    std::string Where() const
    {
        HWND hWnd = ::GetFocus();
        if (hWnd == m_links.m_hWnd)
            return "link" + std::to_string(const_cast<CMarkupStatic&>(m_links).GetFocusLink());
        return std::to_string(::GetDlgCtrlID(hWnd));
    }
};
}  // namespace

TEST_F(MarkupKeyboard, TabVisitsEveryLinkInOrderAndLeavesAtBothEnds)
{
    const std::string ok = std::to_string(IDOK), before = std::to_string(ID_BEFORE);
    struct { bool bShift; std::string strWhere; } steps[] = {
        { false, "link0" }, { false, "link1" }, { false, "link2" }, { false, ok },
        { true, "link2" }, { true, "link1" }, { true, "link0" }, { true, before },
    };
    for (const auto& step : steps)
    {
        PressKey(VK_TAB, step.bShift);
        EXPECT_EQ(Where(), step.strWhere) << (step.bShift ? "Shift+Tab" : "Tab") << " to " << step.strWhere;
    }
}

// Where the control is the dialog's one tab stop, Tab and Shift+Tab go round its links.
TEST(MarkupKeyboardAlone, TheOnlyTabStopGoesRoundItsLinks)
{
    CTestDialog dlg;
    ASSERT_TRUE(dlg.Create({ { "Static", "", SS_LEFT, ID_LINKS, 4, 4, 200, 40 },
                             { "Static", "not a stop", SS_LEFT, ID_PLAIN, 4, 50, 200, 10 } }, 210, 70));
    CMarkupStatic links;
    ASSERT_TRUE(links.SubclassWindow(::GetDlgItem(dlg.m_hWnd, ID_LINKS)));
    links.SetWindowText("<a href=x>one</a> <a href=y>two</a>");
    ASSERT_TRUE(ActivateWithFocus(dlg.m_hWnd, links.m_hWnd));
    std::vector<int> seen;
    for (bool bShift : { false, false, false, true, true })
    {
        PressKey(VK_TAB, bShift);
        seen.push_back(::GetFocus() == links.m_hWnd ? links.GetFocusLink() : -1);
    }
    EXPECT_EQ(seen, std::vector<int>({ 1, 0, 1, 0, 1 }));
    dlg.DestroyWindow();
}

TEST_F(MarkupKeyboard, OnlyAControlWithALinkIsATabStop)
{
    EXPECT_NE(m_links.GetStyle() & WS_TABSTOP, 0u);
    EXPECT_EQ(m_plain.GetStyle() & WS_TABSTOP, 0u);
    struct { const char* pszText; bool bTabStop; } cases[] = {
        { "<a href=x>now a link</a>", true },
        { "plain again", false },
        { "<a href=x></a> an anchor without text", false },
        { "<A HREF=\"x\">upper case</A>", true },
        { "<a href=x no end of tag", false },
    };
    for (const auto& c : cases)
    {
        m_plain.SetWindowText(c.pszText);
        EXPECT_EQ((m_plain.GetStyle() & WS_TABSTOP) != 0, c.bTabStop) << c.pszText;
        EXPECT_EQ(m_plain.GetLinkCount() > 0, c.bTabStop) << c.pszText;
    }
    // The same through the wide setter, on a control that is not painted, and with link text that
    // the ANSI code page cannot hold.
    m_plain.ShowWindow(SW_HIDE);
    for (const auto& c : cases)
    {
        std::wstring text(c.pszText, c.pszText + strlen(c.pszText));
        m_plain.SetWindowTextW((text + L" \u0141\u00F3d\u017A").c_str());
        EXPECT_EQ((m_plain.GetStyle() & WS_TABSTOP) != 0, c.bTabStop) << c.pszText;
    }
    // And for a text set by a plain WM_SETTEXT (SetDlgItemText, another program), from the paint
    // that follows it.
    m_plain.ShowWindow(SW_SHOW);
    for (const auto& c : cases)
    {
        ::SendMessageA(m_plain.m_hWnd, WM_SETTEXT, 0, (LPARAM)c.pszText);
        m_plain.UpdateWindow();
        EXPECT_EQ((m_plain.GetStyle() & WS_TABSTOP) != 0, c.bTabStop) << c.pszText;
    }
    m_plain.SetWindowTextW(L"<a href=x>\u0141\u00F3d\u017A</a>");
    EXPECT_NE(m_plain.GetStyle() & WS_TABSTOP, 0u);
    m_plain.ShowWindow(SW_SHOW);
    // From the link control's last link Tab goes to the next control that is a tab stop.
    m_plain.SetWindowText("<a href=\"app:one\">its own link</a>");
    ::SetFocus(m_links.m_hWnd);
    for (int i = 0; i < 3; i++)
        PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), m_plain.m_hWnd);
}

TEST_F(MarkupKeyboard, EnterAndSpaceFollowTheFocusedLinkAndNotTheDefaultButton)
{
    for (WORD wKey : { (WORD)VK_RETURN, (WORD)VK_SPACE })
    {
        m_target.Clear();
        m_dlg.m_aCommands.clear();
        ::SetFocus(Item(ID_BEFORE));
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        ASSERT_EQ(Where(), "link1");
        PressKey(wKey);
        ASSERT_TRUE(PumpUntil([&] { return m_target.Count(WM_APP_COMMAND) > 0; }, 3000)) << wKey;
        EXPECT_EQ(m_target.Count(WM_APP_COMMAND), 1) << wKey;
        EXPECT_EQ(m_target.Last(WM_APP_COMMAND)->wParam, 2u) << wKey;
        EXPECT_EQ(m_dlg.Commands(IDOK), 0) << wKey;
    }
    // The same Enter on the default button does press it: the dialog would have seen it.
    ::SetFocus(Item(IDOK));
    PressKey(VK_RETURN);
    EXPECT_EQ(m_dlg.Commands(IDOK), 1);
}

TEST_F(MarkupKeyboard, FocusedLinkSurvivesRepaintsAndANewTextStartsAtItsFirstLink)
{
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    ASSERT_EQ(Where(), "link2");
    m_links.RedrawWindow();
    m_links.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(Where(), "link2");
    m_links.SetWindowText(s_szLinks);
    EXPECT_EQ(Where(), "link0");
    // A shorter text keeps the focus on a link that exists.
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    ::SetWindowTextA(m_links.m_hWnd, "<a href=x>only</a>");
    m_links.RedrawWindow();
    EXPECT_EQ(Where(), "link0");
}

// One run wrapped over lines, and several runs over lines: one stop each, with a rectangle per
// line that starts where the line's text starts.
TEST_F(MarkupKeyboard, ALinkWrappedOverLinesIsOneStopWithARectanglePerLine)
{
    const char* const aTexts[] = {
        "Lead <a href=\"app:one\">alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi</a>",
        "Lead <a href=\"app:one\">alpha beta <b>gamma delta</b> epsilon <i>zeta eta theta iota kappa</i> lambda mu nu xi</a>",
    };
    int h = Extent(Font(), "Xy").cy;
    CRect rcClient;
    m_links.GetClientRect(&rcClient);
    for (const char* pszText : aTexts)
    {
        m_links.SetWindowText(pszText);
        ASSERT_EQ(m_links.GetLinkCount(), 1) << pszText;
        const CMarkupStatic::LINK* pLink = m_links.GetLink(0);
        ASSERT_NE(pLink, nullptr);
        ASSERT_EQ(pLink->aRects.size(), 2u) << pszText;
        EXPECT_EQ(CRect(pLink->aRects[0]).TopLeft(), CPoint(W("Lead "), 0)) << pszText;
        EXPECT_EQ(CRect(pLink->aRects[1]).TopLeft(), CPoint(0, h)) << pszText;
        for (const RECT& rc : pLink->aRects)
        {
            EXPECT_LE(rc.right, rcClient.right) << pszText;
            EXPECT_EQ(rc.bottom - rc.top, h) << pszText;
        }
        ::SetFocus(Item(ID_BEFORE));
        m_links.RedrawWindow();
        PumpMessages(50);
        CScreenPixels unfocused(m_links.m_hWnd);
        PressKey(VK_TAB);
        EXPECT_EQ(Where(), "link0") << pszText;
        PumpMessages(50);
        CRect rcBox;
        ChangedPixels(CScreenPixels(m_links.m_hWnd), unfocused, &rcBox);
        EXPECT_EQ(rcBox.left, 0) << pszText;
        EXPECT_EQ(rcBox.top, 0) << pszText;
        EXPECT_NEAR(rcBox.bottom, 2 * h, 1) << pszText;
        PressKey(VK_TAB);
        EXPECT_EQ(Where(), std::to_string(IDOK)) << pszText;
    }
}

// The pixels that change when the focus comes to a link outline exactly that link's rectangle:
// the first link's text, and the two runs of the second link as one.
TEST_F(MarkupKeyboard, FocusRectangleIsDrawnAroundTheFocusedLink)
{
    int h = Extent(Font(), "Xy").cy;
    CFont bold;
    LOGFONTA lf;
    ::GetObjectA(Font(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    bold.Attach(::CreateFontIndirectA(&lf));
    int xTwo = W("Start one mid ");
    CRect aExpected[] = {
        CRect(W("Start "), 0, W("Start one"), h),
        CRect(xTwo, 0, xTwo + Extent((HFONT)bold.m_hObject, "tw").cx + W("o"), h),
    };
    m_links.RedrawWindow();
    PumpMessages(50);
    CScreenPixels unfocused(m_links.m_hWnd);
    for (int nLink = 0; nLink < 2; nLink++)
    {
        PressKey(VK_TAB);
        ASSERT_EQ(Where(), "link" + std::to_string(nLink));
        PumpMessages(50);
        CRect rcDiff;
        ChangedPixels(CScreenPixels(m_links.m_hWnd), unfocused, &rcDiff);
        const CRect& rc = aExpected[nLink];
        EXPECT_EQ(rcDiff.left, rc.left) << nLink;
        EXPECT_EQ(rcDiff.top, rc.top) << nLink;
        // The dotted line may end one pixel short of the far corner.
        EXPECT_NEAR(rcDiff.right, rc.right, 1) << nLink;
        EXPECT_NEAR(rcDiff.bottom, rc.bottom, 1) << nLink;
    }
    // Without the focus the rectangle is gone again.
    ::SetFocus(Item(ID_BEFORE));
    PumpMessages(50);
    int nChanged = ChangedPixels(CScreenPixels(m_links.m_hWnd), unfocused);
    EXPECT_EQ(nChanged, 0);
}

// Where the window hides focus cues (as Windows dialogs do until the keyboard is used), no
// rectangle is drawn. Wine always shows focus cues (WM_QUERYUISTATE answers 0), so the control's
// window answers as Windows would while m_bHideFocus.
namespace
{
class CCueControl : public CMarkupStatic
{
public:
    bool m_bHideFocus = false;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_QUERYUISTATE && m_bHideFocus)
            return UISF_HIDEFOCUS;
        return CMarkupStatic::WindowProc(message, wParam, lParam);
    }
};
}  // namespace

TEST_F(MarkupKeyboard, NoFocusRectangleWhileFocusCuesAreHidden)
{
    CCueControl cues;
    HWND hWnd = Item(ID_PLAIN);
    m_plain.UnsubclassWindow();
    ASSERT_TRUE(cues.SubclassWindow(hWnd));
    cues.SetWindowText("<a href=x>link</a>");
    PumpMessages(50);
    CScreenPixels unfocused(hWnd);
    cues.m_bHideFocus = true;
    ::SetFocus(hWnd);
    cues.RedrawWindow();
    PumpMessages(50);
    EXPECT_EQ(ChangedPixels(CScreenPixels(hWnd), unfocused), 0);
    cues.m_bHideFocus = false;
    cues.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
    PumpMessages(50);
    EXPECT_GT(ChangedPixels(CScreenPixels(hWnd), unfocused), 0);
    ::SetFocus(Item(ID_BEFORE));
    cues.DestroyWindow();
}

// An '&' of the text is no mnemonic: with "& " in the text, Space follows the focused link and
// the focus stays on it (as a mnemonic, the space would move the focus to the control after).
TEST_F(MarkupKeyboard, AnAmpersandOfTheTextIsNoMnemonic)
{
    m_links.SetWindowText("Tom & Jerry: <a href=\"app:one\">one</a> and <a href=\"app:two\">two</a>");
    ::SetFocus(Item(ID_BEFORE));
    PressKey(VK_TAB);
    ASSERT_EQ(Where(), "link0");
    PressKey(VK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return m_target.Count(WM_APP_COMMAND) > 0; }, 3000));
    PumpMessages(50);
    EXPECT_EQ(Where(), "link0");
    EXPECT_EQ(m_target.Count(WM_APP_COMMAND), 1);
}
