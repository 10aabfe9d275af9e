// ReplayTests.cpp: a repaint of an unchanged text issues the calls of the pass before it again,
// and draws what that pass drew; any change of what a pass depends on makes the next paint a pass
#include "DrawingCorpus.h"
#include "EveryTagTip.h"
#include "GdiCallLog.h"
#include <functional>
#include <memory>

namespace
{
// What one paint of the control's window drew: its calls on the paint DC, the client's pixels
// after it, and whether it was drawn from the record.
struct PAINT
{
    std::vector<std::string> calls;
    std::vector<COLORREF> pixels;
    bool bReplayed = false;
};

std::vector<COLORREF> ClientPixels(HWND hWnd)
{
    CScreenPixels screen(hWnd);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < screen.Height(); y++)
    {
        for (int x = 0; x < screen.Width(); x++)
            pixels.push_back(screen.At(x, y));
    }
    return pixels;
}

PAINT Paint(CMarkupProbe& ctl, CGdiCallLog& log)
{
    int nReplays = ctl.m_nReplays;
    log.Clear();
    ctl.Invalidate(TRUE);
    ctl.UpdateWindow();
    PAINT paint;
    paint.calls = log.Calls();
    paint.pixels = ClientPixels(ctl.m_hWnd);
    paint.bReplayed = ctl.m_nReplays == nReplays + 1;
    EXPECT_LE(ctl.m_nReplays, nReplays + 1) << "one paint replayed more than once";
    return paint;
}

// The first call in which two logs differ, for the message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
    {
        if (a[i] != b[i])
            return "call " + std::to_string(i) + ":\n  pass:   " + a[i] + "\n  replay: " + b[i];
    }
    return "the logs have " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " calls";
}

// Everything a pass leaves for the links, the reader and the hover poll, as text.
std::string PassResults(CMarkupProbe& ctl)
{
    std::string s = "read:" + std::string((LPCTSTR)ctl.GetReadText()) + " y:" + std::to_string(ctl.m_nCurrentY) +
                    " timer:" + std::to_string(ctl.m_bTimerRunning);
    for (int i = 0; i < ctl.GetLinkCount(); i++)
    {
        const CMarkupStatic::LINK* pLink = ctl.GetLink(i);
        s += "\nlink " + std::string((LPCTSTR)pLink->strTarget) + " " + std::string((LPCTSTR)pLink->strText);
        for (const RECT& rc : pLink->aRects)
            s += " " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
                 std::to_string(rc.bottom);
    }
    for (int i = 0; i < ctl.m_aLinkRects.GetSize(); i++)
    {
        RECT rc = ctl.LinkRect(i);
        s += "\nspot " + std::string((LPCTSTR)ctl.m_aLinkURLs[i]) + " " + std::to_string(rc.left) + "," +
             std::to_string(rc.top) + "," + std::to_string(rc.right) + "," + std::to_string(rc.bottom);
    }
    return s;
}

// A text set with the ANSI setter, or with the wide one when wide is not empty.
struct TEXT_CASE
{
    const char* pszName;
    std::string text;
    std::wstring wide;
};

void SetText(CMarkupProbe& ctl, const TEXT_CASE& c)
{
    if (c.wide.empty())
        ctl.SetWindowText(c.text.c_str());
    else
        ctl.SetWindowTextW(c.wide.c_str());
}

std::vector<TEXT_CASE> ReplayTexts()
{
    std::vector<TEXT_CASE> cases = {
        { "every tag", g_szEveryTagTip, L"" },
        { "links", "See <A HREF=\"http://example.com/a\">the first link</A> and <A HREF=\"APP:none\">a command whose "
                   "text wraps over the end of the line and on</A>, then <B><A HREF=\"x\">bold</A></B> text.", L"" },
        { "rules", "Above<HR>between<HR SIZE=\"7\">below <FONT COLOR=\"#C00000\">in red<HR></FONT>and after", L"" },
        { "colours and faces", "<FONT BGCOLOR=\"yellow\">marked</FONT> <FONT FACE=\"Courier New\" SIZE=\"+2\">big "
                               "code</FONT> <CODE>code</CODE> x<SUB>2</SUB> y<SUP>3</SUP> <STRIKE>gone</STRIKE>", L"" },
        { "below the bottom", std::string(200, 'w') + " " + std::string(3000, ' ') + "<B>line</B> and more\r\n"
                              "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\nm\r\nn", L"" },
        { "covering faces", "", L"\u0393\u03B5\u03B9\u03AC \u03C3\u03BF\u03C5 <B>\u017C\u00F3\u0142w</B> \u0416 "
                                L"<I>\u20AC\u2122 \u0393\u03B5\u03B9\u03AC</I>" },
        { "outside the BMP", "", L"smile \xD83D\xDE00 and <B>\xD834\xDD1E clef</B> \xDBFF\xDFFF end" },
        { "empty", "", L"" },
    };
    std::mt19937 rng(1414);
    for (int i = 0; i < 12; i++)
        cases.push_back({ "random", RandomMarkup(rng), L"" });
    return cases;
}
}  // namespace

