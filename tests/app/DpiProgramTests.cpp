// Pelorin.exe at the screen's resolution, measured from this process: the dialogs, the tip's
// text, the header, the bulb and the controls are in proportion to DPI/96, no text or glyph
// touches its control's edge, and a link answers where its text is. ctest runs this suite at 96
// DPI with the other tests and at 120, 144 and 192 DPI in prefixes of their own.
#include "AppTestUtil.h"
#include "DpiTestUtil.h"
#include "ProgramFixture.h"
#include "a11yutil.h"
#include "resource.h"
#include "TipRes.h"

#include <gtest/gtest.h>

namespace
{
const char TIP_CAPTION[] = "Tip of the Day";
const char TEST_CAPTION[] = "Pelorin";
const char ABOUT_CAPTION[] = "About Pelorin";
const UINT WM_APP_COMMAND_MESSAGE = WM_APP + 100;

// The dialog font at 96 DPI: 8 points of "MS Sans Serif", as the templates ask.
const int DIALOG_FONT_HEIGHT_96 = -11;
// A push button's frame: its border and one pixel inside it, so that a glyph or text that reaches
// the frame shows on the band checked.
const int PUSH_BUTTON_FRAME = 2;

// The dialogs' font at a resolution: the bitmap face at 96 DPI, above it the scalable face that
// the system has of the two that may replace it.
LOGFONTW DialogFontAt(UINT nDpi)
{
    LPCWSTR pszFace = nDpi > 96 ? AfxGetScalableDialogFace() : L"MS Sans Serif";
    return MakeLogFont(pszFace, -::MulDiv(8, nDpi, 72));
}

CSize TextExtent(const LOGFONTW& lf, const std::wstring& text)
{
    HDC hDC = ::CreateCompatibleDC(NULL);
    HFONT hFont = ::CreateFontIndirectW(&lf);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32W(hDC, text.c_str(), (int)text.size(), &size);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hFont);
    ::DeleteDC(hDC);
    return size;
}

// The client size a template of cx x cy dialog units has at 96 DPI. Its units are those of 8-point
// "MS Sans Serif" there, 6 x 13 pixels (the average width of the letters, the cell height): that
// bitmap face takes other cells at other resolutions, so they cannot be measured there.
CSize ClientSizeAt96(int cx, int cy)
{
    const int BASE_X_96 = 6, BASE_Y_96 = 13;
    return CSize(::MulDiv(cx, BASE_X_96, 4), ::MulDiv(cy, BASE_Y_96, 8));
}

bool IsDark(COLORREF cr)
{
    return GetRValue(cr) + GetGValue(cr) + GetBValue(cr) < 3 * 100;
}
// Black text, not the blue and navy of the tip's coloured runs.
bool IsBlackText(COLORREF cr)
{
    return IsDark(cr) && GetBValue(cr) < GetRValue(cr) + 60;
}
bool IsBlue(COLORREF cr)
{
    return GetBValue(cr) > 170 && GetRValue(cr) < 110 && GetGValue(cr) < 110;
}
bool IsNavy(COLORREF cr)
{
    return GetBValue(cr) >= 90 && GetBValue(cr) <= 165 && GetRValue(cr) < 60 && GetGValue(cr) < 60;
}

// The box of the ink in a control of the dialog, in the control's client coordinates.
CRect ControlInk(HWND hDlg, int nID, bool (*pfnInk)(COLORREF))
{
    HWND hControl = ::GetDlgItem(hDlg, nID);
    CScreenPixels pixels(hControl);
    CRect rcAll(0, 0, pixels.Width(), pixels.Height());
    return InkBox(pixels, rcAll, pfnInk);
}

CSize ClientSize(HWND hWnd)
{
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    return rc.Size();
}

