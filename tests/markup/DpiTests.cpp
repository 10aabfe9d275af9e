// The markup's pixel sizes at other resolutions: FONT SIZE, BIG and SMALL, rules and the margins
// the owner sets are 96-DPI pixels, scaled to the window's resolution; at 96 DPI nothing changes.
#include "MarkupTestUtil.h"
#include <climits>
#include <gtest/gtest.h>

namespace
{
// The document of the markup parsed at nDpi with a base font 13 pixels high.
void ParseAt(CMarkupDocument& doc, LPCSTR pszMarkup, UINT nDpi)
{
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = -13;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    doc.Parse(CMarkupEntities::ReplaceEntities(pszMarkup), lf, nDpi);
}

// The font height of the run that holds the letter x.
int HeightOfX(const CMarkupDocument& doc)
{
    for (const MARKUP_RUN& run : doc.m_aRuns)
        if (run.nUnits > 0 && doc.m_strUnits[run.nStart] == L'x')
            return doc.m_aStyles[run.nStyle].lf.lfHeight;
    return 0;
}

int RuleSize(const CMarkupDocument& doc)
{
    for (const MARKUP_RUN& run : doc.m_aRuns)
        if (run.bRule)
            return run.nRuleSize;
    return 0;
}
}  // namespace

TEST(MarkupDpi, FontSizesStepsAndRulesAreScaledFrom96Dpi)
{
    // The pixels a FONT SIZE adds at 96 DPI, and the BIG (+) or SMALL (-) steps of one pixel there.
    struct Case { LPCSTR pszMarkup; int nFont96; int nSteps; };
    const Case fonts[] = {
        { "x", 0, 0 }, { "<font size=\"+8\">x</font>", 8, 0 }, { "<font size=\"-3\">x</font>", -3, 0 },
        { "<big>x</big>", 0, 1 }, { "<big><big>x</big></big>", 0, 2 }, { "<small>x</small>", 0, -1 },
        { "<font size=\"+2\"><big>x</big></font>", 2, 1 },
    };
    for (UINT nDpi : { 96u, 120u, 144u, 192u })
    {
        for (const Case& c : fonts)
        {
            CMarkupDocument doc;
            ParseAt(doc, c.pszMarkup, nDpi);
            int nExpected = -13 - ::MulDiv(c.nFont96, nDpi, 96) - c.nSteps * ::MulDiv(1, nDpi, 96);
            EXPECT_EQ(nExpected, HeightOfX(doc)) << c.pszMarkup << " at " << nDpi;
        }
        CMarkupDocument doc;
        ParseAt(doc, "a<hr>b", nDpi);
        EXPECT_EQ(::MulDiv(2, nDpi, 96), RuleSize(doc)) << nDpi;
        ParseAt(doc, "a<hr size=3>b", nDpi);
        EXPECT_EQ(::MulDiv(3, nDpi, 96), RuleSize(doc)) << nDpi;
    }
    // At 96 DPI the sizes are the pixels written; at any resolution the extremes hold at the limits.
    CMarkupDocument doc;
    ParseAt(doc, "<font size=\"+20\">x</font>", 96);
    EXPECT_EQ(-33, HeightOfX(doc));
    ParseAt(doc, "<font size=\"+2147483647\">x</font>", 192);
    EXPECT_EQ(INT_MIN, HeightOfX(doc));
    ParseAt(doc, "<font size=\"-99999999999\">x</font>", 192);
    EXPECT_EQ(-13 - (long long)INT_MIN, HeightOfX(doc));
    ParseAt(doc, "a<hr size=2147483647>b", 192);
    EXPECT_EQ(INT_MAX, RuleSize(doc));
    ParseAt(doc, "a<hr size=-2147483648>b", 144);
    EXPECT_EQ(INT_MIN, RuleSize(doc));
}

namespace
{
struct CControlLook
{
    int nLinkLeft = -1;     // where the link's first line begins
    int nTextLeft = -1;     // the layout's left and right margins
    int nRightMargin = -1;
    int nHeightOfX = 0;
    int nRuleWidth = 0;
};

CControlLook LookAt(CMarkupProbe& ctl)
{
    CControlLook look;
    const CMarkupStatic::LINK* pLink = ctl.GetLink(0);
    if (pLink != NULL && !pLink->aRects.empty())
        look.nLinkLeft = pLink->aRects[0].left;
    CMarkupLayout& layout = ctl.Control().WindowLayout();
    layout.LayOutAll();
    look.nTextLeft = layout.GetTextLeft();
    look.nRightMargin = layout.GetInput().nRightMargin;
    look.nHeightOfX = HeightOfX(ctl.Control().Document());
    for (const LAYOUT_ITEM& item : layout.GetItems())
        if (item.nKind == LAYOUT_ITEM::RULE)
            look.nRuleWidth = item.nWidth;
    return look;
}

void TellResolution(CMarkupHost& host, UINT nDpi)
{
    AfxSetWindowDpi(host.m_wndParent.m_hWnd, nDpi);
    host.m_ctl.SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
}
}  // namespace

// The control reads its window's resolution again at WM_DPICHANGED_AFTERPARENT: its margins, the
// text's sizes and its links' places follow, and going back restores them.
TEST(MarkupDpi, AControlTakesItsWindowsNewResolution)
{
    CMarkupHost host(380, 150);
    host.m_ctl.SetMargins(10, 20);
    host.m_ctl.SetWindowText("<font size=\"+8\">x</font><hr size=3><a href=\"http://example.com/\">link</a>");
    const UINT nDpi = AfxGetWindowDpi(host.m_ctl.m_hWnd);
    CControlLook before = LookAt(host.m_ctl);
    EXPECT_EQ(::MulDiv(10, nDpi, 96), before.nTextLeft);
    EXPECT_EQ(before.nTextLeft, before.nLinkLeft);
    TellResolution(host, nDpi * 2);
    CControlLook after = LookAt(host.m_ctl);
    EXPECT_EQ(::MulDiv(10, nDpi * 2, 96), after.nTextLeft);
    EXPECT_EQ(::MulDiv(20, nDpi * 2, 96), after.nRightMargin);
    EXPECT_EQ(after.nTextLeft, after.nLinkLeft);
    EXPECT_EQ(-13 - ::MulDiv(8, nDpi * 2, 96), after.nHeightOfX);
    EXPECT_EQ(::MulDiv(3, nDpi * 2, 96), after.nRuleWidth);
    TellResolution(host, nDpi);
    CControlLook back = LookAt(host.m_ctl);
    EXPECT_EQ(before.nLinkLeft, back.nLinkLeft);
    EXPECT_EQ(before.nRightMargin, back.nRightMargin);
    EXPECT_EQ(before.nHeightOfX, back.nHeightOfX);
    EXPECT_EQ(before.nRuleWidth, back.nRuleWidth);
}
