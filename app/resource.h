// Resource identifiers of the program, grouped by subsystem.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC                  (-1)
#endif

// ---- Tip of the Day (tips/) --------------------------------------------------------------
// Dialog template "TIP_OF_THE_DAY" has a string name.
#define IDC_SIDE                    1000
#define IDC_LIGHTBULB               1001
#define IDB_TIP_BULB                1002
#define IDS_TIP_DID_YOU_KNOW        1003
#define IDS_TIP_FILE_MISSING        1004
#define IDS_TIP_WELCOME             1005
#define IDC_TIP_NEXT                1006
#define IDC_SHOW_AT_STARTUP         1007
#define IDC_TIPSTRING               1008
#define IDC_TIP_PREV                1009
#define IDC_HEADER                  1010
#define IDS_TIP_NEXT_NAME           1011
#define IDS_TIP_PREV_NAME           1012

// ---- Demo application (app/) -------------------------------------------------------------
#define IDM_ABOUTBOX                0x0010
#define IDD_ABOUTBOX                100
#define IDS_ABOUTBOX                101
#define IDD_DEMO_DIALOG             102
#define IDR_MAINFRAME               128
#define IDR_TIPS                    129
#define IDC_TEST_AGAIN              1000
#define IDC_TEST_FORCE_DISPLAY      1001
#define IDC_TEST_WELCOME            1002
#define IDC_EMAIL_LINK              1003
