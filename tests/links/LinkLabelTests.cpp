// CLinkLabel on real static controls of a visible window: fitting, URL and text, colours, underline,
// cursor, tooltip, clicks and the parent's notification.
#include "LinkLabelState.h"
#include "HtmAssociation.h"
#include <gtest/gtest.h>

namespace {

// The label's settings, and its state behind them, open to the tests; at WM_DESTROY it notes
// whether its poll timer was still running.
class CLabelProbe : public CLinkLabel
{
public:
    // Members are initialised in the order of their declaration, so this reference has to stand
    // before the ones below that are bound through it.
    CLinkLabelState& m_state = CLinkLabelState::Of(*this);
    using CLinkLabel::m_crLink;
    using CLinkLabel::m_crVisited;
    using CLinkLabel::m_crHover;
    using CLinkLabel::m_crBackground;
    using CLinkLabel::m_brBackground;
    // These are references into the label's own state, not copies: a test that assigns to them
    // changes what the label will act on next, and reads what it did last.
    BOOL& m_bOverControl = m_state.m_bOverControl;
    BOOL& m_bVisited = m_state.m_bVisited;
    int& m_nUnderline = m_state.m_nUnderline;
    CString& m_strURL = m_state.m_strURL;
    CFont& m_fontUnderline = m_state.m_fontUnderline;
    CFont& m_fontStandard = m_state.m_fontStandard;
    HCURSOR& m_hLinkCursor = m_state.m_hLinkCursor;
    CToolTipCtrl& m_wndToolTip = m_state.m_wndToolTip;
    using CLinkLabel::m_nTimerID;
    using CLinkLabel::m_bGotoURL;
    using CLinkLabel::m_bNotifyParent;

    // -1 until WM_DESTROY has been seen, then 1 when the poll timer was still running at that
    // moment and 0 when it had been stopped before.
    int m_nTimerAliveAtDestroy = -1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // KillTimer succeeds just when the timer exists, so its result answers the question. It is
        // asked before the base class handles the message, so that nothing done there can change
        // the answer.
        if (message == WM_DESTROY)
            m_nTimerAliveAtDestroy = ::KillTimer(m_hWnd, m_nTimerID) ? 1 : 0;
        return CLinkLabel::WindowProc(message, wParam, lParam);
    }
};

const int kLabelID = 1234;
// The expected colours are written out here and not read from the label, so a change of its
// defaults shows up as failing tests. They are compared for exact equality with pixels and DC
// attributes.
const COLORREF kLink = RGB(0, 0, 238);
const COLORREF kVisited = RGB(85, 26, 139);
const COLORREF kHover = RGB(255, 0, 0);

// MS Sans Serif at 8 points is a bitmap font 13 pixels high: its texts have exact, unsmoothed pixels.
LOGFONT SansSerif(BOOL bUnderline)
{
    LOGFONT lf;
    ZeroMemory(&lf, sizeof(lf));
    // A negative height asks for the character height without internal leading: 8 points at 96 dpi
    // are 8 * 96 / 72 = 10.67, rounded to 11. The line is still 13 pixels high, which is the
    // height the fit cases expect.
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = (BYTE)bUnderline;
    lf.lfCharSet = ANSI_CHARSET;
    lstrcpy(lf.lfFaceName, _T("MS Sans Serif"));
    return lf;
}

// A text exactly nWidth pixels wide in hFont, made of letters whose widths add up to it.
std::string TextOfWidth(HFONT hFont, int nWidth)
{
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<int> widths;
    for (char ch : letters)
        widths.push_back(Extent(hFont, std::string(1, ch)).cx);
    // last[w]: the letter that ends a text of width w (-1: none found yet).
    std::vector<int> last(nWidth + 1, -1);
    // Width 0 is reached with no letter at all. Any value from 0 up marks it as reached; the count
    // of letters is no valid index, and is not used as one because the walk back stops at 0.
    last[0] = (int)letters.size();
    // Extends each reachable width by each letter and keeps the first letter that gets to a new
    // width. Going upwards works because a letter adds at least one pixel, so last[w] is final
    // when w is visited. With letters a = 3 and b = 5 pixels and nWidth 11: 0 reaches 3 and 5, 3
    // reaches 6 and 8, 5 reaches 10, 6 reaches 9 and 11.
    for (int w = 0; w < nWidth; ++w)
        for (size_t i = 0; last[w] >= 0 && i < letters.size(); ++i)
            if (widths[i] > 0 && w + widths[i] <= nWidth && last[w + widths[i]] < 0)
                last[w + widths[i]] = (int)i;
    std::string text;
    // Walks back from the full width, putting each letter in front. In the example 11 was reached
    // by b from 6, 6 by a from 3 and 3 by a from 0, which gives "aab". A width that no sum of
    // letters reaches has last[nWidth] == -1 and yields an empty text.
    for (int w = nWidth; w > 0 && last[w] >= 0;)
    {
        text.insert(text.begin(), letters[last[w]]);
        w -= widths[last[w]];
    }
    return text;
}

// Members are destroyed in reverse order, so m_label goes before the fonts and before m_parent,
// whose child window it is attached to.
class LinkLabelTest : public ::testing::Test
{
protected:
    CRecorderWnd m_parent;
    CFont m_font;
    CFont m_fontUnderlined;
    CLabelProbe m_label;
    HWND m_hStatic = NULL;

    void SetUp() override
    {
        // The parent covers screen positions from (100, 100) on, so a cursor at (1, 1) is outside
        // it and no test starts with the label already hovered.
        ParkCursor();
        ASSERT_TRUE(m_parent.Create(TRUE, 100, 100, 420, 200));
        LOGFONT lf = SansSerif(FALSE);
        m_font.CreateFontIndirect(&lf);
        // The label fits itself to the underlined font, so the tests measure their expected widths
        // in this twin of m_font.
        lf = SansSerif(TRUE);
        m_fontUnderlined.CreateFontIndirect(&lf);
        ::SetForegroundWindow(m_parent);
        PumpMessages(50);
    }

    static void ParkCursor() { ::SetCursorPos(1, 1); }

