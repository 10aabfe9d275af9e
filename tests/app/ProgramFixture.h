// ProgramFixture.h: CProgramFixture, the base of the tests that run Pelorin.exe as a process
#pragma once

#include "PelorinProcess.h"
#include <gtest/gtest.h>

// A copy of the program per test (in a folder named for the test). The tests of a suite own
// HKEY_CURRENT_USER\Software\Harvindel while they run; what was there comes back after the suite,
// and each test starts and ends with no profile values.
class CProgramFixture : public testing::Test
{
protected:
    static CRegistrySnapshot* s_pSnapshot;
    CPelorinProcess m_process;

    CProgramFixture() : m_process(testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    static void SetUpTestSuite() { s_pSnapshot = new CRegistrySnapshot(HKEY_CURRENT_USER, "Software\\Harvindel"); }
    static void TearDownTestSuite()
    {
        delete s_pSnapshot;
        s_pSnapshot = NULL;
    }
    void SetUp() override { CProfileValues::DeleteAll(); }
    void TearDown() override
    {
        m_process.Kill();
        CProfileValues::DeleteAll();
    }
};
