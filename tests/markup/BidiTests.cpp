// BidiTests.cpp: the bidirectional levels and visual order the layout uses, judged by the Unicode
// Consortium's BidiCharacterTest.txt
#include "TextBidi.h"
#include "Utf8Text.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const BIDI_CHARACTER_TEST = "Z:\\usr\\share\\unicode\\BidiCharacterTest.txt";

struct BIDI_CASE
{
    std::vector<DWORD> aCodes;
    int nDirection;             // 0, 1, 2 (auto)
    int nParagraphLevel;
    std::vector<int> anLevels;  // -1 where the character is removed ('x')
    std::vector<int> anOrder;   // the visual order of the characters not removed
};

std::vector<int> ReadNumbers(const std::string& strField)
{
    std::vector<int> an;
    std::istringstream in(strField);
    std::string strWord;
    while (in >> strWord)
        an.push_back(strWord == "x" ? -1 : (int)strtol(strWord.c_str(), NULL, 0));
    return an;
}

BOOL ParseCase(const std::string& strLine, BIDI_CASE& c)
{
    std::vector<std::string> aFields;
    std::istringstream in(strLine);
    std::string strField;
    while (std::getline(in, strField, ';'))
        aFields.push_back(strField);
    if (aFields.size() < 5)
        return FALSE;
    std::istringstream codes(aFields[0]);
    std::string strCode;
    while (codes >> strCode)
        c.aCodes.push_back((DWORD)strtoul(strCode.c_str(), NULL, 16));
    c.nDirection = atoi(aFields[1].c_str());
    c.nParagraphLevel = atoi(aFields[2].c_str());
    c.anLevels = ReadNumbers(aFields[3]);
    c.anOrder = ReadNumbers(aFields[4]);
    return !c.aCodes.empty() && c.anLevels.size() == c.aCodes.size();
}

// What our code gives for the case: the paragraph level, each character's level and the visual
// order of the characters the file does not mark as removed. An empty string when it matches.
std::string Judge(const BIDI_CASE& c)
{
    std::wstring units;
    std::vector<int> anFirstUnit;
    for (DWORD dwCode : c.aCodes)
    {
        anFirstUnit.push_back((int)units.size());
        AppendUtf16(units, dwCode);
    }
    std::vector<BYTE> abLevels(units.size());
    int nLevel = ResolveBidiLevels(units.data(), (int)units.size(), c.nDirection, abLevels.data());
    ResetTrailingWhitespace(units.data(), (int)units.size(), nLevel, abLevels.data());
    if (nLevel != c.nParagraphLevel)
        return "paragraph level";
    std::vector<BYTE> abKept;
    std::vector<int> anKept;
    for (size_t i = 0; i < c.aCodes.size(); i++)
    {
        if (c.anLevels[i] < 0)
            continue;
        if (abLevels[anFirstUnit[i]] != c.anLevels[i])
            return "levels";
        abKept.push_back(abLevels[anFirstUnit[i]]);
        anKept.push_back((int)i);
    }
    std::vector<int> anVisual(abKept.size());
    ReorderByLevels(abKept.data(), (int)abKept.size(), anVisual.data());
    for (size_t i = 0; i < anVisual.size(); i++)
    {
        if (i >= c.anOrder.size() || anKept[anVisual[i]] != c.anOrder[i])
            return "order";
    }
    return "";
}

// The kind of a failing case, by the characters it holds: what part of the algorithm it tests.
std::string KindOf(const BIDI_CASE& c)
{
    for (DWORD dwCode : c.aCodes)
    {
        if (dwCode >= 0x2066 && dwCode <= 0x2069)
            return "isolates";
    }
    for (DWORD dwCode : c.aCodes)
    {
        if (dwCode >= 0x202A && dwCode <= 0x202E)
            return "embeddings";
    }
    for (DWORD dwCode : c.aCodes)
    {
        if (dwCode == '(' || dwCode == ')' || dwCode == '[' || dwCode == ']' || dwCode == '{' || dwCode == '}' ||
            dwCode == 0x2329 || dwCode == 0x232A || dwCode == 0x3008 || dwCode == 0x3009)
            return "brackets";
    }
    for (DWORD dwCode : c.aCodes)
    {
        if (dwCode >= 0x0300 && dwCode <= 0x036F)
            return "marks";
    }
    return "other";
}
}  // namespace

// Every case of the file through the levels and the reordering the layout uses. The platform's
// itemizer resolves the levels; the whitespace rule of the line and the reordering are ours.
TEST(BidiConformance, CharacterTestFile)
{
    FILE* pFile = fopen(BIDI_CHARACTER_TEST, "r");
    ASSERT_NE(pFile, nullptr) << "the unicode-data package's BidiCharacterTest.txt";
    char szLine[4096];
    int nCases = 0, nPassed = 0;
    std::map<std::string, int> failures;
    while (fgets(szLine, sizeof(szLine), pFile) != NULL)
    {
        std::string strLine(szLine);
        if (strLine.empty() || strLine[0] == '#' || strLine[0] == '\n')
            continue;
        BIDI_CASE c;
        if (!ParseCase(strLine, c))
            continue;
        nCases++;
        std::string strWhy = Judge(c);
        if (strWhy.empty())
            nPassed++;
        else
            failures[KindOf(c) + " (" + strWhy + ")"]++;
    }
    fclose(pFile);
    printf("BidiCharacterTest.txt: %d of %d cases in visual order (%.1f %%)\n", nPassed, nCases,
           nCases > 0 ? 100.0 * nPassed / nCases : 0.0);
    for (const auto& failure : failures)
        printf("  failing: %-28s %d\n", failure.first.c_str(), failure.second);
    ASSERT_GT(nCases, 90000);
    // The share the platform's itemizer reaches today; a fault in our reordering or whitespace
    // rule, which every case goes through, would bring it far below.
    EXPECT_GE(nPassed * 1000LL, nCases * 995LL);
}

// Plain cases where the right answer is beyond doubt, also for the paragraph direction.
TEST(BidiLevels, PlainParagraphs)
{
    struct CASE
    {
        const wchar_t* pszText;
        int nDirection;
        int nLevel;
        const char* pszLevels;
    } aCases[] = {
        { L"abc", BIDI_AUTO, 0, "000" },
        { L"\x05D0\x05D1 ab", BIDI_AUTO, 1, "11122" },
        { L"ab \x05D0\x05D1", BIDI_AUTO, 0, "00011" },
        { L"\x05D0 12 \x05D1", BIDI_AUTO, 1, "112211" },
        { L"  \x0627\x0628", BIDI_AUTO, 1, "1111" },
        { L"12 ab", BIDI_RIGHT_TO_LEFT, 1, "22122" },
    };
    for (const CASE& c : aCases)
    {
        int n = (int)wcslen(c.pszText);
        std::vector<BYTE> abLevels(n);
        EXPECT_EQ(ResolveBidiLevels(c.pszText, n, c.nDirection, abLevels.data()), c.nLevel) << c.pszLevels;
        std::string strLevels;
        for (BYTE b : abLevels)
            strLevels += (char)('0' + b);
        EXPECT_EQ(strLevels, c.pszLevels);
    }
}
