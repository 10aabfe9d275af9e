// afxwin.h: the framework's classes in one include (CString, GDI, CWnd, CDialog, controls, CWinApp)
#pragma once

#include <windows.h>
#include <windowsx.h>
// windowsx.h's macro of that name would hide CWnd::SubclassWindow.
#undef SubclassWindow
#include <mbstring.h>
#include <shlwapi.h>
#include <shellapi.h>

#include "afxstr.h"
#include "afxtypes.h"
#include "afxtemp.h"
#include "afxgdi.h"
#include "afxmsg.h"
#include "afxwnd.h"
#include "afxctl.h"
#include "afxdlg.h"
#include "afxstate.h"
#include "afxutil.h"
#include "afxdpi.h"
#include "afxdlgt.h"
#include "afxapp.h"
