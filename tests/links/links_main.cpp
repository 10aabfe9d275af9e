// The application object of the links test program.
#include "testutil.h"

CTestApp theApp("links_tests");
