// UnicodeTests.cpp: Unicode text in the markup control: the wide setter, UTF-8 decoding, numeric
// character references, wrapping of non-ASCII words and the faces that draw what the font lacks
#include "MarkupTestUtil.h"
#include "Utf8Text.h"
#include "HtmAssociation.h"
#include <set>

namespace
{
std::wstring AllUnits(const CDrawing& drawing)
{
    std::wstring s;
    for (const CDrawnText& t : drawing.texts)
        s += t.wtext;
    return s;
}

std::wstring WindowTextW(HWND hWnd)
{
    std::wstring s(::GetWindowTextLengthW(hWnd) + 1, L'\0');
    s.resize(::GetWindowTextW(hWnd, &s[0], (int)s.size()));
    return s;
}

std::wstring FaceOf(const CDrawnText& t)
{
    return std::wstring(t.lfw.lfFaceName);
}

// The tip dialog's look: its bitmap font two pixels taller, its width and margins.
class MarkupUnicode : public ::testing::Test
{
protected:
    CMarkupHost m_host{ 342, 140, 0, "MS Sans Serif", -11 };
    CMarkupProbe& m_ctl = m_host.m_ctl;

    void SetUp() override
    {
        m_ctl.SetMargins(10, 20);
        LOGFONT lf;
        ::GetObject(m_host.m_font.m_hObject, sizeof(lf), &lf);
        lf.lfHeight = -13;
        m_ctl.SetLogFont(&lf);
    }
    // The text as the control reads it for a screen reader.
    std::wstring ReadText()
    {
        const CStringA& strRead = m_ctl.GetReadText();
        return Utf8ToUtf16(strRead, strRead.GetLength());
    }
    // The control on the screen once it shows the text.
    CScreenPixels ShowW(const std::wstring& text)
    {
        m_ctl.SetWindowTextW(text.c_str());
        m_ctl.UpdateWindow();
        PumpMessages(50);
        return CScreenPixels(m_ctl.m_hWnd);
    }
    CDrawing PaintW(const std::wstring& text)
    {
        m_ctl.SetWindowTextW(text.c_str());
        return RecordPaint(m_ctl);
    }
};
}  // namespace

