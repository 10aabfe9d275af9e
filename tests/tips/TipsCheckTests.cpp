// TipsCheckTests.cpp: the tips checker on real files: the findings (code, line, column) of each
// kind of mistake, none for right texts, its verdicts against what the control draws, bad input,
// and the check_tips program's output and exit codes
#include "TipTestSupport.h"
#include "TipsCheck.h"
#include "MarkupStatic.h"
#include "Utf8Text.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>

namespace
{
// One finding that a test expects. Lines and columns count from 1; 0, 0 stands for a finding about
// the file as a whole, such as "empty-file". The message text is not part of it, so rewording a
// message leaves the tests built on ExpectFindings alone.
struct EXPECTED
{
    const char* pszCode;
    int nLine, nColumn;
    // True for an error, false for a warning.
    bool bError;
};

// A path of the ANSI code page, as the Unicode calls take it.
std::wstring Wide(const CStringA& str)
{
    return std::wstring(CStringW(str));
}

// The findings of a file of these bytes, checked for the tip control of this program's dialog.
std::vector<TIPS_FINDING> Findings(const std::string& bytes, BOOL* pbRead = NULL)
{
    static int s_nFile = 0;
    CStringA strName;
    // Each call writes a new file, so the findings of one text cannot come from an earlier one.
    strName.Format("check-%d.tip", ++s_nFile);
    TestFolder().Write(strName, bytes);
    CTipsChecker checker;
    LOGFONTW lfBase;
    int nHeight = 0;
    // Font size findings depend on the control's base font, so the checker gets the font and
    // height of the real dialog before Check runs.
    EXPECT_TRUE(CTipsChecker::ReadTipControl(lfBase, nHeight));
    checker.SetControl(lfBase, nHeight);
    BOOL bRead = checker.Check(Wide(TestFolder().File(strName)).c_str());
    if (pbRead != NULL)
        *pbRead = bRead;
    return checker.m_aFindings;
}

std::string Describe(const std::vector<TIPS_FINDING>& findings)
{
    std::ostringstream out;
    // One line for each finding, such as "  2:1 error [unknown-tag] ..." followed by the message;
    // it is used only to explain a failure.
    for (const TIPS_FINDING& f : findings)
        out << "  " << f.nLine << ":" << f.nColumn << " " << (f.bError ? "error" : "warning") << " [" << f.strCode << "] "
            << f.strMessage << "\n";
    return out.str();
}

void ExpectFindings(const std::string& bytes, const std::vector<EXPECTED>& expected)
{
    std::vector<TIPS_FINDING> findings = Findings(bytes);
    // The sizes are compared first, so that expected[i] below stays in range; the loop then ends
    // at the first difference. Order counts too: expected findings must be listed by position in
    // the file, even for a mistake that shows only at the end of the tip, like an open tag.
    bool bSame = findings.size() == expected.size();
    for (size_t i = 0; bSame && i < findings.size(); i++)
        bSame = findings[i].strCode == expected[i].pszCode && findings[i].nLine == expected[i].nLine &&
                findings[i].nColumn == expected[i].nColumn && (findings[i].bError != FALSE) == expected[i].bError;
    // The file is cut to 200 bytes here because some cases have lines of about 10,000 characters.
    EXPECT_TRUE(bSame) << "file: " << bytes.substr(0, 200) << "\nfound:\n" << Describe(findings);
}

std::string Utf16Le(const std::wstring& text, bool bMark)
{
    // FF FE is the byte order mark of little-endian UTF-16. Without it the same text serves as the
    // case of a file whose encoding is not marked.
    std::string bytes = bMark ? "\xFF\xFE" : "";
    // Low byte first: 'T' becomes 54 00 and the lone half D800 becomes 00 D8. The braces build a
    // string of exactly two characters, so the zero bytes are kept.
    for (WCHAR wch : text)
        bytes += std::string{ (char)(wch & 0xFF), (char)(wch >> 8) };
    return bytes;
}

const std::string W = "Welcome\r\n";
}  // namespace

