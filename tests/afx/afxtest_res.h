// Resource ids of the framework tests.
#define IDD_TEST_DIALOG   200
#define IDC_TEST_STATIC   201
#define IDC_TEST_BUTTON   202
#define IDS_TEST_STRING   210
#define IDS_TEST_LONG     211
