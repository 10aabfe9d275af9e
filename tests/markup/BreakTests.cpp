// BreakTests.cpp: line breaks and grapheme clusters (TextBreak.h): the Unicode Consortium's test
// files, the breaks of texts in many scripts, Thai words, and hostile texts
#include "TextBreak.h"
#include "ThaiWords.h"
#include <gtest/gtest.h>
#include <usp10.h>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The Unicode Character Database that the tables were made from, as this program sees it.
const char* const UCD_FOLDER = PELORIN_UCD_FOLDER;

// One line of a break test file: the text and, for each unit boundary 0..n, whether the file
// has a break there (-1 inside a surrogate pair, where it says nothing and we must not break).
struct BREAK_CASE
{
    std::wstring text;
    std::vector<int> anExpected;
    std::string strLine;
};

// Reads "÷ 0041 × 0308 ÷ ..." lines (÷ a break, × none, comments after '#').
std::vector<BREAK_CASE> ReadBreakCases(const std::string& strPath)
{
    std::vector<BREAK_CASE> cases;
    std::ifstream in(strPath, std::ios::binary);
    std::string strLine;
    while (std::getline(in, strLine))
    {
        std::istringstream fields(strLine.substr(0, strLine.find('#')));
        BREAK_CASE c;
        c.strLine = strLine;
        std::string strField;
        while (fields >> strField)
        {
            if (strField == "\xC3\xB7" || strField == "\xC3\x97")
            {
                int nBreak = strField == "\xC3\xB7";
                if (c.anExpected.empty())
                    c.anExpected.push_back(nBreak);
                else
                    c.anExpected.back() = nBreak;
                continue;
            }
            unsigned long nCode = std::stoul(strField, nullptr, 16);
            if (nCode >= 0x10000)
            {
                c.text += (WCHAR)(0xD800 + ((nCode - 0x10000) >> 10));
                c.text += (WCHAR)(0xDC00 + ((nCode - 0x10000) & 0x3FF));
                c.anExpected.push_back(0);
            }
            else
                c.text += (WCHAR)nCode;
            c.anExpected.push_back(-1); // the marker after the code point says
        }
        if (!c.text.empty())
            cases.push_back(c);
    }
    return cases;
}

typedef void (*FIND_BREAKS)(const WCHAR*, int, BYTE*);

// Runs every case of a test file; prints and returns the count that passed.
void RunBreakFile(const char* pszName, FIND_BREAKS find)
{
    std::vector<BREAK_CASE> cases = ReadBreakCases(std::string(UCD_FOLDER) + "/auxiliary/" + pszName);
    ASSERT_GT(cases.size(), 500u) << "cannot read " << UCD_FOLDER << "/auxiliary/" << pszName;
    size_t nPassed = 0;
    for (const BREAK_CASE& c : cases)
    {
        std::vector<BYTE> ab(c.text.size() + 1, 0xCC);
        find(c.text.data(), (int)c.text.size(), ab.data());
        bool bPassed = true;
        for (size_t i = 0; i <= c.text.size(); ++i)
            bPassed = bPassed && (ab[i] != 0) == (c.anExpected[i] == 1);
        if (bPassed)
            ++nPassed;
        else
            ADD_FAILURE() << pszName << ": " << c.strLine;
    }
    std::cout << "[          ] " << pszName << ": " << nPassed << " of " << cases.size() << " cases pass\n";
    EXPECT_EQ(cases.size(), nPassed);
}

// The text with '|' where a line may break and '!' where it must (the end not shown).
std::wstring Marked(const std::wstring& text, const std::vector<BYTE>& abBreak)
{
    std::wstring s;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (abBreak[i] == LINEBREAK_ALLOWED)
            s += L'|';
        else if (abBreak[i] == LINEBREAK_MANDATORY)
            s += L'!';
        s += text[i];
    }
    return s;
}

std::vector<BYTE> Breaks(FIND_BREAKS find, const std::wstring& text)
{
    std::vector<BYTE> ab(text.size() + 1, 0xCC);
    find(text.data(), (int)text.size(), ab.data());
    return ab;
}

std::wstring TextBreaksMarked(const std::wstring& text)
{
    return Marked(text, Breaks(FindTextBreaks, text));
}

// The text without the marks of Marked.
std::wstring Unmarked(const std::wstring& marked)
{
    std::wstring s;
    for (WCHAR ch : marked)
        if (ch != L'|' && ch != L'!')
            s += ch;
    return s;
}

} // namespace

