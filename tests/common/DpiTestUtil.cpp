// Helpers of the resolution tests: the screen's DPI, scaled comparisons, ink boxes.
#include "DpiTestUtil.h"
#include <map>
#include <sstream>
#include <vector>

// Gives the resolution tests their measurements: the screen's DPI, a comparison that scales a 96
// DPI size, and searches for ink in captured or freshly drawn pixels. SettledPixels repeats
// captures until SamePixels finds two alike, and its result can go to InkBox. TextInkBox draws
// text by itself in memory and needs no window. InkKeepsOffEdges takes a single capture of its
// own, so the control has to be painted before the call.
UINT ScreenDpi()
{
    HDC hDC = ::GetDC(NULL);
    int nDpi = ::GetDeviceCaps(hDC, LOGPIXELSY);
    ::ReleaseDC(NULL, hDC);
    return (UINT)nDpi;
}

::testing::AssertionResult ScalesWithDpi(const char* pszWhat, int nMeasured, int nReference, UINT nDpi, int nPercent)
{
    // 96 DPI is the resolution at which sizes are unscaled: a reference of 20 at 144 DPI gives 20
    // * 144 / 96 = 30. A measured 32 is then about 6.7% off, which passes with 10 percent but not
    // with 5.
    double dExpected = (double)nReference * nDpi / 96.0;
    // With an expected size of 0 there is nothing to divide by, so the deviation counts as 100%,
    // whatever was measured.
    double dDeviation = dExpected != 0 ? (nMeasured - dExpected) / dExpected * 100.0 : 100.0;
    if (dDeviation <= nPercent && dDeviation >= -nPercent)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << pszWhat << " is " << nMeasured << " pixels at " << nDpi << " DPI, where "
                                         << nReference << " at 96 DPI asks for " << dExpected << " (within " << nPercent
                                         << "%; off by " << dDeviation << "%)";
}

