// TipsEncodingTests.cpp: how the reader chooses a tips file's encoding (UTF-16 with a mark, UTF-8
// with or without one, ANSI) from real files, the cut of long UTF-16 lines, and what the tip dialog
// shows for such files
#include "TipTestSupport.h"
#include "Utf8Text.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace
{
const int READ_LIMIT = 9997;  // bytes of text one read holds

// UTF-16 text as the bytes of a file in either byte order, with its mark.
std::string Utf16File(const std::wstring& text, bool bBigEndian, bool bMark = true)
{
    std::string bytes;
    std::wstring all = bMark ? L"\xFEFF" + text : text;
    for (WCHAR wch : all)
    {
        char chLow = (char)(wch & 0xFF), chHigh = (char)(wch >> 8);
        bytes += bBigEndian ? chHigh : chLow;
        bytes += bBigEndian ? chLow : chHigh;
    }
    return bytes;
}

std::string Utf8(const std::wstring& text)
{
    return Utf16ToUtf8(text.data(), (int)text.size());
}

std::wstring WindowTextW(HWND hWnd)
{
    std::wstring s(::GetWindowTextLengthW(hWnd) + 1, L'\0');
    s.resize(::GetWindowTextW(hWnd, &s[0], (int)s.size()));
    return s;
}

// Every record of the file, the welcome tip first.
std::vector<std::string> AllTips(CTipReader& reader)
{
    std::vector<std::string> tips;
    int nCount = reader.CountTips();
    for (int nTip = 0; nTip <= nCount; nTip++)
        tips.push_back(reader.Read(nTip, TRUE));
    return tips;
}
}  // namespace

TEST(TipsFileEncoding, EachFileIsReadInTheEncodingItsBytesChoose)
{
    // U+011A holds the byte 0x1A in little-endian order (the end of a text-mode file); U+0D0A holds
    // 0D 0A in big-endian order (a text-mode line end).
    const std::wstring text = L"; comment\r\nWelcome \x011A\r\n indented\r\nTip \x0D0A \xD83D\xDE00\r\nLast\x011A tip";
    const std::vector<std::string> unicodeTips = { Utf8(L"Welcome \x011A\n"), Utf8(L"Tip \x0D0A \xD83D\xDE00\n"), Utf8(L"Last\x011A tip") };
    struct CASE
    {
        const char* pszName;
        std::string bytes;
        BOOL bUtf8;
        std::vector<std::string> tips;
    } cases[] = {
        { "UTF-16 LE", Utf16File(text, false), TRUE, unicodeTips },
        { "UTF-16 BE", Utf16File(text, true), TRUE, unicodeTips },
        { "UTF-8 with its mark", "\xEF\xBB\xBF" + Utf8(text), TRUE, unicodeTips },
        { "UTF-8 without a mark", Utf8(text), TRUE, unicodeTips },
        // Line feeds alone, and a CR that ends no line, which stays.
        { "UTF-16 LE, LF", Utf16File(L"W\n\xE9t\xE9\ra\n", false), TRUE, { "W\n", "\xC3\xA9t\xC3\xA9\ra\n" } },
        // Halves of pairs without their other half, and an odd last byte, are U+FFFD.
        { "UTF-16 LE, lone halves", Utf16File(L"W\nx\xD800y\xDC00z\xD83D", false) + "A", TRUE,
          { "W\n", Utf8(L"x\xFFFDy\xFFFDz\xFFFD\xFFFD") } },
        { "UTF-16 BE, a half before a line end", Utf16File(L"W\r\na\xDBFF\r\nb", true), TRUE,
          { "W\n", Utf8(L"a\xFFFD\n"), "b" } },
        // Not valid UTF-8, or nothing above 0x7F: ANSI, byte for byte.
        { "ANSI", "Welcome\ncaf\xE9 cr\xE8me\n", FALSE, { "Welcome\n", "caf\xE9 cr\xE8me\n" } },
        { "ANSI with a UTF-8 sequence", "Welcome\n\xC3\xA9t\xE9\n", FALSE, { "Welcome\n", "\xC3\xA9t\xE9\n" } },
        { "ASCII", "Welcome\nplain\n", FALSE, { "Welcome\n", "plain\n" } },
        // A mark of UTF-16 without its text, and UTF-16 without a mark (read as bytes).
        { "only a mark", "\xFF\xFE", TRUE, {} },
        { "UTF-16 LE without a mark", Utf16File(L"W\nT\n", false, false), FALSE, { "W", "", "" } },
    };
    for (CASE& c : cases)
    {
        CTipReader reader(c.bytes);
        std::vector<std::string> tips = AllTips(reader);
        if (c.tips.empty())
            EXPECT_TRUE(tips.size() == 1 && tips[0].empty()) << c.pszName;
        else
            EXPECT_EQ(c.tips, tips) << c.pszName;
        EXPECT_EQ(c.bUtf8, reader.IsUtf8()) << c.pszName;
    }
}