// No case is tailored: FindLineBreaks is the rules' default, numbers as the test file has them.
TEST(TextBreakConformance, LineBreakTestFile)
{
    RunBreakFile("LineBreakTest.txt", FindLineBreaks);
}

TEST(TextBreakConformance, GraphemeBreakTestFile)
{
    RunBreakFile("GraphemeBreakTest.txt", FindGraphemeBoundaries);
}

// The breaks the layout gets, text by text ('|' may break, '!' must).
TEST(TextBreak, BreaksOfTextsInManyScripts)
{
    const wchar_t* const apszCases[] = {
        L"\u4ECA|\u65E5|\u306F\u3001|\u6674|\u308C|\u3067|\u3059\u3002",          // Japanese, no break before 、 and 。
        L"\u6771|\u4EAC|\u30BF|\u30EF\u30FC|\u3078",                             // the long vowel mark stays
        L"\u6211|\u4EEC|\u559C|\u6B22|\u4E2D|\u6587\uFF0C|\u5BF9|\u5417\uFF1F", // Chinese, fullwidth punctuation
        L"\uD55C|\uAD6D|\uC5B4 |\uD14D|\uC2A4|\uD2B8",                           // Korean, between syllables
        L"\u1112\u1161\u11AB|\u1100\u116E\u11A8",                                // Korean in conjoining jamo
        L"http://|example.com/|path-|to/|file?|x=1&y=2",                         // a URL
        L"well-|known  |words",                                                  // after a hyphen, after the last space
        L"a\u00A0b\u2011c",                                                      // no-break space and hyphen
        L"($12.50) |100% |12:30 |-5",                                            // numbers stay whole
        L"(ok) |\u00ABquoted\u00BB |end.",
        L"one\r\n!two\n!three\u2028!four",                                       // line ends
        L"Ti\u1EBFng |Vi\u1EC7t",                                                // Vietnamese, precomposed
        L"Tie\u0302\u0301ng |Vie\u0323\u0302t",                                  // and decomposed
        L"\u0645\u0631\u062D\u0628\u0627 |\u0628\u0627\u0644\u0639\u0627\u0644\u0645",  // Arabic
        L"\u05E9\u05DC\u05D5\u05DD |\u05E2\u05D5\u05DC\u05DD",                   // Hebrew
        L"\u0939\u093F\u0928\u094D\u0926\u0940 |\u092D\u093E\u0937\u093E",       // Devanagari
        L"\U0001F469\u200D\U0001F469\u200D\U0001F467|\U0001F44D\U0001F3FD|\U0001F1EF\U0001F1F5|\U0001F1EB\U0001F1F7", // emoji: ZWJ, skin tone, flags
        L"\U0001F1EF\U0001F1F5|\U0001F1EB",                                      // a flag and a lone indicator
        L"a\u0308\u0308 \u0301b",                                                // marks on a letter; a mark after a space is its cluster's
        L"\u0E20\u0E32\u0E29\u0E32 |ABC\u0E44\u0E17\u0E22",                       // Thai joins Latin beside it (both letters)
    };
    for (const wchar_t* pszCase : apszCases)
    {
        std::wstring expected(pszCase);
        EXPECT_EQ(expected, TextBreaksMarked(Unmarked(expected)));
    }
}

// The default rules break where the layout does not: inside a cluster that starts with a space.
TEST(TextBreak, LayoutBreaksNeverSplitAClusterTheRulesSplit)
{
    std::wstring text = L"a \u0301b";
    EXPECT_EQ(L"a |\u0301b", Marked(text, Breaks(FindLineBreaks, text)));
    EXPECT_EQ(L"a \u0301b", TextBreaksMarked(text));
}

