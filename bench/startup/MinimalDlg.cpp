// startup_minimal: the reference of the start-up benchmark, one modal dialog on the same framework.
#include "afxwin.h"

class CMinimalApp : public CWinApp
{
public:
    virtual BOOL InitInstance() override
    {
        CDialog dlg(100);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = NULL;
        return FALSE;
    }
};

CMinimalApp theApp;
