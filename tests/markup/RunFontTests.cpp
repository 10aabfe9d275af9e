// RunFontTests.cpp: the control makes each run font once, keeps it from one paint to the next
// while its text and base font stay, and draws every run in its own font
#include "MarkupTestUtil.h"
#include "GdiCounting.h"

namespace
{
class MarkupRunFonts : public ::testing::Test
{
protected:
    CMarkupHost m_host{ 380, 600 };
    CMarkupProbe& m_ctl = m_host.m_ctl;

    void SetUp() override { m_ctl.SetMargins(0, 0); }
};

// Every run of the text in the LOGFONT it is drawn in: heights, weights and faces.
void ExpectRunFonts(const CDrawing& drawing, LONG nHeight, const char* pszFace)
{
    ASSERT_FALSE(drawing.texts.empty());
    for (const CDrawnText& text : drawing.texts)
    {
        EXPECT_EQ(text.lf.lfHeight, text.lf.lfWeight == FW_BOLD ? nHeight : nHeight) << text.text;
        EXPECT_STREQ(text.lf.lfFaceName, pszFace) << text.text;
    }
}
}  // namespace

TEST_F(MarkupRunFonts, AFontUsedAgainIsNotMadeAgainInThePassOrTheNext)
{
    CGdiCounting counting;
    ASSERT_TRUE(counting.IsActive());
    m_ctl.SetWindowText("");
    m_ctl.SetRawText("<b>a</b> b <b>c</b> d <i>e</i> f <b>g</b> h <i>i</i>");
    int nMadeBefore = CGdiCounting::FontsCreated();
    CDrawing drawing = RecordPaint(m_ctl);
    struct { const char* pszText; LONG nWeight; BYTE bItalic; } expected[] = {
        { "a", FW_BOLD, 0 }, { " b ", FW_NORMAL, 0 }, { "c", FW_BOLD, 0 }, { " d ", FW_NORMAL, 0 },
        { "e", FW_NORMAL, 1 }, { " f ", FW_NORMAL, 0 }, { "g", FW_BOLD, 0 }, { " h ", FW_NORMAL, 0 },
        { "i", FW_NORMAL, 1 },
    };
    ASSERT_EQ(drawing.texts.size(), sizeof(expected) / sizeof(expected[0])) << drawing.AllText();
    for (size_t i = 0; i < drawing.texts.size(); i++)
    {
        EXPECT_EQ(drawing.texts[i].text, expected[i].pszText);
        EXPECT_EQ(drawing.texts[i].lf.lfWeight, expected[i].nWeight) << expected[i].pszText;
        EXPECT_EQ(drawing.texts[i].lf.lfItalic, expected[i].bItalic) << expected[i].pszText;
    }
    // Bold, plain and italic: three fonts made for nine runs, and none for the same text again.
    EXPECT_EQ(CGdiCounting::FontsCreated(), nMadeBefore + 3);
    int nLive = CGdiCounting::Live();
    CDrawing again = RecordPaint(m_ctl);
    EXPECT_EQ(again.AllText(), drawing.AllText());
    EXPECT_EQ(CGdiCounting::FontsCreated(), nMadeBefore + 3);
    EXPECT_EQ(CGdiCounting::Live(), nLive);

    // A new text lets them go, but for the one m_font holds (the last run's), and with them the
    // memory DCs that kept them selected.
    EXPECT_GT(CGdiCounting::LiveDCs(), 0);
    HFONT hLast = (HFONT)m_ctl.m_font.m_hObject;
    m_ctl.SetWindowText("");
    EXPECT_EQ(CGdiCounting::Live(), 1);
    EXPECT_TRUE(CGdiCounting::IsLive(hLast));
    EXPECT_EQ(CGdiCounting::LiveDCs(), 0);
}

