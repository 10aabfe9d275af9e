// main() of every test program: the application object is set up as the entry point would do it,
// with the test program's own registry key, which is deleted again at the end.
#include "testutil.h"
#include <gtest/gtest.h>

// The one application object of every test program; its name is the executable's base name.
CTestApp theApp;

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CTestApp* pApp = static_cast<CTestApp*>(AfxGetApp());
    pApp->InitApplication(::GetModuleHandleA(NULL));
    pApp->SetRegistryKey(CString(CTestApp::RegistryKey()));
    pApp->DeleteProfile();
    TestFolder();
    int nResult = RUN_ALL_TESTS();
    pApp->DeleteProfile();
    return nResult;
}
