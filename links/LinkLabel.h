// LinkLabel.h: CLinkLabel, the hyperlink label, and its registered message WM_VESKARO_CLICKED
#pragma once

#include "afxwin.h"
#include "afxcmn.h"
#include "OwnClick.h"
#include <string>

class CAccessibleControl;

// Sent to the label's parent after a click when notification is on: wParam the label's control id,
// lParam 0. Registered once per process, before any window exists.
extern const UINT WM_VESKARO_CLICKED;

// A static text control of a dialog turned into a hyperlink: link, visited and hover colours, an
// underline while hovered, the hand cursor, a tooltip with the URL, and a window fitted to its text.
// It is attached to its control by subclassing; a click opens the URL with GotoURL.
class CLinkLabel : public CStatic
{
public:
    CLinkLabel();
    virtual ~CLinkLabel();

    // Makes the label without a template, as CStatic::Create does: lpszText is its text and, until
    // SetURL, its URL.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff)
        { return CStatic::Create(lpszText, dwStyle, rect, pParentWnd, nID); }
    virtual BOOL DestroyWindow() override;
    virtual BOOL PreTranslateMessage(MSG* pMsg) override;

    void SetURL(CString strURL);
    // A Unicode URL: opened through the Unicode launch when it is not ASCII.
    void SetURL(LPCWSTR lpszURL);
    void SetVisited(BOOL bVisited);
    // -1 underlined while hovered, 0 never, 1 always.
    void SetUnderline(int nUnderline);
    void SetLabelText(LPCTSTR lpszText);
    void SetLabelTextW(LPCWSTR lpszText);

    const CString& GetURL() const { return m_strURL; }
    // The URL as Unicode: as set with SetURL(LPCWSTR), else the ANSI one converted.
    std::wstring GetURLW() const;
    BOOL IsVisited() const { return m_bVisited; }

protected:
    COLORREF m_crLink;
    COLORREF m_crVisited;
    COLORREF m_crHover;
    COLORREF m_crBackground;    // (COLORREF)-1: the system's button face colour at each erase
    CBrush m_brBackground;      // optional brush that CtlColor returns
    BOOL m_bOverControl;
    BOOL m_bVisited;
    int m_nUnderline;
    BOOL m_bAdjustToFit;
    CString m_strURL;           // the URL; in an ANSI build in the ANSI code page when it was set as Unicode
    std::wstring m_strURLW;     // the URL as set, when m_bUnicodeURL
    BOOL m_bUnicodeURL;
    CFont m_fontUnderline;
    CFont m_fontStandard;
    HCURSOR m_hLinkCursor;      // owned by the label
    CToolTipCtrl m_wndToolTip;
    UINT m_nTimerID;
    BOOL m_bGotoURL;            // FALSE: a click counts as a success without opening anything
    BOOL m_bNotifyParent;
    BOOL m_bToolTip;
    BOOL m_bNewWindow;
    COwnClick m_click;          // the label's own button press, told to the parent first
    CAccessibleControl* m_pAccessible;  // made at the first WM_GETOBJECT; disconnected at WM_DESTROY

    virtual void PreSubclassWindow() override;

    void FitWindowToText();
    // The standard and the underlined font, from hFont.
    void MakeFonts(HFONT hFont);
    void LoadLinkCursor();
    // Called after a failed open with the launcher's result; nothing beyond the beep is shown.
    void ReportOpenError(int nError);
    void NotifyParent();

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClicked();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    // Keyboard and screen readers (LinkLabelAccessible.cpp)
    static CAccessibleControl* CreateAccessible(HWND hWnd, void* pLabel);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAccDefaultAction(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFocusChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
