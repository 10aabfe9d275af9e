// CDemoDlg: the test dialog. It writes the tips file, runs the start-up tip dialog and, from its
// buttons, more tip dialogs; the About box opens from its system menu and from tip links.
#include "DemoDlg.h"
#include "AboutDlg.h"
#include "ExtractResource.h"
#include "TipDlg.h"
#include "resource.h"

namespace
{
// The name of the app command of every tip dialog; its text lives as long as the program.
const TCHAR s_szAppCommandName[] = _T("WM_APP_COMMAND");
const TCHAR s_szTipsFileName[] = _T("Tips.tip");
const TCHAR s_szTipsResourceType[] = _T("TIPS");
}  // namespace

BEGIN_MESSAGE_MAP(CDemoDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_TEST_AGAIN, OnTestAgain)
    ON_BN_CLICKED(IDC_TEST_FORCE_DISPLAY, OnTestAgainForceDisplay)
    ON_BN_CLICKED(IDC_TEST_WELCOME, OnTestAgainWelcome)
    ON_MESSAGE(WM_APP_COMMAND, OnAppCommand)
END_MESSAGE_MAP()

CDemoDlg::CDemoDlg(CWnd* pParent) : CDialog(IDD_DEMO_DIALOG, pParent)
{
    // A shared icon from the module that holds it: never destroyed.
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON);
    m_hIcon = ::LoadIcon(hInst, MAKEINTRESOURCE(IDR_MAINFRAME));
}

void CDemoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

// Runs while the dialog is still hidden: the user sees the start-up tip dialog first.
BOOL CDemoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutMenuItem();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    ExtractResourceToFile(IDR_TIPS, s_szTipsResourceType, s_szTipsFileName, AfxGetExecutableFolder(), TRUE);
    RunTipDialog(0, FALSE, FALSE);
    return TRUE;
}

// A separator and "&About Pelorin..." after the standard items, when the text is there.
void CDemoDlg::AddAboutMenuItem()
{
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu == NULL)
        return;
    CString strAboutMenu;
    strAboutMenu.LoadString(IDS_ABOUTBOX);
    if (strAboutMenu.IsEmpty())
        return;
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
}

void CDemoDlg::RunTipDialog(WPARAM wParam, BOOL bForceDisplay, BOOL bStartAtWelcome)
{
    CTipDlg dlg(s_szTipsFileName, NULL);
    if (bForceDisplay)
        dlg.m_bShowAtStartup = TRUE;
    if (bStartAtWelcome)
        AfxGetApp()->WriteProfileString(CTipDlg::PROFILE_SECTION, CTipDlg::PROFILE_TIME_STAMP, NULL);

    APP_COMMAND command = { m_hWnd, WM_APP_COMMAND, wParam, s_szAppCommandName };
    dlg.SetAppCommands(&command, 1);
    dlg.DoModal();
}

void CDemoDlg::OnTestAgain()
{
    RunTipDialog(1, FALSE, FALSE);
}

void CDemoDlg::OnTestAgainForceDisplay()
{
    RunTipDialog(2, TRUE, FALSE);
}

// Without a stored time stamp the tip dialog takes the file for new and begins at the welcome tip.
void CDemoDlg::OnTestAgainWelcome()
{
    RunTipDialog(3, FALSE, TRUE);
}

// Minimised: the icon centred in the client area. Otherwise the default drawing.
void CDemoDlg::OnPaint()
{
    if (!IsIconic())
    {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    int x = (rect.Width() - cxIcon + 1) / 2;
    int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CDemoDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

// Every command id from 16 to 31 is the About item.
void CDemoDlg::OnSysCommand(UINT nID, LPARAM)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
    {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    }
    else
    {
        Default();
    }
}

// The app command of the tip dialogs' links; which caller sent it does not matter.
LRESULT CDemoDlg::OnAppCommand(WPARAM, LPARAM)
{
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
    return 0;
}
