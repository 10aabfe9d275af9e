// A test that crashes: the harness must report this program as failed, and quickly.
#include "testutil.h"
#include <gtest/gtest.h>

namespace {

TEST(HarnessCrash, WriteThroughANullPointer)
{
    volatile int* pNothing = nullptr;
    *pNothing = 1;
    SUCCEED();
}

}  // namespace
