// CDemoApp: the one application object of Pelorin.
#include "DemoApp.h"
#include "DemoDlg.h"

#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

BEGIN_MESSAGE_MAP(CDemoApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

// No name given: the application name is the executable's base name, which names the profile key.
CDemoApp::CDemoApp() : CWinApp(NULL)
{
}

CDemoApp theApp;

// Runs the test dialog and returns FALSE, so that the program ends when it closes.
BOOL CDemoApp::InitInstance()
{
    Enable3dControls();
    SetRegistryKey(_T("Harvindel"));

    CDemoDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;
    return FALSE;
}
