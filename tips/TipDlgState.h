// TipDlgState.h: CTipDlgState, what a CTipDlg keeps (its tips file reader, the tip shown, its child
// controls) and the steps that set it up and draw its side panel. Not installed: the dialog's header
// shows only its API.
#pragma once

#include "TipDlg.h"
#include "SymbolButton.h"
#include "TipsFileReader.h"

class CTipDlgState
{
public:
    CTipDlgState(CTipDlg& dlg, LPCTSTR lpszTipsFile);
    ~CTipDlgState();
    CTipDlgState(const CTipDlgState&) = delete;
    CTipDlgState& operator=(const CTipDlgState&) = delete;

    // The state of a dialog (for the tests, which look into it).
    static CTipDlgState& Of(CTipDlg& dlg) { return *dlg.m_pState; }
    static const CTipDlgState& Of(const CTipDlg& dlg) { return *dlg.m_pState; }

    CTipDlg& m_dlg;                 // the dialog this is the state of
    // Nothing here is reset by a paint: the dialog paints only its side panel.
    CStringA m_strTipText;          // markup of the tip shown as read (UTF-8 when the reader's
                                    // m_bUtf8File, else ANSI)
    CButton m_chkShowAtStartup;     // the "Show tips at startup" check box
    CSymbolButton m_btnNextTip;     // the next-tip arrow button
    CSymbolButton m_btnPrevTip;     // the previous-tip arrow button
    BOOL m_bShowWindow;             // FALSE: the dialog closes before it is first shown
    int m_nTipNo;                   // number of the tip shown; 0 is the welcome tip
    int m_nTipCount;                // tips in the file, the welcome tip not counted
    CTipsFileReader m_reader;       // the open tips file and the state of its reading
    CString m_strTipsFileName;      // the file's name relative to the executable's folder
    CStatic m_wndSide;              // marks where the side panel is drawn
    CMarkupStatic m_wndHeader;      // the header: title and rule
    CMarkupStatic m_wndTipText;     // the tip
    CBrush m_brShadow;              // the shadow colour, for the bulb's background

    CString GetTipsFilePath() const;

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
};
