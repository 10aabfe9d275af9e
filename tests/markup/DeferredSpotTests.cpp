// DeferredSpotTests.cpp: link hot spots and link lines out of sight (right of the client area or
// below the bottom) are measured only when a point or a reader asks, and then are exactly those a
// pass measuring everything at once gives
#include "MarkupTestUtil.h"
#include "DrawingCorpus.h"
#include "GdiCounting.h"
#include <random>

namespace
{
// Random opening tags, never closed, between short words: the line soon runs right of the client
// area inside a link, in a new font size every few words.
std::string NestedTags(size_t nBytes, unsigned nSeed)
{
    static const char* const s_apszTags[] = {
        "<b>", "<i>", "<u>", "<strike>", "<big>", "<small>", "<sub>", "<sup>", "<code>",
        "<font color=\"red\">", "<font size=\"+1\">", "<font face=\"Courier New\" bgcolor=\"#ffffe0\">",
        "<a href=\"app:x\">", "</a>", "<a href=y>",
    };
    std::mt19937 rng(nSeed);
    std::string text;
    while (text.size() < nBytes)
    {
        text += s_apszTags[rng() % (sizeof(s_apszTags) / sizeof(s_apszTags[0]))];
        text += std::string(1 + rng() % 6, (char)('a' + rng() % 26)) + " ";
    }
    return text;
}

// Everything a pass leaves about the links: hot spots with targets, links with their rectangles,
// and where the layout ended.
struct LINK_STATE
{
    std::vector<RECT> spots;
    std::vector<std::string> targets;
    std::vector<std::vector<RECT>> linkRects;
    std::vector<std::string> linkTexts;
    int nCurrentY = 0;
};

LINK_STATE ReadLinkState(CMarkupProbe& ctl)
{
    LINK_STATE state;
    state.nCurrentY = ctl.m_nCurrentY;
    for (int i = 0; i < ctl.m_aLinkRects.GetSize(); i++)
    {
        state.spots.push_back(ctl.LinkRect(i));
        state.targets.push_back((LPCTSTR)ctl.m_aLinkURLs[i]);
    }
    for (int i = 0; i < ctl.GetLinkCount(); i++)
    {
        state.linkRects.push_back(ctl.GetLink(i)->aRects);
        state.linkTexts.push_back((LPCTSTR)ctl.GetLink(i)->strText);
    }
    return state;
}

std::string Describe(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

void ExpectSameState(const LINK_STATE& exact, const LINK_STATE& deferred, const std::string& text)
{
    std::string where = " in \"" + EscapeBytes(text.substr(0, 120)) + "\"";
    EXPECT_EQ(deferred.nCurrentY, exact.nCurrentY) << where;
    ASSERT_EQ(deferred.spots.size(), exact.spots.size()) << where;
    for (size_t i = 0; i < exact.spots.size(); i++)
    {
        ASSERT_TRUE(::EqualRect(&deferred.spots[i], &exact.spots[i]))
            << "spot " << i << ": " << Describe(deferred.spots[i]) << " instead of " << Describe(exact.spots[i]) << where;
        ASSERT_EQ(deferred.targets[i], exact.targets[i]) << where;
    }
    ASSERT_EQ(deferred.linkRects.size(), exact.linkRects.size()) << where;
    for (size_t i = 0; i < exact.linkRects.size(); i++)
    {
        ASSERT_EQ(deferred.linkTexts[i], exact.linkTexts[i]) << where;
        ASSERT_EQ(deferred.linkRects[i].size(), exact.linkRects[i].size()) << "link " << i << where;
        for (size_t j = 0; j < exact.linkRects[i].size(); j++)
            ASSERT_TRUE(::EqualRect(&deferred.linkRects[i][j], &exact.linkRects[i][j]))
                << "link " << i << " rect " << j << ": " << Describe(deferred.linkRects[i][j]) << " instead of "
                << Describe(exact.linkRects[i][j]) << where;
    }
}

// A pass into a memory DC of the screen, which measures every spot at once.
void PaintIntoMemoryDC(CMarkupProbe& ctl)
{
    HDC hScreen = ::GetDC(NULL);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(hScreen));
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 400, 200);
    ::ReleaseDC(NULL, hScreen);
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
    ctl.PaintPass(&dc);
    ::SelectObject(dc.m_hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(dc.Detach());
}

void PaintInWindow(CMarkupProbe& ctl)
{
    ctl.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

std::string Repeat(const std::string& piece, int nTimes)
{
    std::string s;
    for (int i = 0; i < nTimes; i++)
        s += piece;
    return s;
}

// Texts whose links run out of sight in every way the layout has: right of the client area in
// words of many sizes, shifted as subscripts and superscripts, a line break or a rule after them,
// a link that starts in sight and goes on out of it, words before them that are not plain or not
// as the run is, below the bottom (and moved back up by rules of negative size), in sizes whose
// widths meet the limits of int.
std::vector<std::string> OutOfSightTexts()
{
    std::string longLine = Repeat("word ", 20);
    std::vector<std::string> texts = {
        NestedTags(20000, 13),
        NestedTags(6000, 7) + "<br>" + NestedTags(6000, 8),
        longLine + "<a href=a>" + Repeat("<big>w ", 40) + "</a> after",
        longLine + "<a href=a><sub>" + Repeat("<big>w ", 30) + "</sub></a><a href=b><sup>" + Repeat("<small>v ", 30),
        longLine + "<a href=a><sub><sup>" + Repeat("<big>w ", 30),
        longLine + "<a href=a>" + Repeat("<big>w ", 30) + "<br>" + Repeat("<big>u ", 5) + "</a> next line",
        longLine + "<a href=a>" + Repeat("<big>w ", 30) + "<hr>" + Repeat("<big>u ", 5) + "</a> below the rule",
        "<a href=a>starts in sight " + longLine + Repeat("<b>w</b> ", 30) + "</a>",
        longLine + "\xCE\xB1\xCE\xB2 <a href=a>" + Repeat("<big>w ", 20) + "</a>",
        longLine + "<a href=a>" + Repeat("<big>w&amp;x ", 20) + Repeat("<big>c\rd ", 5) + "</a>",
        Repeat("line<br>", 12) + "<a href=a>" + Repeat("<big>w ", 20) + "<hr size=-400><big>up " + Repeat("<big>z ", 20),
        longLine + "<a href=a><font size=\"-1000000000\">huge " + Repeat("w ", 40) + "</font> back",
        longLine + "<a href=a><font size=\"-30000000\">" + Repeat("wide ", 300),
    };
    std::mt19937 rng(1213);
    for (int i = 0; i < 150; i++)
        texts.push_back(longLine + "<a href=r>" + RandomMarkup(rng) + "<a href=s>" + RandomMarkup(rng));
    return texts;
}

class MarkupDeferredSpots : public ::testing::Test
{
protected:
    CMarkupHost m_host;   // painted in its window: spots out of sight wait
    CMarkupHost m_exact;  // painted into memory DCs: every spot measured in the pass
    CMarkupProbe& m_ctl = m_host.m_ctl;

    void SetUp() override
    {
        m_ctl.SetMargins(10, 20);
        m_exact.m_ctl.SetMargins(10, 20);
    }
    // The exact state for a text, from the other control.
    LINK_STATE ExactState(const std::string& text)
    {
        m_exact.m_ctl.SetRawText(text.c_str());
        PaintIntoMemoryDC(m_exact.m_ctl);
        return ReadLinkState(m_exact.m_ctl);
    }
};
}  // namespace

// Painted in the window, then read: the same hot spots, link rectangles and layout end as a pass
// that measures everything.
TEST_F(MarkupDeferredSpots, SpotsMeasuredWhenReadAreThoseOfAPassThatMeasuresAll)
{
    for (const std::string& text : OutOfSightTexts())
    {
        LINK_STATE exact = ExactState(text);
        m_ctl.SetRawText(text.c_str());
        PaintInWindow(m_ctl);
        ExpectSameState(exact, ReadLinkState(m_ctl), text);
        if (HasFatalFailure())
            return;
    }
}

// The hover lookup measures what it needs itself: any point finds the first spot holding it, as
// with every spot measured, also points right of and below the control, before anything else
// read the spots.
TEST_F(MarkupDeferredSpots, APointFindsTheSpotItLiesInBeforeTheSpotsAreRead)
{
    std::vector<std::string> texts = OutOfSightTexts();
    texts.resize(13);  // the hand-made ones
    int nHits = 0;
    for (const std::string& text : texts)
    {
        LINK_STATE exact = ExactState(text);
        m_ctl.SetRawText(text.c_str());
        PaintInWindow(m_ctl);
        std::vector<POINT> points;
        for (int y = -10; y < 400; y += 7)
            for (int x = -30; x < 3000; x += 23)
                points.push_back({ x, y });
        for (const RECT& rc : exact.spots)
        {
            POINT corners[] = { { rc.left, rc.top }, { rc.left - 1, rc.top }, { rc.right - 1, rc.bottom - 1 },
                                { rc.right, rc.top }, { rc.left, rc.bottom } };
            points.insert(points.end(), std::begin(corners), std::end(corners));
        }
        for (POINT ptClient : points)
        {
            int nExpected = FirstSpotHolding(exact.spots, ptClient);
            POINT ptScreen = ptClient;
            ::ClientToScreen(m_ctl.m_hWnd, &ptScreen);
            ASSERT_EQ(m_ctl.FindLinkAt(ptScreen), nExpected)
                << "at " << ptClient.x << "," << ptClient.y << " in \"" << EscapeBytes(text.substr(0, 120)) << "\"";
            nHits += nExpected >= 0;
        }
    }
    EXPECT_GT(nHits, 500);  // the points do fall on spots
}

// A long text in many sizes inside a link: the paint makes the fonts of what can be seen only;
// a point inside the control needs none of the others; reading the links makes them.
TEST_F(MarkupDeferredSpots, FontsOfTextOutOfSightAreMadeOnlyWhenTheirSpotsAreAskedFor)
{
    std::string text = NestedTags(30000, 13);
    CGdiCounting counting;
    ASSERT_TRUE(counting.IsActive());
    int nBefore = CGdiCounting::FontsCreated();
    ExactState(text);
    int nExact = CGdiCounting::FontsCreated() - nBefore;
    ASSERT_GT(nExact, 100);  // the text does need many fonts

    m_ctl.SetRawText(text.c_str());
    nBefore = CGdiCounting::FontsCreated();
    PaintInWindow(m_ctl);
    for (int y = 0; y < 150; y += 10)
        m_ctl.FindLinkAt(m_host.ToScreen(200, y));
    int nPainted = CGdiCounting::FontsCreated() - nBefore;
    EXPECT_LT(nPainted, nExact / 4) << nExact;
    ExpectSameState(ExactState(text), ReadLinkState(m_ctl), text);
}

// A repaint starts afresh, or draws the last pass's calls again and keeps its results: either way
// the spots still waiting are those of the text shown, and a new text's spots are its own.
TEST_F(MarkupDeferredSpots, ARepaintOrANewTextReplacesTheSpotsStillWaiting)
{
    std::string first = Repeat("word ", 20) + "<a href=a>" + Repeat("<b>w</b><i>v</i>", 30);
    std::string second = Repeat("word ", 20) + "<a href=b>" + Repeat("<small>v ", 10);
    m_ctl.SetRawText(first.c_str());
    int nReplays = m_ctl.m_nReplays;
    for (int i = 0; i < 4; i++)
        PaintInWindow(m_ctl);
    EXPECT_GT(m_ctl.m_nReplays, nReplays);
    ASSERT_FALSE(m_ctl.m_aDeferredChains.empty());  // the spots still wait after the replays
    ExpectSameState(ExactState(first), ReadLinkState(m_ctl), first);
    m_ctl.SetRawText(first.c_str());
    PaintInWindow(m_ctl);
    m_ctl.SetWindowText(second.c_str());
    ExpectSameState(ExactState(second), ReadLinkState(m_ctl), second);
}