namespace
{
// Thai sentences as the word list breaks them.
const wchar_t* const THAI_SENTENCES[] = {
    L"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22|\u0E40\u0E1B\u0E47\u0E19|\u0E20\u0E32\u0E29\u0E32|\u0E17\u0E35\u0E48|\u0E2A\u0E27\u0E22\u0E07\u0E32\u0E21",
    L"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35|\u0E04\u0E23\u0E31\u0E1A|\u0E22\u0E34\u0E19\u0E14\u0E35\u0E15\u0E49\u0E2D\u0E19\u0E23\u0E31\u0E1A",
    L"\u0E09\u0E31\u0E19|\u0E0A\u0E2D\u0E1A|\u0E01\u0E34\u0E19|\u0E02\u0E49\u0E32\u0E27\u0E1C\u0E31\u0E14|\u0E01\u0E38\u0E49\u0E07",
    L"\u0E1B\u0E23\u0E30\u0E40\u0E17\u0E28\u0E44\u0E17\u0E22|\u0E21\u0E35|\u0E1B\u0E23\u0E30\u0E0A\u0E32\u0E01\u0E23|\u0E1B\u0E23\u0E30\u0E21\u0E32\u0E13|\u0E2B\u0E01|\u0E2A\u0E34\u0E1A|\u0E2B\u0E01|\u0E25\u0E49\u0E32\u0E19|\u0E04\u0E19",
    L"\u0E04\u0E2D\u0E21\u0E1E\u0E34\u0E27\u0E40\u0E15\u0E2D\u0E23\u0E4C|\u0E42\u0E19\u0E49\u0E15\u0E1A\u0E38\u0E4A\u0E01",
};

// The platform's soft breaks in a text of one script, or none.
std::vector<BYTE> PlatformBreaks(const std::wstring& text)
{
    std::vector<BYTE> ab(text.size() + 1, LINEBREAK_NONE);
    std::vector<SCRIPT_ITEM> aItems(text.size() + 1);
    int nItems = 0;
    if (FAILED(::ScriptItemize(text.c_str(), (int)text.size(), (int)text.size(), NULL, NULL, aItems.data(), &nItems)))
        return ab;
    std::vector<SCRIPT_LOGATTR> aAttrs(text.size());
    for (int k = 0; k < nItems; ++k)
    {
        int iStart = aItems[k].iCharPos, n = aItems[k + 1].iCharPos - iStart;
        if (SUCCEEDED(::ScriptBreak(text.c_str() + iStart, n, &aItems[k].a, aAttrs.data())))
            for (int i = 1; i < n; ++i)
                if (aAttrs[i].fSoftBreak)
                    ab[iStart + i] = LINEBREAK_ALLOWED;
    }
    return ab;
}
} // namespace

TEST(ThaiWords, SentencesBreakBetweenWords)
{
    for (const wchar_t* pszSentence : THAI_SENTENCES)
    {
        std::wstring text = Unmarked(pszSentence);
        std::vector<BYTE> ab(text.size() + 1, LINEBREAK_NONE);
        AddThaiWordBreaks(text.c_str(), (int)text.size(), ab.data());
        EXPECT_EQ(pszSentence, Marked(text, ab));
    }
}

// Letters no listed word has stay together; the words around them are found.
TEST(ThaiWords, UnknownLettersStayTogether)
{
    // "ฉัน" + an unknown run of consonants + "กิน"
    std::wstring text = L"\u0E09\u0E31\u0E19\u0E0B\u0E0B\u0E0B\u0E0B\u0E01\u0E34\u0E19";
    std::vector<BYTE> ab(text.size() + 1, LINEBREAK_NONE);
    AddThaiWordBreaks(text.c_str(), (int)text.size(), ab.data());
    std::wstring marked = Marked(text, ab);
    EXPECT_EQ(0u, marked.find(L"\u0E09\u0E31\u0E19|")) << "the first word";
    EXPECT_NE(std::wstring::npos, marked.find(L"|\u0E01\u0E34\u0E19")) << "the last word";
    EXPECT_EQ(std::wstring::npos, marked.find(L"\u0E0B|\u0E0B")) << "inside the unknown letters";
}

// The layout's Thai breaks: the platform's where it has them (Windows), else the word list's
// (this platform gives none for Thai).
TEST(TextBreak, ThaiBreaksBetweenWords)
{
    for (const wchar_t* pszSentence : THAI_SENTENCES)
    {
        std::wstring text = Unmarked(pszSentence);
        std::vector<BYTE> abPlatform = PlatformBreaks(text);
        bool bPlatform = std::find(abPlatform.begin(), abPlatform.end(), LINEBREAK_ALLOWED) != abPlatform.end();
        std::wstring expected = bPlatform ? Marked(text, abPlatform) : std::wstring(pszSentence);
        EXPECT_EQ(expected, TextBreaksMarked(text)) << (bPlatform ? "the platform's breaks" : "the word list's breaks");
        if (pszSentence == THAI_SENTENCES[0])
            std::cout << "[          ] Thai words: " << (bPlatform ? "the platform's breaks\n" : "the word list's breaks\n");
    }
    // Between sentences a space breaks as anywhere.
    std::wstring two = Unmarked(THAI_SENTENCES[1]) + L" " + Unmarked(THAI_SENTENCES[2]);
    std::wstring marked = TextBreaksMarked(two);
    EXPECT_NE(std::wstring::npos, marked.find(L" |")) << "after the space";
    EXPECT_EQ(two, Unmarked(marked));
}

