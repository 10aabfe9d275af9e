// The application object of the tips test program.
#include "testutil.h"

CTestApp theApp("tips_tests");