bool SamePixels(const CScreenPixels& a, const CScreenPixels& b)
{
    // Comparing the sizes first also keeps the reads of the second capture inside its bounds.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

CScreenPixels SettledPixels(HWND hWnd)
{
    std::unique_ptr<CScreenPixels> pPixels(new CScreenPixels(hWnd));
    // Gives up after ten rounds: a window that keeps changing yields its last capture, not a
    // failure.
    for (int nTry = 0; nTry < 10; ++nTry)
    {
        PumpMessages(100);
        std::unique_ptr<CScreenPixels> pAgain(new CScreenPixels(hWnd));
        // Has to be worked out before the move below, which leaves pAgain empty.
        bool bSame = SamePixels(*pPixels, *pAgain);
        pPixels = std::move(pAgain);
        if (bSame)
            break;
    }
    return *pPixels;
}

CRect InkBox(const CScreenPixels& pixels, const RECT& rc, const std::function<bool(COLORREF)>& fnInk)
{
    CRect rcInk(0, 0, 0, 0);
    bool bAny = false;
    // The search area is cut to the capture, so rc may reach beyond it on any side.
    for (int y = rc.top > 0 ? rc.top : 0; y < rc.bottom && y < pixels.Height(); y++)
    {
        for (int x = rc.left > 0 ? rc.left : 0; x < rc.right && x < pixels.Width(); x++)
        {
            if (!fnInk(pixels.At(x, y)))
                continue;
            // The first ink pixel replaces the empty box; growing from (0, 0, 0, 0) would pin its
            // left and top at 0. Right and bottom lie one past the last pixel, so a single pixel
            // at (5, 7) gives (5, 7, 6, 8).
            if (!bAny)
                rcInk.SetRect(x, y, x + 1, y + 1);
            rcInk.left = x < rcInk.left ? x : rcInk.left;
            rcInk.right = x + 1 > rcInk.right ? x + 1 : rcInk.right;
            rcInk.top = y < rcInk.top ? y : rcInk.top;
            rcInk.bottom = y + 1 > rcInk.bottom ? y + 1 : rcInk.bottom;
            bAny = true;
        }
    }
    return rcInk;
}

CRect TextInkBox(const LOGFONTW& lf, const std::wstring& text)
{
    HDC hScreen = ::GetDC(NULL);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(NULL, hScreen);
    HFONT hFont = ::CreateFontIndirectW(&lf);
    // The old font and bitmap are kept to be selected again at the end, because GDI objects must
    // not be deleted while a DC holds them.
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32W(hDC, text.c_str(), (int)text.size(), &size);
    // Leaves 4 pixels on each side of the measured extent, since glyphs can reach beyond it. The
    // text is drawn at (4, 4), and the returned box includes that offset.
    int cx = size.cx + 8, cy = size.cy + 8;
    void* pBits = NULL;
    HBITMAP hbm = CreateTopDownDib(hDC, cx, cy, &pBits);
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hbm);
    RECT rcAll = { 0, 0, cx, cy };
    ::FillRect(hDC, &rcAll, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ::SetTextColor(hDC, RGB(0, 0, 0));
    ::SetBkMode(hDC, TRANSPARENT);
    ::TextOutW(hDC, 4, 4, text.c_str(), (int)text.size());
    ::GdiFlush();
    CRect rcInk(0, 0, 0, 0);
    bool bAny = false;
    // The bits are read directly, so GdiFlush above has to come first: GDI may still hold batched
    // drawing calls.
    const DWORD* p = (const DWORD*)pBits;
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
        {
            DWORD v = p[(size_t)y * cx + x];
            // Smoothed edges are grey, so darkness is a matter of degree: (99, 99, 99) adds up to
            // 297 and is ink, (100, 100, 100) reaches 300 and is not.
            if (((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF) >= 3 * 100)
                continue;
            RECT rcPixel = { x, y, x + 1, y + 1 };
            if (!bAny)
                rcInk = rcPixel;
            ::UnionRect(&rcInk, &rcInk, &rcPixel);
            bAny = true;
        }
    ::SelectObject(hDC, hOldBitmap);
    ::SelectObject(hDC, hOldFont);
    ::DeleteObject(hbm);
    ::DeleteObject(hFont);
    ::DeleteDC(hDC);
    return rcInk;
}

LOGFONTW MakeLogFont(LPCWSTR lpszFace, int nHeight, int nWeight)
{
    LOGFONTW lf;
    // The fields not set below stay 0, which leaves width, quality and the like to the font
    // mapper.
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cuts a long face name to 31 characters and always ends it with a null.
    lstrcpynW(lf.lfFaceName, lpszFace, LF_FACESIZE);
    return lf;
}

// The pixels of the band nInset pixels in, on the named sides.
static std::vector<POINT> SidePixels(int cx, int cy, int nInset, int nSides)
{
    std::vector<POINT> points;
    // One pass over the inner area adds a corner only once, even when both of its sides are named.
    // For 10 x 6 pixels, inset 1 and all sides, x runs from 1 to 8 and y from 1 to 4, which gives
    // 20 points.
    for (int y = nInset; y < cy - nInset; y++)
        for (int x = nInset; x < cx - nInset; x++)
            if (((nSides & SIDE_LEFT) && x == nInset) || ((nSides & SIDE_TOP) && y == nInset) ||
                ((nSides & SIDE_RIGHT) && x == cx - nInset - 1) || ((nSides & SIDE_BOTTOM) && y == cy - nInset - 1))
                points.push_back({ x, y });
    return points;
}

::testing::AssertionResult InkKeepsOffEdges(HWND hControl, int nInset, int nSides)
{
    CScreenPixels pixels(hControl);
    int cx = pixels.Width(), cy = pixels.Height();
    // Demands more than two pixels inside the inset each way, so that opposite sides are apart.
    // With an inset of 1 the control must be larger than 4 x 4.
    if (cx <= 2 * nInset + 2 || cy <= 2 * nInset + 2)
        return ::testing::AssertionFailure() << "the control is only " << cx << " x " << cy << " pixels";
    std::vector<POINT> points = SidePixels(cx, cy, nInset, nSides);
    std::map<COLORREF, int> counts;
    for (const POINT& pt : points)
        counts[pixels.At(pt.x, pt.y)]++;
    COLORREF crFace = 0;
    int nMost = 0;
    // The face is the most frequent colour on the sides, so no system colour has to be known. In a
    // tie the lowest colour value wins, because the map is sorted and only a larger count replaces
    // the choice.
    for (const auto& count : counts)
        if (count.second > nMost)
        {
            crFace = count.first;
            nMost = count.second;
        }
    for (const POINT& pt : points)
    {
        if (pixels.At(pt.x, pt.y) == crFace)
            continue;
        // The first differing pixel ends the search. Its whole row goes into the message to show
        // what was drawn there.
        std::ostringstream row;
        for (int x = 0; x < cx; x++)
            row << std::hex << pixels.At(x, pt.y) << " ";
        return ::testing::AssertionFailure() << "ink at (" << pt.x << ", " << pt.y << ") on the edge of a " << cx << " x "
                                             << cy << " control (" << nInset << " pixels in, face " << std::hex << crFace
                                             << "); that row: " << row.str();
    }
    return ::testing::AssertionSuccess();
}