class ReplayTest : public ::testing::Test
{
protected:
    CGdiCallLog m_log;
};

// After a text is set, the first repaint runs a pass and keeps its calls; the next draws from
// them: the same calls in the same order, the same pixels, and every result of the pass kept.
TEST_F(ReplayTest, RepaintOfAnUnchangedTextIssuesThePassCallsAgain)
{
    ASSERT_TRUE(m_log.IsActive());
    CMarkupHost host;
    CMarkupProbe& ctl = host.m_ctl;
    ctl.SetMargins(10, 20);
    for (const TEXT_CASE& c : ReplayTexts())
    {
        SCOPED_TRACE(c.pszName + (": " + c.text.substr(0, 80)));
        SetText(ctl, c);
        PAINT pass = Paint(ctl, m_log);
        std::string strResults = PassResults(ctl);
        PAINT replay = Paint(ctl, m_log);
        PAINT again = Paint(ctl, m_log);
        EXPECT_FALSE(pass.bReplayed);
        // An empty text selects no font of the cache: there is nothing to gain.
        bool bKept = std::string(c.pszName) != "empty";
        EXPECT_EQ(replay.bReplayed, bKept);
        EXPECT_EQ(again.bReplayed, bKept);
        EXPECT_TRUE(pass.calls == replay.calls) << FirstDifference(pass.calls, replay.calls);
        EXPECT_TRUE(pass.calls == again.calls) << FirstDifference(pass.calls, again.calls);
        EXPECT_FALSE(pass.calls.empty());
        EXPECT_TRUE(pass.pixels == replay.pixels);
        EXPECT_TRUE(pass.pixels == again.pixels);
        EXPECT_EQ(PassResults(ctl), strResults);
    }
}

// The corpus's texts in its configurations (the sample tips, every tag, the edge cases and a share
// of the random texts): every repaint draws what the pass drew, and one whose pass was kept
// draws from it.
TEST_F(ReplayTest, CorpusRepaintsDrawWhatThePassDrew)
{
    ASSERT_TRUE(m_log.IsActive());
    std::vector<CORPUS_CASE> cases = DrawingCorpusCases();
    size_t nFirstRandom = 0;
    for (size_t i = 0; i < cases.size(); i++)
    {
        if (std::string(CorpusConfigs()[cases[i].nConfig].pszName) == "header")
            nFirstRandom = i + 1;
    }
    std::vector<std::unique_ptr<CMarkupHost>> hosts(CorpusConfigs().size());
    int nReplayed = 0, nCases = 0;
    for (size_t i = 0; i < cases.size(); i += i < nFirstRandom ? 1 : 25)
    {
        const CORPUS_CASE& c = cases[i];
        const CORPUS_CONFIG& config = CorpusConfigs()[c.nConfig];
        // One window at a time, so that no other covers the pixels read.
        for (size_t n = 0; n < hosts.size(); n++)
        {
            if ((int)n != c.nConfig)
                hosts[n].reset();
        }
        if (!hosts[c.nConfig])
        {
            hosts[c.nConfig].reset(new CMarkupHost(config.cx, config.cy, 0, config.pszFace, config.nHeight));
            hosts[c.nConfig]->m_ctl.SetMargins(config.nLeftMargin, config.nRightMargin);
        }
        CMarkupProbe& ctl = hosts[c.nConfig]->m_ctl;
        SCOPED_TRACE("case " + std::to_string(i) + " " + config.pszName + ": " + EscapeBytes(c.strText.substr(0, 120)));
        ctl.SetRawText(c.strText.c_str());
        // The first pass of a text begins in the font the last text ended in, and is kept only
        // when that is the font it ends in too; the next begins in its own, as every pass after it.
        PAINT pass = Paint(ctl, m_log);
        EXPECT_FALSE(pass.bReplayed);
        BOOL bKept = ctl.m_record.IsKept();
        if (!bKept)
        {
            pass = Paint(ctl, m_log);
            EXPECT_FALSE(pass.bReplayed);
            bKept = ctl.m_record.IsKept();
        }
        std::string strResults = PassResults(ctl);
        PAINT replay = Paint(ctl, m_log);
        EXPECT_EQ(replay.bReplayed, bKept != FALSE);
        EXPECT_TRUE(pass.calls == replay.calls) << FirstDifference(pass.calls, replay.calls);
        EXPECT_TRUE(pass.pixels == replay.pixels);
        EXPECT_EQ(PassResults(ctl), strResults);
        nReplayed += replay.bReplayed;
        nCases++;
    }
    // Random markup may switch between more fonts than the cache keeps, which it then deletes
    // during a pass; most texts do not.
    EXPECT_GT(nReplayed, nCases * 3 / 4);
}