TEST(Utf8Text, InvalidSequencesBecomeOneReplacementEach)
{
    const WCHAR R = 0xFFFD;
    struct { const char* pszBytes; std::wstring expected; } cases[] = {
        { "Gr\xC3\xBC\xC3\x9F" "e", L"Gr\u00FC\u00DFe" },
        { "\xE2\x82\xAC \xF0\x9F\x98\x80", L"\u20AC \xD83D\xDE00" },
        { "a\xC3", std::wstring(L"a") + R },                      // cut after the lead byte
        { "\xE2\x82" "b", std::wstring(1, R) + L"b" },            // cut inside, the next character kept
        { "\x80\xBF", std::wstring(2, R) },                       // stray continuation bytes
        { "\xC0\xAF\xE0\x80\xAF", std::wstring(5, R) },           // overlong forms
        { "\xED\xA0\x80\xED\xBF\xBF", std::wstring(6, R) },       // surrogates encoded in UTF-8
        { "\xF4\x90\x80\x80", std::wstring(4, R) },               // above U+10FFFF
        { "\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF" },                  // U+10FFFF itself
        { "\xFE\xFF", std::wstring(2, R) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.pszBytes, lstrlenA(c.pszBytes)), c.expected) << c.pszBytes;
    // Lone surrogates of UTF-16 become U+FFFD in UTF-8.
    const WCHAR aLone[] = { L'a', 0xD800, L'b', 0xDC00 };
    EXPECT_EQ(Utf16ToUtf8(aLone, 4), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(Utf8IncompleteTail("ab\xE2\x82", 4), 2);
    EXPECT_EQ(Utf8IncompleteTail("ab\xE2\x82\xAC", 5), 0);
    EXPECT_EQ(Utf8IncompleteTail("ab\xF0\x9F\x98", 5), 3);
    EXPECT_EQ(Utf8IncompleteTail("abc", 3), 0);
}

TEST_F(MarkupUnicode, TheWideSetterKeepsTheExactTextAndDrawsIt)
{
    const std::wstring text = L"\u0393\u03B5\u03B9\u03AC \u03C3\u03BF\u03C5 \u017C\u00F3\u0142w \u0416";
    m_ctl.SetWindowTextW(text.c_str());
    EXPECT_EQ(WindowTextW(m_ctl.m_hWnd), text);
    EXPECT_EQ(AllUnits(RecordPaint(m_ctl)), text);
    EXPECT_EQ(ReadText(), text);
    // A lone surrogate is drawn and read as U+FFFD.
    const WCHAR aLone[] = { L'a', 0xD800, L' ', 0xDC00, L'b', 0 };
    m_ctl.SetWindowTextW(aLone);
    EXPECT_EQ(AllUnits(RecordPaint(m_ctl)), L"a\uFFFD \uFFFDb");
    EXPECT_EQ(ReadText(), L"a\uFFFD \uFFFDb");
    const std::wstring outside = L"\xD83D\xDE00 \xD834\xDD1E \xDBFF\xDFFF";
    m_ctl.SetWindowTextW(outside.c_str());
    EXPECT_EQ(WindowTextW(m_ctl.m_hWnd), outside);
}

TEST_F(MarkupUnicode, EntitiesKeepTheirMeaningInBothSetters)
{
    const std::wstring expected = L"\u20AC\u2122\u2022\u00A9\u00AE\u00B6\u00A3\u00BF&<>\"";
    const char* pszMarkup = "&euro;&trade;&bull;&copy;&reg;&para;&pound;&iquest;&amp;&lt;&gt;&quot;";
    m_ctl.SetRawText(pszMarkup);
    EXPECT_EQ(AllUnits(RecordPaint(m_ctl)), expected);
    EXPECT_EQ(ReadText(), expected);
    EXPECT_EQ(AllUnits(PaintW(std::wstring(pszMarkup, pszMarkup + strlen(pszMarkup)))), expected);
    EXPECT_EQ(ReadText(), expected);
}

// The text as the control reads it: references replaced, then parsed and decoded.
std::wstring Decoded(const std::wstring& markup)
{
    std::string utf8 = Utf16ToUtf8(markup.data(), (int)markup.size());
    CStringA strText = CMarkupEntities::ReplaceEntities(CStringA(utf8.data(), (int)utf8.size()));
    CMarkupDocument doc;
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    doc.Parse(strText, lf);
    return doc.m_strUnits;
}

TEST_F(MarkupUnicode, NumericReferences)
{
    struct { const wchar_t* pszMarkup; std::wstring drawn; } cases[] = {
        { L"x&#65;y", L"xAy" },
        { L"x&#x41;y&#X42;", L"xAyB" },
        { L"&#0000065;&#x0000041;", L"AA" },                       // leading zeros
        { L"&#8364;&#x20ac;&#x2122;", L"\u20AC\u20AC\u2122" },
        { L"&#x1F600;&#128512;", L"\xD83D\xDE00\xD83D\xDE00" },      // outside the BMP
        { L"&#x10FFFF;", L"\xDBFF\xDFFF" },
        { L"&#x110000;&#1114112;", L"&#x110000;&#1114112;" },       // too large: as typed
        { L"&#99999999999999999999;", L"&#99999999999999999999;" },
        { L"&#xD800;&#57343;", L"&#xD800;&#57343;" },                // surrogates: as typed
        { L"&#0;&#x0;", L"&#0;&#x0;" },
        { L"&#65 &#x41", L"&#65 &#x41" },                           // no ';'
        { L"&#;&#x;&#xG1;&#-5;", L"&#;&#x;&#xG1;&#-5;" },
        { L"end &#", L"end &#" },
        { L"end &#66;", L"end B" },                                  // at the very end
        { L"&amp;#65;", L"&#65;" },                                  // "&amp;" is not read again
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Decoded(c.pszMarkup), c.drawn) << c.pszMarkup;
        // What the BMP holds is also drawn so.
        if (c.drawn.find_first_of(L"\xD83D\xDBFF") == std::wstring::npos)
        {
            EXPECT_EQ(AllUnits(PaintW(c.pszMarkup)), c.drawn) << c.pszMarkup;
        }
        // And read so, for a screen reader.
        m_ctl.SetWindowTextW(c.pszMarkup);
        EXPECT_EQ(ReadText(), c.drawn) << c.pszMarkup;
    }
}

