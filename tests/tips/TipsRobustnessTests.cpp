// Random tips files and tip numbers: every read ends, stays inside its buffer and gives a tip
// number in range; on files that text mode passes unchanged the records match a simple model.
#include "TipTestSupport.h"
#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace
{
// Records of a file whose bytes text mode delivers as they are (no CR, NUL or Ctrl+Z).
std::vector<std::string> ModelRecords(const std::string& bytes)
{
    std::vector<std::string> records;
    size_t nStart = 0;
    while (nStart < bytes.size())
    {
        size_t nLineEnd = bytes.find('\n', nStart);
        size_t nEnd = nLineEnd == std::string::npos ? bytes.size() : nLineEnd + 1;
        size_t nLength = std::min<size_t>(nEnd - nStart, 9997);
        std::string read = bytes.substr(nStart, nLength);
        char ch = read[0];
        if (ch != ';' && ch != '\n' && ch != ' ' && ch != '\t')
            records.push_back(read);
        nStart += nLength;
    }
    return records;
}

std::string RandomFile(std::mt19937& random, bool bPlain)
{
    auto pick = [&](int n) { return (int)(random() % (unsigned)n); };
    auto byte = [&]() -> char {
        for (;;)
        {
            char ch = (char)pick(256);
            if (!bPlain || (ch != '\r' && ch != '\0' && ch != 0x1A))
                return ch;
        }
    };
    std::string text;
    switch (pick(5))
    {
    case 0:  // random bytes
        for (int n = pick(4000); n > 0; --n)
            text += byte();
        break;
    case 1:  // very long lines
        for (int nLines = 1 + pick(3); nLines > 0; --nLines)
        {
            text.append(9990 + pick(20020), "xy;  \t"[pick(6)]);
            text += '\n';
        }
        break;
    case 2:  // no line end at all
        text.assign(1 + pick(25000), 'a' + pick(26));
        break;
    case 3:  // only lines that are skipped
        for (int nLines = pick(40); nLines > 0; --nLines)
        {
            static const char* const s_aSkipped[] = { "; comment\n", "\n", "   \n", " space\n", "\ttab\n" };
            text += s_aSkipped[pick(5)];
        }
        break;
    default:  // short lines of random bytes and line ends
        for (int nLines = pick(60); nLines > 0; --nLines)
        {
            for (int n = pick(30); n > 0; --n)
                text += byte();
            text += pick(4) == 0 ? "\r\n" : "\n";
        }
        break;
    }
    if (bPlain)
    {
        std::string plain;
        for (char ch : text)
            if (ch != '\r' && ch != '\0' && ch != 0x1A)
                plain += ch;
        text = plain;
    }
    return text;
}
}

TEST(TipsRobustness, RandomFilesAndTipNumbers)
{
    std::mt19937 random(20240611);
    const int FILES = 700;
    for (int nFile = 0; nFile < FILES; ++nFile)
    {
        bool bPlain = nFile % 2 == 0;
        std::string bytes = RandomFile(random, bPlain);
        CTipReader reader(bytes);
        ASSERT_TRUE(reader.File() != NULL);
        int nCount = reader.CountTips();
        ASSERT_GE(nCount, 0);
        std::vector<std::string> model;
        if (bPlain)
        {
            model = ModelRecords(bytes);
            ASSERT_EQ(model.empty() ? 0 : (int)model.size() - 1, nCount) << "file " << nFile;
        }
        int aAsked[] = {INT_MIN, -1, 0, 1, nCount, nCount + 1, INT_MAX, (int)(random() % 50) - 5};
        for (int nAsked : aAsked)
            for (BOOL bAllowWelcome : {FALSE, TRUE})
            {
                int nTipNo = 0;
                BOOL bResult = FALSE;
                std::string text = reader.Read(nAsked, bAllowWelcome, &nTipNo, &bResult);
                ASSERT_LE(text.size(), 9997u) << "file " << nFile;
                ASSERT_EQ(bResult != FALSE, !text.empty()) << "file " << nFile;
                if (!text.empty())
                {
                    ASSERT_TRUE(text[0] != ';' && text[0] != '\n' && text[0] != ' ' && text[0] != '\t') << "file " << nFile;
                }
                // In range: 1 to the count (1 also when there is no tip), 0 only for the welcome tip.
                ASSERT_GE(nTipNo, bAllowWelcome ? 0 : 1) << "file " << nFile << " asked " << nAsked;
                ASSERT_LE(nTipNo, std::max(nCount, 1)) << "file " << nFile << " asked " << nAsked;
                if (nTipNo == 0)
                {
                    ASSERT_LE(nAsked, 0);
                }
                if (bPlain)
                {
                    // A tip that the file does not have reads as an empty text.
                    std::string expected = nTipNo < (int)model.size() ? model[nTipNo] : std::string();
                    ASSERT_EQ(expected, text) << "file " << nFile << " asked " << nAsked;
                }
            }
    }
}