namespace
{
// A change of one thing a pass depends on, made to a control whose text is set and painted.
struct CHANGE_CASE
{
    const char* pszName;
    TEXT_CASE text;
    std::function<void(CMarkupHost&)> change;
    bool bDrawsOtherwise;  // the change shows
};

const char g_szLinked[] = "Go <A HREF=\"APP:none\">somewhere</A> or <A HREF=\"http://example.com/\">there</A>, "
                          "<B>bold</B> and <I>italic</I><HR>words after the rule that wrap onto the next line";

// Sends WM_PRINTCLIENT with the window's own DC, set up by prepare first.
void PrintInto(CMarkupHost& host, const std::function<void(HDC)>& prepare)
{
    HDC hDC = ::GetDC(host.m_hWndStatic);
    prepare(hDC);
    ::SendMessageA(host.m_hWndStatic, WM_PRINTCLIENT, (WPARAM)hDC, PRF_CLIENT);
    ::ReleaseDC(host.m_hWndStatic, hDC);
}

std::vector<CHANGE_CASE> ChangeCases(HFONT hOtherFont)
{
    const TEXT_CASE linked = { "linked", g_szLinked, L"" };
    const TEXT_CASE greek = { "greek", "", L"\u0393\u03B5\u03B9\u03AC \u03C3\u03BF\u03C5 <B>\u017C\u00F3\u0142w</B> x" };
    return {
        { "a new text", linked, [](CMarkupHost& h) { h.m_ctl.SetWindowText("another <B>text</B>"); }, true },
        { "WM_SETTEXT alone", linked, [](CMarkupHost& h) { h.m_ctl.SetRawText("raw <I>text</I>"); }, true },
        { "the same text again", linked, [](CMarkupHost& h) { h.m_ctl.SetRawText(g_szLinked); }, false },
        { "a log font", linked,
          [](CMarkupHost& h) {
              LOGFONTA lf;
              ::GetObjectA(h.m_font.m_hObject, sizeof(lf), &lf);
              lf.lfHeight = -17;
              h.m_ctl.SetLogFont(&lf);
          },
          true },
        { "WM_SETFONT", linked,
          [hOtherFont](CMarkupHost& h) { ::SendMessageA(h.m_hWndStatic, WM_SETFONT, (WPARAM)hOtherFont, FALSE); }, true },
        { "margins", linked, [](CMarkupHost& h) { h.m_ctl.SetMargins(40, 5); }, true },
        { "text colour", linked, [](CMarkupHost& h) { h.m_ctl.SetTextColor(RGB(0xC0, 0, 0)); }, true },
        { "background", linked, [](CMarkupHost& h) { h.m_ctl.SetBkColor(RGB(0xFF, 0xFF, 0xC0)); }, true },
        { "a followed link", linked, [](CMarkupHost& h) { h.m_ctl.GotoLink("APP:none", SW_SHOW); }, false },
        { "a size", linked,
          [](CMarkupHost& h) {
              ::SetWindowPos(h.m_hWndStatic, NULL, 0, 0, 250, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
          },
          true },
        { "run fonts deleted", linked,
          [](CMarkupHost& h) { h.m_ctl.m_runFonts.DeleteAllExcept((HFONT)h.m_ctl.m_font.m_hObject); }, false },
        { "covering faces deleted", greek, [](CMarkupHost& h) { h.m_ctl.m_fallback.Reset(); }, false },
        { "a pass into a metafile", greek,
          [](CMarkupHost& h) { EXPECT_FALSE(RecordPaint(h.m_ctl).texts.empty()); }, false },
        { "a print with character extra", linked,
          [](CMarkupHost& h) { PrintInto(h, [](HDC hDC) { ::SetTextCharacterExtra(hDC, 3); }); }, false },
        { "a print in another map mode", linked,
          [](CMarkupHost& h) { PrintInto(h, [](HDC hDC) { ::SetMapMode(hDC, MM_TWIPS); }); }, false },
        { "a print in the advanced graphics mode", greek,
          [](CMarkupHost& h) { PrintInto(h, [](HDC hDC) { ::SetGraphicsMode(hDC, GM_ADVANCED); }); }, false },
        { "a print with a transparent background", greek,
          [](CMarkupHost& h) { PrintInto(h, [](HDC hDC) { ::SetBkMode(hDC, TRANSPARENT); }); }, false },
    };
}
}  // namespace

// After each change the next paint runs a pass, which draws what a control given the same text
// and change draws; the paint after that runs a pass again (whose calls are kept), and the next
// one draws from them.
TEST_F(ReplayTest, EveryChangeOfWhatAPassDependsOnMakesThePaintAPass)
{
    ASSERT_TRUE(m_log.IsActive());
    CFont otherFont;
    otherFont.Attach(MakeFont("Courier New", -15));
    for (const CHANGE_CASE& c : ChangeCases((HFONT)otherFont.m_hObject))
    {
        SCOPED_TRACE(c.pszName);
        std::vector<COLORREF> expected;
        {
            CMarkupHost fresh;
            SetText(fresh.m_ctl, c.text);
            c.change(fresh);
            expected = Paint(fresh.m_ctl, m_log).pixels;
        }
        CMarkupHost host;
        CMarkupProbe& ctl = host.m_ctl;
        SetText(ctl, c.text);
        PAINT before = Paint(ctl, m_log);
        ASSERT_TRUE(Paint(ctl, m_log).bReplayed) << "the pass before the change was not kept";
        int nReplays = ctl.m_nReplays;
        c.change(host);
        EXPECT_EQ(ctl.m_nReplays, nReplays) << "the change itself drew from the record";
        PAINT after = Paint(ctl, m_log);
        EXPECT_FALSE(after.bReplayed);
        EXPECT_TRUE(after.pixels == expected) << "the paint after the change draws unlike a control made so";
        EXPECT_EQ(after.pixels != before.pixels, c.bDrawsOtherwise);
        PAINT settled = Paint(ctl, m_log);
        PAINT replay = Paint(ctl, m_log);
        EXPECT_TRUE(settled.bReplayed || replay.bReplayed) << "the record is never kept again";
        EXPECT_TRUE(replay.bReplayed);
        EXPECT_TRUE(replay.pixels == after.pixels);
        EXPECT_TRUE(replay.calls == settled.calls) << FirstDifference(settled.calls, replay.calls);
    }
}

// A pass of more drawing calls, or of more text, than the record keeps is not kept: every paint
// runs it, and draws the same.
TEST_F(ReplayTest, PassTooLongToKeepRunsEveryTime)
{
    ASSERT_TRUE(m_log.IsActive());
    std::string strManyRuns;
    for (int i = 0; i < 6000; i++)
        strManyRuns += "<B>a b</B><I>c d</I>";
    const struct
    {
        const char* pszName;
        std::string text;
        size_t nLeastCalls;  // the pass makes more calls than this
    } cases[] = {
        { "many runs", strManyRuns, CPaintRecord::MAX_CALLS },
        { "one long word", std::string(CPaintRecord::MAX_UNITS + 10, 'i'), 5 },
    };
    CMarkupHost host(1000, 800, 0, "Tahoma", -8);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        host.m_ctl.SetWindowText(c.text.c_str());
        PAINT first = Paint(host.m_ctl, m_log);
        EXPECT_FALSE(host.m_ctl.m_record.IsKept());
        PAINT second = Paint(host.m_ctl, m_log);
        EXPECT_FALSE(second.bReplayed);
        EXPECT_GT(first.calls.size(), c.nLeastCalls);
        EXPECT_TRUE(first.calls == second.calls) << FirstDifference(first.calls, second.calls);
        EXPECT_TRUE(first.pixels == second.pixels);
    }
}