TEST_F(MarkupUnicode, AReferenceNeverFormsATagOrALineBreak)
{
    CDrawing drawing = PaintW(L"&#60;b&#62;not bold&#x3C;/b> x&#10;y");
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_EQ(drawing.texts[0].wtext, L"<b>not bold</b> x\ny");
    EXPECT_EQ(drawing.texts[0].lf.lfWeight, FW_NORMAL);
    // Like "&nbsp;", a referenced space binds the words on either side.
    m_ctl.SetMargins(0, 342 - 40);
    drawing = PaintW(L"aaaa&#32;bbbb cccc");
    ASSERT_EQ(drawing.texts.size(), 2u);
    EXPECT_EQ(drawing.texts[0].wtext, L"aaaa bbbb ");
}

// Words of each language wrap at the spaces between them, each line is drawn in faces that have
// every one of its glyphs, and the ink is really there.
TEST_F(MarkupUnicode, LanguagesWrapAtSpacesAndEveryGlyphIsDrawn)
{
    const wchar_t* const apszTexts[] = {
        L"Gr\u00FC\u00DFe aus K\u00F6ln: \u00C4rger \u00FCber \u00D6l und Stra\u00DFen, sch\u00F6ne Gr\u00FC\u00DFe an alle",
        L"O\u00F9 est la biblioth\u00E8que? \u00C7a co\u00FBte cher, d\u00E9j\u00E0 \u00E9t\u00E9 na\u00EFve \u0153uvre",
        L"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144, \u0141\u00F3d\u017A \u015Awi\u0119ty \u017Ar\u00F3d\u0142o \u0107ma",
        L"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00FAp\u011Bl \u010F\u00E1belsk\u00E9 \u00F3dy \u0158\u00ED\u010Dany",
        L"\u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C4\u03B7\u03BD \u03C8\u03C5\u03C7\u03BF\u03C6\u03B8\u03CC\u03C1\u03B1 "
        L"\u03B2\u03B4\u03B5\u03BB\u03C5\u03B3\u03BC\u03AF\u03B1 \u03BA\u03B1\u03B9 \u03C4\u03B1 \u03B1\u03B3\u03B1\u03B8\u03AC",
        L"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 \u043C\u044F\u0433\u043A\u0438\u0445 "
        L"\u0444\u0440\u0430\u043D\u0446\u0443\u0437\u0441\u043A\u0438\u0445 \u0431\u0443\u043B\u043E\u043A \u0434\u0430 \u0432\u044B\u043F\u0435\u0439 \u0447\u0430\u044E",
    };
    // Narrow enough for every text to take several lines.
    m_ctl.SetMargins(10, 342 - 150);
    for (int nText = 0; nText < (int)(sizeof(apszTexts) / sizeof(apszTexts[0])); nText++)
    {
        const std::wstring text(apszTexts[nText]);
        CDrawing drawing = PaintW(text);
        EXPECT_EQ(AllUnits(drawing), text) << "text " << nText;
        int nLines = 0, nLastY = -100;
        for (size_t i = 0; i < drawing.texts.size(); i++)
        {
            const CDrawnText& t = drawing.texts[i];
            EXPECT_TRUE(FaceHasEveryGlyph(t.lfw, t.wtext)) << FaceOf(t).c_str()[0] << " lacks a glyph of output " << i;
            if (t.y > nLastY + 4)
            {
                nLines++;
                // Every line but the first starts with a word: the one before ended at a space.
                if (i > 0)
                {
                    EXPECT_EQ(drawing.texts[i - 1].wtext.back(), L' ') << "text " << nText << " output " << i;
                }
                nLastY = t.y;
            }
        }
        EXPECT_GE(nLines, 3) << "text " << nText << ": " << drawing.texts.size() << " outputs, last at y " << nLastY;
    }
}

