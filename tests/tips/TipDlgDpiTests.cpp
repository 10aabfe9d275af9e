// The tip dialog at the screen's resolution and after a WM_DPICHANGED: its size, its fonts, the
// glyphs of its text and arrows and the bulb in proportion; back at the first resolution it draws
// exactly as before. ctest runs this suite at 96 DPI and, in prefixes of their own, at 120, 144
// and 192 DPI.
#include "TipTestSupport.h"
#include "DpiTestUtil.h"
#include <gtest/gtest.h>

namespace
{
const char s_szTips[] =
    "; resolution tests\r\n"
    "The first tip, in plain text.\r\n"
    "This is the second tip in the tips file.<br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 1</font></b>\r\n";

// What the tests read of one state of the dialog.
struct CDialogLook
{
    CSize sizeClient;
    LOGFONTA lfDialog, lfArrow;
    LOGFONT lfTip;
    CRect rcHeaderInk, rcTipInk, rcArrowInk, rcBulbInk;
    ::testing::AssertionResult arrowOffEdges = ::testing::AssertionSuccess();
    std::unique_ptr<CScreenPixels> pPixels;
};

LOGFONTA WindowLogFont(HWND hWnd)
{
    LOGFONTA lf;
    ZeroMemory(&lf, sizeof(lf));
    ::GetObjectA((HFONT)::SendMessageA(hWnd, WM_GETFONT, 0, 0), sizeof(lf), &lf);
    return lf;
}

bool IsDark(COLORREF cr)
{
    return GetRValue(cr) + GetGValue(cr) + GetBValue(cr) < 3 * 100;
}

CRect ClientInk(HWND hWnd, bool (*pfnInk)(COLORREF))
{
    CScreenPixels pixels = SettledPixels(hWnd);
    return InkBox(pixels, CRect(0, 0, pixels.Width(), pixels.Height()), pfnInk);
}

void Look(CTipDlgProbe& dlg, CDialogLook& look)
{
    dlg.Repaint();
    CRect rc;
    dlg.GetClientRect(&rc);
    look.sizeClient = rc.Size();
    look.lfDialog = WindowLogFont(dlg.m_hWnd);
    look.lfTip = CMarkupPeek::LogFont(dlg.TipControl());
    look.lfArrow = WindowLogFont(dlg.Item(IDC_TIP_NEXT));
    look.rcHeaderInk = ClientInk(dlg.Item(IDC_HEADER), IsDark);
    look.rcTipInk = ClientInk(dlg.Item(IDC_TIPSTRING), IsDark);
    look.rcArrowInk = ClientInk(dlg.Item(IDC_TIP_NEXT), IsDark);
    look.arrowOffEdges = InkKeepsOffEdges(dlg.Item(IDC_TIP_NEXT), 2, SIDE_ALL);
    look.pPixels.reset(new CScreenPixels(SettledPixels(dlg.m_hWnd)));
    CRect rcSide;
    ::GetWindowRect(dlg.Item(IDC_SIDE), &rcSide);
    dlg.ScreenToClient(&rcSide);
    COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    look.rcBulbInk = InkBox(*look.pPixels, rcSide, [crShadow](COLORREF cr) { return cr != crShadow; });
}

// The dialog told that its resolution is now nDpi, with the window rectangle the system suggests:
// the rectangle it had at that resolution, or else its own scaled.
void ChangeDpi(CTipDlgProbe& dlg, UINT nOldDpi, UINT nDpi, const RECT* prcAtDpi = NULL)
{
    CRect rcWindow;
    dlg.GetWindowRect(&rcWindow);
    RECT rcSuggested = { rcWindow.left, rcWindow.top, rcWindow.left + ::MulDiv(rcWindow.Width(), nDpi, nOldDpi),
                         rcWindow.top + ::MulDiv(rcWindow.Height(), nDpi, nOldDpi) };
    if (prcAtDpi != NULL)
        rcSuggested = *prcAtDpi;
    dlg.SendMessage(WM_DPICHANGED, MAKEWPARAM(nDpi, nDpi), (LPARAM)&rcSuggested);
}

class DpiTipDialog : public ::testing::Test
{
protected:
    CExeFolderFile m_file{std::string(s_szTips)};
    UINT m_nDpi = ScreenDpi();
    void SetUp() override
    {
        TipRegistry::Clear();
        // A stored stamp that is not the file's: the dialog opens at tip 1.
        TipRegistry::SetString("TimeStamp", "none");
    }
    void TearDown() override { TipRegistry::Clear(); }
};
}  // namespace

