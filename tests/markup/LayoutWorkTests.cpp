// LayoutWorkTests.cpp: what a first paint measures grows with what can be seen, not with the text
#include "MarkupTestUtil.h"
#include "ImportPatch.h"
#include <usp10.h>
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

// The longest text the program hands to the platform's shaper while it lives.
class CShapeTally
{
public:
    CShapeTally()
    {
        s_nLongest = 0;
        s_pfnShape = (SHAPE_FN)(void*)::GetProcAddress(::GetModuleHandleA("usp10.dll"), "ScriptShape");
        if (s_pfnShape == NULL || !PatchImport((void*)s_pfnShape, (void*)CountingShape))
            s_pfnShape = NULL;
    }
    ~CShapeTally()
    {
        if (s_pfnShape != NULL)
            PatchImport((void*)CountingShape, (void*)s_pfnShape);
    }
    BOOL IsActive() const { return s_pfnShape != NULL; }
    static int Longest() { return s_nLongest; }

private:
    typedef HRESULT(WINAPI* SHAPE_FN)(HDC, SCRIPT_CACHE*, const WCHAR*, int, int, SCRIPT_ANALYSIS*, WORD*, WORD*,
                                      SCRIPT_VISATTR*, int*);
    static int s_nLongest;
    static SHAPE_FN s_pfnShape;

    static HRESULT WINAPI CountingShape(HDC hDC, SCRIPT_CACHE* pCache, const WCHAR* psz, int n, int nMax,
                                        SCRIPT_ANALYSIS* pAnalysis, WORD* pGlyphs, WORD* pClusters,
                                        SCRIPT_VISATTR* pAttrs, int* pnGlyphs)
    {
        if (n > s_nLongest)
            s_nLongest = n;
        return s_pfnShape(hDC, pCache, psz, n, nMax, pAnalysis, pGlyphs, pClusters, pAttrs, pnGlyphs);
    }
};
int CShapeTally::s_nLongest = 0;
CShapeTally::SHAPE_FN CShapeTally::s_pfnShape = NULL;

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

// The platform's shaper takes time in the square of a text's length: a word of 30,000 Arabic
// letters, laid out and painted, reaches it in pieces of at most about a thousand letters.
TEST(MarkupLayoutWork, AVeryLongShapedWordIsShapedInPieces)
{
    CMarkupHost host(260, 120, 0, "DejaVu Sans", -14);
    std::wstring word(30000, L'\u0633');
    host.m_ctl.SetRawTextW(word.c_str());
    CShapeTally tally;
    ASSERT_TRUE(tally.IsActive());
    RecordPaint(host.m_ctl);
    EXPECT_GT(CShapeTally::Longest(), 0);
    EXPECT_LE(CShapeTally::Longest(), 1002);
}