// The box of the bulb bitmap's pixels that are not its white background, at 96 DPI.
CSize BulbInkAt96()
{
    HBITMAP hbm = (HBITMAP)::LoadImageA(PelorinResources(), MAKEINTRESOURCEA(IDB_TIP_BULB), IMAGE_BITMAP, 0, 0,
                                        LR_CREATEDIBSECTION);
    if (hbm == NULL)
        return CSize(0, 0);
    BITMAP bm;
    ::GetObjectA(hbm, sizeof(bm), &bm);
    HDC hDC = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, hbm);
    CRect rcInk(bm.bmWidth, bm.bmHeight, 0, 0);
    for (int y = 0; y < bm.bmHeight; y++)
        for (int x = 0; x < bm.bmWidth; x++)
            if ((::GetPixel(hDC, x, y) & 0xFFFFFF) != 0xFFFFFF)
            {
                rcInk.left = x < rcInk.left ? x : rcInk.left;
                rcInk.top = y < rcInk.top ? y : rcInk.top;
                rcInk.right = x + 1 > rcInk.right ? x + 1 : rcInk.right;
                rcInk.bottom = y + 1 > rcInk.bottom ? y + 1 : rcInk.bottom;
            }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hbm);
    return rcInk.Size();
}

class DpiProgram : public CProgramFixture
{
protected:
    UINT m_nDpi = ScreenDpi();

    // Starts the program at tip 1 ("Did you know..."): the stored stamp is not the file's.
    HWND StartAtTipOne()
    {
        WriteRegValue(HKEY_CURRENT_USER, CProfileValues::KeyPath(), "TimeStamp", REG_SZ, "none", 5);
        if (!m_process.Start())
            return NULL;
        HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
        PumpMessages(800);  // the screen shows the other process's paint a little later
        return hTip;
    }
};

TEST_F(DpiProgram, TipDialogAndItsTextHeaderAndBulbScale)
{
    HWND hTip = StartAtTipOne();
    ASSERT_TRUE(hTip != NULL);
    SCOPED_TRACE(testing::Message() << m_nDpi << " DPI");
    CSize size96 = ClientSizeAt96(280, 158);
    CSize size = ClientSize(hTip);
    EXPECT_TRUE(ScalesWithDpi("the tip dialog's width", size.cx, size96.cx, m_nDpi, 10));
    EXPECT_TRUE(ScalesWithDpi("the tip dialog's height", size.cy, size96.cy, m_nDpi, 10));

    // The header: bold Times New Roman 8 pixels (at 96 DPI) above the dialog font.
    CRect rcHeader = ControlInk(hTip, IDC_HEADER, IsDark);
    CRect rcHeader96 = TextInkBox(MakeLogFont(L"Times New Roman", DIALOG_FONT_HEIGHT_96 - 8, FW_BOLD), L"Did you know...");
    EXPECT_TRUE(ScalesWithDpi("the header's glyph height", rcHeader.Height(), rcHeader96.Height(), m_nDpi, 15));

    // The tip: its first line in the dialog font 2 pixels larger, its number 6 more and bold. The
    // reference is the same text in the same face at the sizes of 96 DPI: above 96 DPI the
    // dialog's face is a scalable one, whose glyphs the bitmap face's fixed cells do not match.
    LOGFONTW lfDialog = DialogFontAt(m_nDpi);
    LPCWSTR pszFace = lfDialog.lfFaceName;
    CRect rcLine = ControlInk(hTip, IDC_TIPSTRING, IsBlackText);
    CRect rcLine96 = TextInkBox(MakeLogFont(pszFace, DIALOG_FONT_HEIGHT_96 - 2), L"This is the second tip in the tips file.");
    EXPECT_TRUE(ScalesWithDpi("the tip text's glyph height", rcLine.Height(), rcLine96.Height(), m_nDpi, 15));
    EXPECT_TRUE(ScalesWithDpi("the tip text's width", rcLine.Width(), rcLine96.Width(), m_nDpi, 15));
    // (Above the navy link, whose smoothed edges may have pixels of that blue too.)
    CRect rcLink = ControlInk(hTip, IDC_TIPSTRING, IsNavy);
    CScreenPixels tip(::GetDlgItem(hTip, IDC_TIPSTRING));
    CRect rcNumber = InkBox(tip, CRect(0, 0, tip.Width(), rcLink.top), IsBlue);
    CRect rcNumber96 = TextInkBox(MakeLogFont(pszFace, DIALOG_FONT_HEIGHT_96 - 8, FW_BOLD), L"m_nTipNo = 1");
    EXPECT_TRUE(ScalesWithDpi("the tip number's glyph height", rcNumber.Height(), rcNumber96.Height(), m_nDpi, 15));

    // The bulb, drawn in the side panel's place.
    CRect rcSide;
    ::GetWindowRect(::GetDlgItem(hTip, IDC_SIDE), &rcSide);
    ::MapWindowPoints(NULL, hTip, (POINT*)&rcSide, 2);
    CScreenPixels dialog(hTip);
    COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    CRect rcBulb = InkBox(dialog, rcSide, [crShadow](COLORREF cr) { return cr != crShadow; });
    CSize bulb96 = BulbInkAt96();
    ASSERT_GT(bulb96.cx, 0);
    EXPECT_TRUE(ScalesWithDpi("the bulb's width", rcBulb.Width(), bulb96.cx, m_nDpi, 10));
    EXPECT_TRUE(ScalesWithDpi("the bulb's height", rcBulb.Height(), bulb96.cy, m_nDpi, 10));
}

