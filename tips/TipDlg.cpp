// CTipDlg: the Tip of the Day dialog, its navigation, side panel and stored state.
#include "TipDlgState.h"
#include "TipRes.h"
#include "Utf8Text.h"

#include <climits>
#include <shlwapi.h>

// The header: a line break, the title, a line break and a one-pixel rule in the shadow colour.
static const TCHAR s_szHeaderFormat[] =
    _T("<br><b><font size=\"+8\" face=\"Times New Roman\">%s</font></b><br>")
    _T("<font color=\"%d,%d,%d\"><hr size=1></font>");

BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
    ON_BN_CLICKED(IDC_TIP_NEXT, OnNextTip)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_TIP_PREV, OnPrevTip)
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
END_MESSAGE_MAP()

CTipDlg::CTipDlg(LPCTSTR lpszTipsFile, CWnd* pParent)
    : CDialog(_T("TIP_OF_THE_DAY"), pParent), m_pState(new CTipDlgState(*this, lpszTipsFile))
{
    // Any stored value other than 0 means "show".
    m_bShowAtStartup = AfxGetApp()->GetProfileInt(PROFILE_SECTION, PROFILE_START_UP, 1) != 0;
}

CTipDlg::~CTipDlg()
{
    delete m_pState;
}

CTipDlgState::CTipDlgState(CTipDlg& dlg, LPCTSTR lpszTipsFile)
    : m_dlg(dlg), m_bShowWindow(TRUE), m_nTipNo(0), m_nTipCount(0)
{
    m_strTipsFileName = lpszTipsFile;
    m_brShadow.CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
}

// The reader closes the file when the window never got as far as its destruction.
CTipDlgState::~CTipDlgState()
{
    m_brShadow.DeleteObject();
}

// The executable's folder without a trailing backslash, a backslash and the tips file's name.
CString CTipDlgState::GetTipsFilePath() const
{
    CString strPath = AfxGetExecutableFolder();
    strPath += '\\';
    strPath += m_strTipsFileName.IsEmpty() ? CString(_T("Tips.txt")) : m_strTipsFileName;
    return strPath;
}

void CTipDlg::SetAppCommands(APP_COMMAND* pCommands, int nCommands)
{
    m_pState->m_wndTipText.SetAppCommands(pCommands, nCommands);
}

void CTipDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TIP_NEXT, m_pState->m_btnNextTip);
    DDX_Control(pDX, IDC_TIP_PREV, m_pState->m_btnPrevTip);
    DDX_Control(pDX, IDC_SIDE, m_pState->m_wndSide);
    DDX_Control(pDX, IDC_HEADER, m_pState->m_wndHeader);
    DDX_Control(pDX, IDC_TIPSTRING, m_pState->m_wndTipText);
    DDX_Control(pDX, IDC_SHOW_AT_STARTUP, m_pState->m_chkShowAtStartup);
}

BOOL CTipDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    m_pState->m_btnPrevTip.SetSymbolFont(16, _T("Wingdings"), 239);  // hollow arrow pointing left
    m_pState->m_btnNextTip.SetSymbolFont(16, _T("Wingdings"), 240);  // hollow arrow pointing right
    m_pState->NameSymbolButtons();
    m_pState->ArrangeTabOrder();

    m_pState->m_bShowWindow = m_bShowAtStartup != 0;
    m_pState->m_chkShowAtStartup.SetCheck(m_bShowAtStartup ? BST_CHECKED : BST_UNCHECKED);

    // The tip after the one shown last. The largest number stays as it is: it is past the last
    // tip either way, and reading it wraps to tip 1.
    m_pState->m_nTipNo = (int)AfxGetApp()->GetProfileInt(PROFILE_SECTION, PROFILE_TIP_NO, 0);
    if (m_pState->m_nTipNo > 0 && m_pState->m_nTipNo < INT_MAX)
        ++m_pState->m_nTipNo;

    CString strPath = m_pState->GetTipsFilePath();
    m_pState->m_reader.m_pTipsFile = _tfopen(strPath, _T("r"));
    CString strStoredStamp;
    if (m_pState->m_reader.m_pTipsFile != NULL)
        m_pState->ReadFirstTip(strStoredStamp);
    else
        m_pState->FormatMissingFileText(strPath);

    m_pState->m_wndHeader.SetMargins(10, 10);
    m_pState->UpdateHeader(!strStoredStamp.IsEmpty());
    m_pState->InitTipText();
    return TRUE;
}

