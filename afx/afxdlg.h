// afxdlg.h: CDataExchange, CDialog, DDX_Control
#pragma once

#include "afxwnd.h"
#include <string>
#include <vector>

class CDialogTemplate;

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
// Above 96 DPI a template in the bitmap face "MS Sans Serif" is made in a scalable face of the
// same design (AfxGetScalableDialogFace), so that the dialog and its controls grow with the
// resolution. At WM_DPICHANGED the dialog takes the suggested rectangle, places its controls and
// gives those in its font a font made for the new resolution, then sends every control
// WM_DPICHANGED_AFTERPARENT (see OnDpiChanged).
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
    UINT m_nDpi;                   // the resolution the dialog is laid out for
    std::wstring m_strFontFace;    // the template's font, as written in it
    WORD m_nFontSize;              // its point size; 0: the template names no font
    CFont m_fontDpi;               // the dialog's font made at the last WM_DPICHANGED
    struct CHILD_PLACE { HWND hWnd; RECT rect; };
    std::vector<CHILD_PLACE> m_aPlaces;  // the controls where they were at m_nPlacesDpi
    UINT m_nPlacesDpi;

    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    // Runs the loop until EndDialog; shows a dialog whose template was not visible when first idle.
    void RunModalLoop(BOOL bShowOnIdle);
    // Shows and paints the dialog; returns FALSE, the new "show when idle" state.
    BOOL ShowNow();

    // The template with the face it is made in at nDpi.
    void AdjustTemplateFont(CDialogTemplate& dlgt, UINT nDpi);
    // Places the controls for nDpi and gives those in the dialog's font the new font.
    void ScaleControls(UINT nDpi, HFONT hOldFont);
    void RememberPlaces();

    afx_msg void OnClose();
    // The resolution in LOWORD(wParam), the suggested window rectangle at lParam. A dialog that
    // handles it too calls this first, then re-makes what it draws in its own sizes.
    afx_msg LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);

    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};

// The owner for a modal window: pParent's top-level window, or, with none, the last active popup
// of the application's main window, so that a dialog opened from inside another sits above it.
HWND AfxGetSafeOwner(CWnd* pParent, const CWnd* pSelf);
