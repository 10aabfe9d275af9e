// Helpers of the tips tests: reader and dialog probes, fixture files and the profile section.
#include "TipTestSupport.h"

#include <sys/stat.h>
#include <ctime>

// Puts tips files, registry values and a running dialog within reach of a test. The reader and the
// exe-folder file, given bytes, write them out first and clean up in their destructors, one
// closing its handle, the other deleting its file. The registry helpers share the one key below,
// so a value that a test sets stays until it is cleared. The dialog probe starts a timer in
// OnInitDialog; WindowProc passes the ticks to OnScriptTimer, which waits until the dialog is
// visible, runs the script once and then closes a dialog that the script left open.
static const char s_szSectionKey[] = "Software\\PelorinTests\\tips_tests\\TipOfTheDay";

// ---- CTipReader ------------------------------------------------------------------------------

CTipReader::CTipReader(const std::string& bytes)
{
    static int s_nFile = 0;
    CStringA strName;
    // The counter gives each reader its own file, reader-1.tip, then reader-2.tip, so a later
    // reader does not overwrite one that is still open.
    strName.Format("reader-%d.tip", ++s_nFile);
    TestFolder().Write(strName, bytes);
    m_pTipsFile = fopen(TestFolder().File(strName), "r");
}

CTipReader::CTipReader()
{
}

CTipReader::~CTipReader()
{
    if (m_pTipsFile != NULL)
        fclose(m_pTipsFile);
    // This destructor runs before that of the base class, which therefore finds NULL and not a
    // closed handle.
    m_pTipsFile = NULL;
}

std::string CTipReader::Read(int nTipNo, BOOL bAllowWelcome, int* pnTipNoOut, BOOL* pbResult)
{
    CStringA strTip;
    BOOL bResult = ReadTip(&nTipNo, &strTip, bAllowWelcome);
    if (pnTipNoOut != NULL)
        *pnTipNoOut = nTipNo;
    if (pbResult != NULL)
        *pbResult = bResult;
    // The length is passed along so that a NUL inside the tip does not cut the text short.
    return std::string(strTip, strTip.GetLength());
}

// ---- Files next to the executable ------------------------------------------------------------

CStringA ExeFolder()
{
    return AfxGetExecutableFolder();
}

static CStringA UniqueName()
{
    static int s_nFile = 0;
    CStringA strName;
    // The process id keeps two test runs from the same folder apart, the counter two files of one
    // run.
    strName.Format("tips_tests-%lu-%d.tip", ::GetCurrentProcessId(), ++s_nFile);
    return strName;
}

CExeFolderFile::CExeFolderFile(const std::string& bytes)
    : m_strName(UniqueName())
{
    m_strPath = ExeFolder() + "\\" + m_strName;
    Write(bytes);
}

CExeFolderFile::CExeFolderFile(LPCSTR lpszName)
    : m_strName(lpszName)
{
    // Nothing is created here, but the destructor deletes this path all the same: do not pass the
    // name of a file to be kept.
    m_strPath = ExeFolder() + "\\" + m_strName;
}

CExeFolderFile::~CExeFolderFile()
{
    ::DeleteFileA(m_strPath);
}

void CExeFolderFile::Write(const std::string& bytes) const
{
    FILE* pFile = fopen(m_strPath, "wb");
    if (pFile != NULL)
    {
        fwrite(bytes.data(), 1, bytes.size(), pFile);
        fclose(pFile);
    }
}

CStringA FileStampText(LPCSTR lpszPath)
{
    struct _stat status;
    if (_stat(lpszPath, &status) != 0)
        return CStringA();
    // ctime ends its text with a newline, which TrimRight takes off, and reuses its buffer, hence
    // the copy.
    CStringA strStamp(ctime(&status.st_mtime));
    strStamp.TrimRight();
    return strStamp;
}

// ---- The profile section ---------------------------------------------------------------------

namespace TipRegistry
{
    void Clear()
    {
        ::SHDeleteKeyA(HKEY_CURRENT_USER, s_szSectionKey);
    }

