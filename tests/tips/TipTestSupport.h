// TipTestSupport.h: CTipReader, CTipDlgProbe, CExeFolderFile and registry helpers of the tips tests
#pragma once

#include "testutil.h"
#include "TipDlg.h"
#include "TipDlgState.h"
#include "TipsFileReader.h"
#include "TipRes.h"
#include "MarkupControl.h"

#include <functional>
#include <string>

// The dialog's tips file reader over a file written into the test folder.
class CTipReader : public CTipsFileReader
{
public:
    // Writes bytes to a file of the test folder and opens it as the dialog would ("r").
    explicit CTipReader(const std::string& bytes);
    // No file at all, as when the tips file is missing.
    CTipReader();
    virtual ~CTipReader();

    FILE* File() const { return m_pTipsFile; }
    BOOL IsUtf8() const { return m_bUtf8File; }

    // ReadTip into a fresh string; returns the text, with the result and the number.
    std::string Read(int nTipNo, BOOL bAllowWelcome, int* pnTipNoOut = NULL, BOOL* pbResult = NULL);
};

// A file next to the test executable, where the dialog looks for its tips file; removed at the end.
class CExeFolderFile
{
public:
    explicit CExeFolderFile(const std::string& bytes);
    // Only a name, for a file that does not exist.
    explicit CExeFolderFile(LPCSTR lpszName);
    ~CExeFolderFile();
    const CStringA& Name() const { return m_strName; }
    const CStringA& Path() const { return m_strPath; }
    void Write(const std::string& bytes) const;

private:
    CStringA m_strName;
    CStringA m_strPath;
};
CStringA ExeFolder();

// The file's time stamp as ctime gives it for its last-modification time, trailing space removed.
CStringA FileStampText(LPCSTR lpszPath);

// The dialog's profile section HKCU\Software\PelorinTests\tips_tests\TipOfTheDay.
namespace TipRegistry
{
    void Clear();
    void SetInt(LPCSTR lpszValue, DWORD dwValue);
    void SetString(LPCSTR lpszValue, LPCSTR lpszText);
    void SetRaw(LPCSTR lpszValue, DWORD dwType, const void* pData, DWORD cbData);
    bool Exists(LPCSTR lpszValue);
    DWORD GetInt(LPCSTR lpszValue, DWORD dwDefault = 0xDEADBEEF);
    CStringA GetString(LPCSTR lpszValue);
}

// The header text that the dialog gives its header control for a title.
CStringA ExpectedHeader(LPCSTR lpszTitle);

// A CTipDlg run modally with a script that runs inside its modal loop once the dialog is visible.
// The script ends the dialog itself (Click(IDOK)); if it does not, the dialog is cancelled after it.
class CTipDlgProbe : public CTipDlg
{
public:
    explicit CTipDlgProbe(LPCSTR lpszTipsFile) : CTipDlg(lpszTipsFile != NULL ? (LPCTSTR)CString(lpszTipsFile) : NULL) {}

    std::function<void(CTipDlgProbe&)> m_fnScript;
    // When set, what the dialog answers to WM_GETFONT (NULL: a dialog without a font).
    bool m_bOverrideFont = false;
    HFONT m_hDialogFont = NULL;
    bool m_bEverVisible = false;
    bool m_bScriptRan = false;

    // Clicks a button as the user would (BM_CLICK) and lets the dialog repaint.
    void Click(int nID);
    CStringA ItemText(int nID) const;
    HWND Item(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    int TipNo() const { return CTipDlgState::Of(*this).m_nTipNo; }
    int TipCount() const { return CTipDlgState::Of(*this).m_nTipCount; }
    BOOL ShowWindowFlag() const { return CTipDlgState::Of(*this).m_bShowWindow; }
    CMarkupStatic& TipControl() { return CTipDlgState::Of(*this).m_wndTipText; }
    // Repaints the dialog with all its children and waits for the screen.
    void Repaint();

protected:
    enum { SCRIPT_TIMER = 0x7A11 };
    int m_nTicks = 0;
    virtual BOOL OnInitDialog() override;
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnScriptTimer();
};

// The custom font of a markup control, read from the state behind its interface.
struct CMarkupPeek
{
    static LOGFONT LogFont(const CMarkupStatic& control) { return CMarkupControl::Of(control).m_lf; }
    static BOOL UsesLogFont(const CMarkupStatic& control) { return CMarkupControl::Of(control).m_bUseLogFont; }
};
