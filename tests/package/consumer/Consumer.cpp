// A program that uses Pelorin's controls from the installed package: a dialog of its own with a
// markup control and a link label, then the tip dialog on its own tips file. It checks what they
// show and ends with 0 when everything was as expected, 1 otherwise. Its texts are generic (TCHAR),
// so that it builds against an ANSI package and a Unicode one alike.
//   pelorin_consumer.exe [milliseconds]   keeps the tip dialog open that long (for a screenshot)
#include "afxwin.h"
#include "MarkupStatic.h"
#include "LinkLabel.h"
#include "TipDlg.h"
#include "TipRes.h"
#include "consumer.h"

#include <cstdio>
#include <cstdlib>

static int s_nFailures = 0;

static void Check(bool bOk, const CString& strWhat)
{
    if (!bOk)
    {
        fprintf(stderr, "pelorin_consumer: FAILED: %s\n", (LPCSTR)CStringA(strWhat));
        fflush(stderr);
        s_nFailures++;
    }
}

static CString WindowText(HWND hWnd)
{
    TCHAR szText[512] = _T("");
    ::GetWindowText(hWnd, szText, 512);
    return szText;
}

// The thread's visible "Tip of the Day" dialog, or NULL.
static BOOL CALLBACK FindTipDialog(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd) && WindowText(hWnd) == _T("Tip of the Day"))
    {
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    return TRUE;
}

static const TCHAR s_szMarkup[] = _T("<b>Bold</b> text and a <a href=\"app:NEXT\">link</a>");
static const TCHAR s_szURL[] = _T("http://example.invalid/");
// A tip keeps the line feed that ends its line.
static const TCHAR s_szWelcomeTip[] = _T("Welcome to the <b>consumer</b>.\n");
static const TCHAR s_szFirstTip[] = _T("The first tip, with a <a href=\"app:NEXT\">link</a>.\n");

class CConsumerDlg : public CDialog
{
public:
    CConsumerDlg() : CDialog(IDD_CONSUMER), m_nTicks(0), m_dwHoldMs(__argc > 1 ? (DWORD)atoi(__argv[1]) : 0), m_dwSeen(0) {}

protected:
    CMarkupStatic m_wndMarkup;
    CLinkLabel m_wndLink;
    int m_nTicks;      // timer ticks spent waiting for the tip dialog
    DWORD m_dwHoldMs;  // how long the tip dialog stays open once checked
    DWORD m_dwSeen;    // tick count when the tip dialog was checked, 0 before

