// FontCoverageTests.cpp: the faces the set-up installs for other scripts (enumerable, real
// glyphs), and CFontCoverage's face for each script's characters
#include "testutil.h"
#include "FontCoverage.h"
#include <usp10.h>
#include <iostream>

namespace
{

// A font of a face at a size, deleted with the object.
class CTestFont
{
public:
    CTestFont(const wchar_t* pszFace, int nHeight)
    {
        LOGFONTW lf;
        ZeroMemory(&lf, sizeof(lf));
        lf.lfHeight = -nHeight;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        lstrcpynW(lf.lfFaceName, pszFace, LF_FACESIZE);
        m_hFont = ::CreateFontIndirectW(&lf);
    }
    ~CTestFont() { ::DeleteObject(m_hFont); }
    HFONT m_hFont;
};

// A memory DC with a font selected.
class CFontDC
{
public:
    explicit CFontDC(HFONT hFont) : m_hDC(::CreateCompatibleDC(NULL)) { m_hOld = ::SelectObject(m_hDC, hFont); }
    ~CFontDC()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteDC(m_hDC);
    }
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

std::wstring Utf16(DWORD dwCode)
{
    std::wstring s;
    if (dwCode >= 0x10000)
    {
        s += (WCHAR)(0xD800 + ((dwCode - 0x10000) >> 10));
        s += (WCHAR)(0xDC00 + ((dwCode - 0x10000) & 0x3FF));
    }
    else
        s += (WCHAR)dwCode;
    return s;
}

// The glyphs shaping gives the text in the DC's font, and that font's missing glyph.
std::vector<WORD> ShapedGlyphs(HDC hDC, const std::wstring& text, WORD* pwDefault)
{
    std::vector<WORD> aGlyphs;
    SCRIPT_ITEM aItems[8];
    int nItems = 0;
    if (FAILED(::ScriptItemize(text.c_str(), (int)text.size(), 7, NULL, NULL, aItems, &nItems)))
        return aGlyphs;
    SCRIPT_CACHE cache = NULL;
    for (int k = 0; k < nItems; ++k)
    {
        int iStart = aItems[k].iCharPos, n = aItems[k + 1].iCharPos - iStart;
        WORD aItemGlyphs[32], aClusters[16];
        SCRIPT_VISATTR aAttrs[32];
        int nGlyphs = 0;
        if (SUCCEEDED(::ScriptShape(hDC, &cache, text.c_str() + iStart, n, 32, &aItems[k].a, aItemGlyphs, aClusters,
                                    aAttrs, &nGlyphs)))
            aGlyphs.insert(aGlyphs.end(), aItemGlyphs, aItemGlyphs + nGlyphs);
    }
    SCRIPT_FONTPROPERTIES props;
    props.cBytes = sizeof(props);
    *pwDefault = SUCCEEDED(::ScriptGetFontProperties(hDC, &cache, &props)) ? props.wgDefault : 0;
    ::ScriptFreeCache(&cache);
    return aGlyphs;
}

// TRUE when the font made for the face is that face and has a glyph for the character: the
// glyph index table for the BMP, shaping beyond it.
bool FaceDraws(const wchar_t* pszFace, DWORD dwCode)
{
    CTestFont font(pszFace, 16);
    CFontDC dc(font.m_hFont);
    WCHAR szActual[LF_FACESIZE] = L"";
    ::GetTextFaceW(dc.m_hDC, LF_FACESIZE, szActual);
    if (lstrcmpiW(szActual, pszFace) != 0)
        return false;
    if (dwCode < 0x10000)
    {
        WCHAR ch = (WCHAR)dwCode;
        WORD wGlyph = 0xFFFF;
        return ::GetGlyphIndicesW(dc.m_hDC, &ch, 1, &wGlyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && wGlyph != 0xFFFF;
    }
    WORD wDefault = 0;
    std::vector<WORD> aGlyphs = ShapedGlyphs(dc.m_hDC, Utf16(dwCode), &wDefault);
    return aGlyphs.size() == 1 && aGlyphs[0] != wDefault && aGlyphs[0] != 0;
}

int CALLBACK CountFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    ++*(int*)lParam;
    return 1;
}

bool IsEnumerable(const wchar_t* pszFace)
{
    HDC hDC = ::GetDC(NULL);
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, pszFace, LF_FACESIZE);
    int nFound = 0;
    ::EnumFontFamiliesExW(hDC, &lf, CountFamily, (LPARAM)&nFound, 0);
    ::ReleaseDC(NULL, hDC);
    return nFound > 0;
}