// Every kind of finding in a tip, with its code, line, column (characters) and severity.
TEST(TipsCheck, EachMistakeInATipIsFoundWhereItIs)
{
    // The column points at the part that is wrong, not always at the tag. In `<font colour="red">`
    // it is the attribute name, 7; in `<font color="gren">` the first character of the value, 14;
    // in `<hr size="3">` the opening quote, 10, as the quotes themselves are the mistake there.
    struct CASE
    {
        std::string tip;
        // Two findings may share a column. In the row of 13 `<small>` tags, 7 characters each, the
        // last starts at 1 + 12 * 7 = 85 and is reported there both for the font size and for
        // being left open.
        std::vector<EXPECTED> expected;
    } cases[] = {
        { "<bold>x</bold>", { { "unknown-tag", 2, 1, true }, { "unknown-tag", 2, 8, true } } },
        { "a <fnt color=red>b</fnt>", { { "unknown-tag", 2, 3, true }, { "unknown-tag", 2, 19, true } } },
        { "<b class=\"x\">b</b> <br/>", { { "tag-syntax", 2, 1, true }, { "unmatched-close", 2, 15, false }, { "tag-syntax", 2, 20, true } } },
        { "<font color=\"red\"", { { "unclosed-tag", 2, 1, true } } },
        { "<fonts color=\"red\">x</font>", { { "unknown-tag", 2, 1, true } } },
        { "An unclosed <b>bold and <i>italic", { { "open-at-end", 2, 13, false }, { "open-at-end", 2, 25, false } } },
        { "<a href=\"app:x\">link", { { "open-at-end", 2, 1, false } } },
        { "x</b> y</font> z</a>", { { "unmatched-close", 2, 2, false }, { "unmatched-close", 2, 8, false }, { "unmatched-close", 2, 17, false } } },
        { "<a href=\"app:x\">one <a href=\"app:y\">two</a>", { { "nested-link", 2, 21, false } } },
        { "<font colour=\"red\">x</font>", { { "unknown-attribute", 2, 7, true } } },
        { "<hr width=50>", { { "unknown-attribute", 2, 5, true } } },
        { "<font color=green>x</font>", { { "unquoted-value", 2, 7, true } } },
        { "<font color=red size=\"+2\">x</font>", { { "unquoted-value", 2, 7, true } } },
        { "<font size=+2>x</font>", { { "unquoted-value", 2, 7, true } } },
        { "<font color=\"red>x</font>", { { "unclosed-quote", 2, 13, true } } },
        { "&mdash; &hellip; &AMP; &nbsp x", { { "unknown-entity", 2, 1, true }, { "unknown-entity", 2, 9, true },
                                              { "unknown-entity", 2, 18, true }, { "entity-semicolon", 2, 24, true } } },
        { "&#xZZ; &#1114112; &#65 &#0; &#xD800;", { { "bad-reference", 2, 1, true }, { "bad-reference", 2, 8, true },
                                                     { "bad-reference", 2, 19, true }, { "bad-reference", 2, 24, true },
                                                     { "bad-reference", 2, 29, true } } },
        { "<font color=\"gren\">a</font><font color=\"#00ff0\">b</font><font bgcolor=\"1,2\">c</font>",
          { { "bad-color", 2, 14, true }, { "bad-color", 2, 41, true }, { "bad-color", 2, 72, true } } },
        { "<font size=\"big\">x</font>", { { "bad-number", 2, 13, true } } },
        { "<hr size=\"3\">", { { "bad-number", 2, 10, true } } },
        { "<font size=\"-20\">tiny</font> <font size=\"+400\">huge</font>", { { "font-size", 2, 7, true }, { "font-size", 2, 36, true } } },
        { "<small><small><small><small><small><small><small><small><small><small><small><small><small>x",
          { { "open-at-end", 2, 1, false }, { "open-at-end", 2, 8, false }, { "open-at-end", 2, 15, false }, { "open-at-end", 2, 22, false },
            { "open-at-end", 2, 29, false }, { "open-at-end", 2, 36, false }, { "open-at-end", 2, 43, false }, { "open-at-end", 2, 50, false },
            { "open-at-end", 2, 57, false }, { "open-at-end", 2, 64, false }, { "open-at-end", 2, 71, false }, { "open-at-end", 2, 78, false },
            { "font-size", 2, 85, true }, { "open-at-end", 2, 85, false } } },
        { "<a href=\"\">a</a> <a href=\"nowhere.htm\">b</a> <a href=\"app:\">c</a> <a href=\"x\" target=\"_blank\">d</a>",
          { { "link-target", 2, 9, true }, { "link-target", 2, 26, true }, { "link-target", 2, 54, true }, { "link-target", 2, 75, true },
            { "link-target", 2, 75, true } } },
        { "<font face=\"No Such Face\">x</font>", { { "unknown-face", 2, 13, false } } },
        // Columns count characters: the Greek and the emoji before the tag are one each.
        { "\xCE\x94\xCE\xB5 \xF0\x9F\x98\x80 <bold>", { { "unknown-tag", 2, 6, true } } },
        // Entities before a finding: the column is the one as written.
        { "&amp;&lt;&copy; <bold>", { { "unknown-tag", 2, 17, true } } },
    };
    for (const CASE& c : cases)
        ExpectFindings("\xEF\xBB\xBF" + W + c.tip + "\r\nLast tip\r\n", c.expected);
}