    // With bFont FALSE the control gets no WM_SETFONT and has no font to report, the case of
    // WindowWithoutFontTakesTheStockGuiFont. For a child window the menu argument carries the
    // control ID.
    HWND MakeStatic(LPCSTR lpszText, DWORD dwStyle, const CRect& rect, BOOL bFont = TRUE)
    {
        HWND hWnd = ::CreateWindowExA(0, "STATIC", lpszText, WS_CHILD | WS_VISIBLE | dwStyle,
                                      rect.left, rect.top, rect.Width(), rect.Height(), m_parent,
                                      (HMENU)(INT_PTR)kLabelID, AfxGetInstanceHandle(), NULL);
        // The font has to be set before the label is attached, because attaching derives the
        // label's two fonts from it and fits the window.
        if (hWnd != NULL && bFont)
            ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)(HFONT)m_font, FALSE);
        return hWnd;
    }

    // A static control of the parent, then attached to the label.
    void Attach(LPCSTR lpszText, DWORD dwStyle = SS_LEFT, const CRect& rect = CRect(10, 10, 110, 30), BOOL bFont = TRUE)
    {
        m_hStatic = MakeStatic(lpszText, dwStyle, rect, bFont);
        ASSERT_TRUE(m_hStatic != NULL);
        ASSERT_TRUE(m_label.SubclassWindow(m_hStatic));
        m_label.UpdateWindow();
    }

    // The label's window rectangle in the parent's client coordinates.
    CRect Placement() const
    {
        // A RECT is laid out as two POINTs, so mapping 2 points converts both corners from screen
        // to client coordinates in one call.
        CRect rect;
        ::GetWindowRect(m_hStatic, &rect);
        ::MapWindowPoints(NULL, m_parent, (LPPOINT)&rect, 2);
        return rect;
    }

    // Converted to ANSI so that it compares with narrow literals. Characters outside the code page
    // would be lost, which is why the Unicode test calls GetWindowTextW directly.
    CStringA WindowText() const
    {
        CString str;
        m_label.GetWindowText(str);
        return CStringA(str);
    }

    // The tool is identified by the label's window and the ID 1; the TOOLINFO structures in the
    // tests use the same pair.
    CStringA ToolText()
    {
        CString str;
        m_label.m_wndToolTip.GetText(str, &m_label, 1);
        return CStringA(str);
    }

    HFONT CurrentFont() const { return (HFONT)::SendMessageA(m_hStatic, WM_GETFONT, 0, 0); }

    // The reflected notification that a click on the static control sends.
    void Click()
    {
        // The message goes to the parent, which reflects it to the label. SendMessage returns
        // after it has been handled, so the visited state can be checked right after Click(),
        // whereas the recorder's file still has to be waited for.
        m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(kLabelID, STN_CLICKED), (LPARAM)m_hStatic);
    }

    POINT LabelCentre() const
    {
        CRect rect;
        ::GetWindowRect(m_hStatic, &rect);
        return rect.CenterPoint();
    }

    // Moves the cursor as the mouse would, so that the window below gets its WM_MOUSEMOVE.
    static void MoveCursor(POINT pt) { SendMouseMove(pt); }

    // Moves the cursor over the label and waits for the hover state. Wine now and then drops a
    // synthesized move, so the cursor moves on by a pixel until the label has seen it.
    bool Hover(int dx = 0)
    {
        // At most ten tries of 300 ms each, so a label that never reacts costs about three
        // seconds. The pixel offset matters: a move to the position the cursor already has need
        // not produce a new WM_MOUSEMOVE. A caller passes dx to start from another point than last
        // time.
        for (int i = 0; i < 10; ++i)
        {
            POINT pt = LabelCentre();
            pt.x += dx + i;
            MoveCursor(pt);
            if (PumpUntil([this] { return m_label.m_bOverControl != FALSE; }, 300))
                return true;
        }
        return false;
    }

    // Moves the cursor off the label onto the parent until the parent has seen the mouse there.
    // (The poll reads the position of its timer message, which Wine takes from the thread's last
    // mouse message: the move must end over a window of this program.)
    bool MoveOntoParent()
    {
        // Counted beforehand, so that moves the parent saw earlier in the test are not taken for
        // this one.
        int nBefore = m_parent.Count(WM_MOUSEMOVE);
        for (int i = 0; i < 10; ++i)
        {
            // These points are inside the parent's 420 by 200 window and to the right of the
            // labels used with this helper, the widest of which ends at x = 270.
            POINT pt = { 300 + i, 120 };
            ::ClientToScreen(m_parent, &pt);
            MoveCursor(pt);
            if (PumpUntil([this, nBefore] { return m_parent.Count(WM_MOUSEMOVE) > nBefore; }, 300))
                return true;
        }
        return false;
    }

    // Moves the cursor away and waits for the poll to see it outside.
    bool Leave()
    {
        // The poll is waited for only once the parent has seen the mouse; before that the label
        // may rightly still count as hovered.
        return MoveOntoParent() && PumpUntil([this] { return m_label.m_bOverControl == FALSE; }, 1000);
    }

    // Redraws first and lets the messages run, so that the picture read from the screen shows the
    // label's present state and not an earlier one.
    CScreenPixels Pixels()
    {
        m_label.RedrawWindow();
        PumpMessages(30);
        return CScreenPixels(m_hStatic);
    }
};

// Most pixels of colour cr in one row: the full text width in the row of an underline.
int WidestRow(const CScreenPixels& pixels, COLORREF cr)
{
    // Rows of letters have gaps between the strokes and stay below the full width, whereas an
    // underline fills its row. Comparing the result with the text's width therefore tells whether
    // the text is underlined, provided that the font is drawn without smoothing.
    int nBest = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        nBest = std::max(nBest, pixels.Count(CRect(0, y, pixels.Width(), y + 1), cr));
    return nBest;
}

TEST(RegisteredMessageTest, IsRegisteredUnderItsName)
{
    // RegisterWindowMessage gives values from 0xC000 to 0xFFFF, and 0 when it fails, so this also
    // catches a failed registration. The same name gives the same number again, which is how
    // another program can recognise the message.
    EXPECT_GE(WM_VESKARO_CLICKED, 0xC000u);
    EXPECT_EQ(::RegisterWindowMessageA("WM_VESKARO_CLICKED"), WM_VESKARO_CLICKED);
}

// ---------------------------------------------------------------------------------------------
// Fitting the window to the text

struct FitCase
{
    const char* what;
    DWORD dwStyle;
    CRect rcWindow;     // x, y, right, bottom in the parent
    int cxText;         // the text's width; its height is the font's 13 pixels
    CRect rcExpected;
};

