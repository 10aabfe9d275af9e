// DemoDlg.h: CDemoDlg, the test dialog, and its message WM_APP_COMMAND
#pragma once

#include "afxwin.h"

// Sent to the test dialog by the tip dialogs' app command "WM_APP_COMMAND"; it opens the About box.
// A message of the program's own, unrelated to the system's WM_APPCOMMAND.
#define WM_APP_COMMAND (WM_APP + 100)

// The program's main window. Before it first shows it writes the tips file and runs the start-up
// tip dialog; its three buttons run the tip dialog again.
class CDemoDlg : public CDialog
{
public:
    explicit CDemoDlg(CWnd* pParent = NULL);

protected:
    HICON m_hIcon;

    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL OnInitDialog() override;

    void AddAboutMenuItem();
    // Runs a new tip dialog whose app command sends WM_APP_COMMAND with wParam to this dialog.
    void RunTipDialog(WPARAM wParam, BOOL bForceDisplay, BOOL bStartAtWelcome);

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnTestAgain();
    afx_msg void OnTestAgainForceDisplay();
    afx_msg void OnTestAgainWelcome();
    afx_msg LRESULT OnAppCommand(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