// What the file does wrong: skipped lines, long lines, encodings, empty files, too few tips.
TEST(TipsCheck, EachMistakeOfTheFileIsFoundWhereItIs)
{
    // The cut falls inside the bold text: the first tip leaves it open, the second closes nothing.
    std::string longLine = std::string(9990, 'a') + " <b>bold</b> and the rest of the line";
    // A line is cut after 9997 characters. Here the rest begins with a space at column 9998, so
    // the reader skips it as it skips any line that begins with a space. Text is lost, hence an
    // error, where the cut in longLine is only a warning.
    std::string longLineLost = std::string(9997, 'a') + " the rest begins with a space";
    // In longLine the `<b>` starts at 9992, after 9990 letters and a space. The cut at 9998 leaves
    // "bol" in the first tip and "d</b>" in the second, so the closing tag at 9999 has nothing to
    // close.
    struct CASE
    {
        // The whole file, byte for byte. Text with a NUL needs std::string with a length, as for
        // "bin\0ary", and a literal is split after a hex escape where the next letter would count
        // as a hex digit.
        std::string bytes;
        // In the first case only the indented and the tabbed line are reported; the line of spaces
        // and the comment hold no text that an author could miss.
        std::vector<EXPECTED> expected;
    } cases[] = {
        { W + " indented\r\n\tTabbed\r\n   \r\n; comment\r\nTip\r\n", { { "skipped-line", 2, 1, false }, { "skipped-line", 3, 1, false } } },
        { W + longLine + "\r\nTip\r\n", { { "open-at-end", 2, 9992, false }, { "long-line", 2, 9998, false }, { "unmatched-close", 2, 9999, false } } },
        { W + longLineLost + "\r\nTip\r\n", { { "long-line", 2, 9998, true } } },
        { "", { { "empty-file", 0, 0, true } } },
        { "; only comments\r\n  \r\n", { { "no-tips", 0, 0, true } } },
        { "; one\r\nWelcome only\r\n", { { "only-welcome", 2, 1, true } } },
        { "\xEF\xBB\xBF" + W + "caf\xE9 \xC3\r\nTip\r\n", { { "invalid-byte", 2, 4, true }, { "invalid-byte", 2, 6, true } } },
        // Valid UTF-8 up to one byte: the whole file is read as ANSI.
        { W + "Gr\xC3\xBC\xC3\x9F" "e\r\nTip \xFC!\r\n", { { "utf8-as-ansi", 3, 5, false } } },
        { Utf16Le(L"Welcome\r\nTip\r\n", false), { { "utf16-as-ansi", 0, 0, true } } },
        { Utf16Le(L"Welcome\r\nA \xD800 lone half\r\n", true), { { "invalid-byte", 2, 3, true } } },
        { W + "Tip\r\n\x1A" "after\r\n", { { "ctrl-z", 3, 1, true } } },
        { W + "Tip\r\n" + std::string("bin\0ary", 7) + "\r\n", { { "binary-file", 3, 4, true } } },
    };
    // Unlike the test above, nothing is put around the bytes: a byte order mark or a further tip
    // would change the very things tested here, the encoding and the number of tips.
    for (const CASE& c : cases)
        ExpectFindings(c.bytes, c.expected);
}

