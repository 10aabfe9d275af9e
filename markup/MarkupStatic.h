// MarkupStatic.h: MARKUP_LINK, APP_COMMAND, CMarkupStatic
#pragma once

#include "afxwin.h"
#include <vector>

class CMarkupControl;

// A link as a reader reads it: its target, its text, and where its lines are.
struct MARKUP_LINK
{
    CStringA strTarget;          // the HREF as written (UTF-8): what a click follows
    CStringA strText;            // its text as read (tags removed, entities decoded)
    std::vector<RECT> aRects;   // its lines in client coordinates, runs side by side merged
};

// One entry of a markup control's app-command table: a link target "APP:<pszCommand>" sends
// uMessage with wParam (and an lParam of 0) to hWnd. The name text is not copied.
struct APP_COMMAND
{
    HWND hWnd;
    UINT uMessage;
    WPARAM wParam;
    LPCTSTR pszCommand;
};

// A static control whose window text is a small subset of HTML. The text is parsed once into a
// document and laid out once for the control's width, margins, base font and resolution; paints,
// clicks, the keyboard and screen readers all read that one layout.
class CMarkupStatic : public CStatic
{
public:
    CMarkupStatic();
    virtual ~CMarkupStatic();

    // Makes the control without a template, as CStatic::Create does; lpszText is its markup.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);

    // Resets the colours, sets the window text and repaints at once. Hides CWnd::SetWindowText.
    // An ANSI text is converted with the ANSI code page, as the window converts it.
    void SetWindowText(LPCTSTR lpszString);
#ifdef UNICODE
    // An ANSI text in a Unicode build: the same text as SetWindowText gives it in an ANSI build.
    void SetWindowText(LPCSTR lpszString);
#else
    // The same for Unicode text, stored as the window's Unicode text. (In a Unicode build
    // SetWindowText is this.)
    void SetWindowTextW(LPCWSTR lpszString);
#endif

    // Each returns the colour in force before the call; none repaints.
    virtual COLORREF SetBkColor(LPCTSTR lpszColor);
    virtual COLORREF SetBkColor(COLORREF crColor);
    virtual COLORREF SetTextColor(LPCTSTR lpszColor);
    virtual COLORREF SetTextColor(COLORREF crColor);

    // Margins in 96-DPI pixels: the control scales them to its window's resolution, as it scales
    // every pixel size of the markup.
    void SetMargins(int nLeft, int nRight);
    void SetLogFont(const LOGFONT* pLogFont);
    // Copies the records (not the command names they point to); NULL removes the table.
    void SetAppCommands(APP_COMMAND* pCommands, int nCommands);

    // A link: all runs between an A HREF and its end.
    typedef MARKUP_LINK LINK;
    // The text as a reader reads it (UTF-8), and the links with the rectangles of their lines.
    const CStringA& GetReadText();
    int GetLinkCount();
    const LINK* GetLink(int nLink);
    // The link that has the keyboard focus (or gets it with the control); -1 without links.
    int GetFocusLink();
    BOOL IsLinkVisited(int nLink);
    // Does what a click on the link does.
    BOOL FollowLink(int nLink);
    // The link whose text lies under the point (client coordinates), as a click finds it; -1 for none.
    int HitTestLink(POINT ptClient);

protected:
    virtual void PreSubclassWindow() override;

    // Painting, the mouse, and what makes the text laid out again
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRedrawOnly(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg void OnClicked();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

    // Keyboard focus (MarkupFocus.cpp)
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFocusCueChange(WPARAM wParam, LPARAM lParam);

    // Screen readers (MarkupAccessible.cpp)
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAccDefaultAction(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    friend class CMarkupControl;
    CMarkupControl* m_pControl;  // the text, its layout, the colours, links and focus (not installed)
};