    void SetRaw(LPCSTR lpszValue, DWORD dwType, const void* pData, DWORD cbData)
    {
        WriteRegValue(HKEY_CURRENT_USER, s_szSectionKey, lpszValue, dwType, pData, cbData);
    }

    void SetInt(LPCSTR lpszValue, DWORD dwValue)
    {
        SetRaw(lpszValue, REG_DWORD, &dwValue, sizeof(dwValue));
    }

    void SetString(LPCSTR lpszValue, LPCSTR lpszText)
    {
        // REG_SZ data counts the closing NUL: "ab" is stored as 3 bytes.
        SetRaw(lpszValue, REG_SZ, lpszText, lstrlenA(lpszText) + 1);
    }

    bool Exists(LPCSTR lpszValue)
    {
        return ReadRegValue(HKEY_CURRENT_USER, s_szSectionKey, lpszValue).bFound;
    }

    DWORD GetInt(LPCSTR lpszValue, DWORD dwDefault)
    {
        CRegValue value = ReadRegValue(HKEY_CURRENT_USER, s_szSectionKey, lpszValue);
        return value.IsDword() ? value.Dword() : dwDefault;
    }

    CStringA GetString(LPCSTR lpszValue)
    {
        CRegValue value = ReadRegValue(HKEY_CURRENT_USER, s_szSectionKey, lpszValue);
        // The marker tells a missing value, or one of another type, from a stored empty string.
        return value.IsString() ? value.String() : CStringA("<none>");
    }
}

CStringA ExpectedHeader(LPCSTR lpszTitle)
{
    COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    CStringA strHeader;
    strHeader.Format("<br><b><font size=\"+8\" face=\"Times New Roman\">%s</font></b><br>"
                     "<font color=\"%d,%d,%d\"><hr size=1></font>",
                     lpszTitle, GetRValue(crShadow), GetGValue(crShadow), GetBValue(crShadow));
    return strHeader;
}

// ---- CTipDlgProbe ----------------------------------------------------------------------------

BOOL CTipDlgProbe::OnInitDialog()
{
    BOOL bResult = CTipDlg::OnInitDialog();
    SetTimer(SCRIPT_TIMER, 20, NULL);
    return bResult;
}

LRESULT CTipDlgProbe::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == SCRIPT_TIMER)
    {
        OnScriptTimer();
        return 0;
    }
    if (message == WM_GETFONT && m_bOverrideFont)
        return (LRESULT)m_hDialogFont;
    if (message == WM_WINDOWPOSCHANGED && (((WINDOWPOS*)lParam)->flags & SWP_SHOWWINDOW))
        m_bEverVisible = true;
    LRESULT lResult = CTipDlg::WindowProc(message, wParam, lParam);
    // The base call may have destroyed the window, so the handle is tested again before use.
    if (m_hWnd != NULL && ::IsWindowVisible(m_hWnd))
        m_bEverVisible = true;
    return lResult;
}

void CTipDlgProbe::OnScriptTimer()
{
    // A dialog that never becomes visible is given up after about five seconds.
    if (!::IsWindowVisible(m_hWnd))
    {
        // 250 ticks of 20 ms make the five seconds; IDABORT tells this end from IDOK and IDCANCEL.
        if (++m_nTicks > 250)
            EndDialog(IDABORT);
        return;
    }
    // The timer must stop before Repaint and the script pump messages, or the next tick would
    // start the script a second time inside the first.
    KillTimer(SCRIPT_TIMER);
    Repaint();
    m_bScriptRan = true;
    if (m_fnScript)
        m_fnScript(*this);
    // A script that has already ended the dialog keeps its own result; IDCANCEL is only for one
    // still running.
    if (m_hWnd != NULL && m_bContinueModal)
        EndDialog(IDCANCEL);
}

void CTipDlgProbe::Click(int nID)
{
    ::SendMessageA(Item(nID), BM_CLICK, 0, 0);
    Repaint();
}

CStringA CTipDlgProbe::ItemText(int nID) const
{
    return WindowText(Item(nID));
}

void CTipDlgProbe::Repaint()
{
    ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(50);
    ::GdiFlush();
}
