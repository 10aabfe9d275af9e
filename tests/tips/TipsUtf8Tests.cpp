// TipsUtf8Tests.cpp: tips files with the UTF-8 byte-order mark: the reader, what the tip control
// is given, and the tip dialog of a separate program showing such a file in several languages
#include "TipTestSupport.h"
#include "EmfDrawing.h"
#include "Utf8Text.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace
{
const std::string BOM = "\xEF\xBB\xBF";
const int READ_LIMIT = 9997;  // bytes of text one read holds

std::wstring Wide(const std::string& utf8)
{
    return Utf8ToUtf16(utf8.data(), (int)utf8.size());
}

bool HasReplacement(const std::string& utf8)
{
    return Wide(utf8).find(L'\xFFFD') != std::wstring::npos;
}

std::wstring WindowTextW(HWND hWnd)
{
    std::wstring s(::GetWindowTextLengthW(hWnd) + 1, L'\0');
    s.resize(::GetWindowTextW(hWnd, &s[0], (int)s.size()));
    return s;
}

// The tips of the languages fixture (its lines that are not comments), in UTF-16 with the line
// feed that ends each.
std::vector<std::wstring> FixtureTips(const std::string& bytes)
{
    std::vector<std::wstring> tips;
    size_t nStart = bytes.compare(0, BOM.size(), BOM) == 0 ? BOM.size() : 0;
    while (nStart < bytes.size())
    {
        size_t nEnd = bytes.find("\r\n", nStart);
        if (nEnd == std::string::npos)
            nEnd = bytes.size();
        std::string line = bytes.substr(nStart, nEnd - nStart);
        nStart = nEnd + 2;
        if (!line.empty() && line[0] != ';')
            tips.push_back(Wide(line) + L"\n");
    }
    return tips;
}

// The text without its tags and spaces (the tips of the fixture have no entities).
std::wstring Letters(const std::wstring& markup)
{
    std::wstring letters;
    bool bInTag = false;
    for (WCHAR ch : markup)
    {
        if (ch == L'<' || ch == L'>')
            bInTag = ch == L'<';
        else if (!bInTag && ch != L' ' && ch != L'\n')
            letters += ch;
    }
    return letters;
}
}  // namespace

TEST(TipsFileUtf8, TheMarkIsNotPartOfTheFirstLine)
{
    struct { std::string bytes; int nCount; std::string welcome; } cases[] = {
        { BOM + "; comment\r\nWelcome\r\nTip one\r\n", 1, "Welcome\n" },
        { BOM + "Welcome\nTip one\n", 1, "Welcome\n" },
        { BOM + " indented\n\tTabbed\n\nWelcome\n", 0, "Welcome\n" },
        // Without the mark the bytes are read as they are: a mark that is not whole is text.
        { "\xEF\xBB; not a comment\nTip one\n", 1, "\xEF\xBB; not a comment\n" },
    };
    for (const auto& c : cases)
    {
        CTipReader reader(c.bytes);
        EXPECT_EQ(c.nCount, reader.CountTips()) << c.bytes;
        EXPECT_EQ(c.welcome, reader.Read(0, TRUE)) << c.bytes;
        // The mark is seen again after every rewind.
        EXPECT_EQ(c.welcome, reader.Read(0, TRUE)) << c.bytes;
    }
}

TEST(TipsFileUtf8, AFileWithoutTheMarkIsReadByteForByte)
{
    const std::string tip = "Gr\xC3\xBC\xC3\x9F" "e \xFC\x80\n";
    CTipReader reader("Welcome\n" + tip);
    EXPECT_EQ(tip, reader.Read(1, FALSE));
    EXPECT_FALSE(reader.IsUtf8());
    // A long line of an ANSI file is still cut after exactly 9,997 bytes, whatever the bytes are.
    CTipReader longReader("Welcome\n" + std::string(READ_LIMIT - 1, 'a') + "\xFC\xBC" "b\n");
    EXPECT_EQ((size_t)READ_LIMIT, longReader.Read(1, FALSE).size());
}