// The black pixels of the text drawn in the face at 32 pixels, black on white, glyph by glyph.
std::vector<DWORD> Drawn(const wchar_t* pszFace, const std::wstring& text)
{
    CTestFont font(pszFace, 32);
    CFontDC dc(font.m_hFont);
    void* pBits = NULL;
    const int cx = 96, cy = 64;
    HBITMAP hDib = CreateTopDownDib(dc.m_hDC, cx, cy, &pBits);
    HGDIOBJ hOldBitmap = ::SelectObject(dc.m_hDC, hDib);
    RECT rc = { 0, 0, cx, cy };
    ::FillRect(dc.m_hDC, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ::SetTextColor(dc.m_hDC, RGB(0, 0, 0));
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    WORD wDefault = 0;
    std::vector<WORD> aGlyphs = ShapedGlyphs(dc.m_hDC, text, &wDefault);
    ::ExtTextOutW(dc.m_hDC, 8, 8, ETO_GLYPH_INDEX, NULL, (LPCWSTR)aGlyphs.data(), (UINT)aGlyphs.size(), NULL);
    ::GdiFlush();
    std::vector<DWORD> pixels((DWORD*)pBits, (DWORD*)pBits + cx * cy);
    ::SelectObject(dc.m_hDC, hOldBitmap);
    ::DeleteObject(hDib);
    return pixels;
}

int Ink(const std::vector<DWORD>& pixels)
{
    int n = 0;
    for (DWORD px : pixels)
        n += (px & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

// The faces scripts/setup installs, each with a character of its script.
struct SCRIPT_FACE
{
    const wchar_t* pszFace;
    DWORD dwCode;
    const char* pszScript;
};
const SCRIPT_FACE s_aInstalled[] = {
    { L"WenQuanYi Micro Hei", 0x65E5, "Chinese and Japanese" },
    { L"WenQuanYi Micro Hei", 0x3042, "Japanese kana" },
    { L"WenQuanYi Micro Hei", 0xD55C, "Korean" },
    { L"Loma", 0x0E01, "Thai" },
    { L"Lohit Devanagari", 0x0915, "Devanagari" },
    { L"DejaVu Sans", 0x05D0, "Hebrew" },
    { L"DejaVu Sans", 0x0628, "Arabic" },
    { L"Symbola", 0x1F600, "emoji" },
};

} // namespace

// Each face is there, is itself, has its script's character, and draws it as more than the
// missing glyph's box (a private-use character none of these faces has).
TEST(ScriptFonts, InstalledFacesAreEnumerableAndDrawRealGlyphs)
{
    for (const SCRIPT_FACE& f : s_aInstalled)
    {
        SCOPED_TRACE(f.pszScript);
        ASSERT_TRUE(IsEnumerable(f.pszFace));
        EXPECT_TRUE(FaceDraws(f.pszFace, f.dwCode));
        EXPECT_FALSE(FaceDraws(f.pszFace, 0xE000)) << "the private-use character is not missing";
        std::vector<DWORD> glyph = Drawn(f.pszFace, Utf16(f.dwCode)), box = Drawn(f.pszFace, L"\uE000");
        EXPECT_GT(Ink(glyph), 20);
        EXPECT_NE(box, glyph) << "drawn as the missing glyph";
    }
}

namespace
{
// Characters of each script, in a run whose face (a bitmap face) has none of them.
const SCRIPT_FACE s_aNeeded[] = {
    { NULL, 0x3042, "Japanese" }, { NULL, 0x65E5, "Japanese and Chinese ideograph" },
    { NULL, 0x4E2D, "Chinese" }, { NULL, 0xD55C, "Korean" }, { NULL, 0x0E01, "Thai" },
    { NULL, 0x0915, "Devanagari" }, { NULL, 0x05D0, "Hebrew" }, { NULL, 0x0627, "Arabic" },
    { NULL, 0x1F600, "emoji" }, { NULL, 0x1F44D, "emoji with skin tones" }, { NULL, 0x2764, "heart symbol" },
};
const wchar_t* const RUN_FACE = L"MS Sans Serif";
} // namespace

TEST(FontCoverage, EachScriptGetsAFaceThatHasIt)
{
    for (const SCRIPT_FACE& f : s_aNeeded)
    {
        SCOPED_TRACE(f.pszScript);
        ASSERT_FALSE(FaceDraws(RUN_FACE, f.dwCode)) << "the run's face has it";
        const WCHAR* pszFace = CFontCoverage::FindFace(f.dwCode, RUN_FACE);
        ASSERT_NE(nullptr, pszFace);
        EXPECT_TRUE(IsEnumerable(pszFace)) << "not installed";
        EXPECT_TRUE(FaceDraws(pszFace, f.dwCode));
        std::wcout << L"[          ] U+" << std::hex << f.dwCode << std::dec << L": " << pszFace << L"\n";
        EXPECT_EQ(pszFace, CFontCoverage::FindFace(f.dwCode, RUN_FACE)) << "the answer is remembered";
    }
}

TEST(FontCoverage, NoFaceWhenTheRunFaceHasIt)
{
    EXPECT_EQ(nullptr, CFontCoverage::FindFace(L'A', RUN_FACE));
    EXPECT_EQ(nullptr, CFontCoverage::FindFace(0x0E01, L"Loma"));
    EXPECT_EQ(nullptr, CFontCoverage::FindFace(0x1F600, L"Symbola"));
    EXPECT_NE(nullptr, CFontCoverage::FindFace(0x0E01, NULL));
}

// Under this platform the Windows names of the script lists resolve to some other face; such a
// name is never the answer, and FaceHasGlyph says what the font made for a name has.
TEST(FontCoverage, ANameCountsOnlyWhenItIsItsFace)
{
    for (const wchar_t* pszWindowsFace : { L"Yu Gothic", L"Microsoft YaHei", L"Malgun Gothic", L"Nirmala UI", L"Segoe UI Emoji" })
    {
        if (IsEnumerable(pszWindowsFace))
            continue; // installed after all (Windows)
        for (const SCRIPT_FACE& f : s_aNeeded)
        {
            const WCHAR* pszFace = CFontCoverage::FindFace(f.dwCode, RUN_FACE);
            ASSERT_NE(nullptr, pszFace);
            EXPECT_NE(0, lstrcmpiW(pszFace, pszWindowsFace)) << f.pszScript;
        }
    }
    // Wine lists a font's ranges above U+FFFF cut to 16 bits (DejaVu Sans's double-struck
    // letters U+1D552.. as U+D552..): they are not Hangul.
    EXPECT_FALSE(CFontCoverage::FaceHasGlyph(L"DejaVu Sans", 0xD55C));
    EXPECT_TRUE(CFontCoverage::FaceHasGlyph(L"DejaVu Sans", 0x1D552));
    EXPECT_TRUE(CFontCoverage::FaceHasGlyph(L"Loma", 0x0E01));
    EXPECT_FALSE(CFontCoverage::FaceHasGlyph(L"Loma", 0x65E5));
    EXPECT_FALSE(CFontCoverage::FaceHasGlyph(NULL, 0x0E01));
}

// A cluster goes to one face that has all its characters (the joiners need no glyph).
TEST(FontCoverage, AClusterGetsOneFaceForAllItsCharacters)
{
    struct CLUSTER
    {
        const wchar_t* pszText;
        std::vector<DWORD> adwDrawn;
    };
    const CLUSTER aClusters[] = {
        { L"\U0001F469\u200D\U0001F469\u200D\U0001F467", { 0x1F469, 0x1F467 } },
        { L"\U0001F44D\U0001F3FD", { 0x1F44D, 0x1F3FD } },
        { L"\U0001F1EF\U0001F1F5", { 0x1F1EF, 0x1F1F5 } },
        { L"\u0915\u094D\u0937", { 0x0915, 0x094D, 0x0937 } },
        { L"\u0E01\u0E33", { 0x0E01, 0x0E33 } },
    };
    for (const CLUSTER& c : aClusters)
    {
        std::wstring text(c.pszText);
        const WCHAR* pszFace = CFontCoverage::FindClusterFace(text.c_str(), (int)text.size(), RUN_FACE);
        ASSERT_NE(nullptr, pszFace);
        for (DWORD dwCode : c.adwDrawn)
            EXPECT_TRUE(FaceDraws(pszFace, dwCode)) << std::hex << dwCode << " in " << ::testing::PrintToString(std::wstring(pszFace));
    }
    EXPECT_EQ(nullptr, CFontCoverage::FindClusterFace(L"e\u0301", 2, L"DejaVu Sans"));
    EXPECT_EQ(nullptr, CFontCoverage::FindClusterFace(L"", 0, RUN_FACE));
}

TEST(FontCoverage, HostileCodePointsAndClusters)
{
    EXPECT_EQ(nullptr, CFontCoverage::FindFace(0x110000, RUN_FACE));
    EXPECT_EQ(nullptr, CFontCoverage::FindFace(0xFFFFFFFF, RUN_FACE));
    EXPECT_EQ(nullptr, CFontCoverage::FindFace(0xD800, RUN_FACE));
    EXPECT_EQ(nullptr, CFontCoverage::FindFace(0x10FFFF, RUN_FACE)) << "a noncharacter no face has";
    CFontCoverage::FindFace(0, RUN_FACE);
    CFontCoverage::FindFace(0xFFFF, NULL);
    std::wstring marks = L"a" + std::wstring(100000, L'\u0301');
    CFontCoverage::FindClusterFace(marks.c_str(), (int)marks.size(), RUN_FACE);
    std::wstring lone = L"\xD800\xDC00\xDC00\xD800";
    CFontCoverage::FindClusterFace(lone.c_str(), (int)lone.size(), RUN_FACE);
    EXPECT_FALSE(CFontCoverage::FaceHasGlyph(L"DejaVu Sans", 0x110000));
}

// A thread's answer for a Thai letter, into the std::wstring at pv.
DWORD WINAPI FindThaiFace(LPVOID pv)
{
    const WCHAR* psz = CFontCoverage::FindFace(0x0E01, RUN_FACE);
    *(std::wstring*)pv = psz != NULL ? psz : L"";
    return 0;
}

// Every thread has answers of its own, made with its own DCs and fonts.
TEST(FontCoverage, AnotherThreadGetsItsOwnAnswers)
{
    const WCHAR* pszHere = CFontCoverage::FindFace(0x0E01, RUN_FACE);
    std::wstring strThere;
    HANDLE hThread = ::CreateThread(NULL, 0, FindThaiFace, &strThere, 0, NULL);
    ASSERT_NE(nullptr, hThread);
    ::WaitForSingleObject(hThread, INFINITE);
    ::CloseHandle(hThread);
    ASSERT_NE(nullptr, pszHere);
    EXPECT_EQ(std::wstring(pszHere), strThere);
}
