// CDialog and its modal loop, and DDX_Control.
#include "afxdlg.h"
#include "afxapp.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWndControl = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (hWndControl != NULL)
        rControl.SubclassWindow(hWndControl);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_pParentWnd(NULL), m_bContinueModal(FALSE), m_nModalResult(-1)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd), m_bContinueModal(FALSE), m_nModalResult(-1)
{
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd), m_bContinueModal(FALSE), m_nModalResult(-1)
{
}

CDialog::~CDialog()
{
    if (m_hWnd != NULL)
        CWnd::DestroyWindow();
}

HWND AfxGetSafeOwner(CWnd* pParent, const CWnd* pSelf)
{
    HWND hWnd = pParent != NULL ? pParent->m_hWnd : NULL;
    if (hWnd == NULL && AfxGetApp() != NULL && AfxGetApp()->m_pMainWnd != NULL && AfxGetApp()->m_pMainWnd != pSelf)
        hWnd = AfxGetApp()->m_pMainWnd->m_hWnd;
    while (hWnd != NULL && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    if (pParent == NULL && hWnd != NULL)
        hWnd = ::GetLastActivePopup(hWnd);
    return hWnd;
}

// Attaches the dialog object at WM_INITDIALOG and lets the framework's procedure take over the
// window; all later messages reach the object's map first and this procedure only by default.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CDialog* pDlg = reinterpret_cast<CDialog*>(lParam);
    if (pDlg == NULL || !pDlg->SubclassWindow(hWnd))
        return TRUE;
    return pDlg->OnInitDialog();
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL hTemplate = hResource != NULL ? ::LoadResource(hInst, hResource) : NULL;
    LPCDLGTEMPLATE lpTemplate = hTemplate != NULL ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : NULL;
    if (lpTemplate == NULL)
        return -1;

    HWND hWndOwner = AfxGetSafeOwner(m_pParentWnd, this);
    BOOL bEnableOwner = FALSE;
    if (hWndOwner != NULL && ::IsWindowEnabled(hWndOwner))
    {
        ::EnableWindow(hWndOwner, FALSE);
        bEnableOwner = TRUE;
    }

    m_bContinueModal = TRUE;
    m_nModalResult = -1;
    size_t nTempMark = AfxGetTempMark();
    HWND hWnd = ::CreateDialogIndirectParam(hInst, lpTemplate, hWndOwner, AfxDlgProc, (LPARAM)this);
    if (hWnd != NULL && m_hWnd == hWnd && m_bContinueModal)
    {
        // A template without WS_VISIBLE is shown once the loop is first idle, as the class library does.
        RunModalLoop(!(GetStyle() & WS_VISIBLE));
    }
    m_bContinueModal = FALSE;

    // Hide before enabling the owner, so that activation goes back to it without flicker.
    if (m_hWnd != NULL)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (bEnableOwner)
        ::EnableWindow(hWndOwner, TRUE);
    if (hWndOwner != NULL && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndOwner);
    if (m_hWnd != NULL)
        CWnd::DestroyWindow();
    else if (hWnd != NULL && ::IsWindow(hWnd))
        ::DestroyWindow(hWnd);
    AfxDeleteTempObjects(nTempMark);
    return m_nModalResult;
}

BOOL CDialog::ShowNow()
{
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow();
    return FALSE;
}

void CDialog::RunModalLoop(BOOL bShowOnIdle)
{
    size_t nTempMark = AfxGetTempMark();
    MSG msg;
    while (m_bContinueModal)
    {
        if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE))
        {
            if (bShowOnIdle && m_hWnd != NULL)
                bShowOnIdle = ShowNow();
            AfxDeleteTempObjects(nTempMark);
            if (!m_bContinueModal)
                break;
        }
        if (!::GetMessage(&msg, NULL, 0, 0))
        {
            // WM_QUIT ends every loop: leave it in the queue for the outer ones.
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        // Timers arrive only when the queue is otherwise empty: the loop is as good as idle.
        if (bShowOnIdle && m_hWnd != NULL && (msg.message == WM_TIMER || msg.message == 0x0118 /* WM_SYSTIMER */))
            bShowOnIdle = ShowNow();
        if (!AfxPreTranslateMessage(&msg))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bContinueModal = FALSE;
    // Wakes the loop if it is waiting for a message.
    if (m_hWnd != NULL)
        ::PostMessage(m_hWnd, WM_NULL, 0, 0);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A dialog that has ended is never shown, also when it ended while it was being created.
    if (message == WM_WINDOWPOSCHANGING && !m_bContinueModal)
        ((WINDOWPOS*)lParam)->flags &= ~SWP_SHOWWINDOW;
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    return m_hWnd != NULL && ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Ends the dialog at once, also while it is being created, instead of the posted IDCANCEL of the
// default dialog procedure, which would arrive only after the dialog had been shown.
void CDialog::OnClose()
{
    OnCancel();
}