// Decides the first tip from the stored time stamp and reads it: the welcome tip for a file met
// for the first time, tip 1 for a changed file, else the tip after the one shown last.
void CTipDlgState::ReadFirstTip(CString& strStoredStamp)
{
    CWinApp* pApp = AfxGetApp();
    CString strStamp;
    BOOL bHaveStamp = CTipsFileReader::GetTimeStampText(m_reader.m_pTipsFile, strStamp);
    strStoredStamp = pApp->GetProfileString(CTipDlg::PROFILE_SECTION, CTipDlg::PROFILE_TIME_STAMP);
    // Without the file's status the stored stamp is kept and the file counts as unchanged, so
    // that the walk through the tips goes on.
    if (bHaveStamp)
        pApp->WriteProfileString(CTipDlg::PROFILE_SECTION, CTipDlg::PROFILE_TIME_STAMP, strStamp);

    BOOL bAllowWelcome = FALSE;
    if (!strStoredStamp.IsEmpty())
    {
        if (bHaveStamp && _tcscmp(strStoredStamp, strStamp) != 0)
            m_nTipNo = 1;
    }
    else
    {
        m_nTipNo = 0;
        bAllowWelcome = TRUE;
    }

    m_nTipCount = m_reader.CountTips();
    m_reader.ReadTip(&m_nTipNo, &m_strTipText, bAllowWelcome);
}

// The path in szPath, of MAX_PATH bytes: whole when it fits, else its root, "..." and as much of its
// end as fits, from a backslash on where one allows it. PathCompactPathA is only safe below
// MAX_PATH: beyond it the platform converts into a fixed buffer and leaves it without its end.
// Characters are whole ones: StrChr and CharNext step over a double-byte character of the ANSI code page.
static void ShortenToMaxPath(LPCTSTR lpszPath, LPTSTR szPath)
{
    int nLength = lstrlen(lpszPath);
    if (nLength < MAX_PATH)
    {
        lstrcpyn(szPath, lpszPath, MAX_PATH);
        return;
    }
    LPCTSTR pszRoot = ::StrChr(lpszPath, '\\');
    int nRoot = pszRoot != NULL && pszRoot - lpszPath < MAX_PATH / 4 ? (int)(pszRoot - lpszPath) + 1 : 0;
    const int nRoom = MAX_PATH - 1 - nRoot - 3;
    // The first whole character from which the rest fits, preferring a backslash.
    LPCTSTR pszTail = NULL;
    LPCTSTR pszFits = NULL;
    for (LPCTSTR p = lpszPath + nRoot; *p != '\0'; p = ::CharNext(p))
    {
        if (lpszPath + nLength - p > nRoom)
            continue;
        if (pszFits == NULL)
            pszFits = p;
        if (*p == '\\')
        {
            pszTail = p;
            break;
        }
    }
    if (pszTail == NULL)
        pszTail = pszFits != NULL ? pszFits : lpszPath + nLength;
    lstrcpyn(szPath, lpszPath, nRoot + 1);
    lstrcat(szPath, _T("..."));
    lstrcat(szPath, pszTail);
}