class FitTest : public LinkLabelTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, WindowTakesTheSizeOfItsText)
{
    const FitCase& c = GetParam();
    std::string text = TextOfWidth(m_fontUnderlined, c.cxText);
    // Checks the ground the cases stand on: if the system substitutes another font, or no text of
    // that width exists, the test ends here and not with a misleading placement error.
    ASSERT_EQ(CSize(c.cxText, 13), Extent(m_fontUnderlined, text)) << "text \"" << text << "\"";
    Attach(text.c_str(), c.dwStyle, c.rcWindow);
    CRect rect = Placement();
    EXPECT_EQ(c.rcExpected.left, rect.left);
    EXPECT_EQ(c.rcExpected.top, rect.top);
    EXPECT_EQ(c.rcExpected.Width(), rect.Width());
    EXPECT_EQ(c.rcExpected.Height(), rect.Height());
}

// Centring halves the difference between window and text in whole pixels and takes that off both
// sides. Width 100 and text 61: 39 / 2 = 19, so 29 to 91, which is 62 wide. Height 20 and text 13:
// 7 / 2 = 3, so 13 to 27. Height 10 and text 13: -3 / 2 = -1, so the window grows to 9 to 21. A
// border adds one pixel per side: 60 + 2 wide, 13 + 2 high.
INSTANTIATE_TEST_SUITE_P(Placements, FitTest, ::testing::Values(
    FitCase{ "left, centred vertically", SS_LEFT | SS_CENTERIMAGE, CRect(10, 10, 110, 30), 60, CRect(10, 13, 70, 27) },
    FitCase{ "left", SS_LEFT, CRect(10, 10, 110, 30), 60, CRect(10, 10, 70, 23) },
    // An odd difference leaves one pixel more than the text needs.
    FitCase{ "centred, odd difference", SS_CENTER, CRect(10, 10, 110, 30), 61, CRect(29, 10, 91, 23) },
    FitCase{ "centred, even difference", SS_CENTER, CRect(10, 10, 110, 30), 60, CRect(30, 10, 90, 23) },
    FitCase{ "right", SS_RIGHT, CRect(10, 10, 110, 30), 60, CRect(50, 10, 110, 23) },
    // A text 3 pixels taller than the window: 1 pixel more at the top and at the bottom.
    FitCase{ "centred vertically, text taller", SS_LEFT | SS_CENTERIMAGE, CRect(10, 10, 110, 20), 60, CRect(10, 9, 70, 21) },
    FitCase{ "centred both ways", SS_CENTER | SS_CENTERIMAGE, CRect(10, 10, 110, 30), 61, CRect(29, 13, 91, 27) },
    // The border stays: the window is the text plus its frame.
    FitCase{ "left with a border", SS_LEFT | WS_BORDER, CRect(10, 10, 110, 30), 60, CRect(10, 10, 72, 25) }),
    [](const ::testing::TestParamInfo<FitCase>& info) { return "Case" + std::to_string(info.index); });

// ---------------------------------------------------------------------------------------------
// Attaching: style, fonts, cursor, URL and text

TEST_F(LinkLabelTest, AttachingAddsNotifyStyleAndFindsTheHandCursor)
{
    Attach("Home page");
    EXPECT_TRUE(m_label.GetStyle() & SS_NOTIFY);
    // System cursors are shared, so loading IDC_HAND again returns the same handle and the two can
    // be compared.
    EXPECT_EQ(::LoadCursor(NULL, IDC_HAND), m_label.m_hLinkCursor);
    // -1 is the mode that underlines while hovering; see the Modes cases of UnderlineTest.
    EXPECT_EQ(-1, m_label.m_nUnderline);
    EXPECT_EQ((HFONT)m_font, CurrentFont()) << "the window keeps its font until hovered";
}

TEST_F(LinkLabelTest, FontsAreTheWindowFontWithAndWithoutUnderline)
{
    Attach("Home page");
    LOGFONT lfStandard, lfUnderline;
    m_label.m_fontStandard.GetLogFont(&lfStandard);
    m_label.m_fontUnderline.GetLogFont(&lfUnderline);
    EXPECT_STREQ(_T("MS Sans Serif"), lfStandard.lfFaceName);
    EXPECT_EQ(-11, lfStandard.lfHeight);
    EXPECT_FALSE(lfStandard.lfUnderline);
    EXPECT_STREQ(_T("MS Sans Serif"), lfUnderline.lfFaceName);
    EXPECT_TRUE(lfUnderline.lfUnderline);
}

TEST_F(LinkLabelTest, WindowWithoutFontTakesTheStockGuiFont)
{
    // The last argument leaves out WM_SETFONT, so the label finds no font on the window and must
    // choose one.
    Attach("Home page", SS_LEFT, CRect(10, 10, 110, 30), FALSE);
    LOGFONT lfStock, lfStandard;
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lfStock), &lfStock);
    m_label.m_fontStandard.GetLogFont(&lfStandard);
    EXPECT_STREQ(lfStock.lfFaceName, lfStandard.lfFaceName);
    EXPECT_EQ(lfStock.lfHeight, lfStandard.lfHeight);
    // Measured in the label's own underlined font, since m_fontUnderlined is MS Sans Serif and not
    // the stock font used here.
    EXPECT_EQ(Extent(m_label.m_fontUnderline, "Home page").cx, Placement().Width());
}

TEST_F(LinkLabelTest, CaptionWithoutURLIsTheURL)
{
    Attach("http://example.org/caption");
    EXPECT_STREQ("http://example.org/caption", CStringA(m_label.m_strURL));
    EXPECT_STREQ("http://example.org/caption", WindowText());
    EXPECT_STREQ("http://example.org/caption", ToolText());
}

TEST_F(LinkLabelTest, EmptyTextShowsTheURLSetBeforeAttaching)
{
    // No window exists yet at this point: the URL has to be kept by the object and put to use when
    // it is attached.
    m_label.SetURL("mailto:someone@example.org");
    Attach("");
    EXPECT_STREQ("mailto:someone@example.org", WindowText());
    EXPECT_STREQ("mailto:someone@example.org", ToolText());
    EXPECT_EQ(Extent(m_fontUnderlined, "mailto:someone@example.org").cx, Placement().Width());
}