TEST_F(MarkupRunFonts, MoreFontsThanAreKeptStillDrawEachRunInItsOwnFont)
{
    // 40 fonts (20 sizes, plain and bold), each used twice far apart: fonts made early must be
    // let go before the pass ends.
    const int nFonts = 40;
    std::string text;
    for (int nRound = 0; nRound < 2; nRound++)
    {
        for (int i = 0; i < nFonts; i++)
        {
            std::string run = "<font size=\"" + std::to_string(i % 20) + "\">w</font>";
            text += i < 20 ? run : "<b>" + run + "</b>";
            if (i % 10 == 9)
                text += "<br>";  // lines that stay inside the control
        }
    }
    CGdiCounting counting;
    ASSERT_TRUE(counting.IsActive());
    m_ctl.SetWindowText("");
    m_ctl.SetRawText(text.c_str());
    LOGFONT lfBase;
    m_host.m_font.GetLogFont(&lfBase);

    CDrawing drawing = RecordPaint(m_ctl);
    std::vector<CDrawnText> runs;
    for (const CDrawnText& t : drawing.texts)
    {
        if (t.text == "w")
            runs.push_back(t);
    }
    ASSERT_EQ(runs.size(), (size_t)(2 * nFonts)) << drawing.AllText();
    for (size_t i = 0; i < runs.size(); i++)
    {
        int nFont = (int)(i % nFonts);
        EXPECT_EQ(runs[i].lf.lfHeight, lfBase.lfHeight - nFont % 20) << "run " << i;
        EXPECT_EQ(runs[i].lf.lfWeight, nFont < 20 ? FW_NORMAL : FW_BOLD) << "run " << i;
    }
    LOGFONT lfLeft;
    ASSERT_EQ(m_ctl.m_font.GetLogFont(&lfLeft), (int)sizeof(LOGFONT));
    EXPECT_EQ(lfLeft.lfHeight, drawing.texts.back().lf.lfHeight);  // the last run's font stays

    // Fonts let go were made again when used again; no more are kept than the cache holds, and
    // a new text lets all go but the one m_font holds.
    EXPECT_GT(CGdiCounting::FontsCreated(), 1 + nFonts);
    EXPECT_LE(CGdiCounting::Live(), (int)CRunFontCache::MAX_FONTS + 1);
    EXPECT_LE(CGdiCounting::LiveDCs(), (int)CRunFontCache::MAX_FONTS);
    m_ctl.SetWindowText("");
    EXPECT_EQ(CGdiCounting::Live(), 1);
    EXPECT_EQ(CGdiCounting::LiveDCs(), 0);
}

// Link runs after the last line that fits are not drawn, only measured for their hot spots: once
// measured, the next paint measures them from what was learnt, without making their fonts again,
// and gets the same spots, as wide and as high as the runs are in their own fonts.
TEST_F(MarkupRunFonts, RunsOnlyMeasuredNeedNoFontTheNextPaint)
{
    const int nSizes = 60;  // more than the cache keeps made
    std::string text = "visible";
    for (int i = 0; i < 50; i++)
        text += "<br>";
    text += "<a href=\"x\">";
    for (int i = 1; i <= nSizes; i++)
        text += "<font size=\"+" + std::to_string(i) + "\">w" + std::to_string(i) + "</font>";
    CGdiCounting counting;
    ASSERT_TRUE(counting.IsActive());
    m_ctl.SetWindowText("");
    m_ctl.SetRawText(text.c_str());
    int nMadeBefore = CGdiCounting::FontsCreated();
    m_ctl.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    int nMadeFirst = CGdiCounting::FontsCreated() - nMadeBefore;
    EXPECT_GE(nMadeFirst, nSizes);
    ASSERT_EQ(m_ctl.m_aLinkRects.GetSize(), nSizes);
    std::vector<RECT> first;
    for (int i = 0; i < nSizes; i++)
        first.push_back(m_ctl.LinkRect(i));  // measured by now, in the paint or when asked
    int nMadeMeasured = CGdiCounting::FontsCreated();

    m_ctl.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    // At most the visible run's font, if it was let go, is made again.
    EXPECT_LE(CGdiCounting::FontsCreated() - nMadeMeasured, 1);
    ASSERT_EQ(m_ctl.m_aLinkRects.GetSize(), nSizes);
    LOGFONT lfBase;
    m_host.m_font.GetLogFont(&lfBase);
    CClientDC dc(&m_ctl);
    for (int i = 0; i < nSizes; i++)
    {
        RECT rc = m_ctl.LinkRect(i);
        EXPECT_TRUE(::EqualRect(&rc, &first[i])) << "spot " << i;
        CFont font;
        font.Attach(MakeFont(lfBase.lfFaceName, lfBase.lfHeight - (i + 1)));
        CFont* pOld = dc.SelectObject(&font);
        std::string run = "w" + std::to_string(i + 1);
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32A(dc.m_hDC, run.c_str(), (int)run.size(), &size);
        dc.SelectObject(pOld);
        // Side by side on the last line that fits, or, once the text reached the bottom, ending
        // at the text's left edge.
        EXPECT_TRUE(rc.left == (i > 0 ? first[i - 1].right : 0) || rc.right == 0) << "spot " << i;
        EXPECT_EQ(rc.right - rc.left, size.cx) << "spot " << i;
        EXPECT_EQ(rc.bottom - rc.top, size.cy) << "spot " << i;
    }
}

