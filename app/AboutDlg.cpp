// CAboutDlg: the About box with its e-mail link.
#include "AboutDlg.h"
#include "resource.h"

// The address behind the link; the link's text names the author.
static const TCHAR s_szAuthorMailURL[] = _T("mailto:ilse@marrow.example");

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, NULL)
{
}

CAboutDlg::~CAboutDlg()
{
}

// Subclassing the link gives it its text as first URL and tooltip, and fits it to the text.
void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_EMAIL_LINK, m_wndEmailLink);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_wndEmailLink.SetURL(s_szAuthorMailURL);
    CenterWindow();
    // The link is a tab stop before OK in the template; the focus still starts on OK, so that
    // Enter closes the box as before, and Tab reaches the link.
    ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    return FALSE;
}