TEST_F(LinkLabelTest, URLSetLaterKeepsTheCaptionAndGoesToTheTooltip)
{
    Attach("Write to us");
    TOOLINFOA ti = { TTTOOLINFOA_V2_SIZE, 0, m_hStatic, 1, { 0, 0, 0, 0 }, NULL, NULL, 0, NULL };
    ASSERT_TRUE(m_label.m_wndToolTip.SendMessage(TTM_GETTOOLINFOA, 0, (LPARAM)&ti));
    // Kept from before the URL changes, because the query below overwrites ti.
    CRect rcTool = ti.rect;

    m_label.SetURL("mailto:someone@example.org");
    EXPECT_STREQ("Write to us", WindowText());
    EXPECT_STREQ("mailto:someone@example.org", CStringA(m_label.m_strURL));
    EXPECT_STREQ("mailto:someone@example.org", ToolText());
    ASSERT_TRUE(m_label.m_wndToolTip.SendMessage(TTM_GETTOOLINFOA, 0, (LPARAM)&ti));
    // SetURL replaces the text of the tool. Its rectangle follows the window when the font
    // changes, which LinkLabelDpi checks.
    EXPECT_EQ(rcTool, CRect(ti.rect)) << "the tool keeps the rectangle it was made with";
    EXPECT_EQ(Extent(m_fontUnderlined, "Write to us").cx, Placement().Width());
}

TEST_F(LinkLabelTest, SetURLFitsTheWindowToItsCurrentText)
{
    Attach("Short");
    ::SetWindowTextA(m_hStatic, "A much longer caption");
    // The caption was changed with a plain SetWindowText, so the fit must read the window's text
    // afresh and not use what it held when it was attached.
    m_label.SetURL("http://example.org/");
    EXPECT_EQ(Extent(m_fontUnderlined, "A much longer caption").cx, Placement().Width());
}

TEST_F(LinkLabelTest, SetLabelTextReplacesTheTextAndFits)
{
    Attach("Short");
    // NULL means no change, not an empty text.
    m_label.SetLabelText(NULL);
    EXPECT_STREQ("Short", WindowText());
    m_label.SetLabelText(_T("A much longer caption"));
    EXPECT_STREQ("A much longer caption", WindowText());
    EXPECT_EQ(Extent(m_fontUnderlined, "A much longer caption").cx, Placement().Width());
    // The caption became the URL once, at attaching; later changes of the text do not carry over
    // to it.
    EXPECT_STREQ("Short", CStringA(m_label.m_strURL)) << "the URL stays";
}

TEST_F(LinkLabelTest, UnicodeTextAndURLAreKeptExactly)
{
    // Greek and Polish letters together fit no single-byte code page, so any detour through ANSI
    // would damage this text. All reading back below therefore uses the W functions.
    const std::wstring text = L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1 \u2013 \u0141\u00F3d\u017A";
    const std::wstring url = L"http://example.org/\u0395\u03BB\u03BB\u03AC\u03B4\u03B1/\xD83D\xDE00";
    Attach("Short");
    m_label.SetLabelTextW(text.c_str());
    WCHAR szText[64] = L"";
    ::GetWindowTextW(m_hStatic, szText, 64);
    EXPECT_EQ(text, szText);
    EXPECT_EQ(Extent(m_fontUnderlined, text).cx, Placement().Width());

    m_label.SetURL(url.c_str());
    WCHAR szTool[256] = L"";
    // The tooltip copies its text into szTool; the 256 passed with TTM_GETTEXTW is that buffer's
    // size in characters.
    TOOLINFOW ti = { TTTOOLINFOW_V2_SIZE, 0, m_hStatic, 1, { 0, 0, 0, 0 }, NULL, szTool, 0, NULL };
    ::SendMessageW(m_label.m_wndToolTip.m_hWnd, TTM_GETTEXTW, 256, (LPARAM)&ti);
    EXPECT_EQ(url, szTool);
    ::GetWindowTextW(m_hStatic, szText, 64);
    EXPECT_EQ(text, szText) << "the text stays";
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST_F(LinkLabelTest, ColourFollowsHoverThenVisited)
{
    // Hovering takes precedence: with both flags set the text has the hover colour, and visited
    // shows only without hover.
    struct Case { BOOL bOver; BOOL bVisited; COLORREF crText; };
    const Case cases[] = {
        { FALSE, FALSE, kLink }, { FALSE, TRUE, kVisited }, { TRUE, FALSE, kHover }, { TRUE, TRUE, kHover },
    };
    Attach("Home page");
    // A memory DC is enough, because the handler just sets attributes on it and nothing is drawn.
    HDC hdc = ::CreateCompatibleDC(NULL);
    for (const Case& c : cases)
    {
        m_label.m_bOverControl = c.bOver;
        m_label.m_bVisited = c.bVisited;
        ::SetTextColor(hdc, RGB(1, 2, 3));
        ::SetBkMode(hdc, OPAQUE);
        // Through the parent, as the static control asks for its colours.
        HBRUSH hbr = (HBRUSH)m_parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)m_hStatic);
        // The DC was given RGB(1, 2, 3) and OPAQUE just before, so a handler that left it
        // untouched would fail this check and the next.
        EXPECT_EQ(c.crText, ::GetTextColor(hdc)) << c.bOver << c.bVisited;
        EXPECT_EQ(TRANSPARENT, ::GetBkMode(hdc));
        // Without a background brush of its own the label answers with the stock hollow brush.
        EXPECT_EQ(::GetStockObject(NULL_BRUSH), hbr);
    }
    ::DeleteDC(hdc);
}

TEST_F(LinkLabelTest, BackgroundBrushIsReturnedWithItsColour)
{
    Attach("Home page");
    // Brush and colour are set as a pair: the brush fills the control, and the background colour
    // goes to the DC for the text.
    m_label.m_brBackground.CreateSolidBrush(RGB(200, 220, 240));
    m_label.m_crBackground = RGB(200, 220, 240);
    HDC hdc = ::CreateCompatibleDC(NULL);
    HBRUSH hbr = (HBRUSH)m_parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)m_hStatic);
    EXPECT_EQ((HBRUSH)m_label.m_brBackground, hbr);
    EXPECT_EQ(RGB(200, 220, 240), ::GetBkColor(hdc));
    ::DeleteDC(hdc);
}

TEST_F(LinkLabelTest, DrawsTheTextInTheColourOfItsState)
{
    Attach("Home page");
    CScreenPixels normal = Pixels();
    CRect all(0, 0, normal.Width(), normal.Height());
    // How many pixels the letters cover depends on the font; more than 10 is enough to show that
    // text was drawn in this colour.
    EXPECT_GT(normal.Count(all, kLink), 10);
    EXPECT_EQ(0, normal.Count(all, kVisited));
    // Background: the button face colour, not the parent's window colour.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), normal.At(0, 0));

    m_label.SetVisited(TRUE);
    CScreenPixels visited = Pixels();
    // The same letters in the same font cover the same pixels, so the counts match exactly when
    // nothing but the colour has changed.
    EXPECT_EQ(normal.Count(all, kLink), visited.Count(all, kVisited));
    EXPECT_EQ(0, visited.Count(all, kLink));

    // Set without a brush, so the label has to paint its background from the colour alone.
    m_label.m_crBackground = RGB(255, 255, 0);
    CScreenPixels yellow = Pixels();
    EXPECT_EQ(RGB(255, 255, 0), yellow.At(0, 0));
}

