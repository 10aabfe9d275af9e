// Every test passes, then the program crashes in a static destructor, after GoogleTest's summary:
// the harness must report this program as failed.
#include <gtest/gtest.h>

namespace {

struct CCrashAtExit
{
    ~CCrashAtExit()
    {
        volatile int* pNothing = nullptr;
        *pNothing = 1;
    }
} s_crashAtExit;

TEST(HarnessStaticCrash, Passes)
{
    SUCCEED();
}

}  // namespace