TEST_F(MarkupUnicode, CharactersTheBitmapFontLacksAreDrawnInACoveringFace)
{
    // Greek and Polish: the bitmap font has neither; ASCII and German stay in it.
    const std::wstring text = L"Ab \u00FC \u03B1\u03B2\u03B3 \u0105\u0119 z";
    CDrawing drawing = PaintW(text);
    EXPECT_EQ(AllUnits(drawing), text);
    std::wstring inBitmapFont, inOthers;
    for (const CDrawnText& t : drawing.texts)
        (FaceOf(t) == L"MS Sans Serif" ? inBitmapFont : inOthers) += t.wtext;
    // A space goes with the piece before it, except before a word of the bitmap font: the gap
    // between the faces is then the bitmap font's space, as between its own words.
    EXPECT_EQ(inBitmapFont, L"Ab \u00FC  z");
    EXPECT_EQ(inOthers, L"\u03B1\u03B2\u03B3 \u0105\u0119");
    for (const CDrawnText& t : drawing.texts)
        EXPECT_TRUE(FaceHasEveryGlyph(t.lfw, t.wtext));

    // The pieces abut: each begins where the one before ended.
    for (size_t i = 1; i < drawing.texts.size(); i++)
        EXPECT_EQ(drawing.texts[i].x, drawing.texts[i - 1].x + drawing.texts[i - 1].nAdvance) << i;
}

TEST_F(MarkupUnicode, AFaceAttributeThatCoversTheScriptDrawsWithIt)
{
    // (Wine's Tahoma has Cyrillic but no Greek.)
    const std::wstring greekAndCyrillic = L"\u0391\u03B8\u03AE\u03BD\u03B1 \u041C\u043E\u0441\u043A\u0432\u0430";
    struct { const wchar_t* pszFace; std::wstring text; } cases[] = {
        { L"Tahoma", L"\u041C\u043E\u0441\u043A\u0432\u0430 \u0416\u0451\u043B\u0442\u044B\u0439" },
        { L"DejaVu Sans", greekAndCyrillic },
        { L"Liberation Sans", greekAndCyrillic },
    };
    for (const auto& c : cases)
    {
        CDrawing drawing = PaintW(std::wstring(L"<font face=\"") + c.pszFace + L"\">" + c.text + L"</font>");
        ASSERT_EQ(drawing.texts.size(), 1u) << (char)c.pszFace[0];
        EXPECT_EQ(FaceOf(drawing.texts[0]), c.pszFace);
        EXPECT_EQ(drawing.texts[0].wtext, c.text);
        EXPECT_TRUE(FaceHasEveryGlyph(drawing.texts[0].lfw, drawing.texts[0].wtext));
    }
}

// A face name that is not ASCII reaches the font exactly; one longer than a face name can be is
// cut to 31 units, never between the halves of a pair.
TEST_F(MarkupUnicode, AFaceNameThatIsNotAsciiIsAskedForExactly)
{
    struct { std::wstring face, asked; } cases[] = {
        { L"\u0108e\u0125a Tiparo \u0416", L"\u0108e\u0125a Tiparo \u0416" },
        { std::wstring(30, L'x') + L"\xD83D\xDE00", std::wstring(30, L'x') },
        { std::wstring(29, L'x') + L"\xD83D\xDE00", std::wstring(29, L'x') + L"\xD83D\xDE00" },
    };
    for (const auto& c : cases)
    {
        CDrawing drawing = PaintW(L"<font face=\"" + c.face + L"\">abc</font>");
        ASSERT_EQ(drawing.texts.size(), 1u);
        EXPECT_EQ(FaceOf(drawing.texts[0]), c.asked);
    }
}

