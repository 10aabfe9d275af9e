// Resource identifiers of the program, grouped by subsystem.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC                  (-1)
#endif

// ---- Tip of the Day (tips/) --------------------------------------------------------------
#include "TipRes.h"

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
