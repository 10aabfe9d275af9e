// The tips file reader: records, skipped lines, long lines, wrap-around and the welcome tip.
#include "TipTestSupport.h"
#include <gtest/gtest.h>

#include <io.h>

namespace
{
// A file shaped like the demo's sample: two comment lines, then a blank line before each tip.
const char* const s_aSampleTips[] = {
    "Welcome to the sample.  This is the welcome tip. <br><br><b>m_nTipNo = 0</b>",
    "This is the second tip in the tips file.<br><b>m_nTipNo = 1</b>",
    "This is the third tip in the tips file.  <br><b>m_nTipNo = 2</b>",
    "This is the fourth tip in the tips file.  <br><b>m_nTipNo = 3</b>",
    "This is the fifth tip in the tips file.  <br><b>m_nTipNo = 4</b>",
    "This is the sixth and last tip in the tips file.  <br><b>m_nTipNo = 5</b>",
};

// Every line, the last tip's included, ends with pszLineEnd, so the LF that Record() expects holds
// for tip 5 as well.
std::string SampleFile(const char* pszLineEnd)
{
    std::string text = std::string("; Tips (c) Sample Software.") + pszLineEnd + "; Owner: Sample Software." + pszLineEnd;
    for (const char* pszTip : s_aSampleTips)
        text += std::string(pszLineEnd) + pszTip + pszLineEnd;
    return text;
}

// The record as Read() must return it: the tip's text with a single LF, whichever line end the
// file uses. nTip must be 0 to 5.
std::string Record(int nTip)
{
    return std::string(s_aSampleTips[nTip]) + "\n";
}
}

TEST(TipsFile, SampleCountsFiveTipsAndReadsEachRecord)
{
    CTipReader reader(SampleFile("\r\n"));
    // The sample has six tips, but the welcome tip is number 0 and is not counted.
    EXPECT_EQ(5, reader.CountTips());
    int nTipNo = -1;
    EXPECT_EQ(Record(0), reader.Read(0, TRUE, &nTipNo));
    EXPECT_EQ(0, nTipNo);
    for (int nTip = 1; nTip <= 5; ++nTip)
    {
        BOOL bResult = FALSE;
        EXPECT_EQ(Record(nTip), reader.Read(nTip, FALSE, &nTipNo, &bResult)) << "tip " << nTip;
        EXPECT_EQ(nTip, nTipNo);
        EXPECT_TRUE(bResult);
    }
}

TEST(TipsFile, LfAndCrLfGiveTheSameRecords)
{
    CTipReader readerLf(SampleFile("\n"));
    CTipReader readerCrLf(SampleFile("\r\n"));
    ASSERT_EQ(readerLf.CountTips(), readerCrLf.CountTips());
    for (int nTip = 0; nTip <= 5; ++nTip)
    {
        std::string lf = readerLf.Read(nTip, TRUE);
        EXPECT_EQ(lf, readerCrLf.Read(nTip, TRUE)) << "tip " << nTip;
        // This and the next check look at the LF file only; the equality above carries them over
        // to the CR LF file.
        EXPECT_EQ('\n', lf.back());
        EXPECT_EQ(std::string::npos, lf.find('\r'));
    }
}

TEST(TipsFile, PastTheLastTipWrapsToTipOne)
{
    // Wrapping is not a modulo: 7 is two past the last tip, 5, and still gives tip 1, not tip 2.
    // Allowing the welcome tip does not turn the wrap into tip 0. 0x7FFFFFFF is the largest int,
    // where adding one would overflow.
    struct { int nAsked; BOOL bAllowWelcome; } cases[] = { {6, FALSE}, {6, TRUE}, {7, FALSE}, {0x7FFFFFFF, FALSE}, {1000, TRUE} };
    // One reader serves all cases, so each Read must find tip 1 again after the previous one has
    // moved through the file.
    CTipReader reader(SampleFile("\r\n"));
    for (const auto& c : cases)
    {
        int nTipNo = -1;
        BOOL bResult = FALSE;
        EXPECT_EQ(Record(1), reader.Read(c.nAsked, c.bAllowWelcome, &nTipNo, &bResult)) << c.nAsked;
        EXPECT_EQ(1, nTipNo) << c.nAsked;
        EXPECT_TRUE(bResult);
    }
}

TEST(TipsFile, TipZeroAndNegativeNumbers)
{
    // The flag sets the lowest number: 0 and below become 0 when the welcome tip is allowed, else
    // 1. The smallest int is written as a subtraction because 2147483648 does not fit in an int.
    struct { int nAsked; BOOL bAllowWelcome; int nExpectedTip; } cases[] = {
        {0, FALSE, 1}, {-1, FALSE, 1}, {-2147483647 - 1, FALSE, 1},
        {0, TRUE, 0}, {-1, TRUE, 0}, {-2147483647 - 1, TRUE, 0},
    };
    CTipReader reader(SampleFile("\r\n"));
    for (const auto& c : cases)
    {
        int nTipNo = 99;
        EXPECT_EQ(Record(c.nExpectedTip), reader.Read(c.nAsked, c.bAllowWelcome, &nTipNo))
            << c.nAsked << " welcome " << c.bAllowWelcome;
        EXPECT_EQ(c.nExpectedTip, nTipNo) << c.nAsked << " welcome " << c.bAllowWelcome;
    }
}