// The characters an output draws: glyphs for one drawn from glyph indices, else code points (a
// surrogate pair counts once).
size_t DrawnCharacters(const CDrawnText& t)
{
    if (t.fuOptions & ETO_GLYPH_INDEX)
        return t.wtext.size();
    size_t n = 0;
    for (WCHAR ch : t.wtext)
        n += ch < 0xDC00 || ch > 0xDFFF;
    return n;
}

// The number of runs of neighbouring columns that hold ink: the shapes side by side.
int InkRuns(const CScreenPixels& pixels)
{
    const COLORREF crBackground = ::GetSysColor(COLOR_WINDOW);
    int nRuns = 0;
    bool bInRun = false;
    for (int x = 0; x < pixels.Width(); x++)
    {
        bool bInk = false;
        for (int y = 0; y < pixels.Height() && !bInk; y++)
            bInk = pixels.At(x, y) != crBackground;
        nRuns += bInk && !bInRun;
        bInRun = bInk;
    }
    return nRuns;
}

bool HasSurrogate(const std::wstring& s)
{
    for (WCHAR ch : s)
        if (ch >= 0xD800 && ch <= 0xDFFF)
            return true;
    return false;
}

TEST_F(MarkupUnicode, AWordIsNeverCutInsideACharacter)
{
    // Words wider than the line overflow whole, one a line. The characters outside the BMP are
    // drawn from their glyphs, one glyph each: a pair cut in two would give a glyph for each half
    // (or, drawn as text, two missing characters). The G clef is in no face, the bold A in one.
    m_ctl.SetMargins(0, 342 - 30);
    std::wstring text;
    for (int i = 0; i < 6; i++)
        text += L"\xD834\xDD1E\xD835\xDC00" L"a\xD834\xDD1E ";
    CDrawing drawing = PaintW(text);
    size_t nCharacters = 0;
    std::set<int> lines;
    for (const CDrawnText& t : drawing.texts)
    {
        nCharacters += DrawnCharacters(t);
        EXPECT_FALSE(HasSurrogate(t.wtext) && !(t.fuOptions & ETO_GLYPH_INDEX)) << "a surrogate drawn as text";
        // The letter a of each word is in the run font, on the line's own top.
        if (!(t.fuOptions & ETO_GLYPH_INDEX))
            lines.insert(t.y);
    }
    EXPECT_EQ(30u, nCharacters);
    EXPECT_EQ(6u, lines.size());
    EXPECT_EQ(ReadText(), text);
}

// A character outside the BMP that no face has (an Egyptian hieroglyph) is drawn as one missing
// glyph, the box that stands for it, not as two (one per half) and not as nothing.
TEST_F(MarkupUnicode, ACharacterNoFaceHasIsOneMissingGlyph)
{
    CDrawing drawing = PaintW(L"a \xD80C\xDC00 b");
    ASSERT_EQ(drawing.texts.size(), 3u);
    const CDrawnText& hieroglyph = drawing.texts[1];
    ASSERT_TRUE(hieroglyph.fuOptions & ETO_GLYPH_INDEX);
    ASSERT_EQ(hieroglyph.wtext.size(), 1u);  // the hieroglyph's glyph; the space before "b" is the bitmap font's
    EXPECT_EQ(drawing.texts[2].wtext, L" b");
    EXPECT_EQ(hieroglyph.wtext[0], FaceGlyph(hieroglyph.lfw, MISSING_CHARACTER));
    EXPECT_GT(hieroglyph.nAdvance, 0);
    // On the screen: one box for one character, two for two (runs of columns with ink).
    EXPECT_EQ(1, InkRuns(ShowW(L"\xD80C\xDC00")));
    EXPECT_EQ(2, InkRuns(ShowW(L"\xD80C\xDC00\xD80C\xDC00")));
}