TEST(TipsFileUtf8, ACutByTheLengthLimitNeverSplitsACharacter)
{
    const char* const apszChars[] = { "\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80" };
    for (const char* pszChar : apszChars)
    {
        const int nChar = lstrlenA(pszChar);
        // The limit falls after each of the character's bytes but the last.
        for (int nBefore = 1; nBefore < nChar; nBefore++)
        {
            std::string head(READ_LIMIT - nBefore, 'a');
            std::string line = head + pszChar + " tail\n";
            CTipReader reader(BOM + "Welcome\n" + line + "Next\n");
            ASSERT_EQ(3, reader.CountTips()) << nChar << "/" << nBefore;
            std::string first = reader.Read(1, FALSE);
            std::string second = reader.Read(2, FALSE);
            EXPECT_EQ(head, first) << nChar << "/" << nBefore;
            EXPECT_EQ(std::string(pszChar) + " tail\n", second) << nChar << "/" << nBefore;
            EXPECT_FALSE(HasReplacement(first) || HasReplacement(second)) << nChar << "/" << nBefore;
            EXPECT_EQ("Next\n", reader.Read(3, FALSE));
            EXPECT_LE(first.size(), (size_t)READ_LIMIT);
        }
    }
    // A character that ends the file right at the limit is a read of its own.
    CTipReader reader(BOM + "Welcome\n" + std::string(READ_LIMIT - 1, 'a') + "\xE2\x82");
    ASSERT_EQ(2, reader.CountTips());
    EXPECT_EQ(std::wstring(1, L'\xFFFD'), Wide(reader.Read(2, FALSE)));
}

// In a file without the mark the cut is made for the ANSI code page: a DBCS lead byte that the
// limit parts from its trail byte goes to the next read. A byte after a lead byte is its trail
// byte whatever it looks like, so the walk starts at the beginning.
TEST(TipsFileAnsi, ACutNeverPartsADbcsLeadByteFromItsTrailByte)
{
    struct { UINT nCodePage; const char* pszBytes; int nTail; } cases[] = {
        { 932, "ab\x82", 1 },                 // Shift-JIS: a lead byte at the end
        { 932, "ab\x82\xA0", 0 },             // a whole character
        { 932, "\x82\x82", 0 },                // a trail byte that could lead
        { 932, "\x82\x82\x82", 1 },
        { 932, "\xB1\x82", 1 },                // a single-byte katakana, then a lead byte
        { 936, "\xC4\xE3\xBA", 1 },           // GBK
        { 936, "\xC4\xE3\xBA\xC3", 0 },
        { 1252, "ab\x82", 0 },                // no lead bytes at all
        { 1252, "\xE4\xF6\xFC", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nTail, AnsiIncompleteTail(c.pszBytes, lstrlenA(c.pszBytes), c.nCodePage))
            << c.nCodePage << " " << c.pszBytes;

    // The reader in this process's code page: a character of two bytes cut after its first byte
    // moves whole to the next read; in a single-byte code page the cut stays where it was.
    BYTE bLead = 0;
    for (int b = 0x81; b < 0xFF && bLead == 0; b++)
        if (::IsDBCSLeadByte((BYTE)b))
            bLead = (BYTE)b;
    std::string head(READ_LIMIT - 1, 'a');
    std::string character = bLead != 0 ? std::string{ (char)bLead, '\x40' } : std::string("\xE4\xF6");
    CTipReader reader("Welcome\n" + head + character + " tail\n");
    std::string first = reader.Read(1, FALSE);
    std::string second = reader.Read(2, FALSE);
    if (bLead != 0)
    {
        EXPECT_EQ(head, first);
        EXPECT_EQ(character + " tail\n", second);
    }
    else
    {
        EXPECT_EQ(head + character.substr(0, 1), first);
        EXPECT_EQ(character.substr(1) + " tail\n", second);
    }
}

// Random UTF-8 files with lines of any length: every read holds whole characters, and the reads
// put together give the file back. (No character that starts a skipped line is used.)
TEST(TipsFileUtf8, RandomLongLinesAreCutOnlyBetweenCharacters)
{
    std::mt19937 rng(20261222);
    const DWORD aCodes[] = { 'a', 'Z', 0xE9, 0x142, 0x3B1, 0x416, 0x20AC, 0x4E2D, 0xFFFF, 0x1F600, 0x1D11E, 0x10FFFF };
    for (int nFile = 0; nFile < 30; nFile++)
    {
        std::string text;
        for (int nLines = 1 + rng() % 4; nLines > 0; nLines--)
        {
            size_t nLength = rng() % 3 == 0 ? rng() % 100 : 9000 + rng() % 22000;
            std::string line;
            while (line.size() < nLength)
                AppendUtf8(line, aCodes[rng() % (sizeof(aCodes) / sizeof(aCodes[0]))]);
            text += line + "\n";
        }
        CTipReader reader(BOM + text);
        int nCount = reader.CountTips();
        std::string joined;
        for (int nTip = 0; nTip <= nCount; nTip++)
        {
            std::string read = reader.Read(nTip, TRUE);
            ASSERT_LE(read.size(), (size_t)READ_LIMIT) << "file " << nFile << " tip " << nTip;
            ASSERT_EQ(0, Utf8IncompleteTail(read.data(), (int)read.size())) << "file " << nFile << " tip " << nTip;
            ASSERT_FALSE(HasReplacement(read)) << "file " << nFile << " tip " << nTip;
            joined += read;
        }
        EXPECT_EQ(text, joined) << "file " << nFile;
        EXPECT_EQ(Wide(text), Wide(joined)) << "file " << nFile;
    }
}

// What the tip control shows for bytes that are not UTF-8: U+FFFD, never a lost or merged tip.
TEST(TipsFileUtf8, InvalidSequencesReachTheTipAsReplacementCharacters)
{
    struct { const char* pszLine; std::wstring shown; } cases[] = {
        { "a\xC3 b", L"a\xFFFD b" },
        { "\xE2\x82 cut", L"\xFFFD cut" },
        { "over\xC0\xAFlong", L"over\xFFFD\xFFFDlong" },
        { "lone \xED\xA0\x80 surrogate", L"lone \xFFFD\xFFFD\xFFFD surrogate" },
        { "\x80\xBF stray", L"\xFFFD\xFFFD stray" },
        { "big \xF4\x90\x80\x80", L"big \xFFFD\xFFFD\xFFFD\xFFFD" },
    };
    std::string file = BOM + "Welcome\r\n";
    for (const auto& c : cases)
        file += std::string(c.pszLine) + "\r\n";
    CExeFolderFile tips(file);
    TipRegistry::Clear();
    std::vector<std::wstring> shown;
    CTipDlgProbe dlg(tips.Name());
    dlg.m_fnScript = [&](CTipDlgProbe& d) {
        for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
        {
            d.Click(IDC_TIP_NEXT);
            shown.push_back(WindowTextW(d.Item(IDC_TIPSTRING)));
        }
        d.Click(IDOK);
    };
    dlg.DoModal();
    TipRegistry::Clear();
    ASSERT_TRUE(dlg.m_bScriptRan);
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), shown.size());
    for (size_t i = 0; i < shown.size(); i++)
        EXPECT_EQ(cases[i].shown + L"\n", shown[i]) << cases[i].pszLine;
}