// What a message tells an author to write makes the tip right: each message names the fix, and
// the tip written so has no finding.
TEST(TipsCheck, WhatTheMessageSaysToWriteMakesTheTipRight)
{
    // The tip with the mistake, the words its message must contain, and the tip as it stands after
    // following them.
    struct { const char* pszTip; const char* pszSaid; const char* pszFixed; } cases[] = {
        { "<bold>x</bold>", "`<b>`", "<b>x</b>" },
        { "<strong>x</strong>", "`<b>`", "<b>x</b>" },
        { "<fnt color=\"red\">x</fnt>", "`<font>`", "<font color=\"red\">x</font>" },
        { "<br/>x", "`<br>`", "<br>x" },
        { "<a  href=\"app:x\">x</a>", "`<a href=\"target\">`", "<a href=\"app:x\">x</a>" },
        { "<font color=green>x</font>", "`color=\"green\"`", "<font color=\"green\">x</font>" },
        { "<font size=+2>x</font>", "`size=\"+2\"`", "<font size=\"+2\">x</font>" },
        { "<font colour=\"red\">x</font>", "`color`", "<font color=\"red\">x</font>" },
        { "<font color=\"gren\">x</font>", "`Green`", "<font color=\"Green\">x</font>" },
        { "<hr size=\"3\">", "`size=3`", "<hr size=3>" },
        { "a &mdash; b", "`&#8212;`", "a &#8212; b" },
        { "&AMP; b", "`&amp;`", "&amp; b" },
        { "a&nbsp b", "`&nbsp;`", "a&nbsp; b" },
        { "&#8212 b", "`&#8212;`", "&#8212; b" },
        { "<a href=\"www.example.com\">x</a>", "`http://www.example.com`", "<a href=\"http://www.example.com\">x</a>" },
    };
    for (const auto& c : cases)
    {
        std::vector<TIPS_FINDING> findings = Findings(W + c.pszTip + "\r\nLast\r\n");
        // The test has to stop here on an empty list, since the next line reads findings[0].
        ASSERT_FALSE(findings.empty()) << c.pszTip;
        // Only the first finding is searched. A tip like `<bold>x</bold>` has a second one, for
        // its closing tag.
        EXPECT_NE(std::string::npos, findings[0].strMessage.find(c.pszSaid)) << c.pszTip << ": " << findings[0].strMessage;
        std::vector<TIPS_FINDING> fixed = Findings(W + c.pszFixed + "\r\nLast\r\n");
        // Warnings count as well: advice that trades an error for a warning fails.
        EXPECT_TRUE(fixed.empty()) << c.pszFixed << "\n" << Describe(fixed);
    }
}

