// The sample tips file that Pelorin.exe carries as resource 129 of type "TIPS".
#include "AppTestUtil.h"
#include "TipsFileReader.h"
#include "resource.h"
#include "testutil.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Pins down the tips resource at three levels: its bytes and line ends, its layout of comments,
// blank lines and tips, and the markup inside the tips. SampleBytes fetches the resource and
// SampleLines splits it, so the layout tests rely on the CR LF ends that the first test checks.
// The last test writes the same bytes to a file and lets the tip dialog's reader count them.
std::string SampleBytes()
{
    return ModuleResourceBytes(PelorinResources(), MAKEINTRESOURCEA(IDR_TIPS), "TIPS");
}

// The lines without their CR LF.
std::vector<std::string> SampleLines()
{
    std::vector<std::string> lines;
    std::string bytes = SampleBytes();
    size_t nStart = 0;
    // Steps over the two bytes of each line end. "a\r\n\r\nb\r\n" gives "a", "" and "b": blank
    // lines are kept, and text after the last line end would be dropped.
    for (size_t nEnd; (nEnd = bytes.find("\r\n", nStart)) != std::string::npos; nStart = nEnd + 2)
        lines.push_back(bytes.substr(nStart, nEnd - nStart));
    return lines;
}

TEST(SampleTips, Is1470BytesWithCrLfLineEnds)
{
    std::string bytes = SampleBytes();
    EXPECT_EQ(1470u, bytes.size());
    // Keeps size() - 2 below from wrapping around on an empty or one-byte resource.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ("\r\n", bytes.substr(bytes.size() - 2));
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        // The two checks together demand strict pairs: a CR needs an LF after it, and an LF needs
        // a CR before it.
        if (bytes[i] == '\r')
        {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at " << i;
        }
        if (bytes[i] == '\n')
        {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at " << i;
        }
    }
}

TEST(SampleTips, TwoCommentsThenSixBlankLinesAndTips)
{
    std::vector<std::string> lines = SampleLines();
    ASSERT_EQ(14u, lines.size());
    EXPECT_EQ("; ", lines[0].substr(0, 2));
    EXPECT_EQ("; ", lines[1].substr(0, 2));
    for (int nRecord = 0; nRecord < 6; ++nRecord)
    {
        SCOPED_TRACE(testing::Message() << "record " << nRecord);
        EXPECT_EQ("", lines[2 + 2 * nRecord]);
        const std::string& tip = lines[3 + 2 * nRecord];
        // An empty tip would get through this check, since tip[0] is then a null character, but it
        // fails the search for its number below.
        EXPECT_TRUE(tip[0] != ' ' && tip[0] != '\t' && tip[0] != ';');
        // The numbers in the text count from 0, although the wording says "first tip" for record
        // 0.
        std::string number = "<b><font size=\"+6\" color=\"blue\">m_nTipNo = " + std::to_string(nRecord) + "</font></b>";
        EXPECT_NE(std::string::npos, tip.find(number));
        EXPECT_NE(std::string::npos, tip.find("<a href=\"app:WM_APP_COMMAND\">"));
    }
}

TEST(SampleTips, RecordOneIsExact)
{
    std::vector<std::string> lines = SampleLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ("This is the second tip in the tips file.<br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 1</font></b>"
              "<br><br><br><br><font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">More information</a></u></font>",
              lines[5]);
}

TEST(SampleTips, OpeningsBreaksAndLinkStyles)
{
    struct Case { int nRecord; const char* pszOpening; const char* pszLinkStart; const char* pszLinkEnd; };
    const char* NAVY = "<br><br><br><br><font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">";
    // Record 1 has no row because the test above compares its whole line.
    const Case cases[] = {
        { 0, "This is the first tip in the tips file.  This is the welcome tip, and will only be shown once. <br><br><b>",
          "<br><br><font size=\"+2\" color=\"#ff9900\"><b><u><a href=\"app:WM_APP_COMMAND\">Click here to see who wrote this</a>",
          "</a></u></b></font>" },
        { 2, "This is the third tip in the tips file.  <br><br><b>", NAVY, "</a></u></font>" },
        { 3, "This is the fourth tip in the tips file.  <br><br><b>", NAVY, "See the help topic</a></u></font>" },
        { 4, "This is the fifth tip in the tips file.  <br><br><b>", NAVY, "Vote for your favorite tip</a></u></font>" },
        { 5, "This is the sixth and last tip in the tips file.  <br><br><b>", NAVY, "</a></u></font>" },
    };
    std::vector<std::string> lines = SampleLines();
    ASSERT_EQ(14u, lines.size());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "record " << c.nRecord);
        const std::string& tip = lines[3 + 2 * c.nRecord];
        size_t nOpening = tip.find(c.pszOpening);
        ASSERT_NE(std::string::npos, nOpening);
        // Record 0 has other text before this opening, so only its presence is checked there. In
        // the other records it has to start the line.
        EXPECT_EQ(0u, c.nRecord == 0 ? 0u : nOpening);
        // The first "</font></b>" closes the tip's number. The link part has to start right behind
        // it, with nothing in between.
        size_t nNumberEnd = tip.find("</font></b>") + strlen("</font></b>");
        EXPECT_EQ(nNumberEnd, tip.find(c.pszLinkStart)) << tip;
        // Compares the last occurrence with the one position where it would end the line.
        EXPECT_EQ(tip.size() - strlen(c.pszLinkEnd), tip.rfind(c.pszLinkEnd));
    }
    EXPECT_EQ(0u, lines[3].find("Welcome to "));
    EXPECT_NE(std::string::npos, lines[7].find(">More about "));
    EXPECT_NE(std::string::npos, lines[13].find(">More about the "));
}
}  // namespace

namespace
{
// The tip dialog's reader over a stream of our own, without a window.
class CSampleReader : public CTipsFileReader
{
public:
    // Lends the stream to the reader for the length of the call. The caller opens and closes it,
    // so the member is cleared again before returning.
    int CountTipsOf(FILE* pFile)
    {
        m_pTipsFile = pFile;
        int nCount = CountTips();
        m_pTipsFile = NULL;
        return nCount;
    }
};

TEST(SampleTips, TheTipDialogCountsFiveTips)
{
    CString strPath = TestFolder().File("sample-count.tip");
    WriteFileBytes(strPath, SampleBytes());
    // Opened in text mode, so the C runtime turns each CR LF into a single LF before the reader
    // sees it.
    FILE* pFile = fopen(strPath, "r");
    ASSERT_TRUE(pFile != NULL);
    CSampleReader reader;
    // The expected count is one less than the six records in the resource. The check is not fatal,
    // so that the file is closed even when it fails.
    EXPECT_EQ(5, reader.CountTipsOf(pFile));
    fclose(pFile);
}
}  // namespace
