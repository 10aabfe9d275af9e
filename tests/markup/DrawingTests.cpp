// DrawingTests.cpp: what a paint pass of the markup control draws, read back from a metafile
#include "MarkupTestUtil.h"

namespace
{
// Many tests set the right margin to kCX minus a measured text width, which fixes the wrapping
// width to the pixel whatever the font measures.
const int kCX = 380, kCY = 150;

// GoogleTest makes a new fixture object for each test, so margins, colours and fonts set in one
// test do not reach the next. Expected positions are built from measured extents and not from
// fixed pixel numbers.
class MarkupDrawing : public ::testing::Test
{
protected:
    CMarkupHost m_host{ kCX, kCY };
    // Reads the handle out of m_host, so it must stay declared after it: members are initialised
    // in the order of declaration.
    HFONT m_hFont = (HFONT)m_host.m_font.m_hObject;
    CFont m_bold;
    // The height of one line in the base font, known only after SetUp.
    int m_h = 0;

    void SetUp() override
    {
        // Same face and height as the base font, so that WBold measures what a bold run takes up.
        m_bold.Attach(MakeFont("Tahoma", -13, FW_BOLD));
        m_h = Extent(m_hFont, "Xy").cy;
    }
    // Replaces only the text. Margins, colours and a log font set earlier in the test still apply
    // to each later call.
    CDrawing Paint(const std::string& text)
    {
        m_host.m_ctl.SetRawText(text.c_str());
        return RecordPaint(m_host.m_ctl);
    }
    // Measures in the base font only; runs of another size or face need their own font for
    // measuring.
    int W(const std::string& s) { return Extent(m_hFont, s).cx; }
    int WBold(const std::string& s) { return Extent((HFONT)m_bold.m_hObject, s).cx; }
};

struct EXPECTED_TEXT
{
    std::string text;
    int x, y;
};

void ExpectTexts(const CDrawing& drawing, const std::vector<EXPECTED_TEXT>& expected)
{
    // ASSERT_EQ returns from this helper only, and the calling test goes on. A test that indexes
    // drawing.texts afterwards must check the size again itself.
    ASSERT_EQ(drawing.texts.size(), expected.size()) << drawing.AllText();
    for (size_t i = 0; i < expected.size(); i++)
    {
        EXPECT_EQ(drawing.texts[i].text, expected[i].text) << "output " << i;
        EXPECT_EQ(drawing.texts[i].x, expected[i].x) << "output " << i << " '" << expected[i].text << "'";
        EXPECT_EQ(drawing.texts[i].y, expected[i].y) << "output " << i << " '" << expected[i].text << "'";
    }
}
}  // namespace

TEST_F(MarkupDrawing, FillsTheWholeClientAreaWithTheBackgroundFirst)
{
    // Margins that are not zero show that the fill ignores them and still covers the client area
    // from corner to corner.
    m_host.m_ctl.SetMargins(10, 20);
    CDrawing drawing = Paint("");
    ASSERT_FALSE(drawing.fills.empty());
    EXPECT_EQ(CRect(drawing.fills[0].rc), CRect(0, 0, kCX, kCY));
    EXPECT_TRUE(drawing.texts.empty());
}

TEST_F(MarkupDrawing, WrapsLessThanThreePixelsBeforeTheRightEdge)
{
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps on running far away from home";
    // The last pair leaves a width of 140 pixels, which forces many short lines; the first leaves
    // the whole 380.
    const int aMargins[][2] = { { 0, 0 }, { 10, 20 }, { 7, 3 }, { 150, 90 } };
    for (const auto& margins : aMargins)
    {
        m_host.m_ctl.SetMargins(margins[0], margins[1]);
        CDrawing drawing = Paint(text);
        const int nWidth = kCX - margins[0] - margins[1];
        ASSERT_GT(drawing.texts.size(), 1u);
        // The joined outputs equal the input, so the space at which a line breaks is still drawn,
        // at the end of that line.
        EXPECT_EQ(drawing.AllText(), text);
        for (size_t i = 0; i < drawing.texts.size(); i++)
        {
            const CDrawnText& line = drawing.texts[i];
            EXPECT_EQ(line.x, margins[0]);
            EXPECT_EQ(line.y, (int)i * m_h);
            // The limit lies 3 pixels before the right margin, and the measured text includes the
            // line's trailing space. With margins 10 and 20 the width is 350, and a line may take
            // up to 347 of it.
            EXPECT_LE(line.x + W(line.text), kCX - margins[1] - 3) << line.text;
            if (i + 1 < drawing.texts.size())
            {
                // The next line's first word would not have fitted on this one.
                std::string next = drawing.texts[i + 1].text;
                size_t nSpace = next.find(' ');
                // The word is measured with the space after it, as it would have been drawn on
                // this line.
                std::string word = nSpace == std::string::npos ? next : next.substr(0, nSpace + 1);
                // Going past the limit of nWidth - 3 means reaching at least nWidth - 2: for a
                // width of 350, line and word together must measure 348 or more.
                EXPECT_GE(W(line.text + word), nWidth - 2) << line.text << "|" << word << "|" << next;
            }
        }
    }
}