// Right texts give no finding: the sample tips, and every tag, attribute form and entity used as meant.
TEST(TipsCheck, RightTextsHaveNoFinding)
{
    // Several of these come close to a mistake and must still pass: a bare `<` or `&` in "3<4" and
    // "R&D", an href without quotes although a font color needs them, tags in upper case although
    // &AMP; is unknown, and a size without quotes in `<hr size=3>`.
    const char* const apszTips[] = {
        "<b>Bold</b>, <i>italic</i>, <u>underline</u>, <strike>strike</strike>, <big><big>big</big></big>, <small>small</small>",
        "H<sub>2</sub>O, E = mc<sup>2</sup>, <code>code()</code>,<br>a line break",
        "<font color=\"red\" bgcolor=\"#ffffe0\" face=\"Times New Roman\" size=\"+4\">Times on yellow</font>",
        "<font color=\"0,128,0\">green</font> <font color=\"#8A2BE2\">violet</font> <font COLOR=\"navy\" size=\"-1\">navy</font>",
        "<a href=\"app:x\"><u>a link</u></a><hr size=3><hr>",
        "<a href=\"http://example.com/a?b=c\">web</a> <a href=\"mailto:someone@example.com\">mail</a> <a href=app:y>bare</a>",
        "&amp; &lt;b&gt; &copy; &reg; &trade; &euro; &pound; &bull; &para; &iquest; &quot;a&nbsp;b&quot; &#8212; &#x2026;",
        "a < b and b > a, R&D and AT&T, 3<4",
        "<font color=\"blue\"><hr size=1></font>Wrapped text keeps going across the width of the control until it wraps.",
        "<B>Upper case</B> <Font Color=\"Red\">tags</FONT>",
    };
    std::string file = W;
    for (const char* pszTip : apszTips)
        file += std::string(pszTip) + "\r\n";
    std::vector<TIPS_FINDING> findings = Findings(file);
    EXPECT_TRUE(findings.empty()) << Describe(findings);

    std::string sample = FileBytes(BuildPath(SAMPLE_TIPS_FILE));
    // An empty string would reach the checker as an empty file and fail with "empty-file", hiding
    // that the sample was not read.
    ASSERT_FALSE(sample.empty());
    findings = Findings(sample);
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// What the checker calls unknown or malformed the control draws as typed; what it takes as a tag
// or entity the control does not draw.
TEST(TipsCheck, ItsVerdictsAgreeWithWhatTheControlDraws)
{
    // pszTyped is the piece looked for in the text that the control shows. It may be just the
    // start of a tag, which is enough to tell that the tag was not taken as one.
    struct { const char* pszText; const char* pszTyped; bool bDrawnAsTyped; } cases[] = {
        { "<bold>x", "<bold>", true }, { "<b >x", "<b >", true }, { "<br/>x", "<br/>", true }, { "<fnt>x", "<fnt>", true },
        { "<a  href=\"app:x\">x", "<a  href", true }, { "<font color=\"red\"", "<font", true },
        { "&mdash;", "&mdash;", true }, { "&AMP;", "&AMP;", true }, { "&nbsp x", "&nbsp", true }, { "&#xZZ;", "&#xZZ;", true },
        { "<b>x</b>", "<b>", false }, { "<BR>x", "<BR>", false }, { "<font color=\"red\">x</font>", "<font", false },
        { "<a href=\"app:x\">x</a>", "<a", false }, { "&amp;", "&amp;", false }, { "&#65;", "&#65;", false },
        { "<hr size=\"3\">", "<hr", false },
    };
    MARKUP_CHECK_CONTEXT context;
    // Only the height is set in the font; the codes compared below are about tags and entities,
    // not about sizes or faces. A negative lfHeight gives the height of the characters, here 13
    // pixels.
    ZeroMemory(&context.lfBase, sizeof(context.lfBase));
    context.lfBase.lfHeight = -13;
    context.nClientHeight = 0;
    CRecorderWnd parent;
    ASSERT_TRUE(parent.Create());
    HWND hStatic = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200, parent.m_hWnd, NULL, NULL, NULL);
    ASSERT_TRUE(hStatic != NULL);
    CMarkupStatic control;
    // The control takes over a plain STATIC window. It is declared after the parent and so is
    // destroyed before it.
    control.SubclassWindow(hStatic);
    for (const auto& c : cases)
    {
        // CheckMarkupText judges a single text, without a file or a welcome line, so both sides
        // get exactly the same characters.
        std::vector<MARKUP_FINDING> findings = CheckMarkupText(c.pszText, context);
        // Only these codes mean that the text stays as typed. `<hr size="3">` is the
        // counterexample: it has a finding, "bad-number", but is still drawn as a rule, so that
        // code must not be in the list.
        static const char* const s_apszCodes[] = { "unknown-tag", "tag-syntax", "unclosed-tag", "unknown-entity", "entity-semicolon",
                                                   "bad-reference" };
        bool bReported = std::any_of(findings.begin(), findings.end(), [](const MARKUP_FINDING& f) {
            return std::any_of(std::begin(s_apszCodes), std::end(s_apszCodes), [&](const char* psz) { return f.strCode == psz; });
        });
        control.SetWindowText(c.pszText);
        std::string read((LPCSTR)control.GetReadText(), control.GetReadText().GetLength());
        bool bTyped = read.find(c.pszTyped) != std::string::npos;
        // Control and checker are each held against the same expected value. If one of the two
        // checks fails alone, it shows which side has changed.
        EXPECT_EQ(c.bDrawnAsTyped, bTyped) << c.pszText << " reads " << read;
        EXPECT_EQ(c.bDrawnAsTyped, bReported) << c.pszText;
    }
}