// ---------------------------------------------------------------------------------------------
// Hover, underline and cursor (the real cursor moves)

struct UnderlineCase { int nMode; bool bUnderlinedHovering; bool bUnderlinedAfter; };

class UnderlineTest : public LinkLabelTest, public ::testing::WithParamInterface<UnderlineCase> {};

TEST_P(UnderlineTest, FontFollowsTheMode)
{
    const UnderlineCase& c = GetParam();
    Attach("Home page");
    m_label.SetUnderline(c.nMode);
    int cxText = Extent(m_fontUnderlined, "Home page").cx;

    ASSERT_TRUE(Hover());
    // Both fonts belong to the label, so comparing handles tells which of them the window was
    // given; the pixel check below then shows that it was really drawn with it.
    EXPECT_EQ(c.bUnderlinedHovering ? (HFONT)m_label.m_fontUnderline : (HFONT)m_label.m_fontStandard, CurrentFont());
    CScreenPixels hovering = Pixels();
    EXPECT_EQ(c.bUnderlinedHovering, WidestRow(hovering, kHover) == cxText);
    // A single pixel left in the link colour would mean that part of the label was not repainted
    // on entering.
    EXPECT_EQ(0, hovering.Count(CRect(0, 0, hovering.Width(), hovering.Height()), kLink));

    ASSERT_TRUE(Leave());
    EXPECT_EQ(c.bUnderlinedAfter ? (HFONT)m_label.m_fontUnderline : (HFONT)m_label.m_fontStandard, CurrentFont());
    CScreenPixels after = Pixels();
    EXPECT_EQ(c.bUnderlinedAfter, WidestRow(after, kLink) == cxText);
    // KillTimer fails when there is no such timer. That can be expected only after Leave(), since
    // the poll has to run to notice that the mouse has gone.
    EXPECT_FALSE(::KillTimer(m_hStatic, m_label.m_nTimerID)) << "the poll stopped its timer";
}

// Mode -1 underlines while hovering, 0 in neither state and 1 in both. The test names carry the
// index and not the mode, as a minus sign is not allowed there: Mode0 is -1, Mode1 is 0 and Mode2
// is 1.
INSTANTIATE_TEST_SUITE_P(Modes, UnderlineTest, ::testing::Values(
    UnderlineCase{ -1, true, false }, UnderlineCase{ 0, false, false }, UnderlineCase{ 1, true, true }),
    [](const ::testing::TestParamInfo<UnderlineCase>& info) { return "Mode" + std::to_string(info.index); });

TEST_F(LinkLabelTest, HoveredTextStaysInsideTheLabel)
{
    // With the dialog font the label is given in a dialog, as the About box does.
    m_hStatic = MakeStatic("Write to the author", SS_LEFT, CRect(10, 10, 270, 30), FALSE);
    ::SendMessageA(m_hStatic, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
    // The window starts 260 pixels wide, far more than the text needs, and shrinks on attaching;
    // text drawn beyond the fitted edge would land on the parent.
    ASSERT_TRUE(m_label.SubclassWindow(m_hStatic));
    m_label.SetURL("mailto:author@example.org");
    ASSERT_TRUE(Hover());
    m_label.RedrawWindow();
    PumpMessages(50);
    CScreenPixels parent(m_parent);
    CRect rcLabel = Placement();
    int nInside = parent.Count(rcLabel, kHover);
    int nAll = parent.Count(CRect(0, 0, parent.Width(), parent.Height()), kHover);
    // Without this check the comparison below would also hold for a label that drew nothing, as 0
    // equals 0.
    EXPECT_GT(nInside, 10);
    EXPECT_EQ(nInside, nAll) << "hover colour drawn outside the label";
}

TEST_F(LinkLabelTest, LeavingIsNoticedWithinAboutOneTick)
{
    Attach("Home page");
    ASSERT_TRUE(Hover());
    // From the moment the mouse is seen outside, at most one poll period and a little.
    ASSERT_TRUE(MoveOntoParent());
    // The clock starts once the parent has seen the mouse, because the moves before that may have
    // needed several tries of 300 ms.
    DWORD dwStart = ::GetTickCount();
    ASSERT_TRUE(PumpUntil([this] { return m_label.m_bOverControl == FALSE; }, 2000));
    // The difference of two unsigned tick counts stays right even when the counter wraps round in
    // between. The wait above is longer than this limit, so a slow poll fails here with its
    // measured time.
    EXPECT_LT(::GetTickCount() - dwStart, 300u);
}

TEST_F(LinkLabelTest, SetCursorShowsTheHand)
{
    Attach("Home page");
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    // A nonzero answer to WM_SETCURSOR says that the cursor has been set and stops further
    // handling, which could put the arrow back.
    EXPECT_TRUE(m_label.SendMessage(WM_SETCURSOR, (WPARAM)m_hStatic, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(m_label.m_hLinkCursor, ::GetCursor());

    // Without a hand cursor the current one stays and the message is not passed on.
    HCURSOR hHand = m_label.m_hLinkCursor;
    // Written straight into the label's state, to stand for a system on which no hand cursor was
    // found.
    m_label.m_hLinkCursor = NULL;
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    EXPECT_FALSE(m_label.SendMessage(WM_SETCURSOR, (WPARAM)m_hStatic, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::LoadCursor(NULL, IDC_ARROW), ::GetCursor());
    m_label.m_hLinkCursor = hHand;
}

TEST_F(LinkLabelTest, HoveringShowsTheTooltipWithTheURL)
{
    Attach("Write to us");
    m_label.SetURL("mailto:someone@example.org");
    ASSERT_TRUE(Hover());
    // The tooltip sees the mouse only through the relay in PreTranslateMessage.
    EXPECT_TRUE(PumpUntil([this] { return m_label.m_wndToolTip.IsWindowVisible() != FALSE; }, 3000));
    char szText[128] = "";
    ::GetWindowTextA(m_label.m_wndToolTip, szText, sizeof(szText));
    EXPECT_STREQ("mailto:someone@example.org", szText);
}

// ---------------------------------------------------------------------------------------------
// Clicks

class LinkLabelClickTest : public LinkLabelTest
{
protected:
    // Set up with the fixture, before any click, so that a recorder started by the label knows
    // where to write. Its constructor also deletes a recording left by an earlier test.
    CUrlRecording m_recording;
};

TEST_F(LinkLabelClickTest, ClickOpensTheURLAndTurnsVisited)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    TestFolder().Write("label.htm", "<html></html>");
    Attach("Write to us");
    m_label.SetURL(TestFolder().File("label.htm"));
    Click();
    // The click returns when the launch has been accepted, which may be well before the recorder
    // has run and written its file.
    ASSERT_TRUE(m_recording.Wait());
    ASSERT_NOT_EMPTY(m_recording.ShellArgs());
    EXPECT_STREQ(TestFolder().File("label.htm"), m_recording.ShellArgs().back().c_str());
    EXPECT_TRUE(m_label.m_bVisited);
    CScreenPixels pixels = Pixels();
    EXPECT_GT(pixels.Count(CRect(0, 0, pixels.Width(), pixels.Height()), kVisited), 10);
}

TEST_F(LinkLabelClickTest, AUnicodeURLReachesTheBrowserExactly)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    // The blank and the quotation marks are the hard part: placed as they stand inside the quoted
    // "%1", they would break the argument up. The recorder must still parse out one argument equal
    // to the URL.
    const std::wstring url = L"pelorintest:Gr\u00FC\u00DFe/\u0395\u03BB\u03BB\u03AC\u03B4\u03B1/\xD83D\xDE00 \"x\"";
    Attach("Unicode");
    m_label.SetURL(url.c_str());
    Click();
    ASSERT_TRUE(m_recording.Wait());
    std::vector<std::wstring> args = m_recording.WideShellArgs();
    ASSERT_NOT_EMPTY(args);
    EXPECT_EQ(url, args.back());
    EXPECT_TRUE(m_label.m_bVisited);
}

TEST_F(LinkLabelClickTest, ClickWithOpeningSwitchedOffOnlyTurnsVisited)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    Attach("pelorintest:would-be-opened");
    // The click is handled as usual but launches nothing, which other tests use to click without
    // the shell.
    m_label.m_bGotoURL = FALSE;
    Click();
    EXPECT_TRUE(m_label.m_bVisited);
    EXPECT_TRUE(m_recording.NothingArrives());
}

TEST_F(LinkLabelClickTest, EmptyURLCountsAsOpened)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    Attach("");
    // Confirms that neither the caption nor an earlier call supplied a URL, since the test means
    // nothing otherwise.
    ASSERT_STREQ("", CStringA(m_label.m_strURL));
    Click();
    // With nothing to open there is nothing that can fail, so the label turns visited as after a
    // successful open.
    EXPECT_TRUE(m_label.m_bVisited);
    EXPECT_TRUE(m_recording.NothingArrives());
}