TEST_F(MarkupDrawing, WrapLimitToThePixel)
{
    const int nLine = W("aaaa bbbb cccc");
    struct { int nReserve; bool bOneLine; } cases[] = {
        { 4, true },   // the last word ends one pixel before the limit
        { 3, true },   // exactly at the limit
        { 2, false },  // one pixel past it
    };
    for (const auto& c : cases)
    {
        // The width becomes nLine plus the reserve and the limit lies 3 pixels before that:
        // reserves of 4, 3 and 2 put it at nLine + 1, nLine and nLine - 1.
        m_host.m_ctl.SetMargins(0, kCX - (nLine + c.nReserve));
        if (c.bOneLine)
            ExpectTexts(Paint("aaaa bbbb cccc"), { { "aaaa bbbb cccc", 0, 0 } });
        else
            ExpectTexts(Paint("aaaa bbbb cccc"), { { "aaaa bbbb ", 0, 0 }, { "cccc", 0, m_h } });
        // The failures inside ExpectTexts do not tell which row was painted, so this adds the
        // reserve and ends the test at the first bad row.
        if (HasFailure())
            FAIL() << "reserve " << c.nReserve;
    }
}

TEST_F(MarkupDrawing, NbspBindsTwoWordsForWrapping)
{
    // Includes the space after the pair, which counts in the fitting. With the 3 pixels added
    // below, the pair ends exactly at the limit.
    const int nPair = W("aaaa bbbb ");
    // Room for the joined pair but not for the word after it: the break comes before "cccc".
    m_host.m_ctl.SetMargins(0, kCX - (nPair + 3));
    ExpectTexts(Paint("aaaa&nbsp;bbbb cccc"), { { "aaaa bbbb ", 0, 0 }, { "cccc", 0, m_h } });
    // Too narrow for the pair: it overflows on a line of its own instead of breaking inside.
    m_host.m_ctl.SetMargins(0, kCX - (W("aaaa ") + 3));
    // The pair is too wide but stands first, so it stays on the first line and no empty line is
    // put before it. The non-breaking space is drawn as an ordinary one.
    ExpectTexts(Paint("aaaa&nbsp;bbbb cccc"), { { "aaaa bbbb ", 0, 0 }, { "cccc", 0, m_h } });
    // The same width with an ordinary space breaks after each word, which shows that the entity
    // caused the binding above.
    ExpectTexts(Paint("aaaa bbbb cccc"), { { "aaaa ", 0, 0 }, { "bbbb ", 0, m_h }, { "cccc", 0, 2 * m_h } });
}

TEST_F(MarkupDrawing, LineEnds)
{
    // CR LF and a lone LF both draw one space at the end of the line and start a new one.
    ExpectTexts(Paint("one\r\ntwo"), { { "one ", 0, 0 }, { "two", 0, m_h } });
    ExpectTexts(Paint("one\ntwo"), { { "one ", 0, 0 }, { "two", 0, m_h } });
    // A lone CR ends no line and is not drawn; of two in a row, one remains in the text.
    ExpectTexts(Paint("one\rtwo"), { { "onetwo", 0, 0 } });
    ExpectTexts(Paint("one\r\rtwo"), { { "one\rtwo", 0, 0 } });
}

TEST_F(MarkupDrawing, LeadingSpacesAreDroppedOnlyAtTheStartOfALine)
{
    m_host.m_ctl.SetMargins(5, 0);
    ExpectTexts(Paint("   abc"), { { "abc", 5, 0 } });
    // The empty element splits the text into two runs. The spaces open the second run but not the
    // line, so they are kept.
    ExpectTexts(Paint("x<i></i>   abc"), { { "x", 5, 0 }, { "   abc", 5 + W("x"), 0 } });
    // The single space belongs to the break and is drawn after "x"; the three typed spaces open
    // the new line and are dropped.
    ExpectTexts(Paint("x<br>   abc"), { { "x", 5, 0 }, { " ", 5 + W("x"), 0 }, { "abc", 5, m_h } });
}

