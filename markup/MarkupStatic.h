// MarkupStatic.h: APP_COMMAND, CMarkupStatic
#pragma once

#include "afxwin.h"
#include "OwnClick.h"
#include <vector>

class CAccessibleControl;
class IMarkupDiagnostics;
// The parsed text and its layout: markup/MarkupStaticImpl.h, not part of the interface.
class CMarkupDocument;
class CMarkupLayout;
struct MARKUP_LAYOUT_INPUT;
struct MARKUP_STYLE;
struct LAYOUT_ITEM;

// A link as a reader reads it: its target, its text, and where its lines are.
struct MARKUP_LINK
{
    CStringA strTarget;          // the HREF as written (UTF-8), as a click passes it to GotoLink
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

    // Parses markup (UTF-8, as a window text reads) into doc exactly as a control with that base
    // font does at 96 DPI, telling a checker's diagnostics (or NULL) what it decides.
    static void ParseText(const CStringA& strUtf8, const LOGFONTW& lfBase, CMarkupDocument& doc,
                          IMarkupDiagnostics* pDiagnostics);
    // The tags in the order they are tried ("<B>", "<FONT", ...) with what each does; NULL past the last.
    static LPCSTR GetTag(int nIndex, LPCSTR* ppszWhat);
    // The entities ("&amp;", ...) with their characters; NULL past the last.
    static LPCSTR GetEntity(int nIndex, WCHAR* pwcChar);

protected:
    friend class CMarkupParser;
    // One row of the entity table shared by all controls.
    struct ENTITY
    {
        LPCSTR pszName;  // as written in the markup, "&amp;" ... ; NULL ends the table
        char cCode;      // placeholder code following the marker byte
        WCHAR wcChar;     // the character drawn
    };
    static ENTITY m_aEntities[];
    // NUMERIC_CODE follows the marker for a character reference below U+0080 (never an entity's code).
    enum { ENTITY_MARKER = 0x01, NUMERIC_CODE = 0x0F };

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
    struct TEXT_STATE;           // the document and the layout, owned (MarkupStaticImpl.h)
    TEXT_STATE* m_pTextState;
    CMarkupDocument& m_doc;      // the window text parsed, once m_bDocValid
    BOOL m_bDocValid;            // FALSE from every WM_SETTEXT until the text is parsed again
    LOGFONTW m_lfDocBase;        // the base font m_doc was parsed with
    UINT m_nDocDpi;              // and the resolution
    CMarkupLayout& m_layout;     // the layout of m_doc for the window (not for a print of another resolution)
    BOOL m_bLinkRectsValid;      // the links of m_doc hold the rectangles of m_layout
    int m_nFocusLink;            // index of the focused link; 0 after a new text
    std::vector<CStringA> m_aVisitedTargets;  // targets (UTF-8) followed since the text was set
    CAccessibleControl* m_pAccessible;  // made at the first WM_GETOBJECT; disconnected at WM_DESTROY
    BOOL m_bHasFocus;            // the window has the keyboard focus
    COwnClick m_click;           // the control's own button press, told to the parent first

    virtual void PreSubclassWindow() override;

    // State and set-up
    void ResetState();
    static void InitEntityCodes();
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

    // Entities (MarkupWords.cpp)
    static WCHAR DecodeEntity(char cCode);
    static CStringA ReplaceEntities(const CStringA& strText, IMarkupDiagnostics* pDiagnostics = NULL);
    static const ENTITY* FindEntityAt(LPCSTR psz, int nLength);
    static int ReadNumericReference(LPCSTR psz, int nLength, DWORD& dwCode);
    static void AppendCharacterReference(std::string& strResult, DWORD dwCode);

    // Links (MarkupLinks.cpp)
    int FindLinkAt(POINT ptScreen);
    void SetHoverLink(int nLink);
    BOOL GotoLink(LPCSTR lpszTarget, int nShowCmd);
    BOOL ExecuteAppCommand(LPCSTR lpszCommand);
    void MarkVisited(LPCSTR lpszTarget);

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
    void FollowLinkAt(POINT ptClient);

    // Keyboard focus (MarkupFocus.cpp)
    void SetFocusLink(int nLink);
    void DrawLinkFocus(CDC* pDC);
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFocusCueChange(WPARAM wParam, LPARAM lParam);

    // Screen readers (MarkupAccessible.cpp)
    static CAccessibleControl* CreateAccessible(HWND hWnd, void* pControl);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAccDefaultAction(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
