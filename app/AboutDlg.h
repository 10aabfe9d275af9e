// AboutDlg.h: CAboutDlg
#pragma once

#include "afxwin.h"
#include "LinkLabel.h"

// The About box: icon, product name and version, author, public-domain statement, disclaimer and
// an e-mail link.
class CAboutDlg : public CDialog
{
public:
    CAboutDlg();
    virtual ~CAboutDlg();

protected:
    CLinkLabel m_wndEmailLink;

    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL OnInitDialog() override;
};
