// TipDlg.h: CTipDlg
#pragma once

#include "afxwin.h"
#include <cstdio>

#include "MarkupStatic.h"
#include "SymbolButton.h"
#include "TipsEncoding.h"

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
    // Every read goes into a buffer of TIP_BUFFER_SIZE bytes, offered to ReadTipLine as TIP_READ_SIZE,
    // which hands one byte less to fgets: a read holds at most 9,997 bytes of text.
    enum { TIP_BUFFER_SIZE = 10000, TIP_READ_SIZE = 9999 };

    // Nothing here is reset by a paint: the dialog paints only its side panel.
    CStringA m_strTipText;          // markup of the tip shown as read (UTF-8 when m_bUtf8File, else ANSI)
    CButton m_chkShowAtStartup;     // the "Show tips at startup" check box
    CSymbolButton m_btnNextTip;     // the next-tip arrow button
    CSymbolButton m_btnPrevTip;     // the previous-tip arrow button
    BOOL m_bShowWindow;             // FALSE: the dialog closes before it is first shown
    int m_nTipNo;                   // number of the tip shown; 0 is the welcome tip
    int m_nTipCount;                // tips in the file, the welcome tip not counted
    FILE* m_pTipsFile;              // the open tips file, or NULL when it could not be opened
    TIPS_ENCODING m_nFileEncoding;  // what the file holds, chosen at each rewind
    BOOL m_bUtf8File;               // the text read is UTF-8: every encoding but ANSI (chosen at each
                                    // rewind); also set for the missing-file text, which is kept as UTF-8
    CStringA m_strCarry;            // the start of a character cut off the end of the last read
    BOOL m_bUnitPutBack;            // a UTF-16 unit read ahead waits in m_wchPutBack
    WCHAR m_wchPutBack;
    CString m_strTipsFileName;      // the file's name relative to the executable's folder
    CStatic m_wndSide;              // marks where the side panel is drawn
    CMarkupStatic m_wndHeader;      // the header: title and rule
    CMarkupStatic m_wndTipText;     // the tip
    CBrush m_brShadow;              // the shadow colour, for the bulb's background

    virtual void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL OnInitDialog() override;

    // The tips file reader
    void RewindTipsFile();
    LPSTR ReadTipLine(LPSTR pszBuffer, int nBufferSize);
    LPSTR ReadTipPiece(LPSTR pszBuffer, int nBufferSize);
    // A piece that begins with ';', a line feed, a space or a tab is no record.
    static BOOL IsSkippedPiece(char chFirst);
    void CarryIncompleteCharacter(LPSTR pszBuffer, int nBufferSize);
    BOOL ReadUtf16Unit(WCHAR& wch);
    BOOL ReadUtf16Piece(LPSTR psz, int nRoom);
    int CountTips();
    BOOL ReadTip(int* pnTipNo, CStringA* pstrTip, BOOL bAllowWelcome);
    CString GetTipsFilePath() const;
    static BOOL GetTimeStampText(FILE* pFile, CString& strStamp);

    // Initialisation steps
    void ReadFirstTip(CString& strStoredStamp);
    void FormatMissingFileText(CString strPath);
    void InitTipText();
    void SetTipFont();
    // The tip control's font: the dialog's made two pixels (at 96 DPI) taller.
    static void MakeTipFont(LOGFONT& lf, UINT nDpi);
    void UpdateHeader(BOOL bDidYouKnow);
    void ShowTipText();
    void ArrangeTabOrder();
    void NameSymbolButtons();

    // Side panel
    void DrawSidePanel(CDC* pDC);
    BOOL GetItemRectAndHide(int nID, CRect& rect, BOOL bHide);
    void DrawBulb(CDC* pDC, CPoint ptBulb);
    void BlitBulb(CDC* pDC, CPoint ptBulb, CDC* pBulbDC, CSize sizeBulb);

    afx_msg void OnNextTip();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    afx_msg void OnPrevTip();
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