// A folder, a missing file, a file of 100 MB and binary data: a clear finding and no records,
// quickly.
TEST(TipsCheck, BadInputGetsAClearFinding)
{
    std::string big(100 * 1024 * 1024, 'a');
    // A newline at 80, 161 and so on gives ordinary lines of 80 letters, so the size is the only
    // thing wrong with this file.
    for (size_t i = 80; i < big.size(); i += 81)
        big[i] = '\n';
    TestFolder().Write("big.tip", big);
    // The swap hands the 100 MB to a temporary that is destroyed at once; clear() could keep the
    // memory for the rest of the test.
    std::string().swap(big);
    ::CreateDirectoryA(TestFolder().File("folder.tip"), NULL);
    struct { CStringA strPath; const char* pszCode; BOOL bRead; } cases[] = {
        { TestFolder().File("folder.tip"), "no-file", FALSE },
        { TestFolder().File("missing.tip"), "no-file", FALSE },
        { TestFolder().File("big.tip"), "too-large", FALSE },
    };
    for (const auto& c : cases)
    {
        CTipsChecker checker;
        // Check returns FALSE for a file it does not read, and still leaves one finding that says
        // why.
        EXPECT_EQ(c.bRead, checker.Check(Wide(c.strPath).c_str())) << c.strPath;
        ASSERT_EQ(1u, checker.m_aFindings.size()) << c.strPath;
        EXPECT_EQ(c.pszCode, checker.m_aFindings[0].strCode) << c.strPath;
        EXPECT_TRUE(checker.HasErrors());
        EXPECT_TRUE(checker.m_aRecords.empty());
    }
    ::DeleteFileA(TestFolder().File("big.tip"));
    // Random bytes: one finding, however many NULs.
    std::string random;
    // The bytes look random but are computed from i, so each run checks the same data. Unsigned
    // arithmetic wraps without harm, and i = 0 puts a NUL at the very start.
    for (int i = 0; i < 200000; i++)
        random += (char)((i * 2654435761u) >> 13);
    std::vector<TIPS_FINDING> findings = Findings(random);
    ASSERT_EQ(1u, findings.size()) << Describe(findings);
    EXPECT_EQ("binary-file", findings[0].strCode);
}