TEST(TipsFile, LinesBeginningWithSpaceTabOrSemicolonAreSkippedAnywhere)
{
    // Only a line's first character decides, so a semicolon or space further on is kept. Skipped
    // lines take no number: the fourth line is tip 0, the seventh tip 1 and the last tip 2.
    std::string text =
        "   \n"
        "\tindented before the first\n"
        "; comment\n"
        "welcome; with a semicolon\n"
        " leading space\n"
        "\n"
        "first;tip\n"
        "\t\n"
        ";\n"
        "        \n"
        "second tip ; kept\n";
    CTipReader reader(text);
    EXPECT_EQ(2, reader.CountTips());
    EXPECT_EQ("welcome; with a semicolon\n", reader.Read(0, TRUE));
    EXPECT_EQ("first;tip\n", reader.Read(1, FALSE));
    EXPECT_EQ("second tip ; kept\n", reader.Read(2, FALSE));
}

TEST(TipsFile, ALineOf12000BytesIsReadAsTwoRecords)
{
    std::string longLine(12000, 'x');
    longLine[9997] = 'Y';  // the first byte of the second piece
    CTipReader reader("welcome\n" + longLine + "\nlast\n");
    // The welcome tip is 0, the two pieces of the long line are 1 and 2, and "last" moves on to 3.
    EXPECT_EQ(3, reader.CountTips());
    std::string first = reader.Read(1, FALSE);
    std::string second = reader.Read(2, FALSE);
    EXPECT_EQ(9997u, first.size());
    EXPECT_EQ(longLine.substr(0, 9997), first);
    // The line has 12000 bytes and its LF, 12001 in all; less the 9997 of the first piece, 2004
    // remain. Only the second piece ends with the LF.
    EXPECT_EQ(2004u, second.size());
    EXPECT_EQ(longLine.substr(9997) + "\n", second);
    EXPECT_EQ("last\n", reader.Read(3, FALSE));
}

TEST(TipsFile, ALongLineWhoseSecondPieceBeginsWithASpaceLosesThatPiece)
{
    std::string longLine(12000, 'x');
    // The second piece is judged like a line of its own, so a space at its start makes it a
    // skipped line. The first piece stays tip 1 and "last" becomes tip 2.
    longLine[9997] = ' ';
    CTipReader reader("welcome\n" + longLine + "\nlast\n");
    EXPECT_EQ(2, reader.CountTips());
    EXPECT_EQ("last\n", reader.Read(2, FALSE));
}

TEST(TipsFile, ALastLineWithoutLineEndHasNoLf)
{
    CTipReader reader("welcome\nfirst\nno line end");
    EXPECT_EQ(2, reader.CountTips());
    // The LF comes from the file and is not added, so code using a record can't count on it.
    EXPECT_EQ("no line end", reader.Read(2, FALSE));
}

TEST(TipsFile, EmptyFileGivesNoTipAndTipNumberOne)
{
    CTipReader reader("");
    EXPECT_EQ(0, reader.CountTips());
    for (BOOL bAllowWelcome : {FALSE, TRUE})
    {
        int nTipNo = 0;
        BOOL bResult = TRUE;
        // Even with the welcome tip allowed the number ends as 1, not 0, because the file has no
        // record to show.
        EXPECT_EQ("", reader.Read(0, bAllowWelcome, &nTipNo, &bResult));
        EXPECT_FALSE(bResult);
        EXPECT_EQ(1, nTipNo);
    }
}

// A file without tip 1 never shows its welcome tip or a skipped line as if it were tip 1.
TEST(TipsFile, FileWithoutTipOneGivesAnEmptyText)
{
    const char* files[] = { "only the welcome tip\n", "; only a comment\n", "\n\n   \n", "welcome\n; and a comment\n" };
    for (const char* pszFile : files)
    {
        CTipReader reader(pszFile);
        EXPECT_EQ(0, reader.CountTips()) << pszFile;
        // With the welcome tip not allowed, 2 wraps to 1 and 0 and -1 are raised to 1, so all four
        // end at the absent tip 1.
        for (int nAsked : {1, 2, 0, -1})
        {
            int nTipNo = 0;
            BOOL bResult = TRUE;
            EXPECT_EQ("", reader.Read(nAsked, FALSE, &nTipNo, &bResult)) << pszFile << nAsked;
            EXPECT_FALSE(bResult);
            EXPECT_EQ(1, nTipNo);
        }
    }
}

