// MarkupStatic.h: APP_COMMAND, CMarkupStatic
#pragma once

#include "afxwin.h"
#include "RunFontCache.h"
#include <vector>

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
    // The run fonts of the last passes, for the base font and the kind of DC they were made for.
    struct DC_KIND
    {
        BOOL bMetafile;
        int nLogPixelsX, nLogPixelsY;
    };
    CRunFontCache m_runFonts;
    LOGFONT m_lfRunFontsBase;
    DC_KIND m_runFontsDC;
    // The hot spots by top (indices into m_aLinkRects; equal tops in recording order), with the
    // lowest bottom reached by any spot up to each place in that order; valid when m_bLinkOrderValid.
    std::vector<int> m_anLinkOrder;
    std::vector<LONG> m_anLinkReach;
    BOOL m_bLinkOrderValid;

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
    void DoTextRunStep(CMarkupPass& pass);
    void DoRunStep(CDC* pDC, CMarkupPass& pass);
    void ShiftLines(RECT& rc, int nDelta);
    static BOOL IsLineBreakRun(const CString& strRun);
    void DoLayoutStep(CDC* pDC, CMarkupPass& pass);
    BOOL IsFarFromLimits(const RECT& rc) const;
    BOOL IsPendingWord(CMarkupPass& pass, CString& strWord);
    static BOOL IsBeyondRight(const CMarkupPass& pass, int x);
    void AddPendingWords(CMarkupPass& pass);
    void PrepareRunFonts(CMarkupPass& pass);
    void EmptyRunFonts();
    void SetRunFont(CMarkupPass& pass);
    CRunFontCache::ENTRY* RunFont(CMarkupPass& pass);
    const TEXTMETRIC& RunMetrics(CMarkupPass& pass);
    CRunFontCache::ENTRY* MakeRunFont(CMarkupPass& pass);
    void UseRunFontAndColours(CMarkupPass& pass);
    void UseFont(CMarkupPass& pass, HFONT hFont);
    void UseRunColours(CMarkupPass& pass);
    void MeasureText(HDC hDC, CMarkupPass* pPass, LPCTSTR psz, int nLength, SIZE& size);
    void AddLinkHotSpot(CDC* pDC, CMarkupPass& pass);
    void DrawRule(CDC* pDC, CMarkupPass& pass);
    static BOOL ClipRuleToClient(const CRect& rcClient, int& nWidth, int& y);
    static BOOL IsRuleOutside(const RECT& rcClient, int nWidth, int y);

    // What a tag step leaves to the step dispatcher (DoStep)
    enum STEP
    {
        STEP_TEXT_RUN,  // no tag at the front: a run of plain text is cut from it
        STEP_RUN,       // the tag left a run (a line break) to lay out
        STEP_NEXT       // the tag only changed the state
    };
    // Tag steps; each takes its tag (nTagLength characters, and its attributes) off the front
    STEP DoTagStep(CMarkupPass& pass);
    void DoFixedTag(CMarkupPass& pass, int nTag);
    void DoFontTag(CMarkupPass& pass, int nTagLength);
    void ApplyFontAttributes(CMarkupPass& pass, const CString& strAttributes);
    void DoAnchorTag(CMarkupPass& pass, int nTagLength);
    void DoRuleTag(CMarkupPass& pass, int nTagLength);
    void ReadRuleSize(const CString& strAttributes);
    void DoBreakTag(CMarkupPass& pass, int nTagLength);

    // Word layout
    int DrawRun(HDC hDC, LPCTSTR lpszText, RECT& rc, int x, CMarkupPass* pPass = NULL);
    BOOL MeasureLine(HDC hDC, CMarkupPass* pPass, LPCTSTR& lpsz, CString& strLine, const RECT& rc, int x,
                     SIZE& sizeLine, BOOL& bLineFeed);
    void DrawLine(HDC hDC, CMarkupPass* pPass, const CString& strLine, const RECT& rc, int x, int cy, BOOL bMore);
    CString GetNextWord(LPCTSTR& lpsz, BOOL& bLineFeed);
    static TCHAR DecodeEntity(TCHAR cCode);
    static CString ReplaceEntities(const CString& strText);
    static const ENTITY* FindEntityAt(LPCTSTR psz, int nLength);

    // Links
    int FindLinkAt(POINT ptScreen);
    void SortLinks();
    LONG LinkTop(int nLink) const;
    BOOL GotoLink(LPCTSTR lpszTarget, int nShowCmd);
    BOOL ExecuteAppCommand(LPCTSTR lpszCommand);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg void OnClicked();

    DECLARE_MESSAGE_MAP()
};
