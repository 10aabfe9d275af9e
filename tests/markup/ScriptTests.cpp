// ScriptTests.cpp: tips in every script, each in a face of the test prefix that has it: lines break
// where the Unicode rules allow and no earlier, nothing runs off the edge, right-to-left lines are
// in the platform's visual order, no glyph is missing, and the glyphs are those of whole words
#include "MarkupTestUtil.h"
#include "TextBreak.h"
#include <usp10.h>
#include <algorithm>
#include <map>

namespace
{
const int CONTROL_CX = 260, CONTROL_CY = 400, LEFT_MARGIN = 10, RIGHT_MARGIN = 20, FONT_HEIGHT = -14;

struct SCRIPT_CASE
{
    const char* pszName;
    const char* pszFace;
    const wchar_t* pszText;
    bool bLatinWord;  // holds one Latin word wider than a line, which may overflow
};

const SCRIPT_CASE s_aCases[] = {
    { "Japanese", "WenQuanYi Micro Hei",
      L"\u4ECA\u65E5\u306E\u30D2\u30F3\u30C8\uFF1A\u3053\u306E\u30D7\u30ED\u30B0\u30E9\u30E0\u306F\u65E5\u672C\u8A9E"
      L"\u306E\u30C6\u30AD\u30B9\u30C8\u3092\u6B63\u3057\u304F\u6298\u308A\u8FD4\u3059\u3053\u3068\u304C\u3067\u304D"
      L"\u307E\u3059\u3002\u53E5\u8AAD\u70B9\u306E\u524D\u3067\u306F\u6539\u884C\u3057\u307E\u305B\u3093\u3002",
      false },
    { "Chinese", "WenQuanYi Micro Hei",
      L"\u8FD9\u662F\u4E00\u4E2A\u63D0\u793A\u3002\u7A0B\u5E8F\u5E94\u8BE5\u5728\u6C49\u5B57\u4E4B\u95F4\u6B63\u786E"
      L"\u5730\u6362\u884C\uFF0C\u800C\u4E0D\u662F\u8BA9\u6587\u5B57\u8D85\u51FA\u7A97\u53E3\u7684\u8FB9\u7F18\u3002",
      false },
    { "Korean", "WenQuanYi Micro Hei",
      L"\uC624\uB298\uC758 \uD301: \uC774 \uD504\uB85C\uADF8\uB7A8\uC740 \uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8\uB97C "
      L"\uC62C\uBC14\uB974\uAC8C \uC904 \uBC14\uAFC8\uD560 \uC218 \uC788\uC5B4\uC57C \uD569\uB2C8\uB2E4.",
      false },
    { "Thai", "Loma",
      L"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E44\u0E21\u0E48\u0E21\u0E35\u0E0A\u0E48\u0E2D\u0E07\u0E27\u0E48"
      L"\u0E32\u0E07\u0E23\u0E30\u0E2B\u0E27\u0E48\u0E32\u0E07\u0E04\u0E33 \u0E42\u0E1B\u0E23\u0E41\u0E01\u0E23\u0E21"
      L"\u0E19\u0E35\u0E49\u0E04\u0E27\u0E23\u0E15\u0E31\u0E14\u0E1A\u0E23\u0E23\u0E17\u0E31\u0E14\u0E43\u0E2B\u0E49"
      L"\u0E16\u0E39\u0E01\u0E15\u0E49\u0E2D\u0E07",
      false },
    { "Arabic", "DejaVu Sans",
      L"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643 \u0641\u064A \u0628\u0631\u0646\u0627\u0645\u062C \u0627\u0644\u0646"
      L"\u0635\u0627\u0626\u062D. \u0627\u0636\u063A\u0637 \u0639\u0644\u0649 <a href=\"app:x\">\u0627\u0644\u0631"
      L"\u0627\u0628\u0637</a> \u0644\u062A\u0639\u0631\u0641 \u0627\u0644\u0645\u0632\u064A\u062F \u0639\u0646 \u0647"
      L"\u0630\u0627 \u0627\u0644\u0628\u0631\u0646\u0627\u0645\u062C \u0627\u0644\u0635\u063A\u064A\u0631.",
      false },
    { "Hebrew", "DejaVu Sans",
      L"\u05E9\u05DC\u05D5\u05DD \u05D5\u05D1\u05E8\u05D5\u05DB\u05D9\u05DD \u05D4\u05D1\u05D0\u05D9\u05DD \u05DC\u05EA"
      L"\u05D5\u05DB\u05E0\u05D9\u05EA \u05D4\u05E2\u05E6\u05D5\u05EA \u05D4\u05D9\u05D5\u05DE\u05D9\u05EA, \u05E9"
      L"\u05D1\u05D4 \u05EA\u05DE\u05E6\u05D0\u05D5 \u05E2\u05E6\u05D5\u05EA \u05E8\u05D1\u05D5\u05EA.",
      false },
    { "Hebrew and English with numbers", "DejaVu Sans",
      L"\u05D4\u05D2\u05E8\u05E1\u05D4 2.5 \u05E9\u05DC <b>Pelorin</b> \u05DB\u05D5\u05DC\u05DC\u05EA 123 \u05E2\u05E6"
      L"\u05D5\u05EA \u05D5-45 \u05E7\u05D9\u05E9\u05D5\u05E8\u05D9\u05DD, and then an English sentence with 7 words.",
      false },
    { "Hindi", "Lohit Devanagari",
      L"\u0928\u092E\u0938\u094D\u0924\u0947, \u092F\u0939 \u0926\u093F\u0928 \u0915\u0940 \u092F\u0941\u0915\u094D"
      L"\u0924\u093F \u0939\u0948\u0964 \u0939\u093F\u0928\u094D\u0926\u0940 \u092A\u093E\u0920 \u0915\u094B \u0938"
      L"\u0939\u0940 \u0922\u0902\u0917 \u0938\u0947 \u0906\u0915\u093E\u0930 \u0926\u093F\u092F\u093E \u091C\u093E"
      L"\u0928\u093E \u091A\u093E\u0939\u093F\u090F\u0964",
      false },
    { "Vietnamese, precomposed", "DejaVu Sans",
      L"Ti\u1EBFng Vi\u1EC7t c\u00F3 nhi\u1EC1u d\u1EA5u thanh v\u00E0 d\u1EA5u ph\u1EE5 \u0111\u01B0\u1EE3c vi\u1EBFt "
      L"ch\u1ED3ng l\u00EAn nhau.",
      false },
    { "Vietnamese, decomposed", "DejaVu Sans",
      L"Tie\u0302\u0301ng Vie\u0323\u0302t co\u0301 nhie\u0302\u0300u da\u0302\u0301u thanh va\u0300 da\u0302\u0301u "
      L"phu\u0323 \u0111\u01B0\u01A1\u0323c vie\u0302\u0301t cho\u0302\u0300ng le\u0302n nhau.",
      false },
    { "emoji sequences, skin tones, flags", "Symbola",
      L"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\U0001F44D\U0001F3FD\U0001F1E9\U0001F1EA"
      L"\U0001F1EF\U0001F1F5\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\U0001F44D\U0001F3FD"
      L"\U0001F1E9\U0001F1EA\U0001F1EF\U0001F1F5\U0001F44D\U0001F3FF\U0001F1EB\U0001F1F7",
      false },
    { "a long URL", "Tahoma",
      L"See http://example.com/a/very/long/path/that/breaks/after/slashes/index.html for more.", false },
    { "a long word", "Tahoma",
      L"Supercalifragilisticexpialidociousandmorethanfits ends here.", true },
    { "runs of one word", "Tahoma",
      L"<b>Pel</b><i>or</i>in <b>Pel</b><i>or</i>in <b>Pel</b><i>or</i>in <b>Pel</b><i>or</i>in <b>Pel</b><i>or</i>in "
      L"<b>Pel</b><i>or</i>in <b>Pel</b><i>or</i>in",
      false },
    { "bold inside an Arabic word", "DejaVu Sans",
      L"\u0627\u0644\u0643\u062A\u0627\u0628 \u0641\u064A \u0627\u0644\u0645\u0643<b>\u062A</b>\u0628\u0629 \u0627"
      L"\u0644\u0643\u0628\u064A\u0631\u0629 \u0648\u0627\u0644\u0645\u0643<i>\u062A</i>\u0628\u0629 \u0627"
      L"\u0644\u0635\u063A\u064A\u0631\u0629 \u0641\u064A \u0627\u0644\u0645\u062F\u064A\u0646\u0629.",
      false },
};

// The control as the tip dialog has it, in the case's face, on the screen.
class ScriptTip : public ::testing::TestWithParam<SCRIPT_CASE>
{
protected:
    CMarkupHost m_host{ CONTROL_CX, CONTROL_CY, 0, GetParam().pszFace, FONT_HEIGHT };
    CMarkupProbe& m_ctl = m_host.m_ctl;