// The missing-file text: the upper-cased path, shortened to the tip control's width; the
// navigation buttons are disabled.
void CTipDlgState::FormatMissingFileText(CString strPath)
{
    CString strFormat;
    strFormat.LoadString(IDS_TIP_FILE_MISSING);
    strPath.MakeUpper();
    TCHAR szPath[MAX_PATH];
    ShortenToMaxPath(strPath, szPath);
    {
        CClientDC dc(&m_dlg);
        CRect rcTip;
        m_wndTipText.GetClientRect(&rcTip);
        ::PathCompactPath(dc.m_hDC, szPath, rcTip.Width() - 4);
    }
    CString strText;
    strText.Format(strFormat, szPath);
    // Kept as UTF-8, so that the path comes out whole in either build.
    CStringW strTextW(strText);
    std::string strUtf8 = Utf16ToUtf8(strTextW, strTextW.GetLength());
    m_strTipText = CStringA(strUtf8.data(), (int)strUtf8.size());
    m_reader.m_bUtf8File = TRUE;

    ::EnableWindow(::GetDlgItem(m_dlg.m_hWnd, IDC_TIP_NEXT), FALSE);
    ::EnableWindow(::GetDlgItem(m_dlg.m_hWnd, IDC_TIP_PREV), FALSE);
}

void CTipDlgState::InitTipText()
{
    m_wndTipText.SetMargins(10, 20);
    SetTipFont();
    ShowTipText();
}

// The tip control draws in the dialog's font made two pixels (at 96 DPI) taller.
void CTipDlgState::SetTipFont()
{
    LOGFONT lf;
    AfxGetWindowLogFont(m_dlg.m_hWnd, &lf);
    MakeTipFont(lf, AfxGetWindowDpi(m_dlg.m_hWnd));
    m_wndTipText.SetLogFont(&lf);
}

void CTipDlgState::MakeTipFont(LOGFONT& lf, UINT nDpi)
{
    int nExtra = AfxScaleForDpi(2, nDpi);
    lf.lfHeight += lf.lfHeight >= 0 ? nExtra : -nExtra;
}

// The tip read last into the tip control: the text of a Unicode file as Unicode (what is not UTF-8
// becomes U+FFFD), any other as ANSI text.
void CTipDlgState::ShowTipText()
{
    if (!m_reader.m_bUtf8File)
    {
        m_wndTipText.SetWindowText(m_strTipText);
        return;
    }
    m_wndTipText.SetWindowTextW(Utf8ToUtf16(m_strTipText, m_strTipText.GetLength()).c_str());
}

// Screen readers announce the arrows by these names, not by their Wingdings characters.
void CTipDlgState::NameSymbolButtons()
{
    CString strName;
    strName.LoadString(IDS_TIP_NEXT_NAME);
    m_btnNextTip.SetAccessibleName(strName);
    strName.LoadString(IDS_TIP_PREV_NAME);
    m_btnPrevTip.SetAccessibleName(strName);
}

