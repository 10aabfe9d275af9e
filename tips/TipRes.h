// Resource identifiers of the Tip of the Day dialog: its template, controls, strings and bitmap.
// Included by tips.rc, by the dialog's code and by a program's own resource header.
#pragma once

// The dialog template has a string name: "TIP_OF_THE_DAY".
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
#define IDB_TIP_BULB_LARGE          1013