namespace
{
// Thai, Lao, Myanmar and Khmer, whose words the layout breaks where the rules do not.
bool IsDictionaryLetter(WCHAR ch)
{
    return (ch >= 0x0E00 && ch < 0x0F00) || (ch >= 0x1000 && ch < 0x10A0) || (ch >= 0x1780 && ch < 0x1800);
}

// What holds for any text: the entries in range, nothing written past nLength, none before the
// first unit, the end mandatory, no break or boundary inside a surrogate pair, and the layout's
// breaks those of the rules but for word breaks in SA runs and breaks inside clusters.
void ExpectBreakInvariants(const std::wstring& text)
{
    const int n = (int)text.size();
    std::vector<BYTE> abLine(n + 2, 0xCC), abCluster(n + 2, 0xCC), abText(n + 2, 0xCC);
    FindLineBreaks(text.data(), n, abLine.data());
    FindGraphemeBoundaries(text.data(), n, abCluster.data());
    FindTextBreaks(text.data(), n, abText.data());
    ASSERT_EQ(0xCC, abLine[n + 1]);
    ASSERT_EQ(0xCC, abCluster[n + 1]);
    ASSERT_EQ(0xCC, abText[n + 1]);
    EXPECT_EQ(LINEBREAK_NONE, abLine[0]);
    EXPECT_EQ(LINEBREAK_NONE, abText[0]);
    if (n == 0)
        return;
    EXPECT_EQ(LINEBREAK_MANDATORY, abLine[n]);
    EXPECT_EQ(LINEBREAK_MANDATORY, abText[n]);
    EXPECT_TRUE(abCluster[0]);
    EXPECT_TRUE(abCluster[n]);
    for (int i = 1; i < n; ++i)
    {
        ASSERT_LE(abLine[i], LINEBREAK_MANDATORY) << i;
        ASSERT_LE(abText[i], LINEBREAK_MANDATORY) << i;
        ASSERT_LE(abCluster[i], TRUE) << i;
        bool bInsidePair = IS_HIGH_SURROGATE(text[i - 1]) && IS_LOW_SURROGATE(text[i]);
        if (bInsidePair)
        {
            EXPECT_EQ(LINEBREAK_NONE, abLine[i]) << i;
            EXPECT_FALSE(abCluster[i]) << i;
        }
        EXPECT_EQ(abLine[i] == LINEBREAK_MANDATORY, abText[i] == LINEBREAK_MANDATORY) << i;
        if (abText[i] == LINEBREAK_ALLOWED)
        {
            EXPECT_TRUE(abCluster[i]) << i;
        }
        bool bDictionary = IsDictionaryLetter(text[i - 1]) && IsDictionaryLetter(text[i]);
        if (abLine[i] == LINEBREAK_NONE && !bDictionary)
        {
            EXPECT_EQ(LINEBREAK_NONE, abText[i]) << i;
        }
    }
}

// Units the rules treat in special ways, and the ways text goes wrong.
const WCHAR HOSTILE_UNITS[] = {
    0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDC69, 0xD83C, 0xDDEF, 0xDFFD, // surrogates, halves of emoji and flags
    0xFFFF, 0xFFFE, 0xFFFD, 0x0000, L'\r', L'\n', 0x0085, 0x2028, 0x000B, L' ', 0x200B, 0x200D, 0x2060,
    0x00A0, 0x0301, 0x0308, L'a', L'1', L'(', L')', L'$', L'%', L'-', L'/', L'.', L'"', 0x3002, 0x3041,
    0x4E00, 0x1100, 0x1161, 0x11A8, 0xAC00, 0x0E01, 0x0E31, 0x0E33, 0x0E40, 0x0E88, 0x1780, 0x1000,
    0x05D0, 0x0627, 0x0915, 0x094D, 0x2014, 0x00AD,
};
} // namespace