// Tab goes Close, check box, the arrows from left to right, then the tip's links; the first of
// them, Close, also gets the focus when the dialog opens. Controls the template lacks are skipped.
void CTipDlgState::ArrangeTabOrder()
{
    static const int s_aOrder[] = { IDOK, IDC_SHOW_AT_STARTUP, IDC_TIP_PREV, IDC_TIP_NEXT, IDC_TIPSTRING };
    HWND hWndAfter = NULL;
    for (int nID : s_aOrder)
    {
        HWND hWndItem = ::GetDlgItem(m_dlg.m_hWnd, nID);
        if (hWndItem == NULL)
            continue;
        if (hWndAfter != NULL)
            ::SetWindowPos(hWndItem, hWndAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        hWndAfter = hWndItem;
    }
}

void CTipDlgState::UpdateHeader(BOOL bDidYouKnow)
{
    CString strTitle;
    strTitle.LoadString(bDidYouKnow ? IDS_TIP_DID_YOU_KNOW : IDS_TIP_WELCOME);
    COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    CString strHeader;
    strHeader.Format(s_szHeaderFormat, (LPCTSTR)strTitle, GetRValue(crShadow), GetGValue(crShadow), GetBValue(crShadow));
    m_wndHeader.SetWindowText(strHeader);
}

void CTipDlg::OnNextTip()
{
    if (m_pState->m_nTipNo == 0)
        m_pState->UpdateHeader(TRUE);
    if (++m_pState->m_nTipNo > m_pState->m_nTipCount)
        m_pState->m_nTipNo = 0;
    if (m_pState->m_reader.ReadTip(&m_pState->m_nTipNo, &m_pState->m_strTipText, FALSE))
        m_pState->ShowTipText();
}

void CTipDlg::OnPrevTip()
{
    if (m_pState->m_nTipNo == 0)
        m_pState->UpdateHeader(TRUE);
    if (--m_pState->m_nTipNo <= 0)
        m_pState->m_nTipNo = m_pState->m_nTipCount;
    if (m_pState->m_reader.ReadTip(&m_pState->m_nTipNo, &m_pState->m_strTipText, FALSE))
        m_pState->ShowTipText();
}

HBRUSH CTipDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd != NULL && ::IsWindow(pWnd->m_hWnd))
    {
        if (pWnd->m_hWnd == m_pState->m_wndTipText.m_hWnd)
            return (HBRUSH)::GetStockObject(WHITE_BRUSH);
        if (pWnd->m_hWnd == m_pState->m_wndHeader.m_hWnd)
            return (HBRUSH)::GetStockObject(WHITE_BRUSH);
        if (pWnd->m_hWnd == m_pState->m_wndSide.m_hWnd)
            return (HBRUSH)::GetStockObject(NULL_BRUSH);
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CTipDlg::OnPaint()
{
    CPaintDC dc(this);
    m_pState->DrawSidePanel(&dc);
}

// The rectangle of a control in client coordinates; FALSE when the template has no such control.
BOOL CTipDlgState::GetItemRectAndHide(int nID, CRect& rect, BOOL bHide)
{
    HWND hWndItem = ::GetDlgItem(m_dlg.m_hWnd, nID);
    if (hWndItem == NULL)
        return FALSE;
    ::GetWindowRect(hWndItem, &rect);
    m_dlg.ScreenToClient(&rect);
    if (bHide)
        ::ShowWindow(hWndItem, SW_HIDE);
    return TRUE;
}

// The side and bulb controls only mark positions: the panel is drawn in their place, with a
// sunken frame around side, header and tip.
void CTipDlgState::DrawSidePanel(CDC* pDC)
{
    CRect rcBulb, rcSide, rcHeader;
    if (!GetItemRectAndHide(IDC_LIGHTBULB, rcBulb, TRUE))
        return;
    if (!GetItemRectAndHide(IDC_SIDE, rcSide, TRUE))
        return;
    if (!GetItemRectAndHide(IDC_HEADER, rcHeader, FALSE))
        return;

    CRect rcFrame(rcSide.left - 2, rcHeader.top - 2, rcHeader.right + 2, rcSide.bottom + 2);
    pDC->DrawEdge(rcFrame, EDGE_SUNKEN, BF_RECT);
    COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    pDC->FillSolidRect(rcSide, crShadow);
    pDC->SetBkColor(crShadow);
    DrawBulb(pDC, rcBulb.TopLeft());
}

// The bulb bitmap, loaded anew, with its white background turned into the shadow colour. At 96
// DPI the bitmap as it is; at any other resolution the master of twice the size (or, in a program
// whose resources lack it, the small one) scaled to the resolution.
void CTipDlgState::DrawBulb(CDC* pDC, CPoint ptBulb)
{
    UINT nDpi = AfxGetWindowDpi(m_dlg.m_hWnd);
    CBitmap bmpBulb;
    BOOL bMaster = nDpi != AFX_DEFAULT_DPI && bmpBulb.LoadBitmap(IDB_TIP_BULB_LARGE);
    if (!bMaster && !bmpBulb.LoadBitmap(IDB_TIP_BULB))
        return;
    BITMAP bm;
    ZeroMemory(&bm, sizeof(bm));
    bmpBulb.GetBitmap(&bm);
    CSize sizeBulb(bm.bmWidth, bm.bmHeight);
    if (bMaster)
        sizeBulb = CSize(bm.bmWidth / 2, bm.bmHeight / 2);
    sizeBulb = CSize(AfxScaleForDpi(sizeBulb.cx, nDpi), AfxScaleForDpi(sizeBulb.cy, nDpi));

    CDC dcMem;
    if (!dcMem.CreateCompatibleDC(pDC))
        return;
    HGDIOBJ hOldBitmap = ::SelectObject(dcMem.m_hDC, bmpBulb.m_hObject);
    HGDIOBJ hOldBrush = ::SelectObject(dcMem.m_hDC, m_brShadow.m_hObject);
    dcMem.ExtFloodFill(0, 0, RGB(255, 255, 255), FLOODFILLSURFACE);
    BlitBulb(pDC, ptBulb, &dcMem, sizeBulb);
    ::SelectObject(dcMem.m_hDC, hOldBrush);
    ::SelectObject(dcMem.m_hDC, hOldBitmap);
    dcMem.DeleteDC();
}

// Copies the bulb at its size: pixel for pixel when it has it, else averaged (HALFTONE), which
// keeps its edges smooth where a plain stretch would drop or double rows.
void CTipDlgState::BlitBulb(CDC* pDC, CPoint ptBulb, CDC* pBulbDC, CSize sizeBulb)
{
    BITMAP bm;
    ZeroMemory(&bm, sizeof(bm));
    ::GetObjectA(::GetCurrentObject(pBulbDC->m_hDC, OBJ_BITMAP), sizeof(bm), &bm);
    if (sizeBulb.cx == bm.bmWidth && sizeBulb.cy == bm.bmHeight)
    {
        pDC->BitBlt(ptBulb.x, ptBulb.y, sizeBulb.cx, sizeBulb.cy, pBulbDC, 0, 0, SRCCOPY);
        return;
    }
    int nOldMode = ::SetStretchBltMode(pDC->m_hDC, HALFTONE);
    POINT ptOldOrg;
    ::SetBrushOrgEx(pDC->m_hDC, 0, 0, &ptOldOrg);
    ::StretchBlt(pDC->m_hDC, ptBulb.x, ptBulb.y, sizeBulb.cx, sizeBulb.cy, pBulbDC->m_hDC, 0, 0, bm.bmWidth, bm.bmHeight,
                 SRCCOPY);
    ::SetBrushOrgEx(pDC->m_hDC, ptOldOrg.x, ptOldOrg.y, NULL);
    ::SetStretchBltMode(pDC->m_hDC, nOldMode);
}

void CTipDlg::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // With tips off the dialog closes at its first position change, before it is ever shown.
    if (!m_pState->m_bShowWindow)
    {
        lpwndpos->flags &= ~SWP_SHOWWINDOW;
        SendMessage(WM_CLOSE);
    }
    Default();
}

// The dialog and its controls take the new resolution; the tip's font is made anew from the
// dialog's new one, and the side panel is drawn again with the bulb at its new size.
LRESULT CTipDlg::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    CDialog::OnDpiChanged(wParam, lParam);
    m_pState->SetTipFont();
    m_pState->m_wndTipText.Invalidate(TRUE);
    Invalidate(TRUE);
    return 0;
}

void CTipDlg::OnDestroy()
{
    if (m_pState->m_chkShowAtStartup.m_hWnd != NULL)
        m_bShowAtStartup = m_pState->m_chkShowAtStartup.GetCheck() == BST_CHECKED;
    // The state is stored only for a file that was read; a missing file changes nothing.
    if (m_pState->m_reader.m_pTipsFile != NULL)
    {
        fclose(m_pState->m_reader.m_pTipsFile);
        m_pState->m_reader.m_pTipsFile = NULL;
        AfxGetApp()->WriteProfileInt(PROFILE_SECTION, PROFILE_TIP_NO, m_pState->m_nTipNo);
        AfxGetApp()->WriteProfileInt(PROFILE_SECTION, PROFILE_START_UP, m_bShowAtStartup);
    }
    CDialog::OnDestroy();
}