TEST_F(DpiTipDialog, DpiChangedRescalesTheDialogItsFontsGlyphsAndBulbAndGoingBackRestoresEveryPixel)
{
    // From 96 DPI up to 192, from any other resolution up by half of 96 (the dialog stays on the
    // screen). Going down to 96 DPI inside a system of another resolution is no real case: the
    // system's own parts (the buttons' frames) stay drawn for the system's resolution.
    const UINT nNewDpi = m_nDpi == 96 ? 192 : m_nDpi + 48;
    CDialogLook before, after, back;
    CTipDlgProbe dlg(m_file.Name());
    dlg.m_fnScript = [&](CTipDlgProbe& d) {
        Look(d, before);
        CRect rcFirst;
        d.GetWindowRect(&rcFirst);
        ChangeDpi(d, m_nDpi, nNewDpi);
        Look(d, after);
        ChangeDpi(d, nNewDpi, m_nDpi, &rcFirst);
        Look(d, back);
    };
    dlg.DoModal();
    ASSERT_TRUE(dlg.m_bScriptRan);
    SCOPED_TRACE(testing::Message() << m_nDpi << " DPI to " << nNewDpi);
    const int nOld = (int)m_nDpi;
    auto Scaled = [&](const char* pszWhat, int nNow, int nBefore, int nPercent) {
        // nBefore was measured at m_nDpi: as a size at 96 DPI it is nBefore * 96 / m_nDpi.
        return ScalesWithDpi(pszWhat, nNow * nOld, nBefore * 96, nNewDpi, nPercent);
    };
    EXPECT_TRUE(Scaled("the client width", after.sizeClient.cx, before.sizeClient.cx, 10));
    EXPECT_TRUE(Scaled("the client height", after.sizeClient.cy, before.sizeClient.cy, 10));

    // The dialog's font is made for the new resolution, in the bitmap face only at 96 DPI.
    EXPECT_EQ(-::MulDiv(8, nNewDpi, 72), after.lfDialog.lfHeight);
    EXPECT_STREQ(nNewDpi == 96 ? "MS Sans Serif" : "Tahoma", after.lfDialog.lfFaceName);
    // The tip's font is the dialog's, two pixels at 96 DPI larger.
    EXPECT_EQ(after.lfDialog.lfHeight - ::MulDiv(2, nNewDpi, 96), after.lfTip.lfHeight);
    EXPECT_STREQ(after.lfDialog.lfFaceName, CStringA(after.lfTip.lfFaceName));
    // The arrows' 16 points, for the new resolution (or less, to fit the button).
    EXPECT_LE(-::MulDiv(16, nNewDpi, 72), after.lfArrow.lfHeight);
    EXPECT_TRUE(Scaled("the arrow's font height", -after.lfArrow.lfHeight, -before.lfArrow.lfHeight, 15));

    EXPECT_TRUE(Scaled("the header's glyph height", after.rcHeaderInk.Height(), before.rcHeaderInk.Height(), 15));
    EXPECT_TRUE(Scaled("the tip's glyph height", after.rcTipInk.Height(), before.rcTipInk.Height(), 15));
    EXPECT_TRUE(Scaled("the arrow's glyph height", after.rcArrowInk.Height(), before.rcArrowInk.Height(), 15));
    EXPECT_TRUE(Scaled("the bulb's width", after.rcBulbInk.Width(), before.rcBulbInk.Width(), 10));
    EXPECT_TRUE(Scaled("the bulb's height", after.rcBulbInk.Height(), before.rcBulbInk.Height(), 10));
    EXPECT_TRUE(before.arrowOffEdges);
    EXPECT_TRUE(after.arrowOffEdges);

    // Back at the first resolution everything is where and as it was.
    EXPECT_EQ(before.sizeClient, back.sizeClient);
    EXPECT_EQ(before.lfDialog.lfHeight, back.lfDialog.lfHeight);
    EXPECT_STREQ(before.lfDialog.lfFaceName, back.lfDialog.lfFaceName);
    EXPECT_EQ(before.lfArrow.lfHeight, back.lfArrow.lfHeight);
    EXPECT_TRUE(SamePixels(*before.pPixels, *back.pPixels));
}
