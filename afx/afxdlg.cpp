// CDialog and its modal loop, and DDX_Control.
#include "afxdlg.h"
#include "afxapp.h"
#include "afxdlgt.h"
#include "afxdpi.h"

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
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_pParentWnd(NULL), m_bContinueModal(FALSE), m_nModalResult(-1),
      m_nDpi(AFX_DEFAULT_DPI), m_nFontSize(0), m_nPlacesDpi(0)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd), m_bContinueModal(FALSE), m_nModalResult(-1),
      m_nDpi(AFX_DEFAULT_DPI), m_nFontSize(0), m_nPlacesDpi(0)
{
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd), m_bContinueModal(FALSE), m_nModalResult(-1),
      m_nDpi(AFX_DEFAULT_DPI), m_nFontSize(0), m_nPlacesDpi(0)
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
    CDialogTemplate dlgt;
    if (!dlgt.Load(m_lpszTemplateName))
        return -1;

    HWND hWndOwner = AfxGetSafeOwner(m_pParentWnd, this);
    AdjustTemplateFont(dlgt, hWndOwner != NULL ? AfxGetWindowDpi(hWndOwner) : AfxGetSystemDpi());
    LPCDLGTEMPLATE lpTemplate = (LPCDLGTEMPLATE)::GlobalLock(dlgt.m_hTemplate);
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
    ::GlobalUnlock(dlgt.m_hTemplate);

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
    m_fontDpi.DeleteObject();
    m_aPlaces.clear();
    return m_nModalResult;
}

// The face the dialog font has at nDpi: the template's, or above 96 DPI the scalable twin of the
// bitmap face.
static std::wstring DialogFaceAt(const std::wstring& strFace, UINT nDpi)
{
    if (nDpi > AFX_DEFAULT_DPI && AfxIsBitmapDialogFace(strFace.c_str()))
        return AfxGetScalableDialogFace();
    return strFace;
}

void CDialog::AdjustTemplateFont(CDialogTemplate& dlgt, UINT nDpi)
{
    m_nDpi = nDpi;
    m_nPlacesDpi = 0;
    m_aPlaces.clear();
    if (!dlgt.GetFontW(m_strFontFace, m_nFontSize))
        return;
    std::wstring strFace = DialogFaceAt(m_strFontFace, nDpi);
    if (strFace != m_strFontFace)
        dlgt.SetFontW(strFace.c_str(), m_nFontSize);
}

LRESULT CDialog::OnGetFont(WPARAM, LPARAM)
{
    if (m_fontDpi.GetSafeHandle() != NULL)
        return (LRESULT)m_fontDpi.GetSafeHandle();
    return Default();
}

// Where the controls are at the resolution the dialog was made for: every later change places
// them from there, so that going back and forth does not add up rounding.
void CDialog::RememberPlaces()
{
    if (m_nPlacesDpi != 0)
        return;
    m_nPlacesDpi = m_nDpi;
    for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd != NULL; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        CHILD_PLACE place = { hWnd, { 0, 0, 0, 0 } };
        ::GetWindowRect(hWnd, &place.rect);
        ::MapWindowPoints(NULL, m_hWnd, (POINT*)&place.rect, 2);
        m_aPlaces.push_back(place);
    }
}

void CDialog::ScaleControls(UINT nDpi, HFONT hOldFont)
{
    RememberPlaces();
    for (const CHILD_PLACE& place : m_aPlaces)
    {
        if (!::IsWindow(place.hWnd) || ::GetParent(place.hWnd) != m_hWnd)
            continue;
        int x = ::MulDiv(place.rect.left, nDpi, m_nPlacesDpi);
        int y = ::MulDiv(place.rect.top, nDpi, m_nPlacesDpi);
        int cx = ::MulDiv(place.rect.right, nDpi, m_nPlacesDpi) - x;
        int cy = ::MulDiv(place.rect.bottom, nDpi, m_nPlacesDpi) - y;
        ::SetWindowPos(place.hWnd, NULL, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        if (hOldFont != NULL && (HFONT)::SendMessage(place.hWnd, WM_GETFONT, 0, 0) == hOldFont)
            ::SendMessage(place.hWnd, WM_SETFONT, (WPARAM)m_fontDpi.GetSafeHandle(), FALSE);
    }
}

static BOOL CALLBACK SendDpiChangedAfterParent(HWND hWnd, LPARAM)
{
    ::SendMessage(hWnd, WM_DPICHANGED_AFTERPARENT, 0, 0);
    return TRUE;
}

LRESULT CDialog::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    UINT nDpi = LOWORD(wParam);
    if (nDpi == 0 || m_hWnd == NULL)
        return 0;
    UINT nOldDpi = m_nDpi;
    const RECT* prcSuggested = (const RECT*)lParam;
    CRect rcWindow;
    GetWindowRect(rcWindow);
    if (prcSuggested != NULL)
        rcWindow = *prcSuggested;
    else
        rcWindow.SetRect(rcWindow.left, rcWindow.top, rcWindow.left + ::MulDiv(rcWindow.Width(), nDpi, nOldDpi),
                         rcWindow.top + ::MulDiv(rcWindow.Height(), nDpi, nOldDpi));
    AfxSetWindowDpi(m_hWnd, nDpi);
    RememberPlaces();
    m_nDpi = nDpi;

    HFONT hOldFont = (HFONT)SendMessage(WM_GETFONT);
    CFont fontOld;
    if (m_nFontSize != 0)
    {
        // The old font of ours lives until no control has it any more.
        fontOld.Attach(m_fontDpi.Detach());
        LOGFONTW lf;
        ZeroMemory(&lf, sizeof(lf));
        lf.lfHeight = -::MulDiv(m_nFontSize, nDpi, 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(lf.lfFaceName, DialogFaceAt(m_strFontFace, nDpi).c_str(), LF_FACESIZE);
        m_fontDpi.Attach(::CreateFontIndirectW(&lf));
    }
    SetWindowPos(NULL, rcWindow.left, rcWindow.top, rcWindow.Width(), rcWindow.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    ScaleControls(nDpi, m_nFontSize != 0 ? hOldFont : NULL);
    ::EnumChildWindows(m_hWnd, SendDpiChangedAfterParent, 0);
    fontOld.DeleteObject();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return 0;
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
