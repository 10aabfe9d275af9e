// What the tip dialog draws: the side panel with its bulb, the sunken frame, white tip and header.
#include "TipTestSupport.h"
#include "DpiTestUtil.h"
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace
{
const char s_szTips[] =
    "; paint tests\r\n"
    "Welcome to the <b>tip</b> of the day.<br><br><font color=\"blue\">A second line.</font>\r\n"
    "A tip with a <u>link-like</u> underline and <i>italic</i> words that wrap over the width of the tip "
    "control, so that a second line is drawn too.\r\n";

// The pixels of bitmap 1002 as the display shows them, top row first.
struct CBulbPixels
{
    int cx = 0, cy = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[y * cx + x]; }
};

CBulbPixels LoadBulbPixels()
{
    CBulbPixels bulb;
    HBITMAP hBitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_TIP_BULB));
    if (hBitmap == NULL)
        return bulb;
    BITMAP bm;
    ::GetObjectA(hBitmap, sizeof(bm), &bm);
    bulb.cx = bm.bmWidth;
    bulb.cy = bm.bmHeight;
    HDC hDC = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    for (int y = 0; y < bulb.cy; ++y)
        for (int x = 0; x < bulb.cx; ++x)
            bulb.pixels.push_back(::GetPixel(hDC, x, y));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hBitmap);
    return bulb;
}

// The white pixels 4-connected to the top-left one: the background that takes the panel's colour.
std::vector<bool> BackgroundOf(const CBulbPixels& bulb)
{
    std::vector<bool> background(bulb.pixels.size(), false);
    std::deque<POINT> queue = { {0, 0} };
    while (!queue.empty())
    {
        POINT pt = queue.front();
        queue.pop_front();
        if (pt.x < 0 || pt.y < 0 || pt.x >= bulb.cx || pt.y >= bulb.cy)
            continue;
        int i = pt.y * bulb.cx + pt.x;
        if (background[i] || bulb.pixels[i] != RGB(255, 255, 255))
            continue;
        background[i] = true;
        queue.push_back({pt.x + 1, pt.y});
        queue.push_back({pt.x - 1, pt.y});
        queue.push_back({pt.x, pt.y + 1});
        queue.push_back({pt.x, pt.y - 1});
    }
    return background;
}

CRect ItemRect(CTipDlgProbe& dlg, int nID)
{
    CRect rect;
    ::GetWindowRect(dlg.Item(nID), &rect);
    dlg.ScreenToClient(&rect);
    return rect;
}

// The rectangles and client pixels of one visible dialog, taken by its script.
struct CPanelShot
{
    CRect rcSide, rcBulb, rcHeader, rcTip, rcClient;
    BOOL bSideVisible = TRUE, bBulbVisible = TRUE;
    std::unique_ptr<CScreenPixels> pPixels;
};

CPanelShot ShootPanel(LPCSTR lpszName)
{
    CPanelShot shot;
    CTipDlgProbe dlg(lpszName);
    dlg.m_fnScript = [&](CTipDlgProbe& d) {
        shot.rcSide = ItemRect(d, IDC_SIDE);
        shot.rcBulb = ItemRect(d, IDC_LIGHTBULB);
        shot.rcHeader = ItemRect(d, IDC_HEADER);
        shot.rcTip = ItemRect(d, IDC_TIPSTRING);
        d.GetClientRect(&shot.rcClient);
        shot.bSideVisible = ::IsWindowVisible(d.Item(IDC_SIDE));
        shot.bBulbVisible = ::IsWindowVisible(d.Item(IDC_LIGHTBULB));
        // The screen may lag behind the last paint: take it once two looks agree.
        shot.pPixels.reset(new CScreenPixels(SettledPixels(d.m_hWnd)));
    };
    dlg.DoModal();
    EXPECT_TRUE(dlg.m_bScriptRan);
    return shot;
}

class TipDialogPaint : public ::testing::Test
{
protected:
    CExeFolderFile m_file{std::string(s_szTips)};
    void SetUp() override { TipRegistry::Clear(); }
    void TearDown() override { TipRegistry::Clear(); }
};
}