// The tip dialog of another program, started from a folder that holds it and a UTF-8 tips file
// in several languages, as a user's program would show them.
class TipViewerTest : public ::testing::Test
{
protected:
    CStringA m_strFolder;
    PROCESS_INFORMATION m_pi;

    void SetUp() override
    {
        ZeroMemory(&m_pi, sizeof(m_pi));
        m_strFolder = TestFolder().File("viewer");
        ::CreateDirectoryA(m_strFolder, NULL);
        ASSERT_TRUE(::CopyFileA(BuildPath(TIP_VIEWER_EXE), m_strFolder + "\\tip_viewer.exe", FALSE));
        ASSERT_TRUE(::CopyFileA(BuildPath(UTF8_TIPS_DIR) + "\\Languages.tip", m_strFolder + "\\Languages.tip", FALSE));
    }
    void TearDown() override
    {
        if (m_pi.hProcess != NULL)
        {
            if (::WaitForSingleObject(m_pi.hProcess, 5000) == WAIT_TIMEOUT)
                ::TerminateProcess(m_pi.hProcess, 1);
            ::CloseHandle(m_pi.hProcess);
            ::CloseHandle(m_pi.hThread);
        }
    }
    HWND Start()
    {
        CStringA strExe = m_strFolder + "\\tip_viewer.exe";
        CStringA strCommand = "\"" + strExe + "\" Languages.tip";
        STARTUPINFOA si;
        ZeroMemory(&si, sizeof(si));
        si.cb = sizeof(si);
        if (!::CreateProcessA(strExe, strCommand.GetBuffer(0), NULL, NULL, FALSE, 0, NULL, m_strFolder, &si, &m_pi))
            return NULL;
        HWND hTip = NULL;
        PumpUntil([&] { return (hTip = FindProcessWindow(m_pi.dwProcessId, "Tip of the Day", TRUE)) != NULL; }, 20000);
        return hTip;
    }
};

