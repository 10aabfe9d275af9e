// StateTests.cpp: the markup control's setters, reset rules, attachment and timer lifetime
#include "MarkupTestUtil.h"

TEST(MarkupState, ConstructedWithSystemColoursAndNoLinks)
{
    CMarkupProbe ctl;
    EXPECT_EQ(ctl.Control().m_crBackground, ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ctl.Control().m_crText, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_FALSE(ctl.Control().m_bUseLogFont);
    EXPECT_EQ(ctl.Control().m_nLeftMargin, 0);
    EXPECT_EQ(ctl.Control().m_nRightMargin, 0);
    EXPECT_EQ(ctl.GetLinkCount(), 0);
    EXPECT_EQ(ctl.Control().m_paAppCommands, nullptr);
    // The hand cursor: the system's own when it has one.
    EXPECT_NE(ctl.Control().m_hLinkCursor, nullptr);
}

TEST(MarkupState, ColourSettersReturnThePreviousColour)
{
    CMarkupProbe ctl;
    EXPECT_EQ(ctl.SetBkColor(RGB(1, 2, 3)), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ctl.SetBkColor(RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(ctl.SetTextColor(RGB(7, 8, 9)), ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ctl.SetTextColor(RGB(0, 0, 0)), RGB(7, 8, 9));
    EXPECT_EQ(ctl.Control().m_crBackground, RGB(4, 5, 6));
}

TEST(MarkupState, SetWindowTextResetsStateAndRepaintsAtOnce)
{
    CMarkupHost host;
    CMarkupProbe& ctl = host.m_ctl;
    ctl.SetWindowText("<a href=x>link</a><b>");
    ASSERT_EQ(ctl.GetLinkCount(), 1);
    ctl.SetBkColor(RGB(1, 2, 3));
    ctl.SetTextColor(RGB(4, 5, 6));
    ctl.SetMargins(3, 4);
    int nPaints = ctl.m_nPaints;

    ctl.SetWindowText("<a href=x>link</a>");
    EXPECT_EQ(ctl.m_nPaints, nPaints + 1);  // painted before SetWindowText returned
    EXPECT_EQ(ctl.Control().m_crBackground, ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ctl.Control().m_crText, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ctl.Control().m_nLeftMargin, 3);
    EXPECT_EQ(ctl.Control().m_nRightMargin, 4);
    // One link, on its line, at the new margin; the unclosed B of the text before is gone.
    ASSERT_EQ(ctl.GetLinkCount(), 1);
    ASSERT_EQ(ctl.GetLink(0)->aRects.size(), 1u);
    EXPECT_EQ(ctl.GetLink(0)->aRects[0].left, 3);
    CDrawing drawing = RecordPaint(ctl);
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_EQ(drawing.texts[0].lf.lfWeight, FW_NORMAL);
}

// A text set by a plain WM_SETTEXT (SetDlgItemText, another program) is shown as markup too: the
// static class below draws it at once as plain text and asks for no paint, so the control must.
TEST(MarkupState, ATextSetByAPlainSetTextMessageIsDrawnAsMarkup)
{
    const char* const pszText = "<b>bold</b> and <font color=\"#ff0000\">red</font> &amp; plain";
    CMarkupHost host;
    CMarkupProbe& ctl = host.m_ctl;
    ctl.SetWindowText(pszText);
    CScreenPixels expected(ctl.m_hWnd);
    ASSERT_FALSE(expected.Find(RGB(255, 0, 0)).IsRectEmpty());  // the markup's colour is there

    ctl.SetWindowText("");
    ::SendMessageA(ctl.m_hWnd, WM_SETTEXT, 0, (LPARAM)pszText);
    ctl.UpdateWindow();
    CScreenPixels shown(ctl.m_hWnd);
    ASSERT_EQ(shown.Width(), expected.Width());
    ASSERT_EQ(shown.Height(), expected.Height());
    int nDiffering = 0;
    for (int y = 0; y < shown.Height(); y++)
    {
        for (int x = 0; x < shown.Width(); x++)
            nDiffering += shown.At(x, y) != expected.At(x, y);
    }
    EXPECT_EQ(nDiffering, 0);
}

TEST(MarkupState, ColoursSetAfterTheTextShowAtTheNextPaintOnly)
{
    CMarkupHost host(100, 40);
    CMarkupProbe& ctl = host.m_ctl;
    ctl.SetWindowText("");
    int nPaints = ctl.m_nPaints;
    ctl.SetBkColor(RGB(0, 200, 0));
    ctl.SetMargins(1, 1);
    LOGFONT lf;
    host.m_font.GetLogFont(&lf);
    ctl.SetLogFont(&lf);
    PumpMessages(50);
    EXPECT_EQ(ctl.m_nPaints, nPaints);  // none of the setters repaints
    EXPECT_NE(CScreenPixels(host.m_hWndStatic).At(50, 20), RGB(0, 200, 0));
    ctl.Invalidate();
    ctl.UpdateWindow();
    CScreenPixels pixels(host.m_hWndStatic);
    EXPECT_EQ(pixels.Count(CRect(0, 0, 100, 40), RGB(0, 200, 0)), 100 * 40);
}

TEST(MarkupState, SetLogFontReplacesTheWindowFontForGood)
{
    CMarkupHost host;
    LOGFONT lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = -20;
    lstrcpy(lf.lfFaceName, _T("Courier New"));
    host.m_ctl.SetLogFont(&lf);
    EXPECT_TRUE(host.m_ctl.Control().m_bUseLogFont);
    EXPECT_EQ(memcmp(&host.m_ctl.Control().m_lf, &lf, sizeof(lf)), 0);
    host.m_ctl.SetWindowText("x");
    host.m_ctl.SetRawText("y");
    CDrawing drawing = RecordPaint(host.m_ctl);
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_STREQ(drawing.texts[0].lf.lfFaceName, "Courier New");
    EXPECT_EQ(drawing.texts[0].lf.lfHeight, -20);
}

TEST(MarkupState, SetAppCommandsCopiesTheRecordsNotTheNames)
{
    CMarkupProbe ctl;
    static const TCHAR szName[] = _T("CMD");
    APP_COMMAND commands[2] = { { (HWND)1, 0x8064, 3, szName }, { (HWND)2, 0x8065, 4, _T("OTHER") } };
    ctl.SetAppCommands(commands, 2);
    commands[0].uMessage = 0;
    ASSERT_EQ(ctl.Control().m_nAppCommands, 2);
    ASSERT_NE(ctl.Control().m_paAppCommands, commands);
    EXPECT_EQ(ctl.Control().m_paAppCommands[0].uMessage, 0x8064u);
    EXPECT_EQ(ctl.Control().m_paAppCommands[0].pszCommand, szName);
    EXPECT_EQ(ctl.Control().m_paAppCommands[1].wParam, 4u);

    APP_COMMAND second = { (HWND)5, 1, 2, _T("X") };
    ctl.SetAppCommands(&second, 1);
    ASSERT_EQ(ctl.Control().m_nAppCommands, 1);
    EXPECT_EQ(ctl.Control().m_paAppCommands[0].hWnd, (HWND)5);

    ctl.SetAppCommands(NULL, 3);
    EXPECT_EQ(ctl.Control().m_nAppCommands, 0);
    EXPECT_EQ(ctl.Control().m_paAppCommands, nullptr);
    // A negative or zero count installs no table.
    ctl.SetAppCommands(&second, -1);
    EXPECT_EQ(ctl.Control().m_nAppCommands, 0);
    EXPECT_EQ(ctl.Control().m_paAppCommands, nullptr);
}

// SS_NOTIFY: the control gets clicks and the mouse. SS_NOPREFIX: an '&' of the text makes no
// mnemonic of the character after it.
TEST(MarkupState, SubclassingAddsSsNotifyAndSsNoPrefix)
{
    CMarkupHost host;
    EXPECT_TRUE(host.m_ctl.GetStyle() & SS_NOTIFY);
    EXPECT_TRUE(host.m_ctl.GetStyle() & SS_NOPREFIX);
}

// The control polls nothing: no timer runs, with or without links, and none is left at the end.
TEST(MarkupState, NoTimerRunsWithLinks)
{
    CMarkupHost host;
    CMarkupProbe& ctl = host.m_ctl;
    ctl.SetWindowText("<a href=x>link</a>");
    CPassedOn::Clear();
    PumpMessages(300);
    EXPECT_EQ(CPassedOn::s_nTimer, 0);
    EXPECT_FALSE(::KillTimer(host.m_hWndStatic, 1));
    host.m_ctl.SendMessage(WM_DESTROY);
    EXPECT_FALSE(::KillTimer(host.m_hWndStatic, 1));
}