TEST_F(MarkupUnicode, GlyphsReachTheScreen)
{
    // The same Greek word drawn and erased: the ink is where the text is, and not when it is gone.
    CScreenPixels withText = ShowW(L"\u03A8\u03A8\u03A8\u03A8 \u0416\u0416\u0416\u0416");
    CRect rcInk = withText.Ink(::GetSysColor(COLOR_WINDOW));
    ASSERT_FALSE(rcInk.IsRectEmpty());
    EXPECT_GE(rcInk.left, 10);
    EXPECT_GT(withText.Count(rcInk, ::GetSysColor(COLOR_WINDOWTEXT)), 40);
    EXPECT_TRUE(ShowW(L"").Ink(::GetSysColor(COLOR_WINDOW)).IsRectEmpty());
}

TEST_F(MarkupUnicode, ALinkWithAUnicodeTargetOpensItExactly)
{
    CUrlRecording recording;
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    const std::wstring target = L"pelorintest:\u0395\u03BB\u03BB\u03AC\u03B4\u03B1/\u20AC/\xD83D\xDE00";
    PaintW(L"<a href=" + target + L">\u039B\u03AF\u03BD\u03BA</a>");
    ASSERT_EQ(m_ctl.GetLinkCount(), 1);
    EXPECT_EQ(m_ctl.LinkTarget(0), target);
    EXPECT_TRUE(m_ctl.Control().GotoLink(m_ctl.GetLink(0)->strTarget, SW_SHOW));
    ASSERT_TRUE(recording.Wait());
    std::vector<std::wstring> args = recording.WideShellArgs();
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(target, args.back());
}

TEST_F(MarkupUnicode, AWordOfFallbackCharactersIsDrawnInOneFace)
{
    // Some faces have a few letters of a script only (the pi of many Latin fonts): the words still
    // take one face that has all their letters, and the words after them the same face.
    const std::wstring text = L"\u03C0\u03C1\u03C9\u03C4\u03B5\u03CD\u03BF\u03C5\u03C3\u03B1 \u03C0 \u03B7 \u03A0\u03AF\u03BD\u03B4\u03BF\u03C2";
    CDrawing drawing = PaintW(text);
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_EQ(drawing.texts[0].wtext, text);
    EXPECT_TRUE(FaceHasEveryGlyph(drawing.texts[0].lfw, text));
}

