// afxstate.h: AFX_MODULE_STATE and the functions that read and set it
#pragma once

#include <windows.h>

class CWinApp;
class CWnd;

// What the framework knows of the module it runs in: the one application object and the
// instance and resource handles. Nothing here needs the application class itself.
struct AFX_MODULE_STATE
{
    CWinApp* m_pCurrentWinApp;           // set by CWinApp's constructor, NULL after its destructor
    HINSTANCE m_hCurrentInstanceHandle;  // the executable's, from the entry point; NULL before it
    HINSTANCE m_hCurrentResourceHandle;  // a resource library installed by AfxSetResourceHandle, or NULL
};

AFX_MODULE_STATE* AfxGetModuleState();

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The executable's handle (the process's main module until the entry point has run).
HINSTANCE AfxGetInstanceHandle();
// The module whose resources the program uses: the executable unless a resource library is installed.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
