// MarkupControl.h: CMarkupControl, what a markup control holds and does behind CMarkupStatic's
// interface, for the control's own sources and the tests (not installed)
#pragma once

#include "MarkupStatic.h"
#include "MarkupDocument.h"
#include "MarkupLayout.h"
#include "OwnClick.h"

class CAccessibleControl;

// The state of one CMarkupStatic: colours, base font, margins, the window text parsed and laid
// out, the links' hover, focus and visits. Paints, clicks, the keyboard and screen readers all read
// its one layout.
class CMarkupControl
{
public:
    explicit CMarkupControl(CMarkupStatic& wnd);
    ~CMarkupControl();
    CMarkupControl(const CMarkupControl&) = delete;
    CMarkupControl& operator=(const CMarkupControl&) = delete;
    static CMarkupControl& Of(CMarkupStatic& wnd) { return *wnd.m_pControl; }
    static const CMarkupControl& Of(const CMarkupStatic& wnd) { return *wnd.m_pControl; }

    CMarkupStatic& m_wnd;        // the control whose state this is
    COLORREF m_crBackground;     // background of the control and of text outside FONT BGCOLOR
    COLORREF m_crText;           // default text colour, also of rules outside FONT COLOR
    LOGFONT m_lf;                // the custom base font, once m_bUseLogFont
    BOOL m_bUseLogFont;          // TRUE: the text is laid out in m_lf instead of the window's font
    BOOL m_bOnLink;              // the cursor is over a link of this window
    BOOL m_bTrackingMouse;       // a WM_MOUSELEAVE is asked for
    HCURSOR m_hLinkCursor;       // the hand cursor over links, or NULL; destroyed with the control
    int m_nLeftMargin;           // 96-DPI pixels between the client's left edge and the text
    int m_nRightMargin;          // 96-DPI pixels between the text and the client's right edge
    UINT m_nDpi;                 // the window's resolution, 0 until it is read (again after a change)
    int m_nAppCommands;          // number of records at m_paAppCommands
    APP_COMMAND* m_paAppCommands;  // the app-command table, owned (not its names), or NULL
    CMarkupDocument m_doc;       // the window text parsed, once m_bDocValid
    BOOL m_bDocValid;            // FALSE from every WM_SETTEXT until the text is parsed again
    LOGFONTW m_lfDocBase;        // the base font m_doc was parsed with
    UINT m_nDocDpi;              // and the resolution
    CMarkupLayout m_layout;      // the layout of m_doc for the window (not for a print of another resolution)
    BOOL m_bLinkRectsValid;      // the links of m_doc hold the rectangles of m_layout
    int m_nFocusLink;            // index of the focused link; 0 after a new text
    std::vector<CStringA> m_aVisitedTargets;  // targets (UTF-8) followed since the text was set
    CAccessibleControl* m_pAccessible;  // made at the first WM_GETOBJECT; disconnected at WM_DESTROY
    BOOL m_bHasFocus;            // the window has the keyboard focus
    COwnClick m_click;           // the control's own button press, told to the parent first

    // State (MarkupStatic.cpp)
    void ResetState();
    void GetBaseLogFont(LOGFONTW* pLogFont);
    CStringA ReadPassText();
    void ForgetText();

    // The document and the layout
    CMarkupDocument& Document();
    UINT Dpi();
    MARKUP_LAYOUT_INPUT MakeLayoutInput(HDC hDC);
    CMarkupLayout& WindowLayout();
    void UpdateTabStop();

    // Painting (MarkupPaint.cpp)
    void DrawClient(CDC* pDC);
    void DrawLayout(CDC* pDC, CMarkupLayout& layout, const CRect& rcClient);
    void DrawText(HDC hDC, CMarkupLayout& layout, const LAYOUT_ITEM& item, HFONT& hSelected, BOOL& bColours);
    void DrawRule(CDC* pDC, CMarkupLayout& layout, const LAYOUT_ITEM& item, const CRect& rcClient);
    COLORREF TextColour(const MARKUP_STYLE& style) const;
    COLORREF BackColour(const MARKUP_STYLE& style) const;
    static BOOL ClipRuleToClient(const CRect& rcClient, int& nWidth, int& y);
    static BOOL IsRuleOutside(const RECT& rcClient, int nWidth, int y);

    // Links (MarkupLinks.cpp, MarkupRead.cpp)
    void SetHoverLink(int nLink);
    void FollowLinkAt(POINT ptClient);
    BOOL GotoLink(LPCSTR lpszTarget, int nShowCmd);
    BOOL ExecuteAppCommand(LPCSTR lpszCommand);
    void MarkVisited(LPCSTR lpszTarget);

    // Keyboard focus (MarkupFocus.cpp)
    void SetFocusLink(int nLink);
    void DrawLinkFocus(CDC* pDC);
};
