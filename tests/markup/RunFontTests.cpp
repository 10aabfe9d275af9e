// RunFontTests.cpp: a paint pass makes each run font once and draws every run in its own font
#include "MarkupTestUtil.h"

namespace
{
// What one paint pass did with fonts, counted from its metafile records. A metafile records a
// font when it is first selected into it, so the font the last pass left counts as created too.
struct FONT_RECORDS
{
    int nCreated = 0;
    int nDeleted = 0;
};

int CALLBACK CountFontRecords(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    FONT_RECORDS* pCounts = (FONT_RECORDS*)lParam;
    if (pRecord->iType == EMR_EXTCREATEFONTINDIRECTW)
        pCounts->nCreated++;
    else if (pRecord->iType == EMR_DELETEOBJECT)
        pCounts->nDeleted++;  // the pass deletes no other objects while the metafile records
    return 1;
}

FONT_RECORDS PaintCountingFonts(CMarkupProbe& ctl)
{
    HDC hdcScreen = ::GetDC(NULL);
    CDC dc;
    dc.Attach(::CreateEnhMetaFileA(hdcScreen, NULL, NULL, NULL));
    ::ReleaseDC(NULL, hdcScreen);
    ctl.PaintPass(&dc);
    HENHMETAFILE hEmf = ::CloseEnhMetaFile(dc.Detach());
    FONT_RECORDS counts;
    ::EnumEnhMetaFile(NULL, hEmf, CountFontRecords, &counts, NULL);
    ::DeleteEnhMetaFile(hEmf);
    return counts;
}

class MarkupRunFonts : public ::testing::Test
{
protected:
    CMarkupHost m_host{ 380, 600 };
    CMarkupProbe& m_ctl = m_host.m_ctl;

    void SetUp() override { m_ctl.SetMargins(0, 0); }
};
}  // namespace

TEST_F(MarkupRunFonts, AFontUsedAgainInThePassIsNotMadeAgain)
{
    m_ctl.SetRawText("<b>a</b> b <b>c</b> d <i>e</i> f <b>g</b> h <i>i</i>");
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

    // Bold, plain and italic: three fonts made for nine runs. All are deleted but the last run's.
    FONT_RECORDS counts = PaintCountingFonts(m_ctl);
    EXPECT_EQ(counts.nCreated, 1 + 3);
    EXPECT_EQ(counts.nDeleted, counts.nCreated - 1);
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
        }
    }
    m_ctl.SetRawText(text.c_str());
    LOGFONT lfBase;
    m_host.m_font.GetLogFont(&lfBase);

    CDrawing drawing = RecordPaint(m_ctl);
    ASSERT_EQ(drawing.texts.size(), (size_t)(2 * nFonts)) << drawing.AllText();
    for (size_t i = 0; i < drawing.texts.size(); i++)
    {
        int nFont = (int)(i % nFonts);
        EXPECT_EQ(drawing.texts[i].lf.lfHeight, lfBase.lfHeight - nFont % 20) << "run " << i;
        EXPECT_EQ(drawing.texts[i].lf.lfWeight, nFont < 20 ? FW_NORMAL : FW_BOLD) << "run " << i;
    }
    LOGFONT lfLeft;
    ASSERT_EQ(m_ctl.m_font.GetLogFont(&lfLeft), (int)sizeof(LOGFONT));
    EXPECT_EQ(lfLeft.lfHeight, drawing.texts.back().lf.lfHeight);  // the last run's font stays

    // Fonts let go were made again when used again, and all were deleted but the one the control keeps.
    FONT_RECORDS counts = PaintCountingFonts(m_ctl);
    EXPECT_GT(counts.nCreated, 1 + nFonts);
    EXPECT_EQ(counts.nDeleted, counts.nCreated - 1);
}
