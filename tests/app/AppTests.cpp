// The application object of the program's test program.
#include "testutil.h"

CTestApp theApp("app_tests");
