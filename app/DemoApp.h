// DemoApp.h: CDemoApp
#pragma once

#include "afxwin.h"

// The application object: sets the registry key and runs the test dialog as the main window.
class CDemoApp : public CWinApp
{
public:
    CDemoApp();

    virtual BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};