// A text with more fonts than the cache keeps descriptions of: the cache stays within its limit,
// and every run still gets its hot spot, as wide as the run in its own font.
TEST_F(MarkupRunFonts, TheDescriptionsKeptStayWithinTheLimit)
{
    const int nSizes = CRunFontCache::MAX_ENTRIES + 500;
    std::string text = "<a href=\"x\">";
    for (int i = 0; i < nSizes; i++)
        text += "<big>w";
    m_ctl.SetWindowText("");
    m_ctl.SetRawText(text.c_str());
    m_ctl.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_LE(m_ctl.m_runFonts.GetCount(), (int)(CRunFontCache::MAX_ENTRIES + CRunFontCache::MAX_FONTS));
    ASSERT_EQ(m_ctl.m_aLinkRects.GetSize(), nSizes);
    LOGFONT lfBase;
    m_host.m_font.GetLogFont(&lfBase);
    CClientDC dc(&m_ctl);
    for (int i : { 0, nSizes / 2, nSizes - 1 })
    {
        CFont font;
        font.Attach(MakeFont(lfBase.lfFaceName, lfBase.lfHeight - (i + 1)));
        CFont* pOld = dc.SelectObject(&font);
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32A(dc.m_hDC, "w", 1, &size);
        dc.SelectObject(pOld);
        RECT rc = m_ctl.LinkRect(i);
        EXPECT_EQ(rc.right - rc.left, size.cx) << "spot " << i;
        EXPECT_EQ(rc.bottom - rc.top, size.cy) << "spot " << i;
    }
    m_ctl.SetWindowText("");
}

// The fonts kept from the last paint are those of the last base font: a new window font, or a log
// font set, must show at once, and the fonts of the old one go.
TEST_F(MarkupRunFonts, ANewBaseFontReplacesTheKeptFonts)
{
    CGdiCounting counting;
    ASSERT_TRUE(counting.IsActive());
    m_ctl.SetWindowText("");
    m_ctl.SetRawText("plain <b>bold</b> <i>italic</i>");
    LOGFONT lfTahoma;
    m_host.m_font.GetLogFont(&lfTahoma);
    ExpectRunFonts(RecordPaint(m_ctl), lfTahoma.lfHeight, "Tahoma");
    int nLiveTahoma = CGdiCounting::Live();
    ASSERT_GE(nLiveTahoma, 3);

    CFont fontTimes;
    fontTimes.Attach(MakeFont("Times New Roman", -20));
    m_ctl.SendMessage(WM_SETFONT, (WPARAM)fontTimes.m_hObject, FALSE);
    ExpectRunFonts(RecordPaint(m_ctl), -20, "Times New Roman");
    // The Tahoma fonts were let go: as many live as before, now in Times (the window font is the test's).
    EXPECT_EQ(CGdiCounting::Live(), nLiveTahoma + 1);

    LOGFONT lf = lfTahoma;
    lf.lfHeight = -17;
    lstrcpyA(lf.lfFaceName, "Courier New");
    m_ctl.SetLogFont(&lf);
    ExpectRunFonts(RecordPaint(m_ctl), -17, "Courier New");
    EXPECT_EQ(CGdiCounting::Live(), nLiveTahoma + 1);
    m_ctl.SendMessage(WM_SETFONT, (WPARAM)m_host.m_font.m_hObject, FALSE);
}

// Destroying the control lets every font it made go, and the memory DCs that kept them selected.
TEST(MarkupRunFontsLifetime, TheControlGoingLetsItsFontsGo)
{
    CGdiCounting counting;
    ASSERT_TRUE(counting.IsActive());
    {
        CMarkupHost host;
        host.m_ctl.SetWindowText("plain <b>bold</b> <i>italic</i> <u>under</u> <code>code</code>");
        RecordPaint(host.m_ctl);
        ASSERT_GE(CGdiCounting::Live(), 5);
    }
    EXPECT_EQ(CGdiCounting::Live(), 0);
    EXPECT_EQ(CGdiCounting::LiveDCs(), 0);
}