// A character outside the BMP that a face has is drawn from its glyph in that face: the platform's
// text output would take its two halves for two missing characters.
TEST_F(MarkupUnicode, ACharacterOutsideTheBmpIsDrawnFromItsGlyph)
{
    CDrawing drawing = PaintW(L"a \xD83D\xDE00 b");
    ASSERT_EQ(drawing.texts.size(), 3u);
    EXPECT_EQ(drawing.texts[0].wtext, L"a ");
    const CDrawnText& emoji = drawing.texts[1];
    ASSERT_TRUE(emoji.fuOptions & ETO_GLYPH_INDEX);
    EXPECT_EQ(FaceOf(emoji), L"DejaVu Sans");
    ASSERT_EQ(emoji.wtext.size(), 1u);  // the emoji's glyph; the space before "b" is the bitmap font's
    EXPECT_NE(emoji.wtext[0], 0);
    EXPECT_EQ(drawing.texts[2].wtext, L" b");
    // The next piece starts where the glyph ends: its advance in that face (the recording's own
    // advances for glyph indices are not the glyphs').
    EXPECT_EQ(drawing.texts[2].x, emoji.x + GlyphAdvance(emoji.lfw, emoji.wtext[0]));

    // On the screen: the emoji's ink fills its cell instead of two empty boxes side by side.
    CScreenPixels pixels = ShowW(L"\xD83D\xDE00");
    CRect rcInk = pixels.Ink(::GetSysColor(COLOR_WINDOW));
    ASSERT_FALSE(rcInk.IsRectEmpty());
    int nInk = 0;
    for (int y = rcInk.top; y < rcInk.bottom; y++)
        for (int x = rcInk.left; x < rcInk.right; x++)
            nInk += pixels.At(x, y) != ::GetSysColor(COLOR_WINDOW);
    EXPECT_LE(rcInk.Width(), 16);
    // As much ink as the glyph itself leaves when drawn alone on white in that face.
    HDC hdcMem = ::CreateCompatibleDC(NULL);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 40;
    bi.bmiHeader.biHeight = -30;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = NULL;
    HBITMAP hBitmap = ::CreateDIBSection(hdcMem, &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
    HGDIOBJ hOldBitmap = ::SelectObject(hdcMem, hBitmap);
    HFONT hFont = ::CreateFontIndirectW(&emoji.lfw);
    HGDIOBJ hOldFont = ::SelectObject(hdcMem, hFont);
    ::PatBlt(hdcMem, 0, 0, 40, 30, WHITENESS);
    WORD wGlyph = emoji.wtext[0];
    ::ExtTextOutW(hdcMem, 2, 2, ETO_GLYPH_INDEX, NULL, (LPCWSTR)&wGlyph, 1, NULL);
    int nReference = 0;
    for (int i = 0; i < 40 * 30; i++)
        nReference += (((const DWORD*)pBits)[i] & 0xFFFFFF) != 0xFFFFFF;
    ::SelectObject(hdcMem, hOldFont);
    ::SelectObject(hdcMem, hOldBitmap);
    ::DeleteObject(hFont);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hdcMem);
    ASSERT_GT(nReference, 40);
    EXPECT_GE(nInk * 5, nReference * 4) << nInk << " ink pixels, the glyph alone " << nReference;
    EXPECT_LE(nInk * 4, nReference * 5) << nInk << " ink pixels, the glyph alone " << nReference;
}
// A face much taller than the run font (the math face) keeps to its line: the lines above and
// below it look the same with it as without it.
TEST_F(MarkupUnicode, AFaceTallerThanTheLineLeavesTheOtherLinesAlone)
{
    const std::wstring above = L"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx<br>";
    const std::wstring below = L"<br>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
    const std::wstring maths = L"\xD835\xDC00\xD835\xDC01\xD835\xDC02 \xD835\xDC00\xD835\xDC01\xD835\xDC02";
    CDrawing drawing = PaintW(above + maths + below);
    ASSERT_GE(drawing.texts.size(), 3u);
    bool bMathFace = false;
    for (const CDrawnText& t : drawing.texts)
        bMathFace |= FaceOf(t) == L"DejaVu Math TeX Gyre";
    ASSERT_TRUE(bMathFace);
    int nLineHeight = (drawing.texts.back().y - drawing.texts.front().y) / 2;
    ASSERT_GT(nLineHeight, 0);
    CScreenPixels with = ShowW(above + maths + below);
    CScreenPixels without = ShowW(above + L"x" + below);
    int nDiffering = 0;
    for (int y = 0; y < with.Height(); y++)
    {
        if (y >= nLineHeight && y < 2 * nLineHeight)
            continue;  // the middle line, where the letters are
        for (int x = 0; x < with.Width(); x++)
            nDiffering += with.At(x, y) != without.At(x, y);
    }
    EXPECT_EQ(0, nDiffering);
    // And the letters are there.
    CScreenPixels alone = ShowW(maths);
    EXPECT_FALSE(alone.Ink(::GetSysColor(COLOR_WINDOW)).IsRectEmpty());
}