TEST_F(LinkLabelClickTest, FailedOpenLeavesTheLabelNotVisited)
{
    // The association itself is valid but its program does not exist, so the shell finds a command
    // and fails to start it.
    CHtmAssociation assoc("\"C:\\pelorin-no-such-folder\\nothing.exe\" \"%1\"");
    ASSERT_TRUE(assoc.IsRegistered());
    Attach("pelorintest:cannot-open");
    // Visited is set first, so the check below proves that a failed open clears it and does not
    // merely find the initial value.
    m_label.SetVisited(TRUE);
    Click();
    EXPECT_FALSE(m_label.m_bVisited);
}

TEST_F(LinkLabelClickTest, LongURLsAreRefusedWithoutCrashing)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    Attach("Write to us");
    for (size_t nLength : { 1000u, 2084u, 100000u })
    {
        // "pelorintest:" has 12 characters, so the whole URL is exactly nLength long.
        std::string url = "pelorintest:" + std::string(nLength - 12, 'u');
        m_label.SetURL(url.c_str());
        // The label keeps the URL in full whatever its length; the refusal comes when it is
        // opened.
        EXPECT_EQ(url.size(), (size_t)m_label.m_strURL.GetLength());
        m_label.SetVisited(TRUE);
        Click();
        EXPECT_FALSE(m_label.m_bVisited) << nLength;
        // The refusal is already known from the visited state, so a short wait of 100 ms per
        // length is enough here in place of the default 1500.
        EXPECT_TRUE(m_recording.NothingArrives(100)) << nLength;
    }
}

TEST_F(LinkLabelClickTest, AURLSetWhileTheShellRunsDoesNotChangeTheOneBeingOpened)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    CDdeScheme scheme;
    ASSERT_TRUE(scheme.IsRegistered());
    Attach("Write to us");
    // Both URLs have the same length and differ in their letters, so a launch that read the
    // label's string after the change would be recorded with the letter r.
    const std::string original = std::string(CDdeScheme::Name()) + ":" + std::string(100, 'o');
    const std::string replacement = std::string(CDdeScheme::Name()) + ":" + std::string(100, 'r');
    m_label.SetURL(original.c_str());
    CDdeInitiateWnd wndDde;
    // Runs inside Click(), while the shell call is still on the stack, so the label's URL is
    // replaced halfway through opening it.
    wndDde.m_fnOnInitiate = [&] { m_label.SetURL(replacement.c_str()); };
    Click();
    ASSERT_TRUE(m_recording.Wait());
    // If the shell sent no WM_DDE_INITIATE the URL was not replaced in time, and the comparison
    // below would prove nothing.
    ASSERT_GE(wndDde.Initiates(), 1) << "the shell ran no handler of this thread";
    ASSERT_NOT_EMPTY(m_recording.ShellArgs());
    EXPECT_EQ(original, m_recording.ShellArgs().back());
    // The new URL is kept for the next click, although this click opened the old one.
    EXPECT_STREQ(replacement.c_str(), CStringA(m_label.m_strURL));
}

TEST_F(LinkLabelClickTest, ClickEndsHoverButThePollGoesOn)
{
    Attach("Home page");
    m_label.m_bGotoURL = FALSE;
    ASSERT_TRUE(Hover());
    Click();
    // The click ends the hover state at once, without waiting for the poll and although the cursor
    // has not left.
    EXPECT_FALSE(m_label.m_bOverControl);
    // The cursor is still inside: the next move hovers again.
    EXPECT_TRUE(Hover(1));
    // Success means that the timer was still running; the call also stops it.
    EXPECT_TRUE(::KillTimer(m_hStatic, m_label.m_nTimerID));
}