TEST_F(TipViewerTest, ShowsEachLanguageWithItsExactTextAndInk)
{
    // The file's own lines, in UTF-16: what each tip control must hold.
    std::string bytes = FileBytes(m_strFolder + "\\Languages.tip");
    ASSERT_EQ(0u, bytes.find(BOM));
    std::vector<std::wstring> tips = FixtureTips(bytes);
    ASSERT_EQ(8u, tips.size());

    HWND hTip = Start();
    ASSERT_TRUE(hTip != NULL);
    HWND hText = ::GetDlgItem(hTip, IDC_TIPSTRING);
    for (size_t i = 0; i < tips.size(); i++)
    {
        if (i > 0)
            ::PostMessageA(hTip, WM_COMMAND, MAKEWPARAM(IDC_TIP_NEXT, BN_CLICKED), (LPARAM)::GetDlgItem(hTip, IDC_TIP_NEXT));
        EXPECT_TRUE(PumpUntil([&] { return WindowTextW(hText) == tips[i]; }, 5000)) << "tip " << i;
        // Text ink on the white tip: dark pixels in the first lines, beyond the left margin.
        ::RedrawWindow(hText, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpMessages(100);
        CScreenPixels pixels(hText);
        CRect rcInk = pixels.Ink(RGB(255, 255, 255));
        EXPECT_FALSE(rcInk.IsRectEmpty()) << "tip " << i;
        EXPECT_GE(rcInk.left, 10) << "tip " << i;
        EXPECT_GT(pixels.Count(rcInk, RGB(0, 0, 0)), 200) << "tip " << i;
    }
    ::PostMessageA(hTip, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(m_pi.hProcess, 10000));
}

// What the tip control of the dialog draws for each tip of the languages fixture: all its letters,
// lines that wrap at the spaces between words, and every character in a face that has its glyph.
TEST(TipsFileUtf8, EachLanguageIsDrawnWrappedAtSpacesWithEveryGlyph)
{
    std::string bytes = FileBytes(BuildPath(UTF8_TIPS_DIR) + "\\Languages.tip");
    std::vector<std::wstring> tips = FixtureTips(bytes);
    ASSERT_EQ(8u, tips.size());
    CExeFolderFile file(bytes);
    TipRegistry::Clear();
    struct SHOWN
    {
        std::wstring text;
        CDrawing drawing;
    };
    std::vector<SHOWN> shown;
    CTipDlgProbe dlg(file.Name());
    dlg.m_fnScript = [&](CTipDlgProbe& d) {
        for (size_t i = 0; i < tips.size(); i++)
        {
            HWND hText = d.Item(IDC_TIPSTRING);
            HDC hdc = CreateScreenMetafile();
            ::SendMessageW(hText, WM_PRINTCLIENT, (WPARAM)hdc, PRF_CLIENT);
            shown.push_back({ WindowTextW(hText), ReadMetafile(::CloseEnhMetaFile(hdc)) });
            d.Click(IDC_TIP_NEXT);
        }
        d.Click(IDOK);
    };
    dlg.DoModal();
    TipRegistry::Clear();
    ASSERT_TRUE(dlg.m_bScriptRan);
    ASSERT_EQ(tips.size(), shown.size());
    for (size_t i = 0; i < shown.size(); i++)
    {
        const SHOWN& s = shown[i];
        // The welcome tip of a first start, then tips 1 to 7, each with the exact text of its line.
        EXPECT_EQ(tips[i], s.text) << "tip " << i;
        std::wstring drawn;
        int nLines = 0, nLastY = INT_MIN;
        for (size_t n = 0; n < s.drawing.texts.size(); n++)
        {
            const CDrawnText& t = s.drawing.texts[n];
            if (t.fuOptions & ETO_GLYPH_INDEX)
            {
                // Drawn from the glyphs shaping found: none of them is the missing glyph.
                WORD wMissing = FaceGlyph(t.lfw, MISSING_CHARACTER);
                for (WCHAR wGlyph : t.wtext)
                    EXPECT_TRUE(wGlyph != 0 && wGlyph != wMissing) << "tip " << i << " output " << n;
                drawn += L"?";
            }
            else
            {
                EXPECT_TRUE(FaceHasEveryGlyph(t.lfw, t.wtext))
                    << "tip " << i << " output " << n << " lacks a glyph in its face";
                // Text output takes the halves of a pair for two missing characters.
                EXPECT_TRUE(std::none_of(t.wtext.begin(), t.wtext.end(), [](WCHAR ch) { return ch >= 0xD800 && ch <= 0xDFFF; }))
                    << "tip " << i << " output " << n;
                drawn += t.wtext;
            }
            if (t.y > nLastY + 4)
            {
                // A new line: the one before ended at a space (the space's glyph, for glyphs).
                if (n > 0)
                {
                    const CDrawnText& before = s.drawing.texts[n - 1];
                    WCHAR wSpace = (before.fuOptions & ETO_GLYPH_INDEX) ? FaceGlyph(before.lfw, L' ') : L' ';
                    EXPECT_EQ(wSpace, before.wtext.back()) << "tip " << i << " output " << n;
                }
                nLines++;
                nLastY = t.y;
            }
        }
        EXPECT_GE(nLines, 2) << "tip " << i;
        // Characters outside the BMP are compared by count: they are drawn as glyph indices.
        std::wstring expected = Letters(s.text);
        if (drawn.find(L'?') == std::wstring::npos)
            EXPECT_EQ(expected, Letters(drawn)) << "tip " << i;
        else
            EXPECT_LE(Letters(drawn).size(), expected.size()) << "tip " << i;
    }
}
