// TipDlg.h: CTipDlg
#pragma once

#include "afxwin.h"
#include "MarkupStatic.h"

class CTipDlgState;

// The modal "Tip of the Day" dialog. It shows one tip at a time from a tips file next to the
// executable (one tip of markup per line, record 0 the welcome tip) and keeps the last tip shown,
// the start-up choice and the file's time stamp in the section "TipOfTheDay" of the profile.
class CTipDlg : public CDialog
{
public:
    // lpszTipsFile is relative to the executable's folder; NULL or empty selects "Tips.txt".
    explicit CTipDlg(LPCTSTR lpszTipsFile = NULL, CWnd* pParent = NULL);
    virtual ~CTipDlg();

    // Show tips at start-up; the owner may set it TRUE before DoModal to force the dialog visible.
    BOOL m_bShowAtStartup;

    // Installs the app-command table of the tip control's links (before DoModal).
    void SetAppCommands(APP_COMMAND* pCommands, int nCommands);

    // The profile section of the dialog's state, and its values.
    static constexpr LPCTSTR PROFILE_SECTION = _T("TipOfTheDay");
    static constexpr LPCTSTR PROFILE_TIP_NO = _T("TipNo");          // the tip shown last
    static constexpr LPCTSTR PROFILE_START_UP = _T("StartUp");      // show at start-up: 0 or 1
    static constexpr LPCTSTR PROFILE_TIME_STAMP = _T("TimeStamp");  // the tips file's, as ctime writes it

protected:
    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL OnInitDialog() override;

    afx_msg void OnNextTip();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    afx_msg void OnPrevTip();
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    friend class CTipDlgState;
    CTipDlgState* m_pState;  // the tips file, the tip shown, the child controls, drawing (TipDlgState.h)
};