TEST_F(LinkLabelClickTest, RealMouseClickReachesTheLabel)
{
    Attach("Home page");
    m_label.m_bGotoURL = FALSE;
    ASSERT_TRUE(Hover());
    // Two input events were accepted, the button going down and coming up.
    ASSERT_EQ(2u, SendLeftClick());
    // Real input arrives through the message queue, so the result must be waited for, unlike after
    // Click().
    EXPECT_TRUE(PumpUntil([this] { return m_label.m_bVisited != FALSE; }, 3000));
}

TEST_F(LinkLabelClickTest, ParentHearsOfClicksOnlyWhenAsked)
{
    struct Case { BOOL bNotify; bool bOpens; int nExpected; };
    // The third case shows that the parent is told of a click even when opening failed.
    const Case cases[] = { { FALSE, true, 0 }, { TRUE, true, 1 }, { TRUE, false, 1 } };
    CHtmAssociation assoc("\"C:\\pelorin-no-such-folder\\nothing.exe\" \"%1\"");
    ASSERT_TRUE(assoc.IsRegistered());
    Attach("pelorintest:cannot-open");
    for (const Case& c : cases)
    {
        m_label.m_bNotifyParent = c.bNotify;
        // The association points to a missing program, so with opening switched on the launch
        // fails, and with it switched off the click counts as successful. That is why bOpens is
        // the opposite of m_bGotoURL.
        m_label.m_bGotoURL = !c.bOpens;
        // Forgets the messages of the round before, so that the count belongs to this click alone.
        m_parent.Clear();
        Click();
        EXPECT_EQ(c.bOpens, m_label.m_bVisited != FALSE);
        ASSERT_EQ(c.nExpected, m_parent.Count(WM_VESKARO_CLICKED)) << c.bNotify << c.bOpens;
        if (c.nExpected > 0)
        {
            ASSERT_RECORDED(m_parent, WM_VESKARO_CLICKED);
            // The notification names the label by its control ID in wParam, so a parent with
            // several labels can tell them apart.
            EXPECT_EQ((WPARAM)kLabelID, m_parent.Last(WM_VESKARO_CLICKED)->wParam);
            EXPECT_EQ(0, m_parent.Last(WM_VESKARO_CLICKED)->lParam);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Destruction

TEST_F(LinkLabelTest, DestroyWindowStopsThePollFirst)
{
    Attach("Home page");
    // Sent directly, without moving the cursor, which stays parked outside. No messages are pumped
    // afterwards, so the poll gets no WM_TIMER and cannot end the hover before the window is
    // destroyed.
    m_label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ASSERT_TRUE(m_label.m_bOverControl);
    EXPECT_TRUE(m_label.DestroyWindow());
    EXPECT_EQ(0, m_label.m_nTimerAliveAtDestroy) << "the timer was stopped before the window went";
    EXPECT_FALSE(::IsWindow(m_hStatic));
}

TEST_F(LinkLabelTest, WindowDestroyedPastTheObjectStillHasItsTimer)
{
    // The counterpart of the test above: without the label's DestroyWindow the timer is still there.
    Attach("Home page");
    m_label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ::DestroyWindow(m_hStatic);
    // The timer started by the mouse move is found alive, which also proves that the probe would
    // have noticed it in the test above.
    EXPECT_EQ(1, m_label.m_nTimerAliveAtDestroy);
}

}  // namespace

// A real click opens the URL once whatever the parent is: a plain window or dialog procedure gets
// the STN_CLICKED it always got, and the label's own notification when asked for; a parent of the
// class layer (which reflects the notification to the label) does not make it open twice.
TEST_F(LinkLabelClickTest, ARealClickOpensTheURLOnceWhateverTheParent)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    // nNotified is the number of STN_CLICKED commands that CPlainParent should count. It is 0 for
    // the class-layer window, whose messages are counted by wndRecorder.
    const struct { PLAIN_PARENT kind; const char* what; int nNotified; } cases[] = {
        { PLAIN_WINDOW_PROCEDURE, "plain window procedure", 1 },
        { PLAIN_DIALOG_PROCEDURE, "plain dialog procedure", 1 },
        { CLASS_LAYER_PARENT, "class-layer window", 0 },
    };
    for (const auto& c : cases)
    {
        CRecorderWnd wndRecorder;
        HWND hWndParent = CreateTestParent(c.kind, wndRecorder);
        ASSERT_NE(nullptr, hWndParent) << c.what;
        HWND hWndStatic = ::CreateWindowExW(0, L"STATIC", L"pelorintest:any-parent", WS_CHILD | WS_VISIBLE | SS_LEFT,
                                            10, 10, 200, 20, hWndParent, (HMENU)(INT_PTR)kLabelID,
                                            ::GetModuleHandleW(NULL), NULL);
        // A new label for each kind of parent, so that neither the visited state nor the URL
        // carries over from the round before.
        CLabelProbe label;
        label.m_bNotifyParent = TRUE;
        ASSERT_TRUE(label.SubclassWindow(hWndStatic)) << c.what;
        label.UpdateWindow();
        m_recording.Reset();
        CPlainParent::Clear();
        CRect rc;
        ::GetWindowRect(hWndStatic, &rc);
        CPoint pt = rc.CenterPoint();
        MoveCursorTo(pt);
        SendMouseMove(pt);
        SendLeftClick();
        ASSERT_TRUE(m_recording.Wait()) << c.what;
        ASSERT_NOT_EMPTY(m_recording.ShellArgs());
        EXPECT_EQ("pelorintest:any-parent", m_recording.ShellArgs().back()) << c.what;
        // The first recording must go before the wait for a second, because an existing file
        // counts as an arrival.
        m_recording.Reset();
        EXPECT_TRUE(m_recording.NothingArrives(300)) << c.what << ": opened twice";
        EXPECT_TRUE(label.m_bVisited) << c.what;
        EXPECT_EQ(c.nNotified, CPlainParent::Count(WM_COMMAND, STN_CLICKED)) << c.what;
        // The label's own notification goes to its parent, so it is looked up where that kind of
        // parent keeps its messages.
        int nOwnNotifications = c.kind == CLASS_LAYER_PARENT ? wndRecorder.Count(WM_VESKARO_CLICKED)
                                                             : CPlainParent::Count(WM_VESKARO_CLICKED);
        EXPECT_EQ(1, nOwnNotifications) << c.what;
        // The label goes before its parent, through its own DestroyWindow, which stops the poll
        // first.
        label.DestroyWindow();
        if (c.kind != CLASS_LAYER_PARENT)
            ::DestroyWindow(hWndParent);
    }
}

// Made with Create, without a template: the label takes its text as its URL, fits its window to
// it, draws it in the link colour and opens it on a click.
TEST_F(LinkLabelClickTest, ALabelMadeWithCreateWorksAsOneOfATemplate)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    CLabelProbe label;
    // The rectangle is 290 pixels wide, more than the text needs, so the width check below shows
    // that the label was shrunk to fit.
    ASSERT_TRUE(label.Create(_T("pelorintest:created"), WS_VISIBLE | SS_LEFT, CRect(10, 40, 300, 60), &m_parent, 4321));
    EXPECT_EQ(4321, label.GetDlgCtrlID());
    EXPECT_EQ(m_parent.m_hWnd, ::GetParent(label.m_hWnd));
    DWORD dwStyle = label.GetStyle();
    // None of these three styles was passed to Create, so the label must have added them itself.
    EXPECT_TRUE((dwStyle & WS_CHILD) && (dwStyle & SS_NOTIFY) && (dwStyle & WS_TABSTOP));
    EXPECT_STREQ("pelorintest:created", CStringA(label.GetURL()));
    CRect rcClient;
    label.GetClientRect(&rcClient);
    HDC hDC = ::GetDC(label.m_hWnd);
    // Measured in the underlined font, to which the window is fitted, and not in whichever font
    // the new DC happens to have.
    HGDIOBJ hOld = ::SelectObject(hDC, label.m_fontUnderline.m_hObject);
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32A(hDC, "pelorintest:created", 19, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(label.m_hWnd, hDC);
    EXPECT_EQ(size.cx, rcClient.Width()) << "fitted to its text";
    label.UpdateWindow();
    CScreenPixels pixels(label.m_hWnd);
    EXPECT_GT(pixels.Count(CRect(0, 0, pixels.Width(), pixels.Height()), label.m_crLink), 10);

    CRect rc;
    label.GetWindowRect(&rc);
    CPoint pt = rc.CenterPoint();
    MoveCursorTo(pt);
    SendMouseMove(pt);
    SendLeftClick();
    ASSERT_TRUE(m_recording.Wait());
    ASSERT_NOT_EMPTY(m_recording.ShellArgs());
    EXPECT_EQ("pelorintest:created", m_recording.ShellArgs().back());
    label.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// A change of resolution

namespace {
// A parent that has a font of its own, as a dialog has.
class CFontParent : public CRecorderWnd
{
public:
    HFONT m_hFont = NULL;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // An ordinary window answers WM_GETFONT with nothing, so the parent has to supply the font
        // that the label will ask for.
        if (message == WM_GETFONT)
            return (LRESULT)m_hFont;
        return CRecorderWnd::WindowProc(message, wParam, lParam);
    }
};

LOGFONT LogFontOf(const CFont& font)
{
    LOGFONT lf;
    ZeroMemory(&lf, sizeof(lf));
    font.GetLogFont(&lf);
    return lf;
}
}  // namespace

// At WM_DPICHANGED_AFTERPARENT the label takes its parent's new font (kept underlined when it
// was), fits itself to its text in it, and its tooltip answers over all of it.
TEST(LinkLabelDpi, TakesTheParentsNewFontFitsItAndMovesTheTooltip)
{
    CFontParent parent;
    ASSERT_TRUE(parent.Create(TRUE, 100, 100, 500, 200));
    LOGFONT lf = SansSerif(FALSE);
    CFont fontSmall, fontLarge;
    fontSmall.CreateFontIndirect(&lf);
    // Height and face both change, so the checks below can tell a font really taken from the
    // parent from the old one merely enlarged.
    lf.lfHeight = -22;
    lstrcpy(lf.lfFaceName, _T("Tahoma"));
    fontLarge.CreateFontIndirect(&lf);
    parent.m_hFont = fontSmall;
    HWND hStatic = ::CreateWindowExA(0, "STATIC", "Send email", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 100, 20,
                                     parent, (HMENU)(INT_PTR)kLabelID, AfxGetInstanceHandle(), NULL);
    ASSERT_TRUE(hStatic != NULL);
    ::SendMessageA(hStatic, WM_SETFONT, (WPARAM)(HFONT)fontSmall, FALSE);
    CLabelProbe label;
    ASSERT_TRUE(label.SubclassWindow(hStatic));
    // Mode 1 underlines without hovering, so the label's current font is the underlined one before
    // the change and must be so again after it.
    label.SetUnderline(1);
    CRect rcBefore;
    label.GetClientRect(rcBefore);

    parent.m_hFont = fontLarge;
    // The message carries no data: the label has to fetch the new font from its parent, which is
    // why m_hFont is changed first.
    label.SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
    LOGFONT lfStandard = LogFontOf(label.m_fontStandard), lfUnderline = LogFontOf(label.m_fontUnderline);
    EXPECT_STREQ(_T("Tahoma"), lfStandard.lfFaceName);
    EXPECT_EQ(-22, lfStandard.lfHeight);
    EXPECT_FALSE(lfStandard.lfUnderline);
    EXPECT_EQ(-22, lfUnderline.lfHeight);
    EXPECT_TRUE(lfUnderline.lfUnderline);
    EXPECT_EQ((HFONT)label.m_fontUnderline, (HFONT)label.SendMessage(WM_GETFONT)) << "still underlined";
    CRect rcAfter;
    label.GetClientRect(rcAfter);
    CSize extent = Extent(label.m_fontUnderline, std::string("Send email"));
    EXPECT_EQ(extent.cx, rcAfter.Width());
    // An SS_LEFT label has no halved difference to round, so both sizes must match the text
    // exactly.
    EXPECT_EQ(extent.cy, rcAfter.Height());
    EXPECT_GT(rcAfter.Width(), rcBefore.Width());

    TOOLINFOA ti;
    ZeroMemory(&ti, sizeof(ti));
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = label.m_hWnd;
    ti.uId = 1;
    ASSERT_TRUE(::SendMessageA(label.m_wndToolTip, TTM_GETTOOLINFOA, 0, (LPARAM)&ti));
    // The window has grown, so a tool that kept its old rectangle would leave the right and lower
    // parts of the label without a tooltip.
    EXPECT_EQ(rcAfter, CRect(ti.rect));
    label.DestroyWindow();
    parent.DestroyWindow();
}