TEST(TipBulbBitmap, Is26By32With16StandardColoursAndWhiteAtTheTopLeft)
{
    HRSRC hResource = ::FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_TIP_BULB), RT_BITMAP);
    ASSERT_TRUE(hResource != NULL);
    const BITMAPINFO* pInfo = (const BITMAPINFO*)::LockResource(::LoadResource(AfxGetResourceHandle(), hResource));
    ASSERT_TRUE(pInfo != NULL);
    EXPECT_EQ(26, pInfo->bmiHeader.biWidth);
    EXPECT_EQ(32, pInfo->bmiHeader.biHeight);
    EXPECT_EQ(4, pInfo->bmiHeader.biBitCount);
    const COLORREF aStandard[16] = {
        RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128), RGB(128, 0, 128),
        RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),
        RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
    };
    for (int i = 0; i < 16; ++i)
    {
        const RGBQUAD& q = pInfo->bmiColors[i];
        EXPECT_EQ(aStandard[i], RGB(q.rgbRed, q.rgbGreen, q.rgbBlue)) << "palette entry " << i;
    }

    CBulbPixels bulb = LoadBulbPixels();
    ASSERT_EQ(26, bulb.cx);
    EXPECT_EQ(RGB(255, 255, 255), bulb.At(0, 0));
    int nYellow = 0;
    for (COLORREF cr : bulb.pixels)
        nYellow += cr == RGB(255, 255, 0);
    EXPECT_GT(nYellow, 100);  // the bulb's glass
}

TEST_F(TipDialogPaint, SidePanelIsShadowColouredWithTheBulbOnIt)
{
    CPanelShot shot = ShootPanel(m_file.Name());
    ASSERT_TRUE(shot.pPixels != nullptr);
    EXPECT_FALSE(shot.bSideVisible);
    EXPECT_FALSE(shot.bBulbVisible);
    COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);

    CBulbPixels bulb = LoadBulbPixels();
    ASSERT_EQ(32, bulb.cy);
    std::vector<bool> background = BackgroundOf(bulb);
    CRect rcBulb(shot.rcBulb.TopLeft(), CPoint(shot.rcBulb.left + bulb.cx, shot.rcBulb.top + bulb.cy));

    // Outside the bulb the side is all shadow colour.
    int nWrongSide = 0;
    for (int y = shot.rcSide.top; y < shot.rcSide.bottom; ++y)
        for (int x = shot.rcSide.left; x < shot.rcSide.right; ++x)
            if (!rcBulb.PtInRect(CPoint(x, y)) && shot.pPixels->At(x, y) != crShadow)
                ++nWrongSide;
    EXPECT_EQ(0, nWrongSide);

    // The bulb is the bitmap, its background white replaced by the shadow colour.
    int nWrongBulb = 0, nBackground = 0, nWhiteKept = 0;
    for (int y = 0; y < bulb.cy; ++y)
        for (int x = 0; x < bulb.cx; ++x)
        {
            bool bBackground = background[y * bulb.cx + x];
            COLORREF crExpected = bBackground ? crShadow : bulb.At(x, y);
            nBackground += bBackground;
            nWhiteKept += !bBackground && bulb.At(x, y) == RGB(255, 255, 255);
            if (shot.pPixels->At(rcBulb.left + x, rcBulb.top + y) != crExpected)
                ++nWrongBulb;
        }
    EXPECT_EQ(0, nWrongBulb);
    EXPECT_GT(nBackground, 100);
    EXPECT_GT(nWhiteKept, 0);  // the white inside the diamond is not background
}

