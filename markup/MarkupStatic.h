// MarkupStatic.h: APP_COMMAND, CMarkupStatic
#pragma once

#include "afxwin.h"
#include "RunFontCache.h"
#include "FontFallback.h"
#include "MarkupReplay.h"
#include <string>
#include <deque>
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
    // The ANSI text is converted with the ANSI code page, as the window converts it.
    void SetWindowText(LPCTSTR lpszString);
    // The same for Unicode text, stored as the window's Unicode text.
    void SetWindowTextW(LPCWSTR lpszString);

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
    // A link word whose place waits for the widths before it (see DEFERRED_CHAIN).
    struct LINK_WORD
    {
        int nWord;        // its word in the chain (or among the pending words)
        int nLinkRect;    // its hot spot: an index into m_aLinkRects
        LONG nSpotTop;    // the hot spot's top
        LONG nLineY;      // the current line's y when it was laid out, before a SUB or SUP shift
        BOOL bSub, bSup;  // SUB and SUP tags were open
        int nRawLinks;    // its link line: an index into m_aRawLinkLines, -1 until the link has read it
        int nRawLine;     // and into its aLines
    };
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
    // The link whose text lies under the point (client coordinates), as a click finds it; -1 for none.
    int HitTestLink(POINT ptClient);

protected:
    // One row of the entity table shared by all controls.
    struct ENTITY
    {
        LPCTSTR pszName;  // as written in the markup, "&amp;" ... ; NULL ends the table
        TCHAR cCode;      // placeholder code following the marker byte
        WCHAR wcChar;     // the character drawn
    };
    static ENTITY m_aEntities[];
    // NUMERIC_CODE follows the marker for a character reference below U+0080 (never an entity's code).
    enum { ENTITY_MARKER = 0x01, NUMERIC_CODE = 0x0F };
    enum { HOVER_TIMER_ID = 1, HOVER_TIMER_MS = 80 };

    // "pass" marks what every paint pass resets before it draws; ResetState resets more (see there).
    COLORREF m_crBackground;     // background of the control and of text outside FONT BGCOLOR
    COLORREF m_crText;           // default text colour, also of rules outside FONT COLOR
    LOGFONT m_lf;                // the custom base font, once m_bUseLogFont
    BOOL m_bUseLogFont;          // TRUE: passes start from m_lf instead of the window's font
    int m_nUnderline;            // pass: depth of open U tags
    int m_nBold;                 // pass: depth of open B tags
    int m_nItalic;               // pass: depth of open I tags
    int m_nStrikeOut;            // pass: depth of open STRIKE tags
    int m_nSubscript;            // pass: depth of open SUB tags
    int m_nSuperscript;          // pass: depth of open SUP tags
    int m_nHorizontalRules;      // pass: rules still to draw after the current run
    int m_nRuleSize;             // pass: rule pen width in pixels (2), also the text's drop below it
    CFont m_font;                // the run font: the window's after attaching, then each run's
    BOOL m_bInAnchor;            // pass: runs now drawn are link text
    CPtrArray m_aLinkRects;      // pass: RECT* per link run, client coordinates, owned
    CStringArray m_aLinkURLs;    // pass: target (UTF-8) of the entry of m_aLinkRects with the same index
    BOOL m_bTimerRunning;        // the hover poll's timer is running
    BOOL m_bOnLink;              // the cursor was over a link at the last poll
    HCURSOR m_hLinkCursor;       // the hand cursor over links, or NULL; destroyed with the control
    HCURSOR m_hPrevCursor;       // the cursor the hand replaced, while one is saved
    int m_nLeftMargin;           // pixels between the client's left edge and the text
    int m_nRightMargin;          // pixels between the text and the client's right edge
    int m_nCurrentY;             // pass: y of the line being laid out
    BOOL m_bLineBreakRun;        // pass: the run is a BR or HR line break, not text
    int m_nAppCommands;          // number of records at m_paAppCommands
    APP_COMMAND* m_paAppCommands;  // the app-command table, owned (not its names), or NULL
    CFontFallback m_fallback;    // faces for the characters the run fonts lack, kept across passes
    // The run fonts of the last passes, for the base font and the kind of DC they were made for.
    struct DC_KIND
    {
        BOOL bMetafile;
        int nLogPixelsX, nLogPixelsY;
    };
    CRunFontCache m_runFonts;     // run fonts kept from pass to pass, with their metrics and widths
    LOGFONTW m_lfRunFontsBase;    // the base font m_runFonts were made from
    DC_KIND m_runFontsDC;         // the kind of DC m_runFonts were measured in
    // The hot spots by top, and by left among equal tops (indices into m_aLinkRects; equal places
    // in recording order); for each place in that order the lowest bottom of any spot up to it,
    // the rightmost right of the spots of its line up to it, and where its line begins. Valid
    // when m_bLinkOrderValid.
    std::vector<int> m_anLinkOrder;
    std::vector<LONG> m_anLinkReach;
    std::vector<LONG> m_anLinkRightReach;
    std::vector<int> m_anLinkLineStart;
    BOOL m_bLinkOrderValid;
    CString m_strPassText;       // the window text in UTF-8 with its entities replaced, once m_bPassTextRead
    BOOL m_bPassTextRead;        // FALSE from every WM_SETTEXT until the next pass reads the text
    // The links the last pass read, in the order of the text; a deque, so that a long text's
    // links are not copied again each time the array would outgrow its block.
    std::deque<LINK> m_aLinks;
    CString m_strReadText;           // the whole text as the last pass read it
    BOOL m_bTextRead;                // m_aLinks and m_strReadText belong to the window text
    int m_nFocusLink;                // index in m_aLinks of the focused link; 0 after a new text
    CStringArray m_aVisitedTargets;  // targets followed since the text was set
    CAccessibleControl* m_pAccessible;  // made at the first WM_GETOBJECT; disconnected at WM_DESTROY
    BOOL m_bHasFocus;                // the window has the keyboard focus (asking the system costs a paint dearly)
    std::vector<RECT> m_aRunLines;   // pass: the lines of the link run being laid out, one per line
    // Hot spots of link runs below the bottom that the pass did not measure: their RECT in
    // m_aLinkRects holds the right and the top only (an empty spot) until MeasureDeferredSpots
    // gives them the run's extent, as the pass would have. Text no one sees needs no font made
    // while it is painted; a point that may lie in such a spot, or a caller, has them measured.
    struct DEFERRED_SPOT
    {
        int nLink;            // index into m_aLinkRects
        int nFont;            // index into m_aDeferredFonts
        int nStart, nLength;  // the run (UTF-16) in m_strDeferredText
    };
    std::vector<DEFERRED_SPOT> m_aDeferredSpots;  // pass: in the order of the links
    // Link words of a line right of the client area, one word each, laid out after words whose
    // widths were not needed: a chain of words from a known x, each link word's hot spot and link
    // line placed once the widths before it are known. A chain is walked only as far as a point
    // asks (the places only grow along it), and to its end when the links are read.
    struct DEFERRED_WORD
    {
        int nFont;            // index into m_aDeferredFonts
        int nStart, nLength;  // the word in m_strDeferredText
    };
    struct DEFERRED_CHAIN
    {
        int nLeft;                 // the text rectangle's left
        int nFirstWord, nWords;    // its words in m_aDeferredWords
        int nFirstLink, nLinks;    // its link words in m_aDeferredLinks (nWord relative to nFirstWord)
        LONG nSpotTop;             // the top of its hot spots
        long long nMaxWordWidth;   // more than any of its words can be wide
        int nDoneWords;            // words placed so far
        int nX;                    // the line's x (from nLeft) after them
        int nDoneLinks;            // link words placed so far
    };
    // The link lines of a link from its first deferred one on, merged only once all are placed:
    // the link keeps its first nMerged rectangles until then.
    struct RAW_LINK_LINES
    {
        int nLink;                 // index into m_aLinks
        size_t nMerged;
        std::vector<RECT> aLines;  // in order, deferred ones empty until placed
    };
    std::vector<DEFERRED_WORD> m_aDeferredWords;   // pass
    std::vector<LINK_WORD> m_aDeferredLinks;       // pass
    std::vector<DEFERRED_CHAIN> m_aDeferredChains;  // pass
    std::vector<RAW_LINK_LINES> m_aRawLinkLines;   // pass: by link, in order
    std::vector<LOGFONTW> m_aDeferredFonts;       // pass: the run fonts of the deferred spots, each once in a row
    std::wstring m_strDeferredText;               // pass: their runs, one after another
    LONG m_nDeferredRight;   // pass: the rightmost right of the deferred spots
    LONG m_nDeferredTop;     // pass: the highest top of the deferred spots
    CPaintRecord m_record;           // the drawing calls of the last pass into a display DC, while they still apply
    REPLAY_KEY m_replayKey;          // what that pass depended on, once m_record records or is kept
    int m_nReplays;                  // paints drawn from m_record instead of a pass

    virtual void PreSubclassWindow() override;

    // State and set-up
    void ResetState();
    void InitEntityCodes();
    void RemoveLinks();
    void GetBaseLogFont(LOGFONTW* pLogFont);

    // Paint pass (OnPaint runs it on the paint DC) and its steps
    void DrawClient(CDC* pDC);
    void PaintPass(CDC* pDC);
    void DoStep(CDC* pDC, CMarkupPass& pass);
    void DoTextRunStep(CMarkupPass& pass);
    void DoRunStep(CDC* pDC, CMarkupPass& pass);
    void ShiftLines(RECT& rc, int nDelta);
    static BOOL IsLineBreakRun(const CString& strRun);
    void DoLayoutStep(CDC* pDC, CMarkupPass& pass);
    BOOL IsFarFromLimits(const RECT& rc) const;
    BOOL IsPendingWord(CMarkupPass& pass);
    void AddPendingWord(CMarkupPass& pass, BOOL bLink);
    static BOOL IsBeyondRight(const CMarkupPass& pass, long long x);
    LONG MeasurePendingWord(CMarkupPass& pass, int nWord);
    void AddPendingWords(CMarkupPass& pass);
    void PrepareRunFonts(CMarkupPass& pass);
    void EmptyRunFonts();
    void SetRunFont(CMarkupPass& pass);
    CRunFontCache::ENTRY* RunFont(CMarkupPass& pass);
    HFONT RunFontMade(CMarkupPass& pass);
    void HoldRunFont(CMarkupPass& pass, HFONT hFont);
    const TEXTMETRICW& RunMetrics(CMarkupPass& pass);
    CRunFontCache::ENTRY* MakeRunFont(CMarkupPass& pass);
    void UseRunFontAndColours(CMarkupPass& pass);
    void UseFont(CMarkupPass& pass, HFONT hFont);
    void UseRunColours(CMarkupPass& pass);
    SIZE MeasureText(CMarkupPass& pass, const WCHAR* psz, int n);
    SIZE MeasureWhole(HDC hDC, CMarkupPass* pPass, const WCHAR* psz, int n);
    BOOL SumWidths(HDC hDC, CMarkupPass& pass, const WCHAR* psz, int n, SIZE& size);
    BOOL DrawShortLine(HDC hDC, CMarkupPass& pass, int x, const std::wstring& strLine);
    void LearnWidths(HDC hDC, CRunFontCache::ENTRY& font, const WCHAR* psz, int n);
    void AddLinkHotSpot(CMarkupPass& pass, BOOL bPendingLink);
    void AddHotSpot(const RECT& rc, const CString& strHref);
    // Deferred hot spots (MarkupSpots.cpp)
    BOOL CanDeferSpot(const CMarkupPass& pass, const std::wstring& strRun) const;
    void DeferSpot(const CMarkupPass& pass, const std::wstring& strRun);
    void ForgetDeferredSpots();
    BOOL CanDeferLinkWord(const CMarkupPass& pass) const;
    void DeferLinkSpot(CMarkupPass& pass);
    void DeferLinkLine(CMarkupPass& pass);
    void AddLinkLine(LINK& link, const RECT& rc);
    void ClosePendingWords(CMarkupPass& pass);
    void PlaceLinkWord(HDC hDC, const LINK_WORD& word, const LOGFONTW& lf, int nLeft, int nBefore, LONG nWidth,
                       HFONT hKeep2);
    BOOL PlaceNextChainWord(HDC hDC, DEFERRED_CHAIN& chain);
    void MeasureSpotsAt(POINT pt);
    void MergeRawLinkLines();
    void MeasureBelowBottom(HDC hDC);
    CRunFontCache::ENTRY* FontEntry(HDC hDC, const LOGFONTW& lf, HFONT hKeep2);
    LONG WidthInFont(HDC hDC, CRunFontCache::ENTRY& font, const WCHAR* psz, int n, HFONT hKeep2);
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

    // Word layout; the pass works on UTF-8 text, words and lines are UTF-16
    int DrawRun(HDC hDC, LPCTSTR lpszText, RECT& rc, int x, CMarkupPass* pPass = NULL);
    BOOL MeasureLine(HDC hDC, CMarkupPass* pPass, LPCTSTR& lpsz, std::wstring& strLine, const RECT& rc, int x,
                     SIZE& sizeLine, BOOL& bLineFeed);
    void DrawLine(HDC hDC, CMarkupPass* pPass, const std::wstring& strLine, const RECT& rc, int x, int cy,
                  BOOL bMore);
    std::wstring GetNextWord(LPCTSTR& lpsz, BOOL& bLineFeed);
    void AppendNextWord(LPCTSTR& lpsz, BOOL& bLineFeed, std::wstring& strWord);
    static WCHAR DecodeEntity(TCHAR cCode);
    static WCHAR DecodePlaceholder(LPCTSTR& lpsz);
    static BOOL ReadCharacter(LPCTSTR& lpsz, DWORD& dwCode);
    static CString ReplaceEntities(const CString& strText);
    static const ENTITY* FindEntityAt(LPCTSTR psz, int nLength);
    static int ReadNumericReference(LPCTSTR psz, int nLength, DWORD& dwCode);
    static void AppendCharacterReference(std::string& strResult, DWORD dwCode);
    const CString& GetPassText();

    // Links
    int FindLinkAt(POINT ptScreen);
    void MeasureDeferredSpots();
    void SortLinks();
    const RECT& HotSpot(int nLink) const;
    BOOL GotoLink(LPCTSTR lpszTarget, int nShowCmd);
    BOOL ExecuteAppCommand(LPCTSTR lpszCommand);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg void OnClicked();

    // Reading the text for the keyboard and screen readers (MarkupRead.cpp)
    void ReadRun(CMarkupPass& pass);
    void NoteLinkLine(int x, const SIZE& sizeLine);
    static void AddLinkRect(LINK& link, const RECT& rc);
    void ReadPass();
    void AfterPass();
    void MarkVisited(LPCTSTR lpszTarget);

    // Repainting from the record of the last pass (MarkupReplay.cpp)
    BOOL MakeReplayKey(HDC hDC, REPLAY_KEY& key);
    void BeginRecording(CDC* pDC);
    void EndRecording();
    BOOL ReplayPass(CDC* pDC);
    BOOL AreRecordedFontsAlive();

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