TEST_F(DpiProgram, NoTextOrGlyphOfTheTipDialogTouchesItsControlsEdge)
{
    HWND hTip = StartAtTipOne();
    ASSERT_TRUE(hTip != NULL);
    SCOPED_TRACE(testing::Message() << m_nDpi << " DPI");
    for (int nID : { IDC_TIP_PREV, IDC_TIP_NEXT, IDOK })
        EXPECT_TRUE(InkKeepsOffEdges(::GetDlgItem(hTip, nID), PUSH_BUTTON_FRAME, SIDE_ALL)) << "control " << nID;
    EXPECT_TRUE(InkKeepsOffEdges(::GetDlgItem(hTip, IDC_SHOW_AT_STARTUP), 0, SIDE_RIGHT));
    // The arrows grow with the resolution too: they are not shrunk to fit a button that did not.
    CRect rcArrow = ControlInk(hTip, IDC_TIP_NEXT, IsDark);
    CRect rcButton;
    ::GetClientRect(::GetDlgItem(hTip, IDC_TIP_NEXT), &rcButton);
    EXPECT_GT(rcArrow.Height() * 2, rcButton.Height()) << "the arrow is " << rcArrow.Height() << " of " << rcButton.Height();
}

TEST_F(DpiProgram, TheTipLinkAnswersWhereItsTextIs)
{
    HWND hTip = StartAtTipOne();
    ASSERT_TRUE(hTip != NULL);
    SCOPED_TRACE(testing::Message() << m_nDpi << " DPI");
    HWND hText = ::GetDlgItem(hTip, IDC_TIPSTRING);
    CRect rcLink = ControlInk(hTip, IDC_TIPSTRING, IsNavy);
    ASSERT_FALSE(rcLink.IsRectEmpty()) << "no link drawn";
    CAccProbe probe;
    ASSERT_TRUE(probe.Open(hText));
    // Points across the link's ink (its middle row, from near its left to near its right end)
    // find the link; a point two of its heights above it finds none.
    for (int nStep = 1; nStep <= 4; nStep++)
    {
        POINT pt = { rcLink.left + rcLink.Width() * nStep / 5, rcLink.top + rcLink.Height() / 2 };
        ::ClientToScreen(hText, &pt);
        CAccProbe::ANSWER a = probe.Command("hit " + std::to_string(pt.x) + " " + std::to_string(pt.y));
        EXPECT_EQ("00000000 i4:1", a["hit"]) << "at " << pt.x << ", " << pt.y;
    }
    POINT ptAbove = { rcLink.CenterPoint().x, rcLink.top - 2 * rcLink.Height() };
    ::ClientToScreen(hText, &ptAbove);
    CAccProbe::ANSWER a = probe.Command("hit " + std::to_string(ptAbove.x) + " " + std::to_string(ptAbove.y));
    EXPECT_NE("00000000 i4:1", a["hit"]);
    EXPECT_FALSE(a["hit"].empty());
}