    struct LINE
    {
        int nFirst, nEnd;       // units
        int nLeft, nRight;      // pixels
        std::vector<int> anItems;
    };

    void SetUp() override
    {
        m_ctl.SetMargins(LEFT_MARGIN, RIGHT_MARGIN);
        m_ctl.SetWindowTextW(GetParam().pszText);
        m_ctl.UpdateWindow();
        PumpMessages(30);
        m_ctl.Control().WindowLayout().LayOutAll();
    }
    const CMarkupDocument& Doc() { return m_ctl.Control().Document(); }
    const std::vector<LAYOUT_ITEM>& Items() { return m_ctl.Control().WindowLayout().GetItems(); }
    std::vector<LINE> Lines()
    {
        std::map<int, LINE> lines;
        for (size_t i = 0; i < Items().size(); i++)
        {
            const LAYOUT_ITEM& item = Items()[i];
            if (item.nKind != LAYOUT_ITEM::TEXT)
                continue;
            auto found = lines.find(item.nLine);
            if (found == lines.end())
                found = lines.insert({ item.nLine, LINE{ item.nStart, item.nStart, INT_MAX, INT_MIN, {} } }).first;
            LINE& line = found->second;
            line.nFirst = std::min(line.nFirst, item.nStart);
            line.nEnd = std::max(line.nEnd, item.nStart + item.nLength);
            line.nLeft = std::min(line.nLeft, item.x);
            line.nRight = std::max(line.nRight, item.x + item.nWidth);
            line.anItems.push_back((int)i);
        }
        std::vector<LINE> result;
        for (auto& entry : lines)
            result.push_back(entry.second);
        return result;
    }
    std::wstring Units(int nStart, int nEnd) { return Doc().m_strUnits.substr(nStart, nEnd - nStart); }
    // A line with more than spaces.
    bool HasText(const LINE& line)
    {
        std::wstring s = Units(line.nFirst, line.nEnd);
        return s.find_first_not_of(L' ') != std::wstring::npos;
    }
};

// The width of the text shaped by the platform in the case's face (the ScriptString functions).
int PlatformWidth(HFONT hFont, const std::wstring& text)
{
    if (text.empty())
        return 0;
    HDC hDC = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SCRIPT_STRING_ANALYSIS ssa = NULL;
    int cx = 0;
    if (SUCCEEDED(::ScriptStringAnalyse(hDC, text.data(), (int)text.size(), (int)text.size() * 3 / 2 + 16, -1,
                                        SSA_GLYPHS, 0, NULL, NULL, NULL, NULL, NULL, &ssa)))
    {
        cx = ::ScriptString_pSize(ssa)->cx;
        ::ScriptStringFree(&ssa);
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(NULL, hDC);
    return cx;
}
}  // namespace

// No text reaches into the right margin, on the screen and in the layout, except a Latin word that
// is wider than a whole line by itself.
TEST_P(ScriptTip, NothingRunsOffTheEdge)
{
    const int nRight = CONTROL_CX - RIGHT_MARGIN;
    for (const LINE& line : Lines())
    {
        bool bOneWord = Units(line.nFirst, line.nEnd).find(L' ') >= (size_t)(line.nEnd - line.nFirst - 1);
        if (GetParam().bLatinWord && bOneWord)
            continue;
        EXPECT_LE(line.nRight, nRight) << "line at units " << line.nFirst;
        EXPECT_GE(line.nLeft, LEFT_MARGIN) << "line at units " << line.nFirst;
    }
    if (!GetParam().bLatinWord)
    {
        CScreenPixels pixels(m_ctl.m_hWnd);
        RECT rcMargin = { nRight, 0, CONTROL_CX, CONTROL_CY };
        EXPECT_EQ(pixels.Count(rcMargin, ::GetSysColor(COLOR_BTNFACE)) + pixels.Count(rcMargin, RGB(255, 255, 255)),
                  (CONTROL_CX - nRight) * CONTROL_CY)
            << "ink in the right margin";
    }
}

// Every line starts where the rules allow a break (or, in a word wider than the line, at a
// grapheme cluster), and none could have taken the next word too.
TEST_P(ScriptTip, LinesBreakWhereTheRulesAllowAndNoEarlier)
{
    const std::wstring& units = Doc().m_strUnits;
    std::wstring text(units);
    for (size_t i = 0; i < text.size(); i++)
    {
        if (Doc().m_abFlags[i] & UNIT_LINE_FEED)
            text[i] = L'\n';
    }
    std::vector<BYTE> abBreaks(text.size() + 1), abClusters(text.size() + 1);
    FindTextBreaks(text.data(), (int)text.size(), abBreaks.data());
    FindGraphemeBoundaries(text.data(), (int)text.size(), abClusters.data());
    std::vector<LINE> lines = Lines();
    ASSERT_GE(lines.size(), 2u) << "every text is longer than a line";
    const int nAvail = CONTROL_CX - RIGHT_MARGIN - LEFT_MARGIN;
    for (size_t n = 1; n < lines.size(); n++)
    {
        int nStart = lines[n].nFirst;
        bool bCut = abBreaks[nStart] == LINEBREAK_NONE;
        EXPECT_TRUE(!bCut || abClusters[nStart]) << "line " << n << " starts inside a cluster";
        if (bCut)
        {
            // A cut word: only where no break fits, so the line before holds no break opportunity.
            for (int i = lines[n - 1].nFirst + 1; i < nStart; i++)
                EXPECT_EQ(abBreaks[i], LINEBREAK_NONE) << "line " << n << " cut though a break fits";
            continue;
        }
        // The next unit: up to the next break opportunity, with its trailing spaces.
        int nNext = nStart + 1;
        while (nNext < (int)text.size() && abBreaks[nNext] == LINEBREAK_NONE)
            nNext++;
        int nLineWidth = lines[n - 1].nRight - lines[n - 1].nLeft;
        int nNextWidth = PlatformWidth((HFONT)m_host.m_font.m_hObject, units.substr(nStart, nNext - nStart));
        EXPECT_GE(nLineWidth + nNextWidth, nAvail - 3 - 1)
            << "line " << n - 1 << " ends early: " << nLineWidth << " + " << nNextWidth << " of " << nAvail;
    }
}

// A line with right-to-left text has its pieces in the order the platform's own string output
// puts the same characters: the centre of each piece where the platform draws its characters.
TEST_P(ScriptTip, RightToLeftLinesAreInThePlatformsOrder)
{
    HDC hDC = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, m_host.m_font.m_hObject);
    for (const LINE& line : Lines())
    {
        if (line.anItems.size() < 2 || Doc().m_abLevels.empty())
            continue;
        std::wstring text = Units(line.nFirst, line.nEnd);
        SCRIPT_STATE state;
        ZeroMemory(&state, sizeof(state));
        state.uBidiLevel = Doc().IsRightToLeftParagraph(line.nFirst) ? 1 : 0;
        SCRIPT_STRING_ANALYSIS ssa = NULL;
        ASSERT_HRESULT_SUCCEEDED(::ScriptStringAnalyse(hDC, text.data(), (int)text.size(), (int)text.size() * 3 / 2 + 16,
                                                       -1, SSA_GLYPHS | SSA_FALLBACK, 0, NULL, &state, NULL, NULL, NULL,
                                                       &ssa));
        std::vector<std::pair<int, int>> centres;  // ours, the platform's
        for (int nItem : line.anItems)
        {
            const LAYOUT_ITEM& item = Items()[nItem];
            int nFirst = item.nStart - line.nFirst, nLast = nFirst + item.nLength - 1;
            int x1 = 0, x2 = 0;
            ::ScriptStringCPtoX(ssa, nFirst, FALSE, &x1);
            ::ScriptStringCPtoX(ssa, nLast, TRUE, &x2);
            if (std::all_of(text.begin() + nFirst, text.begin() + nLast + 1, [](WCHAR ch) { return ch == L' '; }))
                continue;  // spaces go where the line's end puts them
            centres.push_back({ item.x + item.nWidth / 2, (x1 + x2) / 2 });
        }
        ::ScriptStringFree(&ssa);
        for (size_t a = 0; a < centres.size(); a++)
        {
            for (size_t b = a + 1; b < centres.size(); b++)
                EXPECT_EQ(centres[a].first < centres[b].first, centres[a].second < centres[b].second)
                    << "pieces " << a << " and " << b << " of the line at units " << line.nFirst;
        }
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(NULL, hDC);
}

// Every text output draws glyphs its face has: no missing-glyph box, the face being one that
// covers the script.
TEST_P(ScriptTip, NoGlyphIsMissing)
{
    CDrawing drawing = RecordPaint(m_ctl);
    ASSERT_FALSE(drawing.texts.empty());
    for (const CDrawnText& t : drawing.texts)
    {
        if (t.fuOptions & ETO_GLYPH_INDEX)
        {
            WORD wMissing = FaceGlyph(t.lfw, MISSING_CHARACTER);
            for (WCHAR wGlyph : t.wtext)
                EXPECT_NE((WORD)wGlyph, wMissing) << "face " << std::string(t.lf.lfFaceName);
        }
        else
        {
            EXPECT_TRUE(FaceHasEveryGlyph(t.lfw, t.wtext)) << "face " << std::string(t.lf.lfFaceName);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTip, ::testing::ValuesIn(s_aCases),
                         [](const ::testing::TestParamInfo<SCRIPT_CASE>& info) {
                             std::string s;
                             for (const char* p = info.param.pszName; *p; p++)
                                 s += isalnum((unsigned char)*p) ? *p : '_';
                             return s;
                         });

namespace
{
// The glyphs the platform shapes a whole word into, in logical order of its items, in one font.
std::vector<WORD> ShapeWord(HFONT hFont, const std::wstring& word)
{
    HDC hDC = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    std::vector<SCRIPT_ITEM> items(word.size() + 2);
    int nItems = 0;
    std::vector<WORD> aGlyphs;
    SCRIPT_CACHE cache = NULL;
    if (SUCCEEDED(::ScriptItemize(word.data(), (int)word.size(), (int)word.size() + 1, NULL, NULL, items.data(), &nItems)))
    {
        for (int i = 0; i < nItems; i++)
        {
            int nStart = items[i].iCharPos, n = items[i + 1].iCharPos - nStart;
            std::vector<WORD> glyphs(n * 2 + 16), clusters(n);
            std::vector<SCRIPT_VISATTR> attrs(n * 2 + 16);
            int nGlyphs = 0;
            if (SUCCEEDED(::ScriptShape(hDC, &cache, word.data() + nStart, n, (int)glyphs.size(), &items[i].a,
                                        glyphs.data(), clusters.data(), attrs.data(), &nGlyphs)))
                aGlyphs.insert(aGlyphs.end(), glyphs.begin(), glyphs.begin() + nGlyphs);
        }
    }
    ::ScriptFreeCache(&cache);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(NULL, hDC);
    return aGlyphs;
}

bool Contains(const std::wstring& drawn, const std::vector<WORD>& glyphs)
{
    std::wstring wanted(glyphs.begin(), glyphs.end());
    return drawn.find(wanted) != std::wstring::npos;
}
}  // namespace

// A word drawn in one style is drawn as the glyphs of the whole word; a word with a bold letter
// inside keeps the joined forms: the regular letters around it are the glyphs they have in the
// whole word, and the bold letter the glyph it has in the whole word shaped in bold.
TEST(ScriptShaping, WordsAreDrawnAsTheirWholeShapedGlyphs)
{
    CMarkupHost host(CONTROL_CX, 120, 0, "DejaVu Sans", FONT_HEIGHT);
    host.m_ctl.SetWindowTextW(L"\u0645\u0643\u062A\u0628\u0629 \u0645\u0643<b>\u062A</b>\u0628\u0629");
    CDrawing drawing = RecordPaint(host.m_ctl);
    std::wstring regular, bold;
    for (const CDrawnText& t : drawing.texts)
    {
        ASSERT_TRUE(t.fuOptions & ETO_GLYPH_INDEX);
        (t.lfw.lfWeight >= FW_BOLD ? bold : regular) += t.wtext;
    }
    HFONT hRegular = (HFONT)host.m_font.m_hObject;
    CFont fontBold;
    fontBold.Attach(MakeFont("DejaVu Sans", FONT_HEIGHT, FW_BOLD));
    std::vector<WORD> whole = ShapeWord(hRegular, L"\u0645\u0643\u062A\u0628\u0629");
    std::vector<WORD> wholeBold = ShapeWord((HFONT)fontBold.m_hObject, L"\u0645\u0643\u062A\u0628\u0629");
    ASSERT_EQ(whole.size(), 5u);
    ASSERT_EQ(wholeBold.size(), 5u);
    // Right to left: the glyphs are in visual order, the last letter first.
    EXPECT_TRUE(Contains(regular, whole)) << "the first word, in one style";
    EXPECT_TRUE(Contains(regular, { whole[0], whole[1] })) << "the letters after the bold one, joined to it";
    EXPECT_TRUE(Contains(regular, { whole[3], whole[4] })) << "the letters before the bold one, joined to it";
    EXPECT_TRUE(Contains(bold, { wholeBold[2] })) << "the bold letter in its middle form";
}

// A word of thousands of letters, which the control shapes in pieces (the platform's shaper takes
// time in the square of the length), is drawn as the glyphs of the whole word: every letter at a
// cut keeps the form its neighbours give it.
TEST(ScriptShaping, AVeryLongWordIsDrawnAsItsWholeShapedGlyphs)
{
    CMarkupHost host(CONTROL_CX, 120, 0, "DejaVu Sans", FONT_HEIGHT);
    std::wstring word;
    for (int i = 0; i < 700; i++)
        word += L"\u0645\u0643\u062A\u0628";  // 2,800 letters that all join
    host.m_ctl.SetWindowTextW(word.c_str());
    CDrawing drawing = RecordPaint(host.m_ctl);
    std::vector<CDrawnText> texts = drawing.texts;
    std::sort(texts.begin(), texts.end(), [](const CDrawnText& a, const CDrawnText& b) { return a.x < b.x; });
    std::wstring drawn;
    for (const CDrawnText& t : texts)
    {
        ASSERT_TRUE(t.fuOptions & ETO_GLYPH_INDEX);
        drawn += t.wtext;
    }
    std::vector<WORD> whole = ShapeWord((HFONT)host.m_font.m_hObject, word);
    ASSERT_EQ(whole.size(), word.size());
    EXPECT_EQ(drawn, std::wstring(whole.begin(), whole.end()));
}

// A link inside right-to-left text is where it is drawn: its rectangle holds its blue ink, and a
// click on the ink finds it (the keyboard's focus rectangle and a screen reader read the same).
TEST(ScriptShaping, ALinkInArabicTextIsWhereItIsDrawn)
{
    CMarkupHost host(CONTROL_CX, 120, 0, "DejaVu Sans", FONT_HEIGHT);
    host.m_ctl.SetWindowTextW(L"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643 \u0641\u064A <font color=\"#0000ff\">"
                              L"<a href=\"app:x\">\u0627\u0644\u0628\u0631\u0646\u0627\u0645\u062C</a></font> "
                              L"\u0627\u0644\u0635\u063A\u064A\u0631 123 \u062C\u062F\u0627.");
    host.m_ctl.UpdateWindow();
    PumpMessages(30);
    CScreenPixels pixels(host.m_ctl.m_hWnd);
    CRect rcInk = pixels.Find(RGB(0, 0, 255));
    ASSERT_FALSE(rcInk.IsRectEmpty()) << "the link's ink";
    ASSERT_EQ(host.m_ctl.GetLinkCount(), 1);
    const CMarkupStatic::LINK* pLink = host.m_ctl.GetLink(0);
    ASSERT_EQ(pLink->aRects.size(), 1u);
    const RECT& rc = pLink->aRects[0];
    EXPECT_LE(rc.left, rcInk.left + 1);
    EXPECT_GE(rc.right, rcInk.right - 1);
    EXPECT_EQ(host.m_ctl.HitTestLink(rcInk.CenterPoint()), 0);
    // Right to left: the link, the third word, is drawn left of the first one.
    CRect rcAll = pixels.Ink(pixels.At(0, 0));
    EXPECT_LT(rcInk.right, rcAll.right - 40) << "the link is not at the start of the line";
}
