// TipDlg.h: CTipDlg
#pragma once

#include "afxwin.h"
#include <cstdio>

#include "MarkupStatic.h"
#include "SymbolButton.h"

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

protected:
    // Every read goes into a buffer of TIP_BUFFER_SIZE bytes, offered to ReadTipLine as TIP_READ_SIZE,
    // which hands one byte less to fgets: a read holds at most 9,997 bytes of text.
    enum { TIP_BUFFER_SIZE = 10000, TIP_READ_SIZE = 9999 };

    CString m_strTipText;
    CButton m_chkShowAtStartup;
    CSymbolButton m_btnNextTip;
    CSymbolButton m_btnPrevTip;
    BOOL m_bShowWindow;
    int m_nTipNo;
    int m_nTipCount;
    FILE* m_pTipsFile;
    CString m_strTipsFileName;
    CStatic m_wndSide;
    CMarkupStatic m_wndHeader;
    CMarkupStatic m_wndTipText;
    CBrush m_brShadow;

    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL OnInitDialog() override;

    // The tips file reader
    LPTSTR ReadTipLine(LPTSTR pszBuffer, int nBufferSize);
    int CountTips();
    BOOL ReadTip(int* pnTipNo, CString* pstrTip, BOOL bAllowWelcome);
    CString GetTipsFilePath() const;
    static BOOL GetTimeStampText(FILE* pFile, CString& strStamp);

    // Initialisation steps
    void ReadFirstTip(CString& strStoredStamp);
    void FormatMissingFileText(CString strPath);
    void InitTipText();
    void UpdateHeader(BOOL bDidYouKnow);
    void ArrangeTabOrder();
    void NameSymbolButtons();

    // Side panel
    void DrawSidePanel(CDC* pDC);
    BOOL GetItemRectAndHide(int nID, CRect& rect, BOOL bHide);
    void DrawBulb(CDC* pDC, CPoint ptBulb);

    afx_msg void OnNextTip();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    afx_msg void OnPrevTip();
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
