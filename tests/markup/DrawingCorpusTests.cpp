// DrawingCorpusTests.cpp: the corpus draws exactly what the recorded fixture says it drew
#include "DrawingCorpus.h"

namespace
{
// The fixture's lines from "case nIndex" up to the next case.
std::string FixtureCase(const std::string& fixture, size_t& nPos)
{
    size_t nNext = fixture.find("\ncase ", nPos);
    nNext = nNext == std::string::npos ? fixture.size() : nNext + 1;
    std::string strCase = fixture.substr(nPos, nNext - nPos);
    nPos = nNext;
    return strCase;
}

// The first line in which the two dumps differ, with its number within the case.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    size_t nLine = 0, i = 0;
    while (i < expected.size() && i < actual.size())
    {
        size_t nEndE = expected.find('\n', i), nEndA = actual.find('\n', i);
        std::string lineE = expected.substr(i, nEndE - i), lineA = actual.substr(i, nEndA - i);
        if (lineE != lineA)
            return "line " + std::to_string(nLine) + "\n  fixture: " + lineE + "\n  now:     " + lineA;
        i = nEndE + 1;
        nLine++;
    }
    return "line " + std::to_string(nLine) + ": one of the dumps ends here";
}
}  // namespace

// The fixture is what the code drew when it was written (tests/markup/DrawingCorpus.txt, made by
// the drawing_corpus tool of this folder); every paint of the corpus must draw the same today.
TEST(DrawingCorpus, EveryCaseDrawsAsRecordedInTheFixture)
{
    const std::string fixture = ResourceBytes("DRAWING_CORPUS");
    ASSERT_FALSE(fixture.empty()) << "the fixture is not compiled in";
    const std::vector<CORPUS_CASE> cases = DrawingCorpusCases();
    CCorpusPainter painter;
    size_t nPos = 0;
    int nDiffering = 0;
    for (size_t i = 0; i < cases.size(); i++)
    {
        ASSERT_LT(nPos, fixture.size()) << "the fixture ends before case " << i << ": write it anew";
        std::string expected = FixtureCase(fixture, nPos);
        std::string actual = painter.Dump((int)i, cases[i]);
        if (expected == actual)
            continue;
        // The first few differing cases in full detail; the rest only counted.
        if (++nDiffering <= 3)
            ADD_FAILURE() << "case " << i << " (" << CorpusConfigs()[cases[i].nConfig].pszName << ") draws differently, "
                          << FirstDifference(expected, actual) << "\n  text: \"" << EscapeBytes(cases[i].strText.substr(0, 300))
                          << "\"";
    }
    EXPECT_EQ(nDiffering, 0) << "cases that draw differently";
    EXPECT_EQ(nPos, fixture.size()) << "the fixture holds more cases than the corpus";
}
