// CSymbolButton: the glyph font it owns and the one-character caption.
#include "TipTestSupport.h"
#include "SymbolButtonState.h"
#include "DpiTestUtil.h"
#include <gtest/gtest.h>

namespace
{
// Tests CSymbolButton on a real BUTTON window by comparing two views of it: the state inside the
// object, which the probe reads through CSymbolButtonState, and what the window itself reports as
// caption and font. The two can differ on purpose, since the stored description keeps the
// requested height while the window may use a smaller font. The fixture attaches a new button
// before each of its tests; the lifetime test builds its own, because there the object must die
// before its window.
class CSymbolButtonProbe : public CSymbolButton
{
public:
    const LOGFONT& LogFont() const { return CSymbolButtonState::Of(*this).m_lf; }
    // Changes the stored description only. Tests call SetSymbol or SetSymbolFont afterwards and
    // then look at the font the window got.
    LOGFONT& LogFontToChange() { return CSymbolButtonState::Of(*this).m_lf; }
    UINT Symbol() const { return CSymbolButtonState::Of(*this).m_nSymbol; }
    HFONT OwnedFont() const { return (HFONT)CSymbolButtonState::Of(*this).m_font.m_hObject; }
};

// A push button on a hidden parent, attached to a CSymbolButton as a dialog's data exchange does.
class SymbolButton : public ::testing::Test
{
protected:
    CRecorderWnd m_wndParent;
    CSymbolButtonProbe m_button;

    void SetUp() override
    {
        ASSERT_TRUE(m_wndParent.Create());
        // The 30 x 30 size matters to the test of oversized glyphs, and the caption differs from
        // the glyph expected after attaching.
        HWND hWnd = ::CreateWindowA("BUTTON", ">>", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 30, 30,
                                    m_wndParent.m_hWnd, (HMENU)1006, AfxGetInstanceHandle(), NULL);
        ASSERT_TRUE(hWnd != NULL);
        ASSERT_TRUE(m_button.SubclassWindow(hWnd));
    }
    void TearDown() override
    {
        // Destroys the child button too, while m_button still exists.
        m_wndParent.DestroyWindow();
    }

    CStringA Caption() const
    {
        CStringA strCaption;
        strCaption = WindowText(m_button.m_hWnd);
        return strCaption;
    }
    // The description of the font the button window uses now.
    LOGFONT WindowFont() const
    {
        LOGFONT lf;
        // If the window had no font, GetObject would fail and the tests would see zeros instead of
        // stack contents.
        ZeroMemory(&lf, sizeof(lf));
        HFONT hFont = (HFONT)m_button.SendMessage(WM_GETFONT);
        ::GetObject(hFont, sizeof(lf), &lf);
        return lf;
    }
    // Points to pixels at the screen's resolution, negative because LOGFONT then means character
    // height, not cell height. At 96 dpi, 16 points give -(16 * 96 / 72) = -21 after rounding.
    static int DisplayHeight(int nPoints)
    {
        HDC hDC = ::CreateDCA("DISPLAY", NULL, NULL, NULL);
        int nHeight = -::MulDiv(nPoints, ::GetDeviceCaps(hDC, LOGPIXELSY), 72);
        ::DeleteDC(hDC);
        return nHeight;
    }
};
}

TEST_F(SymbolButton, AttachedButtonShowsGlyph180InWingDings30PixelsHigh)
{
    // 0xB4 is 180; nothing but attaching has set it.
    EXPECT_EQ(CStringA("\xB4"), Caption());
    EXPECT_EQ(180u, m_button.Symbol());
    ASSERT_TRUE(m_button.OwnedFont() != NULL);
    EXPECT_EQ(m_button.OwnedFont(), (HFONT)m_button.SendMessage(WM_GETFONT));
    LOGFONT lf = WindowFont();
    EXPECT_EQ(-30, lf.lfHeight);
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    EXPECT_EQ(CLEARTYPE_QUALITY, lf.lfQuality);
    EXPECT_STREQ(_T("WingDings"), lf.lfFaceName);
    // One check for the fields that should all have stayed zero.
    EXPECT_EQ(0, lf.lfWidth + lf.lfEscapement + lf.lfOrientation + lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut
                 + lf.lfOutPrecision + lf.lfClipPrecision + lf.lfPitchAndFamily);
}

TEST_F(SymbolButton, SetSymbolFontGivesTheDisplayHeightAndTheGlyphCaption)
{
    m_button.SetSymbolFont(16, _T("Wingdings"), 240);
    LOGFONT lf = WindowFont();
    EXPECT_EQ(DisplayHeight(16), lf.lfHeight);
    EXPECT_EQ(DisplayHeight(16), m_button.LogFont().lfHeight);
    EXPECT_STREQ(_T("Wingdings"), lf.lfFaceName);
    EXPECT_EQ(CStringA("\xF0"), Caption());
    EXPECT_EQ(240u, m_button.Symbol());
}

TEST_F(SymbolButton, CaptionIsTheLowByteOfTheCode)
{
    // 0x1F0 keeps 0xF0, 300 - 256 = 44 is the comma, and 0x12345641 keeps 0x41, 'A'. For 256 and 0
    // the low byte is zero, which ends the string at once.
    struct { UINT nSymbol; const char* pszCaption; } cases[] = {
        {239, "\xEF"}, {0x1F0, "\xF0"}, {300, ","}, {0x12345641, "A"}, {256, ""}, {0, ""},
    };
    for (const auto& c : cases)
    {
        m_button.SetSymbol(c.nSymbol);
        EXPECT_EQ(CStringA(c.pszCaption), Caption()) << c.nSymbol;
        // The full code is stored; only the caption is cut to a byte.
        EXPECT_EQ(c.nSymbol, m_button.Symbol());
    }
}