TEST(TipsFile, FileWithOnlyTheWelcomeTipStillShowsItAsTipZero)
{
    CTipReader reader("only the welcome tip\n");
    int nTipNo = -1;
    BOOL bResult = FALSE;
    // A count of 0 does not mean there is nothing to show: the same file fails above when the flag
    // is FALSE.
    EXPECT_EQ("only the welcome tip\n", reader.Read(0, TRUE, &nTipNo, &bResult));
    EXPECT_TRUE(bResult);
    EXPECT_EQ(0, nTipNo);
}

TEST(TipsFile, NoFileCountsZeroAndRaisesTheNumberToOne)
{
    CTipReader reader;
    ASSERT_EQ(NULL, reader.File());
    EXPECT_EQ(0, reader.CountTips());
    // Without a file nothing wraps: 3 stays 3, where an open file without tips gives 1. Only the
    // lower bound is applied.
    struct { int nAsked; BOOL bAllowWelcome; int nExpected; } cases[] = { {0, FALSE, 1}, {-5, FALSE, 1}, {3, FALSE, 3}, {0, TRUE, 0} };
    for (const auto& c : cases)
    {
        int nTipNo = 0;
        BOOL bResult = TRUE;
        EXPECT_EQ("", reader.Read(c.nAsked, c.bAllowWelcome, &nTipNo, &bResult));
        EXPECT_FALSE(bResult);
        EXPECT_EQ(c.nExpected, nTipNo) << c.nAsked;
    }
}

TEST(TipsFile, ReadTipLineReturnsNullAtTheEndWithTheLastLineInTheBuffer)
{
    CTipReader reader("first\nsecond\n; trailing comment\n");
    char szBuffer[10000] = "";
    // This compares pointers: success returns the caller's own buffer.
    EXPECT_EQ(szBuffer, reader.ReadTipLine(szBuffer, 9999));
    EXPECT_STREQ("first\n", szBuffer);
    EXPECT_EQ(szBuffer, reader.ReadTipLine(szBuffer, 9999));
    EXPECT_STREQ("second\n", szBuffer);
    // The skipped comment was read into the buffer before the end was met, so after NULL the
    // buffer must not be taken for a tip.
    EXPECT_EQ(NULL, reader.ReadTipLine(szBuffer, 9999));
    EXPECT_STREQ("; trailing comment\n", szBuffer);
}

TEST(TipsFile, ReadTipLineReadsAtMostItsLimitLessTwoBytes)
{
    CTipReader reader(std::string(50, 'a') + "\n");
    char szBuffer[16];
    // The filler shows which bytes the call leaves alone.
    memset(szBuffer, '#', sizeof(szBuffer));
    ASSERT_EQ(szBuffer, reader.ReadTipLine(szBuffer, 12));
    // A limit of 12 gives 10 characters, with the terminating null at index 10.
    EXPECT_EQ(std::string(10, 'a'), std::string(szBuffer));
    EXPECT_EQ('#', szBuffer[11]);  // never written
}

TEST(TipsFile, TimeStampTextIsTheFilesModificationTimeAsCtimeWritesIt)
{
    TestFolder().Write("stamp.tip", "welcome\n");
    CStringA strPath = TestFolder().File("stamp.tip");
    FILE* pFile = fopen(strPath, "r");
    ASSERT_TRUE(pFile != NULL);
    CString strStamp;
    EXPECT_TRUE(CTipReader::GetTimeStampText(pFile, strStamp));
    fclose(pFile);
    EXPECT_EQ(FileStampText(strPath), CStringA(strStamp));
    // ctime's text has 26 characters with its line feed and null; without these two, 24 are left.
    EXPECT_EQ(24, strStamp.GetLength()) << (LPCSTR)CStringA(strStamp);  // "Www Mmm dd hh:mm:ss yyyy"
    EXPECT_NE('\n', strStamp[strStamp.GetLength() - 1]);
}

TEST(TipsFile, TimeStampTextFailsWhenTheStatusCannotBeTaken)
{
    TestFolder().Write("nostat.tip", "welcome\n");
    FILE* pFile = fopen(TestFolder().File("nostat.tip"), "r");
    ASSERT_TRUE(pFile != NULL);
    int nDescriptor = _fileno(pFile);
    // Closing the descriptor beneath the stream leaves a non-null FILE pointer whose status can't
    // be read.
    _close(nDescriptor);
    CString strStamp(_T("unchanged"));
    EXPECT_FALSE(CTipReader::GetTimeStampText(pFile, strStamp));
    EXPECT_FALSE(CTipReader::GetTimeStampText(NULL, strStamp));
    // Neither failure, the closed descriptor or the NULL file, may touch the caller's string.
    EXPECT_EQ(CString(_T("unchanged")), strStamp);
    fclose(pFile);
}