// A hostile file just under the size limit, a mistake in every line: every record is read, and
// the findings stop at the limit with a note.
TEST(TipsCheck, AHostileLargeFileEndsWithTheFindingsCapped)
{
    // 52 characters of markup, 940 letters and the line end make 994 bytes, far below the length
    // at which a line is cut, so each line gives exactly one record.
    std::string line = "<b>&amp;&mdash;<bold>&#xZZ;<font color=red size=\"x\">" + std::string(940, 'a') + "\r\n";
    std::string bytes;
    // Whole lines are added while the total stays below the limit, which leaves the file less than
    // one line short of it.
    while (bytes.size() + line.size() < CTipsChecker::MAX_FILE_SIZE)
        bytes += line;
    TestFolder().Write("hostile.tip", bytes);
    CTipsChecker checker;
    ASSERT_TRUE(checker.Check(Wide(TestFolder().File("hostile.tip")).c_str()));
    // The file holds nothing but copies of the line, so the division is exact. It shows that
    // reading goes on after the findings have reached their limit.
    EXPECT_EQ(bytes.size() / line.size(), checker.m_aRecords.size());
    // The one above the limit is the "too-many" note itself.
    ASSERT_EQ((size_t)CTipsChecker::MAX_FINDINGS + 1, checker.m_aFindings.size());
    EXPECT_TRUE(std::any_of(checker.m_aFindings.begin(), checker.m_aFindings.end(),
                            [](const TIPS_FINDING& f) { return f.strCode == "too-many"; }));
    ::DeleteFileA(TestFolder().File("hostile.tip"));
}

namespace
{
// check_tips.exe run with a command line; its exit code and what it printed.
int RunCheckTips(const CStringA& strArguments, std::string& strOutput)
{
    CStringA strOut = TestFolder().File("check-output.txt");
    // cmd is needed for the redirection. It strips the outermost pair of quotes after /c, so the
    // command has a pair of its own around the quoted program and output paths.
    CStringA strCommand = "cmd /c \"\"" + BuildPath(CHECK_TIPS_EXE) + "\" " + strArguments + " > \"" + strOut + "\"\"";
    int nExit = RunCommand(strCommand, 60000);
    // Only standard output is redirected into the file; text on standard error would not appear in
    // strOutput.
    strOutput = FileBytes(strOut);
    return nExit;
}
}  // namespace

// The program prints FILE:LINE:COLUMN: error|warning: message [code], a line each, and exits 1 on
// errors, 0 without, 2 without a file.
TEST(TipsCheck, TheProgramPrintsFindingsAsCompilersDo)
{
    TestFolder().Write("mistakes.tip", W + " skipped\r\nA <bold>tag\r\n");
    TestFolder().Write("clean.tip", W + "<b>Fine</b>\r\n");
    std::string output;
    CStringA strMistakes = TestFolder().File("mistakes.tip");
    EXPECT_EQ(1, RunCheckTips("\"" + strMistakes + "\"", output));
    std::string file((LPCSTR)strMistakes);
    EXPECT_EQ(file + ":2:1: warning: the line begins with a space: the reader skips it; remove it to make the line a tip "
                     "(comments begin with ';') [skipped-line]\n" +
                  file + ":3:3: error: unknown tag `<bold>` is drawn as text; did you mean `<b>`? [unknown-tag]\n",
              output);
    EXPECT_EQ(0, RunCheckTips("\"" + TestFolder().File("clean.tip") + "\"", output));
    // A file without findings prints nothing at all, not even its name.
    EXPECT_EQ("", output);
    // The first file has no findings and the second does not exist: one error is enough for exit
    // code 1, and its line carries no line or column, as there is no place in a file to point at.
    EXPECT_EQ(1, RunCheckTips("\"" + TestFolder().File("clean.tip") + "\" \"" + TestFolder().File("none.tip") + "\"", output));
    EXPECT_EQ(std::string((LPCSTR)TestFolder().File("none.tip")) + ": error: there is no such file [no-file]\n", output);
    EXPECT_EQ(2, RunCheckTips("", output));
}
