// afxdlg.h: CDataExchange, CDialog, DDX_Control
#pragma once

#include "afxwnd.h"

class CDataExchange
{
public:
    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;

    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
};

// Attaches rControl to dialog item nIDC by subclassing, once; the control's PreSubclassWindow runs.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// A modal dialog from a template named by id or by string. DoModal runs the framework's own
// modal loop, which offers each message to PreTranslateMessage before IsDialogMessage.
class CDialog : public CWnd
{
public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual ~CDialog();

    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    LPCTSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;
    BOOL m_bContinueModal;
    int m_nModalResult;

    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    // Runs the loop until EndDialog; shows a dialog whose template was not visible when first idle.
    void RunModalLoop(BOOL bShowOnIdle);
    // Shows and paints the dialog; returns FALSE, the new "show when idle" state.
    BOOL ShowNow();

    afx_msg void OnClose();

    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};

// The owner for a modal window: pParent's top-level window, or, with none, the last active popup
// of the application's main window, so that a dialog opened from inside another sits above it.
HWND AfxGetSafeOwner(CWnd* pParent, const CWnd* pSelf);