TEST_F(MarkupDrawing, RunsOnOneLineAbut)
{
    m_host.m_ctl.SetMargins(7, 0);
    CDrawing drawing = Paint("plain<b>bold</b> more");
    // Each start is the left margin plus the widths before it, with the bold part measured in the
    // bold font.
    ExpectTexts(drawing, { { "plain", 7, 0 }, { "bold", 7 + W("plain"), 0 }, { " more", 7 + W("plain") + WBold("bold"), 0 } });
    // Needed although ExpectTexts compared the size: its assertion does not stop this test, and
    // the lines below index three entries.
    ASSERT_EQ(drawing.texts.size(), 3u);
    EXPECT_EQ(drawing.texts[0].lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(drawing.texts[1].lf.lfWeight, FW_BOLD);
    EXPECT_EQ(drawing.texts[2].lf.lfWeight, FW_NORMAL);
}

TEST_F(MarkupDrawing, AnOverWideWordOverflowsOnItsOwnLine)
{
    const std::string wide(60, 'm');
    m_host.m_ctl.SetMargins(0, kCX - 100);
    // Guards the premise: the word must be wider than the 100 pixels left between the margins.
    ASSERT_GT(W(wide), 100);
    // The wide word is not split. It moves to a new line, keeps its trailing space and pushes the
    // following words down one line.
    ExpectTexts(Paint("a b " + wide + " c d"), { { "a b ", 0, 0 }, { wide + " ", 0, m_h }, { "c d", 0, 2 * m_h } });
}

TEST_F(MarkupDrawing, LinesBelowTheBottomAreNotDrawn)
{
    std::string text;
    for (int i = 0; i < 20; i++)
        text += "line" + std::to_string(i) + "<br>";
    CDrawing drawing = Paint(text);
    int nFit = 0;
    // Counts the lines that fit completely. If m_h were 16, nine lines would take 144 of the 150
    // pixels and a tenth would not fit.
    while ((nFit + 1) * m_h <= kCY)
        nFit++;
    ASSERT_EQ((int)drawing.texts.size(), 2 * nFit);  // each line and the space of its break
    for (const CDrawnText& t : drawing.texts)
        EXPECT_LE(t.y, kCY - m_h);
    EXPECT_EQ(drawing.texts.back().text, " ");
    // Every line gives two outputs, its text and the space of its break, so the text of the last
    // line that fits is at twice its index. Nine lines would give 18 outputs, with "line8" at 16.
    EXPECT_EQ(drawing.texts[2 * (nFit - 1)].text, "line" + std::to_string(nFit - 1));
}

// A raised run is half an ascent above its line and a lowered one below; a line that holds a
// raised run starts low enough for it, and the line after a lowered run starts below it.
TEST_F(MarkupDrawing, SubAndSupShiftByHalfTheAscentInsideTheirLine)
{
    const int nShift = Metrics(m_hFont).tmAscent / 2;
    ASSERT_GT(nShift, 0);
    // A raised run pushes its whole line down by the shift and then stands at the line's top.
    // Lowering and raising cancel out, and a second nested <sub> adds nothing to the first.
    struct { const char* pszMarkup; int yLine, yB; } cases[] = {
        { "a<sub>b</sub>c", 0, nShift },
        { "a<sup>b</sup>c", nShift, 0 },
        { "a<sub><sup>b</sup></sub>c", 0, 0 },
        { "a<sub><sub>b</sub></sub>c", 0, nShift },
    };
    for (const auto& c : cases)
        ExpectTexts(Paint(c.pszMarkup), { { "a", 0, c.yLine }, { "b", W("a"), c.yB }, { "c", W("ab"), c.yLine } });
    // The second line: below the first, and below its lowered text.
    ExpectTexts(Paint("a<br>b<sup>c</sup>"), { { "a", 0, 0 }, { " ", W("a"), 0 }, { "b", 0, m_h + nShift }, { "c", W("b"), m_h } });
    // The lowered "b" reaches nShift below its line, so the next line starts that much lower than
    // in the plain case after it.
    ExpectTexts(Paint("a<sub>b</sub><br>c"),
                { { "a", 0, 0 }, { "b", W("a"), nShift }, { " ", W("ab"), 0 }, { "c", 0, m_h + nShift } });
    ExpectTexts(Paint("a<br>b"), { { "a", 0, 0 }, { " ", W("a"), 0 }, { "b", 0, m_h } });
}

TEST_F(MarkupDrawing, AShiftedRunThatWrapsMovesAllItsLines)
{
    const int nShift = Metrics(m_hFont).tmAscent / 2;
    // Leaves room for exactly two words with their spaces, so the third word of the lowered run
    // wraps.
    m_host.m_ctl.SetMargins(0, kCX - (W("word word ") + 3));
    // The second line holds the lowered "word" and the plain "x": it starts below the first line's
    // lowered text, and its own lowered text below that.
    ExpectTexts(Paint("<sub>word word word</sub>x"),
                { { "word word ", 0, nShift }, { "word", 0, m_h + 2 * nShift }, { "x", W("word"), m_h + nShift } });
}

TEST_F(MarkupDrawing, RuleSpansTheClientWidthInTheTextColourAndMovesTextDown)
{
    m_host.m_ctl.SetMargins(10, 20);
    m_host.m_ctl.SetWindowText("");
    m_host.m_ctl.SetTextColor(RGB(1, 2, 3));
    // The tag name only has to begin with HR, in any case. SIZE is read as an unquoted number, so
    // a quoted one gives width 0; the last row covers this.
    struct { const char* pszMarkup; int nWidth; COLORREF cr; } cases[] = {
        { "a<hr>b", 2, RGB(1, 2, 3) },
        { "a<hr size=5>b", 5, RGB(1, 2, 3) },
        { "a<HRule SIZE=4>b", 4, RGB(1, 2, 3) },
        { "a<font color=\"red\"><hr size=1></font>b", 1, RGB(255, 0, 0) },
        { "a<hr size=\"3\">b", 0, RGB(1, 2, 3) },
    };
    for (const auto& c : cases)
    {
        CDrawing drawing = Paint(c.pszMarkup);
        ASSERT_EQ(drawing.lines.size(), 1u) << c.pszMarkup;
        const CDrawnLine& line = drawing.lines[0];
        // The rule runs from edge to edge although the margins are 10 and 20; the text after it
        // still starts at the left margin.
        EXPECT_EQ(line.ptFrom.x, 0);
        EXPECT_EQ(line.ptTo.x, kCX);
        EXPECT_EQ(line.ptFrom.y, m_h);
        EXPECT_EQ(line.ptTo.y, m_h);
        EXPECT_EQ(line.nWidth, c.nWidth) << c.pszMarkup;
        EXPECT_EQ(line.crColor, c.cr) << c.pszMarkup;
        ASSERT_FALSE(drawing.texts.empty());
        EXPECT_EQ(drawing.texts.back().text, "b");
        EXPECT_EQ(drawing.texts.back().x, 10);
        // The text moves down by the width of the rule. A width of 0 moves it by nothing, although
        // GDI draws such a pen one pixel wide.
        EXPECT_EQ(drawing.texts.back().y, m_h + (c.nWidth > 0 ? c.nWidth : 0)) << c.pszMarkup;
    }
}

TEST_F(MarkupDrawing, RuleWidthComesFromTheLastSizeSeen)
{
    // Rules without a SIZE repeat the last width set by a tag. The "SIZE=9 >" here is plain text
    // after the last rule and must not be taken for its attribute.
    CDrawing drawing = Paint("<hr size=5>a<hr>b<hr>c SIZE=9 > d");
    ASSERT_EQ(drawing.lines.size(), 3u);
    for (const CDrawnLine& line : drawing.lines)
        EXPECT_EQ(line.nWidth, 5);
    // A later paint starts again from the width 2 for rules before any SIZE.
    drawing = Paint("a<hr>b<hr size=7>c");
    ASSERT_EQ(drawing.lines.size(), 2u);
    EXPECT_EQ(drawing.lines[0].nWidth, 2);
    // The paint before ended with width 7; the same text painted again must still start with 2.
    drawing = Paint("a<hr>b<hr size=7>c");
    EXPECT_EQ(drawing.lines[0].nWidth, 2);
}

TEST_F(MarkupDrawing, BreaksAndTheLineBreakRun)
{
    const int nBold = WBold("a");
    // The space of the break stands right after the bold text, and the next text returns to the
    // left edge.
    ExpectTexts(Paint("<b>a</b><br>c"), { { "a", 0, 0 }, { " ", nBold, 0 }, { "c", 0, m_h } });
    ExpectTexts(Paint("<b>a</b>\r\n<i>c</i>"), { { "a", 0, 0 }, { " ", nBold, 0 }, { "c", 0, m_h } });
    // A lone LF is a line end, but not the line-break run: the line goes on after its space.
    ExpectTexts(Paint("<b>a</b>\n<i>c</i>"), { { "a", 0, 0 }, { " ", nBold, 0 }, { "c", nBold + W(" "), m_h } });
    // Tag names match in any case, but "<br >" with a space is no tag: its '<' is drawn as a run
    // of its own and the rest as plain text.
    ExpectTexts(Paint("a<BR>b<br >c"), { { "a", 0, 0 }, { " ", W("a"), 0 }, { "b", 0, m_h }, { "<", W("b"), m_h }, { "br >c", W("b<"), m_h } });
}

// On the screen, the space a line break leaves is exactly one space wide in its run's font and
// background, right after the line's text: in the bold run's background, both short lines fill
// their cells and no pixel beyond them.
TEST_F(MarkupDrawing, TheSpaceOfALineBreakFillsItsCellOnTheScreen)
{
    m_host.m_ctl.SetMargins(0, 0);
    m_host.m_ctl.SetWindowText("<b><font bgcolor=\"#FF0000\">a<br>b<br></font></b>");
    const COLORREF crRed = RGB(255, 0, 0);
    CScreenPixels pixels(m_host.m_ctl.m_hWnd);
    const int nA = WBold("a"), nB = WBold("b"), nSpace = WBold(" ");
    for (int nLine = 0; nLine < 2; nLine++)
    {
        int nText = nLine == 0 ? nA : nB;
        // The cell starts where the line's letter ends. A space has no ink, so every pixel of the
        // cell must show the background colour.
        CRect rcSpace(nText, nLine * m_h, nText + nSpace, (nLine + 1) * m_h);
        EXPECT_EQ(pixels.Count(rcSpace, crRed), rcSpace.Width() * rcSpace.Height()) << "line " << nLine;
        // A strip four pixels wide right after the cell shows that the background does not run on
        // past the space.
        CRect rcBeyond(rcSpace.right, rcSpace.top, rcSpace.right + 4, rcSpace.bottom);
        EXPECT_EQ(pixels.Count(rcBeyond, crRed), 0) << "line " << nLine;
    }
}

TEST_F(MarkupDrawing, OnlyTheExactBytesCrLfAreTheLineBreakRun)
{
    // A soft hyphen (0xAD) weighs nothing in a linguistic comparison, but such a run is no line
    // break: the next word goes on where the run ended.
    for (const char* pszRun : { "\xAD\r\n", "\r\xAD\n", "\r\n\xAD", "\xAD\r\n\xAD" })
    {
        CDrawing drawing = Paint(std::string("<b>a</b>") + pszRun + "<i>c</i>");
        ASSERT_GE(drawing.texts.size(), 3u) << drawing.AllText();
        const CDrawnText& next = drawing.texts.back();
        const CDrawnText& run = drawing.texts[drawing.texts.size() - 2];
        ASSERT_EQ("c", next.text);
        // After a real line-break run the next text would start at the left edge; here it must
        // start at the end of the run before it.
        EXPECT_EQ(run.x + W(run.text), next.x) << drawing.AllText();
        EXPECT_NE(0, next.x) << drawing.AllText();
    }
}

TEST_F(MarkupDrawing, FontColoursSizeAndFaceUntilEndFontThenDownByTheDescent)
{
    CDrawing drawing = Paint("<font color=\"red\" bgcolor=\"#00ff00\" size=\"+8\" face=\"Times New Roman\">X</font>Y");
    ASSERT_EQ(drawing.texts.size(), 2u);
    const CDrawnText& x = drawing.texts[0];
    const CDrawnText& y = drawing.texts[1];
    EXPECT_EQ(x.crText, RGB(255, 0, 0));
    EXPECT_EQ(x.crBk, RGB(0, 255, 0));
    // A positive size makes the font larger, which for a negative lfHeight means further from
    // zero: -13 with "+8" gives -21.
    EXPECT_EQ(x.lf.lfHeight, -21);
    EXPECT_STREQ(x.lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(y.crText, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(y.crBk, ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(y.lf.lfHeight, -13);
    EXPECT_STREQ(y.lf.lfFaceName, "Tahoma");
    CFont big;
    big.Attach(MakeFont("Times New Roman", -21));
    // "Y" starts after the width of "X" in the large font, so it has to be measured in that font
    // and not in the base one.
    EXPECT_EQ(y.x, Extent((HFONT)big.m_hObject, "X").cx);
    // "Y" is the first text after the end tag and stands lower than the line's top by the descent
    // of the font just ended.
    EXPECT_EQ(y.y, Metrics((HFONT)big.m_hObject).tmDescent);
}

TEST_F(MarkupDrawing, FontAttributeEdgeCases)
{
    // Sizes are relative to the base height of -13: "-3" gives -10 and "+2" gives -15. An empty
    // face is taken as it is, and a long one is cut to the 31 characters that fit before the
    // terminator in lfFaceName.
    struct { const char* pszMarkup; COLORREF crText; const char* pszFace; int nHeight; } cases[] = {
        // An unquoted value takes the quoted value of a later attribute, which is then not applied.
        { "<font color=red face=\"blue\">x", RGB(0, 0, 255), "Tahoma", -13 },
        // An unquoted value with no quote after it changes nothing, and later attributes are ignored.
        { "<font color=red size=9>x", ::GetSysColor(COLOR_WINDOWTEXT), "Tahoma", -13 },
        { "<font face=\"\">x", ::GetSysColor(COLOR_WINDOWTEXT), "", -13 },
        { "<FONT SIZE=\"-3\" COLOR=\"Navy\">x", RGB(0, 0, 128), "Tahoma", -10 },
        { "<font face=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\">x", ::GetSysColor(COLOR_WINDOWTEXT),
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", -13 },
        { "<fontsize=\"+2\">x", ::GetSysColor(COLOR_WINDOWTEXT), "Tahoma", -15 },
    };
    for (const auto& c : cases)
    {
        CDrawing drawing = Paint(c.pszMarkup);
        ASSERT_EQ(drawing.texts.size(), 1u) << c.pszMarkup;
        EXPECT_EQ(drawing.texts[0].text, "x");
        EXPECT_EQ(drawing.texts[0].crText, c.crText) << c.pszMarkup;
        EXPECT_STREQ(drawing.texts[0].lf.lfFaceName, c.pszFace) << c.pszMarkup;
        EXPECT_EQ(drawing.texts[0].lf.lfHeight, c.nHeight) << c.pszMarkup;
    }
}

TEST_F(MarkupDrawing, CodeSelectsCourierNewUntilEndCode)
{
    CDrawing drawing = Paint("<code>x</code>y");
    ASSERT_EQ(drawing.texts.size(), 2u);
    EXPECT_STREQ(drawing.texts[0].lf.lfFaceName, "Courier New");
    // The tag changes only the face; the height stays that of the base font.
    EXPECT_EQ(drawing.texts[0].lf.lfHeight, -13);
    EXPECT_STREQ(drawing.texts[1].lf.lfFaceName, "Tahoma");
}

TEST_F(MarkupDrawing, BigAndSmallChangeTheHeightByOneUnit)
{
    // Each tag moves the height by one without looking for its partner. In the third row </font>
    // has already restored -13, so </big> goes on to -12; a lone </big> does the same.
    struct { const char* pszMarkup; std::vector<int> heights; } cases[] = {
        { "<big><big>x</big>y", { -15, -14 } },
        { "<small>x</small>y", { -12, -13 } },
        { "<big><font color=\"red\">x</font></big>y", { -14, -12 } },
        { "</big>x", { -12 } },
    };
    for (const auto& c : cases)
    {
        CDrawing drawing = Paint(c.pszMarkup);
        ASSERT_EQ(drawing.texts.size(), c.heights.size()) << c.pszMarkup;
        for (size_t i = 0; i < c.heights.size(); i++)
            EXPECT_EQ(drawing.texts[i].lf.lfHeight, c.heights[i]) << c.pszMarkup << " " << i;
    }
}

TEST_F(MarkupDrawing, EntitiesAreDecodedOnceAndNeverFormTags)
{
    // Decoded text is not decoded or parsed again: "&amp;lt;" shows "&lt;", and "&lt;b&gt;" shows
    // a tag without making text bold. Names in another case, or without the semicolon, stay as
    // typed.
    struct { const char* pszMarkup; std::string drawn; } cases[] = {
        { "&amp;lt;", "&lt;" },
        { "&lt;b&gt;x", "<b>x" },
        { "&AMP;&Lt;&amp", "&AMP;&Lt;&amp" },
        { "a\x01\x7F" "b", "a b" },
        { "&amp;&bull;&copy;&euro;&gt;&iquest;&lt;&nbsp;&para;&pound;&quot;&reg;&trade;",
          "\x26\x95\xA9\x80\x3E\xBF\x3C\x20\xB6\xA3\x22\xAE\x99" },
    };
    // The high bytes in the table are Windows-1252 codes, such as 0x80 for the euro sign, so the
    // test stops under any other ANSI code page.
    ASSERT_EQ(::GetACP(), 1252u);
    for (const auto& c : cases)
    {
        CDrawing drawing = Paint(c.pszMarkup);
        EXPECT_EQ(drawing.AllText(), c.drawn) << c.pszMarkup;
        for (const CDrawnText& t : drawing.texts)
            EXPECT_EQ(t.lf.lfWeight, FW_NORMAL) << c.pszMarkup;
    }
}

TEST_F(MarkupDrawing, UnknownTagsAndLoneLessThanAreDrawnAsText)
{
    // A '<' that opens no known tag becomes a run of one character, and the text up to the next
    // '<' becomes another. Thus "<<<z" gives four outputs.
    struct { const char* pszMarkup; std::vector<std::string> runs; } cases[] = {
        { "a<b", { "a", "<", "b" } },
        { "x<", { "x", "<" } },
        { "<<<z", { "<", "<", "<", "z" } },
        { "<b >x", { "<", "b >x" } },
        { "<p>q</p>", { "<", "p>q", "<", "/p>" } },
        { "<br/>x", { "<", "br/>x" } },
        // FONT, A HREF and HR with no '>' after them: the '<' is text and the rest goes on.
        { "<font color=\"red\" x", { "<", "font color=\"red\" x" } },
        { "<a href=\"app:x\" y", { "<", "a href=\"app:x\" y" } },
        { "<hr size=3", { "<", "hr size=3" } },
    };
    for (const auto& c : cases)
    {
        CDrawing drawing = Paint(c.pszMarkup);
        ASSERT_EQ(drawing.texts.size(), c.runs.size()) << c.pszMarkup;
        // Adds up the widths as it goes, so splitting the text into runs must leave no gap between
        // them.
        int x = 0;
        for (size_t i = 0; i < c.runs.size(); i++)
        {
            EXPECT_EQ(drawing.texts[i].text, c.runs[i]) << c.pszMarkup;
            EXPECT_EQ(drawing.texts[i].x, x) << c.pszMarkup;
            x += W(c.runs[i]);
        }
        // The unclosed "<hr size=3" must appear as text only and draw no rule.
        EXPECT_TRUE(drawing.lines.empty());
    }
}

TEST_F(MarkupDrawing, NestedElementsCount)
{
    // Two opening tags need two closing ones: "y" is still bold after the first, "z" is not after
    // the second. The third closing tag has no partner and changes nothing.
    CDrawing drawing = Paint("<b><B>x</b>y</B>z</b>w");
    ASSERT_EQ(drawing.texts.size(), 4u);
    EXPECT_EQ(drawing.texts[0].lf.lfWeight, FW_BOLD);
    EXPECT_EQ(drawing.texts[1].lf.lfWeight, FW_BOLD);
    EXPECT_EQ(drawing.texts[2].lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(drawing.texts[3].lf.lfWeight, FW_NORMAL);

    // Each style is closed before the next opens, so the first three runs show one style each; the
    // last run has all three open together.
    drawing = Paint("<i>a</i><u>b</u><strike>c</strike><i><u><strike>d");
    ASSERT_EQ(drawing.texts.size(), 4u);
    EXPECT_TRUE(drawing.texts[0].lf.lfItalic && !drawing.texts[0].lf.lfUnderline);
    EXPECT_TRUE(drawing.texts[1].lf.lfUnderline && !drawing.texts[1].lf.lfStrikeOut);
    EXPECT_TRUE(drawing.texts[2].lf.lfStrikeOut && !drawing.texts[2].lf.lfItalic);
    EXPECT_TRUE(drawing.texts[3].lf.lfItalic && drawing.texts[3].lf.lfUnderline && drawing.texts[3].lf.lfStrikeOut);
}

TEST_F(MarkupDrawing, StylesStayOnAfter256NestedTags)
{
    std::string text;
    // A nesting count kept in eight bits would be back at 0 after 256 opening tags and switch the
    // styles off.
    for (int i = 0; i < 256; i++)
        text += "<i><u><strike>";
    CDrawing drawing = Paint(text + "x");
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_TRUE(drawing.texts[0].lf.lfItalic);
    EXPECT_TRUE(drawing.texts[0].lf.lfUnderline);
    EXPECT_TRUE(drawing.texts[0].lf.lfStrikeOut);
}

TEST_F(MarkupDrawing, ABoldBaseFontIsDrawnAtNormalWeight)
{
    LOGFONT lf;
    ::GetObject(m_bold.m_hObject, sizeof(lf), &lf);
    // The log font is bold, yet plain text must come out at normal weight: boldness comes from the
    // markup and not from the base font.
    m_host.m_ctl.SetLogFont(&lf);
    CDrawing drawing = Paint("x");
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_EQ(drawing.texts[0].lf.lfWeight, FW_NORMAL);
}

TEST_F(MarkupDrawing, UnclosedElementsDoNotCarryOverToTheNextPaint)
{
    for (int nPass = 0; nPass < 3; nPass++)
    {
        // The middle pass leaves out "y", so its first output is already bold. The last pass then
        // shows that "y" is at normal weight again, although both earlier paints ended with open
        // elements.
        CDrawing drawing = Paint(nPass == 1 ? "<b><sub>x" : "y<b><sub>x");
        ASSERT_EQ(drawing.texts.size(), nPass == 1 ? 1u : 2u) << drawing.AllText();
        EXPECT_EQ(drawing.texts[0].lf.lfWeight, nPass == 1 ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(drawing.texts.back().lf.lfWeight, FW_BOLD);
        // The lowered "x" is shifted by the same half ascent in each pass; a shift carried over
        // would show up here.
        EXPECT_EQ(drawing.texts.back().y, Metrics(m_hFont).tmAscent / 2);
    }
}

TEST_F(MarkupDrawing, ABaseFontOfTheWindowOrTheSystemFont)
{
    CMarkupHost host(kCX, kCY, 0, NULL);
    host.m_ctl.SetRawText("x");
    CDrawing drawing = RecordPaint(host.m_ctl);
    LOGFONTA lfSystem;
    ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof(lfSystem), &lfSystem);
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_STREQ(drawing.texts[0].lf.lfFaceName, lfSystem.lfFaceName);
    EXPECT_EQ(drawing.texts[0].lf.lfHeight, lfSystem.lfHeight);
}

namespace
{
CFont* MakeFontW(CFont& font, const LOGFONTW& lf)
{
    // The caller's CFont holds the new font and must outlive any use of the returned pointer.
    font.Attach(::CreateFontIndirectW(&lf));
    return &font;
}

int AdvanceOf(const CDrawnText& text)
{
    CFont font;
    // Builds the font again from the recorded log font, so that the run is measured in the font it
    // was drawn with and not in the base font.
    MakeFontW(font, text.lfw);
    return Extent((HFONT)font.m_hObject, text.wtext).cx;
}
}  // namespace

// Each piece of a line starts exactly where the platform ends the one before it, whatever its
// size: a piece that started earlier would fill its background over the last glyph before it.
TEST_F(MarkupDrawing, PiecesOfALineAbutWhereThePlatformEndsTheOneBefore)
{
    // Mixes smaller, larger, bold and italic runs, some following each other with no space
    // between, where a wrong width would shift the next piece.
    const char* const apszTexts[] = {
        "a <small>small</small> b",
        "<small>mmmmm</small> b",
        "a <font size=\"-1\">small</font> b",
        "x<small><small>ill</small></small>y<small>wall</small>,",
        "<big>wall</big>z <font size=\"+7\">mm</font>m<b>bold</b><i>it</i>!",
    };
    for (const char* pszText : apszTexts)
    {
        CDrawing drawing = Paint(pszText);
        ASSERT_GE(drawing.texts.size(), 2u) << pszText;
        // Starts at the second piece, because each is compared with the end of the one before it.
        for (size_t i = 1; i < drawing.texts.size(); i++)
        {
            const CDrawnText& before = drawing.texts[i - 1];
            EXPECT_EQ(drawing.texts[i].x, before.x + AdvanceOf(before)) << pszText << ": piece " << i;
        }
    }
}

// On the screen: the last stem of a smaller run's last glyph is there when text follows it.
TEST_F(MarkupDrawing, ASmallerRunKeepsItsLastGlyphWhenTextFollows)
{
    m_host.m_ctl.SetWindowText("a <small>mmmmm</small> b");
    // Has the pending paint done now, so that the window shows the text before its pixels are
    // read.
    m_host.m_ctl.UpdateWindow();
    CDrawing drawing = RecordPaint(m_host.m_ctl);
    ASSERT_EQ(drawing.texts.size(), 3u) << drawing.AllText();
    const CDrawnText& small = drawing.texts[1];
    int cx = AdvanceOf(small);
    // The run drawn alone, in its font and colours, at its place.
    HDC hScreen = ::GetDC(NULL);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // it would have no colours to compare.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, kCX, kCY);
    ::ReleaseDC(NULL, hScreen);
    // The old bitmap and font are kept and selected back at the end, since a GDI object should not
    // be deleted while a DC still uses it.
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
    CFont font;
    HGDIOBJ hOldFont = ::SelectObject(hDC, MakeFontW(font, small.lfw)->m_hObject);
    ::SetTextColor(hDC, small.crText);
    ::SetBkColor(hDC, small.crBk);
    ::TextOutW(hDC, small.x, small.y, small.wtext.data(), (int)small.wtext.size());
    // The run was drawn alone at its own window coordinates, so the same x and y address the same
    // pixel in the window and in the bitmap.
    CScreenPixels pixels(m_host.m_hWndStatic);
    int nDiffering = 0;
    // Covers the full advance of the run, including the columns of its last stem. Text painted
    // over that stem by the following run would show up as differing pixels.
    for (int x = small.x; x < small.x + cx; x++)
        for (int y = small.y; y < small.y + m_h - 2; y++)
            nDiffering += pixels.At(x, y) != ::GetPixel(hDC, x, y);
    ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    EXPECT_EQ(nDiffering, 0);
}
