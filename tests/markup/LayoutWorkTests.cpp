// LayoutWorkTests.cpp: what a first paint measures grows with what can be seen, not with the text
#include "MarkupTestUtil.h"
#include "ImportPatch.h"
#include <string>

namespace
{
// Counts the characters the program hands to the platform's text measuring while it lives.
class CMeasureTally
{
public:
    CMeasureTally()
    {
        s_nUnits = 0;
        Patch("GetTextExtentPoint32W", s_pfnPoint, CountingPoint);
        Patch("GetTextExtentExPointW", s_pfnExPoint, CountingExPoint);
    }
    ~CMeasureTally()
    {
        Unpatch(s_pfnPoint, CountingPoint);
        Unpatch(s_pfnExPoint, CountingExPoint);
    }
    BOOL IsActive() const { return s_pfnPoint != NULL && s_pfnExPoint != NULL; }
    static long long Units() { return s_nUnits; }

private:
    static long long s_nUnits;
    static BOOL(WINAPI* s_pfnPoint)(HDC, LPCWSTR, int, LPSIZE);
    static BOOL(WINAPI* s_pfnExPoint)(HDC, LPCWSTR, int, int, LPINT, LPINT, LPSIZE);

    static BOOL WINAPI CountingPoint(HDC hDC, LPCWSTR psz, int n, LPSIZE pSize)
    {
        s_nUnits += n > 0 ? n : 0;
        return s_pfnPoint(hDC, psz, n, pSize);
    }
    static BOOL WINAPI CountingExPoint(HDC hDC, LPCWSTR psz, int n, int nMax, LPINT pnFit, LPINT pnDx, LPSIZE pSize)
    {
        s_nUnits += n > 0 ? n : 0;
        return s_pfnExPoint(hDC, psz, n, nMax, pnFit, pnDx, pSize);
    }
};
long long CMeasureTally::s_nUnits = 0;
BOOL(WINAPI* CMeasureTally::s_pfnPoint)(HDC, LPCWSTR, int, LPSIZE) = NULL;
BOOL(WINAPI* CMeasureTally::s_pfnExPoint)(HDC, LPCWSTR, int, int, LPINT, LPINT, LPSIZE) = NULL;

// The characters measured by the first paint of the piece repeated to nBytes.
long long UnitsMeasured(CMarkupProbe& ctl, const char* pszPiece, size_t nBytes)
{
    std::string text;
    while (text.size() < nBytes)
        text += pszPiece;
    ctl.SetRawText(text.c_str());
    CMeasureTally tally;
    EXPECT_TRUE(tally.IsActive());
    RecordPaint(ctl);
    return CMeasureTally::Units();
}
}  // namespace

// A word that goes on over thousands of runs (a tag around every letter, a '<' that is text at
// every character) and never fits a line: its runs are measured only as far as a line can hold
// them, whether the text wraps into the client area's lines or runs on right of it. Ten times the
// text costs the first paint no more measuring.
TEST(MarkupLayoutWork, WordsOverManyRunsAreMeasuredAsFarAsALineHolds)
{
    CMarkupHost host;
    const char* const apszPieces[] = { "<b>x</b>", "<", "<a href=x>y</a>", "<font size=\"+1\">x" };
    for (const char* pszPiece : apszPieces)
    {
        long long nSmall = UnitsMeasured(host.m_ctl, pszPiece, 20000);
        long long nLarge = UnitsMeasured(host.m_ctl, pszPiece, 200000);
        ASSERT_GT(nSmall, 0) << pszPiece;
        EXPECT_LE(nLarge, 2 * nSmall + 1000) << pszPiece << ": " << nSmall << " then " << nLarge;
    }
}
