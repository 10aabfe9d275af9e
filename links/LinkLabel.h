// LinkLabel.h: CLinkLabel, the hyperlink label, and its registered message WM_VESKARO_CLICKED
#pragma once

#include "afxwin.h"
#include <string>

class CLinkLabelState;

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

    const CString& GetURL() const;
    // The URL as Unicode: as set with SetURL(LPCWSTR), else the ANSI one converted.
    std::wstring GetURLW() const;
    BOOL IsVisited() const;

protected:
    // Settings: a class derived from the label may change them in its constructor; the label
    // itself changes none of them.
    COLORREF m_crLink;          // text colour of a link not yet visited
    COLORREF m_crVisited;       // of a visited link
    COLORREF m_crHover;         // while the cursor is over the label
    COLORREF m_crBackground;    // (COLORREF)-1: the system's button face colour at each erase
    CBrush m_brBackground;      // optional brush that CtlColor returns, with m_crBackground behind the text
    BOOL m_bAdjustToFit;        // the window is fitted to its text
    UINT m_nTimerID;            // id of the hover-poll timer
    BOOL m_bGotoURL;            // FALSE: a click counts as a success without opening anything
    BOOL m_bNotifyParent;       // a click sends WM_VESKARO_CLICKED to the parent
    BOOL m_bToolTip;            // a tooltip shows the URL
    BOOL m_bNewWindow;          // the URL opens in a new window

    virtual void PreSubclassWindow() override;

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClicked();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    // Keyboard and screen readers (LinkLabelAccessible.cpp)
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAccDefaultAction(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFocusChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    friend class CLinkLabelState;
    CLinkLabelState* m_pState;  // colours, fonts, cursor, tooltip, URL and flags (LinkLabelState.h)
};