TEST_F(SymbolButton, NullFaceLeavesTheFaceEmpty)
{
    m_button.SetSymbolFont(12, NULL, 65);
    EXPECT_STREQ(_T(""), m_button.LogFont().lfFaceName);
    EXPECT_STREQ(_T(""), WindowFont().lfFaceName);
    EXPECT_EQ(DisplayHeight(12), WindowFont().lfHeight);
    EXPECT_EQ(CStringA("A"), Caption());
}

TEST_F(SymbolButton, FaceLongerThanTheFieldIsCutTo31Characters)
{
    // lfFaceName has 32 characters including the terminator, so 31 of the 40 remain.
    std::string face(40, 'F');
    m_button.SetSymbolFont(10, CString(face.c_str()), 65);
    EXPECT_EQ(CString(face.substr(0, 31).c_str()), CString(m_button.LogFont().lfFaceName));
}

TEST_F(SymbolButton, RepeatedCallsLeaveExactlyOneOwnedFont)
{
    std::vector<HFONT> fonts;
    fonts.push_back(m_button.OwnedFont());
    for (int i = 0; i < 5; ++i)
    {
        m_button.SetSymbolFont(10 + i, _T("Wingdings"), 240);
        fonts.push_back(m_button.OwnedFont());
    }
    // Compares every handle but the last with the last one. They must differ first, since a reused
    // handle value would name a live font; GetObjectType then returns 0 for a deleted one.
    for (size_t i = 0; i + 1 < fonts.size(); ++i)
    {
        EXPECT_NE(fonts[i], fonts.back());
        EXPECT_EQ(0u, ::GetObjectType(fonts[i])) << "font " << i << " still exists";
    }
    EXPECT_EQ((DWORD)OBJ_FONT, ::GetObjectType(fonts.back()));
    EXPECT_EQ(fonts.back(), (HFONT)m_button.SendMessage(WM_GETFONT));
}

TEST_F(SymbolButton, EveryFontHasClearTypeQuality)
{
    // Plants another quality in the description, so the test shows that SetSymbolFont overwrites
    // it rather than keeping what it finds.
    m_button.LogFontToChange().lfQuality = NONANTIALIASED_QUALITY;
    m_button.SetSymbolFont(16, _T("Wingdings"), 239);
    EXPECT_EQ(CLEARTYPE_QUALITY, WindowFont().lfQuality);
    EXPECT_EQ(CLEARTYPE_QUALITY, m_button.LogFont().lfQuality);
}

TEST(SymbolButtonLifetime, DestructionDeletesTheFont)
{
    CRecorderWnd wndParent;
    ASSERT_TRUE(wndParent.Create());
    HWND hWnd = ::CreateWindowA("BUTTON", "", WS_CHILD | BS_PUSHBUTTON, 0, 0, 20, 20, wndParent.m_hWnd, NULL,
                                AfxGetInstanceHandle(), NULL);
    HFONT hFont = NULL;
    {
        CSymbolButton button;
        ASSERT_TRUE(button.SubclassWindow(hWnd));
        hFont = (HFONT)button.SendMessage(WM_GETFONT);
        ASSERT_EQ((DWORD)OBJ_FONT, ::GetObjectType(hFont));
        // Detaches the object so that it ends while the window lives on; the handle saved above is
        // then checked after the destructor has run.
        button.UnsubclassWindow();
    }
    EXPECT_EQ(0u, ::GetObjectType(hFont));
    wndParent.DestroyWindow();
}

// A glyph too large for its button is drawn in the largest font whose glyph keeps off the frame;
// the description keeps the height asked for, and a glyph that fits keeps it.
TEST_F(SymbolButton, AGlyphTooLargeForTheButtonIsMadeSmallerUntilItFits)
{
    struct Case { int nPoints; bool bShrinks; };
    // At 96 dpi these ask for 13, 53 and 96 pixels on a button 30 pixels high.
    for (const Case& c : { Case{ 10, false }, Case{ 40, true }, Case{ 72, true } })
    {
        m_button.SetSymbolFont(c.nPoints, _T("Wingdings"), 240);
        m_button.RedrawWindow();
        PumpMessages(30);
        EXPECT_EQ(DisplayHeight(c.nPoints), m_button.LogFont().lfHeight) << c.nPoints;
        // Heights are negative, so the greater value is the smaller font: -20 is greater than -53.
        if (c.bShrinks)
            EXPECT_GT(WindowFont().lfHeight, DisplayHeight(c.nPoints)) << c.nPoints;
        else
            EXPECT_EQ(DisplayHeight(c.nPoints), WindowFont().lfHeight) << c.nPoints;
        EXPECT_TRUE(InkKeepsOffEdges(m_button.m_hWnd, 2, SIDE_ALL)) << c.nPoints;
    }
    // The largest that fits: one pixel more would reach the frame.
    LOGFONT lf = WindowFont();
    // Starts from the height fitted for 72 points and asks for one pixel more. If -20 had been
    // fitted, the request is -21 and the button must come back to -20.
    lf.lfHeight -= 1;
    m_button.LogFontToChange() = lf;
    m_button.SetSymbol(240);
    EXPECT_EQ(lf.lfHeight + 1, WindowFont().lfHeight);
}