TEST_F(TipDialogPaint, SunkenEdgeFramesSideHeaderAndTip)
{
    CPanelShot shot = ShootPanel(m_file.Name());
    ASSERT_TRUE(shot.pPixels != nullptr);
    // Equal in dialog units; the conversion of top and height apart may leave them a pixel apart.
    EXPECT_LE(std::abs(shot.rcSide.bottom - shot.rcTip.bottom), 1);
    EXPECT_EQ(shot.rcHeader.right, shot.rcTip.right);
    CRect rcFrame(shot.rcSide.left - 2, shot.rcHeader.top - 2, shot.rcHeader.right + 2, shot.rcSide.bottom + 2);

    // The same edge drawn by the platform into a bitmap of the client's size.
    HDC hScreen = ::GetDC(NULL);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, shot.rcClient.Width(), shot.rcClient.Height());
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    CRect rcEdge = rcFrame;
    ::DrawEdge(hDC, &rcEdge, EDGE_SUNKEN, BF_RECT);

    int nRing = 0, nWrong = 0;
    for (int y = rcFrame.top; y < rcFrame.bottom; ++y)
        for (int x = rcFrame.left; x < rcFrame.right; ++x)
        {
            bool bRing = x < rcFrame.left + 2 || x >= rcFrame.right - 2 || y < rcFrame.top + 2 || y >= rcFrame.bottom - 2;
            // The header and tip controls paint over whatever of the frame lies under them.
            if (!bRing || shot.rcHeader.PtInRect(CPoint(x, y)) || shot.rcTip.PtInRect(CPoint(x, y)))
                continue;
            ++nRing;
            if (shot.pPixels->At(x, y) != ::GetPixel(hDC, x, y) && ++nWrong <= 3)
                ADD_FAILURE() << "at " << x << "," << y << " the screen has " << std::hex << shot.pPixels->At(x, y)
                              << ", the edge " << ::GetPixel(hDC, x, y);
        }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    ::ReleaseDC(NULL, hScreen);
    EXPECT_GT(nRing, 1000);
    EXPECT_EQ(0, nWrong);
    // Outer top-left of a sunken edge is the shadow colour, outer bottom-right the highlight.
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), shot.pPixels->At(rcFrame.left, rcFrame.CenterPoint().y));
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), shot.pPixels->At(rcFrame.right - 1, rcFrame.CenterPoint().y));
}

TEST_F(TipDialogPaint, TipAndHeaderAreWhiteWithTextAndTheHeaderRule)
{
    CPanelShot shot = ShootPanel(m_file.Name());
    ASSERT_TRUE(shot.pPixels != nullptr);
    COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);
    for (const CRect* pRect : {&shot.rcTip, &shot.rcHeader})
    {
        int nArea = pRect->Width() * pRect->Height();
        int nWhite = shot.pPixels->Count(*pRect, crWindow);
        EXPECT_GT(nWhite, nArea * 3 / 4);
        EXPECT_LT(nWhite, nArea);  // something is drawn on it
    }
    // The header's rule: a row of shadow-coloured pixels across most of the header.
    COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    int nBestRow = 0;
    for (int y = shot.rcHeader.top; y < shot.rcHeader.bottom; ++y)
    {
        CRect rcRow(shot.rcHeader.left, y, shot.rcHeader.right, y + 1);
        nBestRow = std::max(nBestRow, shot.pPixels->Count(rcRow, crShadow));
    }
    EXPECT_GT(nBestRow, (shot.rcHeader.Width() - 20) * 3 / 4);
}

// Not run by ctest: shows the three faces of the dialog one after the other for screenshots.
// Each stays up until the file <PELORIN_SHOT_DIR>\shot-N.done exists (N = 1, 2, 3), after the
// test has written shot-N.ready there.
TEST_F(TipDialogPaint, DISABLED_ShowForScreenshots)
{
    char szDir[MAX_PATH] = "";
    if (::GetEnvironmentVariableA("PELORIN_SHOT_DIR", szDir, sizeof(szDir)) == 0)
        GTEST_SKIP() << "PELORIN_SHOT_DIR is not set";
    CStringA strDir(szDir);
    auto hold = [&](int nShot) {
        return [&, nShot](CTipDlgProbe& d) {
            CStringA strReady, strDone;
            strReady.Format("%s\\shot-%d.ready", (LPCSTR)strDir, nShot);
            strDone.Format("%s\\shot-%d.done", (LPCSTR)strDir, nShot);
            FILE* pFile = fopen(strReady, "w");
            if (pFile != NULL)
                fclose(pFile);
            PumpUntil([&] { return ::GetFileAttributesA(strDone) != INVALID_FILE_ATTRIBUTES; }, 30000);
            (void)d;
        };
    };
    CExeFolderFile missing("Tips.missing");
    {
        CTipDlgProbe dlg(m_file.Name());  // the welcome tip
        dlg.m_fnScript = hold(1);
        dlg.DoModal();
    }
    {
        CTipDlgProbe dlg(m_file.Name());  // tip 1 under "Did you know..."
        dlg.m_fnScript = hold(2);
        dlg.DoModal();
    }
    {
        CTipDlgProbe dlg(missing.Name());
        dlg.m_fnScript = hold(3);
        dlg.DoModal();
    }
}