// The whole file decides: a character past the first 64 KB, or one cut by the scan's chunks, makes
// the file UTF-8; one invalid byte near its end makes all of it ANSI.
TEST(TipsFileEncoding, TheWholeFileIsScannedForUtf8)
{
    std::string plain = "Welcome\n" + std::string(65535 - 8 - 1, 'a') + "\n";
    struct { std::string tail; BOOL bUtf8; } cases[] = {
        { "\xE2\x82\xAC tip\n", TRUE },           // crosses the first chunk's end
        { "x\xF0\x9F\x98\x80\n", TRUE },
        { "ok\n\xC3\xA9\xE9\n", FALSE },
        { "cut at the end \xE2\x82", FALSE },
    };
    for (const auto& c : cases)
    {
        CTipReader reader(plain + c.tail);
        reader.CountTips();
        EXPECT_EQ(c.bUtf8, reader.IsUtf8()) << c.tail;
    }
}

// Random UTF-16 files with lines of any length, in both byte orders: every read holds at most
// the limit in whole characters, and the reads put together give the file back as UTF-8.
TEST(TipsFileEncoding, LongUtf16LinesAreCutOnlyBetweenCharacters)
{
    std::mt19937 rng(20261225);
    const DWORD aCodes[] = { 'a', 'Z', '\r', 0xE9, 0x11A, 0x416, 0x20AC, 0x4E2D, 0xFFFF, 0x1F600, 0x10FFFF };
    for (int nFile = 0; nFile < 24; nFile++)
    {
        std::wstring text;
        std::string expected;
        for (int nLines = 1 + rng() % 4; nLines > 0; nLines--)
        {
            size_t nLength = rng() % 3 == 0 ? rng() % 100 : 4000 + rng() % 16000;
            std::wstring line;
            while (line.size() < nLength)
                AppendUtf16(line, aCodes[rng() % (sizeof(aCodes) / sizeof(aCodes[0]))]);
            // A CR before the line's end goes with it: the line ends in CR LF.
            text += (line[0] == L'\r' ? L"a" : L"") + line + L"\r\n";
        }
        for (size_t i = 0; i < text.size(); i++)
            if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n'))
                expected += Utf8(text.substr(i, text[i] >= 0xD800 && text[i] <= 0xDBFF ? 2 : 1)),
                    i += text[i] >= 0xD800 && text[i] <= 0xDBFF ? 1 : 0;
        CTipReader reader(Utf16File(text, nFile % 2 == 1));
        std::string joined;
        for (const std::string& read : AllTips(reader))
        {
            ASSERT_LE(read.size(), (size_t)READ_LIMIT) << "file " << nFile;
            ASSERT_EQ(-1, FindInvalidUtf8(read.data(), (int)read.size())) << "file " << nFile;
            joined += read;
        }
        size_t nDiffer = std::mismatch(expected.begin(), expected.end(), joined.begin(), joined.end()).first - expected.begin();
        EXPECT_TRUE(expected == joined) << "file " << nFile << ": " << expected.size() << " bytes expected, " << joined.size()
                                        << " read, the first difference at " << nDiffer;
    }
}

// The tip dialog shows the tips of UTF-16 and unmarked UTF-8 files as their Unicode text.
TEST(TipsFileEncoding, TheTipDialogShowsUnicodeFilesAsTheirText)
{
    const std::wstring tip = L"Gr\xFC\xDF" L"e \x0394\x03B5\x03B9 \x4E2D\x6587 \xD83D\xDE00 <b>\x011A</b>";
    const std::wstring text = L"Welcome\r\n" + tip + L"\r\n";
    const std::string files[] = { Utf16File(text, false), Utf16File(text, true), Utf8(text) };
    for (const std::string& bytes : files)
    {
        CExeFolderFile file(bytes);
        TipRegistry::Clear();
        std::wstring shown;
        CTipDlgProbe dlg(file.Name());
        dlg.m_fnScript = [&](CTipDlgProbe& d) {
            d.Click(IDC_TIP_NEXT);
            shown = WindowTextW(d.Item(IDC_TIPSTRING));
            d.Click(IDOK);
        };
        dlg.DoModal();
        TipRegistry::Clear();
        ASSERT_TRUE(dlg.m_bScriptRan);
        EXPECT_EQ(tip + L"\n", shown);
        EXPECT_EQ(1, dlg.TipCount());
    }
}