// Seeded random texts of the units above: the invariants hold and nothing crashes.
TEST(TextBreak, HostileTextsKeepTheInvariants)
{
    unsigned nSeed = 12345;
    auto next = [&nSeed]() { nSeed = nSeed * 1103515245 + 12345; return nSeed >> 16; };
    for (int k = 0; k < 3000; ++k)
    {
        std::wstring text;
        int n = next() % 24;
        for (int i = 0; i < n; ++i)
            text += HOSTILE_UNITS[next() % (sizeof(HOSTILE_UNITS) / sizeof(HOSTILE_UNITS[0]))];
        ExpectBreakInvariants(text);
        if (HasFailure())
        {
            ADD_FAILURE() << "text " << k;
            return;
        }
    }
}

TEST(TextBreak, EmptyAndNegativeLengths)
{
    BYTE ab[2] = { 0xCC, 0xCC };
    FindLineBreaks(L"", 0, ab);
    EXPECT_EQ(LINEBREAK_NONE, ab[0]);
    EXPECT_EQ(0xCC, ab[1]);
    FindTextBreaks(L"", 0, ab);
    EXPECT_EQ(LINEBREAK_NONE, ab[0]);
    FindGraphemeBoundaries(L"", 0, ab);
    EXPECT_FALSE(ab[0]);
    ab[0] = 0xCC;
    FindLineBreaks(L"a", -1, ab);
    FindGraphemeBoundaries(L"a", -1, ab);
    FindTextBreaks(L"a", -1, ab);
    EXPECT_EQ(0xCC, ab[0]);
}

// A lone surrogate is a character of its own (an unknown letter, its own cluster), U+FFFF too.
TEST(TextBreak, LoneSurrogatesAndNoncharacters)
{
    std::wstring text = L"\xD800" L"a\xDC00 \xFFFF\xD83D";
    EXPECT_EQ(L"\xD800" L"a\xDC00 |\xFFFF\xD83D", TextBreaksMarked(text));
    std::vector<BYTE> ab = Breaks(FindGraphemeBoundaries, text);
    EXPECT_EQ(std::vector<BYTE>({ 1, 1, 1, 1, 1, 1, 1 }), ab);
    ExpectBreakInvariants(text);
}

// Megabyte texts (512 Ki units) of the kinds that could make a rule look far ahead or back, or
// make the word list's search slow: they finish, and their breaks are right.
TEST(TextBreak, MegabyteTexts)
{
    const int n = 512 * 1024;
    struct MEGA
    {
        const wchar_t* pszName;
        std::wstring text;
        int nExpectedAllowed; // -1: not counted
    };
    std::wstring thai;
    while ((int)thai.size() < n)
        thai += Unmarked(THAI_SENTENCES[3]);
    thai.resize(n - n % 2);
    std::wstring prefixMarks = L"$(";
    prefixMarks.resize(n, L'\u0301');
    std::wstring flags;
    while ((int)flags.size() < n)
        flags += L"\U0001F1EF";
    std::wstring thaiPairs;
    while ((int)thaiPairs.size() < n)
        thaiPairs += L"\u0E01\u0E01 ";
    MEGA aTexts[] = {
        { L"two Thai letters and a space, again and again", thaiPairs, (n + 2) / 3 - 1 },
        { L"marks", std::wstring(n, L'\u0301'), 0 },
        { L"a prefix, a bracket and marks", prefixMarks, 1 }, // no number after the bracket
        { L"regional indicators", flags, n / 4 - 1 },
        { L"high surrogates", std::wstring(n, L'\xD800'), 0 },
        { L"ideographs", std::wstring(n, L'\u4E00'), n - 1 },
        { L"spaces", std::wstring(n, L' '), 0 },
        { L"Thai without spaces", thai, -1 },
    };
    for (const MEGA& m : aTexts)
    {
        std::vector<BYTE> ab = Breaks(FindTextBreaks, m.text);
        int nAllowed = (int)std::count(ab.begin(), ab.end(), LINEBREAK_ALLOWED);
        if (m.nExpectedAllowed >= 0)
        {
            EXPECT_EQ(m.nExpectedAllowed, nAllowed) << m.pszName;
        }
        else
        {
            EXPECT_GT(nAllowed, (int)m.text.size() / 10) << m.pszName;
        }
        EXPECT_EQ(LINEBREAK_MANDATORY, ab[m.text.size()]) << m.pszName;
    }
}
