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
