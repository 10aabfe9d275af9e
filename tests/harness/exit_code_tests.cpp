// Every test passes, then the program ends with exit code 3 after GoogleTest's summary: the
// harness must report this program as failed.
#include <windows.h>
#include <gtest/gtest.h>

namespace {

struct CExitWithThree
{
    ~CExitWithThree() { ::ExitProcess(3); }
} s_exitWithThree;

TEST(HarnessExitCode, Passes)
{
    SUCCEED();
}

}  // namespace