    virtual void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_MARKUP, m_wndMarkup);
        DDX_Control(pDX, IDC_LINK, m_wndLink);
    }

    virtual BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CheckControls();
        RunTipDialog();
        EndDialog(IDOK);
        return TRUE;
    }

    // The markup control draws its text (some pixel differs from its background); the link label
    // keeps its URL as its text and fits its window to it.
    void CheckControls()
    {
        m_wndMarkup.SetWindowText(s_szMarkup);
        ShowWindow(SW_SHOW);
        UpdateWindow();
        Check(WindowText(m_wndMarkup.m_hWnd) == s_szMarkup, _T("the markup control holds its text"));
        Check((m_wndMarkup.GetStyle() & SS_NOTIFY) != 0, _T("the markup control is subclassed"));

        CRect rc;
        m_wndMarkup.GetClientRect(&rc);
        HDC hdc = ::GetDC(m_wndMarkup.m_hWnd);
        COLORREF crBackground = ::GetSysColor(COLOR_WINDOW);
        bool bInk = false;
        for (int y = 0; y < rc.Height() && !bInk; y++)
            for (int x = 0; x < rc.Width() && !bInk; x++)
                bInk = ::GetPixel(hdc, x, y) != crBackground;
        ::ReleaseDC(m_wndMarkup.m_hWnd, hdc);
        Check(bInk, _T("the markup control draws its text"));

        Check(WindowText(m_wndLink.m_hWnd) == s_szURL, _T("the link label shows its URL"));
        CRect rcLink;
        m_wndLink.GetWindowRect(&rcLink);
        CClientDC dc(&m_wndLink);
        CFont* pOld = dc.SelectObject(m_wndLink.GetFont());
        CSize size = dc.GetTextExtent(s_szURL, lstrlen(s_szURL));
        dc.SelectObject(pOld);
        Check(rcLink.Width() == size.cx, _T("the link label fits its window to the text"));
    }

    // The tip dialog reads the tips file; the timer looks at it once it shows, then closes it.
    void RunTipDialog()
    {
        CTipDlg dlg(_T("ConsumerTips.txt"), this);
        SetTimer(1, 50, NULL);
        INT_PTR nResult = dlg.DoModal();
        KillTimer(1);
        Check(nResult == IDOK, _T("the tip dialog ran from its template and closed with Close"));
        Check(m_nTicks >= 0, _T("the tip dialog showed within 20 seconds"));
    }

    afx_msg void OnTimer(UINT_PTR /*nIDEvent*/)
    {
        HWND hTip = NULL;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindTipDialog, (LPARAM)&hTip);
        if (hTip == NULL)
        {
            if (++m_nTicks > 400)
            {
                m_nTicks = -1;
                KillTimer(1);
            }
            return;
        }
        if (m_dwSeen == 0)
        {
            CheckTipDialog(hTip);
            m_dwSeen = ::GetTickCount() | 1;
        }
        if (::GetTickCount() - m_dwSeen < m_dwHoldMs)
            return;
        KillTimer(1);
        ::PostMessageA(hTip, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    // The welcome tip of the file, the welcome header (a string of tips.rc), the bulb bitmap, and
    // the next tip after a click on the next-tip button.
    void CheckTipDialog(HWND hTip)
    {
        CString strTip = WindowText(::GetDlgItem(hTip, IDC_TIPSTRING));
        Check(strTip == s_szWelcomeTip, _T("the tip dialog shows the welcome tip: ") + strTip);
        Check(WindowText(::GetDlgItem(hTip, IDC_HEADER)).Find(_T("Welcome")) >= 0, _T("the header says Welcome"));
        HBITMAP hBulb = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_TIP_BULB));
        BITMAP bm = {};
        Check(hBulb != NULL && ::GetObjectA(hBulb, sizeof(bm), &bm) != 0 && bm.bmWidth == 26 && bm.bmHeight == 32,
              _T("the bulb bitmap is a resource of 26 x 32 pixels"));
        if (hBulb != NULL)
            ::DeleteObject(hBulb);
        ::SendMessageA(hTip, WM_COMMAND, MAKEWPARAM(IDC_TIP_NEXT, BN_CLICKED), (LPARAM)::GetDlgItem(hTip, IDC_TIP_NEXT));
        strTip = WindowText(::GetDlgItem(hTip, IDC_TIPSTRING));
        Check(strTip == s_szFirstTip, _T("the next tip is the file's first: ") + strTip);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CConsumerDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CConsumerApp : public CWinApp
{
public:
    CConsumerApp() : CWinApp(_T("pelorin_consumer")) {}

    virtual BOOL InitInstance() override
    {
        SetRegistryKey(_T("PelorinTests"));
        DeleteProfile();  // no stored time stamp: the welcome tip comes first
        CConsumerDlg dlg;
        m_pMainWnd = &dlg;
        Check(dlg.DoModal() == IDOK, _T("the consumer's dialog ran"));
        m_pMainWnd = NULL;
        return FALSE;
    }

    virtual int ExitInstance() override
    {
        DeleteProfile();
        if (s_nFailures == 0)
            printf("pelorin_consumer: all checks passed\n");
        fflush(stdout);
        return s_nFailures == 0 ? 0 : 1;
    }

private:
    void DeleteProfile()
    {
        ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\PelorinTests\\pelorin_consumer");
    }
};

CConsumerApp theApp;