TEST_F(DpiProgram, AboutBoxAndTestDialogScaleAndKeepTheirTextsInside)
{
    HWND hTip = StartAtTipOne();
    ASSERT_TRUE(hTip != NULL);
    SCOPED_TRACE(testing::Message() << m_nDpi << " DPI");
    HWND hTest = m_process.FindWindow(TEST_CAPTION, FALSE);
    ASSERT_TRUE(hTest != NULL);
    ::PostMessageA(hTest, WM_APP_COMMAND_MESSAGE, 0, 0);
    HWND hAbout = m_process.WaitForWindow(ABOUT_CAPTION, 10000);
    ASSERT_TRUE(hAbout != NULL);
    PumpMessages(800);
    CSize about96 = ClientSizeAt96(270, 131);
    CSize about = ClientSize(hAbout);
    EXPECT_TRUE(ScalesWithDpi("the About box's width", about.cx, about96.cx, m_nDpi, 10));
    EXPECT_TRUE(ScalesWithDpi("the About box's height", about.cy, about96.cy, m_nDpi, 10));
    EXPECT_TRUE(InkKeepsOffEdges(::GetDlgItem(hAbout, IDOK), PUSH_BUTTON_FRAME, SIDE_ALL));
    // The texts: a single line fills its control's height (the dialog units are the font's cell),
    // so only a text cut at the right would show.
    int nTexts = 0;
    for (HWND hChild = ::GetWindow(hAbout, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        char szClass[16] = "";
        ::GetClassNameA(hChild, szClass, sizeof(szClass));
        if (lstrcmpiA(szClass, "Static") != 0 || (::GetWindowLongA(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON ||
            ::GetDlgCtrlID(hChild) == IDC_EMAIL_LINK)
            continue;
        EXPECT_TRUE(InkKeepsOffEdges(hChild, 0, SIDE_RIGHT)) << WindowText(hChild);
        nTexts++;
    }
    EXPECT_EQ(4, nTexts);
    // The e-mail link fits its text exactly, in the dialog's font at this resolution.
    HWND hLink = ::GetDlgItem(hAbout, IDC_EMAIL_LINK);
    CString strLink = WindowText(hLink);
    std::wstring strLinkW(strLink.GetLength(), L' ');
    for (int i = 0; i < strLink.GetLength(); i++)
        strLinkW[i] = (WCHAR)(BYTE)strLink[i];
    CSize extent = TextExtent(DialogFontAt(m_nDpi), strLinkW);
    EXPECT_EQ(extent.cx, ClientSize(hLink).cx) << (LPCTSTR)strLink;
    EXPECT_EQ(extent.cy, ClientSize(hLink).cy);
    ::PostMessageA(hAbout, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_process.WaitForNoWindow(ABOUT_CAPTION));

    ::PostMessageA(hTip, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_process.WaitForWindow(TEST_CAPTION) != NULL);
    PumpMessages(800);
    CSize test96 = ClientSizeAt96(280, 158);
    CSize test = ClientSize(hTest);
    EXPECT_TRUE(ScalesWithDpi("the test dialog's width", test.cx, test96.cx, m_nDpi, 10));
    EXPECT_TRUE(ScalesWithDpi("the test dialog's height", test.cy, test96.cy, m_nDpi, 10));
    for (int nID : { IDC_TEST_AGAIN, IDC_TEST_FORCE_DISPLAY, IDC_TEST_WELCOME })
        EXPECT_TRUE(InkKeepsOffEdges(::GetDlgItem(hTest, nID), PUSH_BUTTON_FRAME, SIDE_ALL)) << "button " << nID;
    ::PostMessageA(hTest, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(m_process.WaitForExit(10000));
}
}  // namespace
