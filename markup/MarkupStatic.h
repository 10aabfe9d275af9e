// MarkupStatic.h: APP_COMMAND, CMarkupStatic
#pragma once

#include "afxwin.h"
#include "RunFontCache.h"
#include <vector>

class CAccessibleControl;

// One entry of a markup control's app-command table: a link target "APP:<pszCommand>" sends
// uMessage with wParam (and an lParam of 0) to hWnd. The name text is not copied.
struct APP_COMMAND
{
    HWND hWnd;
    UINT uMessage;
    WPARAM wParam;
    LPCTSTR pszCommand;
};

// The state of one paint pass (defined in MarkupPass.h, used only by the control's own code).
struct CMarkupPass;

// A static control whose window text is a small subset of HTML, parsed and drawn on every paint.
class CMarkupStatic : public CStatic
{
public:
    CMarkupStatic();
    virtual ~CMarkupStatic();

    // Resets the state, sets the window text and repaints at once. Hides CWnd::SetWindowText.
    void SetWindowText(LPCTSTR lpszString);

    // Each returns the colour in force before the call; none repaints.
    virtual COLORREF SetBkColor(LPCTSTR lpszColor);
    virtual COLORREF SetBkColor(COLORREF crColor);
    virtual COLORREF SetTextColor(LPCTSTR lpszColor);
    virtual COLORREF SetTextColor(COLORREF crColor);

    void SetMargins(int nLeft, int nRight);
    void SetLogFont(const LOGFONT* pLogFont);
    // Copies the records (not the command names they point to); NULL removes the table.
    void SetAppCommands(APP_COMMAND* pCommands, int nCommands);

    // One link as the last pass read it: all runs between an A HREF and its end are one link.
    struct LINK
    {
        CString strTarget;          // the HREF, as a click passes it to GotoLink
        CString strText;            // its text as read (tags removed, entities decoded)
        std::vector<RECT> aRects;   // its hot spots in client coordinates, runs side by side merged
    };
    // The text as a reader reads it and the links, from the last pass (a pass is run first when
    // the text changed since).
    const CString& GetReadText();
    int GetLinkCount();
    const LINK* GetLink(int nLink);
    // The link that has the keyboard focus (or gets it with the control); -1 without links.
    int GetFocusLink();
    BOOL IsLinkVisited(int nLink);
    // Does what a click on the link does.
    BOOL FollowLink(int nLink);

protected:
    // One row of the entity table shared by all controls.
    struct ENTITY
    {
        LPCTSTR pszName;  // as written in the markup, "&amp;" ... ; NULL ends the table
        TCHAR cCode;      // placeholder code following the marker byte
        TCHAR cChar;      // the character drawn (code page 1252)
    };
    static ENTITY m_aEntities[];
    enum { ENTITY_MARKER = 0x01 };
    enum { HOVER_TIMER_ID = 1, HOVER_TIMER_MS = 80 };

    COLORREF m_crBackground;
    COLORREF m_crText;
    LOGFONT m_lf;
    BOOL m_bUseLogFont;
    int m_nUnderline;
    int m_nBold;
    int m_nItalic;
    int m_nStrikeOut;
    int m_nSubscript;
    int m_nSuperscript;
    int m_nHorizontalRules;
    int m_nRuleSize;
    CFont m_font;
    BOOL m_bInAnchor;
    CPtrArray m_aLinkRects;      // RECT* in client coordinates, owned
    CStringArray m_aLinkURLs;    // target of the entry of m_aLinkRects with the same index
    BOOL m_bTimerRunning;
    BOOL m_bOnLink;
    HCURSOR m_hLinkCursor;
    HCURSOR m_hPrevCursor;
    int m_nLeftMargin;
    int m_nRightMargin;
    int m_nCurrentY;
    BOOL m_bLineBreakRun;
    int m_nAppCommands;
    APP_COMMAND* m_paAppCommands;
    std::vector<LINK> m_aLinks;      // the links the last pass read, in the order of the text
    CString m_strReadText;           // the whole text as the last pass read it
    BOOL m_bTextRead;                // m_aLinks and m_strReadText belong to the window text
    int m_nFocusLink;                // index in m_aLinks of the focused link; 0 after a new text
    CStringArray m_aVisitedTargets;  // targets followed since the text was set
    CAccessibleControl* m_pAccessible;  // made at the first WM_GETOBJECT; disconnected at WM_DESTROY

    virtual void PreSubclassWindow() override;

    // State and set-up
    void ResetState();
    void InitEntityCodes();
    void RemoveLinks();
    static HCURSOR LoadHandCursor();
    void GetBaseLogFont(LOGFONT* pLogFont);

    // Paint pass (OnPaint runs it on the paint DC) and its steps
    void PaintPass(CDC* pDC);
    void DoStep(CDC* pDC, CMarkupPass& pass);
    void DoTextRunStep(CDC* pDC, CMarkupPass& pass);
    void DoRunStep(CDC* pDC, CMarkupPass& pass);
    void ShiftLines(RECT& rc, int nDelta);
    static BOOL IsLineBreakRun(const CString& strRun);
    void SelectRunFont(CDC* pDC, CMarkupPass& pass);
    const CRunFontCache::ENTRY* MakeRunFont(CDC* pDC, CMarkupPass& pass);
    void UseRunFont(CDC* pDC, CMarkupPass& pass);
    void UseFont(CDC* pDC, CMarkupPass& pass, HFONT hFont);
    void UseRunColours(CDC* pDC, CMarkupPass& pass);
    void AddLinkHotSpot(CDC* pDC, CMarkupPass& pass);
    void DrawRule(CDC* pDC, CMarkupPass& pass);
    BOOL ClipRuleToClient(int& nWidth, int& y);

    // Tag steps; each returns TRUE when the front of the text was its tag
    BOOL DoTagStep(CDC* pDC, CMarkupPass& pass);
    void DoFixedTag(CMarkupPass& pass, int nTag);
    void DoFontTag(CMarkupPass& pass);
    void ApplyFontAttributes(CMarkupPass& pass, const CString& strAttributes);
    void DoAnchorTag(CMarkupPass& pass);
    void DoRuleTag(CDC* pDC, CMarkupPass& pass);
    void ReadRuleSize(const CString& strAttributes);
    void DoBreakTag(CMarkupPass& pass);

    // Word layout
    int DrawRun(HDC hDC, LPCTSTR lpszText, RECT& rc, int x);
    CString GetNextWord(LPCTSTR& lpsz, BOOL& bLineFeed);
    static TCHAR DecodeEntity(TCHAR cCode);
    static CString ReplaceEntities(const CString& strText);
    static const ENTITY* FindEntityAt(LPCTSTR psz, int nLength);

    // Links
    int FindLinkAt(POINT ptScreen) const;
    BOOL GotoLink(LPCTSTR lpszTarget, int nShowCmd);
    BOOL ExecuteAppCommand(LPCTSTR lpszCommand);

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg void OnClicked();

    // Reading the text for the keyboard and screen readers (MarkupRead.cpp)
    void ReadRun(CMarkupPass& pass);
    static void AddLinkRect(LINK& link, const RECT& rc);
    void ReadPass();
    void AfterPass();
    void MarkVisited(LPCTSTR lpszTarget);

    // Keyboard focus (MarkupFocus.cpp)
    void SetFocusLink(int nLink);
    void DrawLinkFocus(CDC* pDC);
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    // Screen readers (MarkupAccessible.cpp)
    static CAccessibleControl* CreateAccessible(HWND hWnd, void* pControl);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAccDefaultAction(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
