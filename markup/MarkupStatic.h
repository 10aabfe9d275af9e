// MarkupStatic.h: APP_COMMAND, CMarkupStatic
#pragma once

#include "afxwin.h"
#include "RunFontCache.h"
#include "FontFallback.h"
#include <string>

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
    CStringArray m_aLinkURLs;    // target (UTF-8) of the entry of m_aLinkRects with the same index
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
    CFontFallback m_fallback;    // faces for the characters the run fonts lack, kept across passes

    virtual void PreSubclassWindow() override;

    // State and set-up
    void ResetState();
    void InitEntityCodes();
    void RemoveLinks();
    static HCURSOR LoadHandCursor();
    void GetBaseLogFont(LOGFONTW* pLogFont);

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

    // Word layout; the pass works on UTF-8 text, words and lines are UTF-16
    int DrawRun(HDC hDC, LPCTSTR lpszText, RECT& rc, int x);
    std::wstring GetNextWord(LPCTSTR& lpsz, BOOL& bLineFeed);
    static WCHAR DecodeEntity(TCHAR cCode);
    static CString ReplaceEntities(const CString& strText);
    static const ENTITY* FindEntityAt(LPCTSTR psz, int nLength);
    static int ReadNumericReference(LPCTSTR psz, int nLength, DWORD& dwCode);
    static void AppendCharacterReference(std::string& strResult, DWORD dwCode);
    CString GetWindowTextUtf8() const;
    static LRESULT CALLBACK UnicodeTextProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void InstallUnicodeTextProc();
    static const char s_szBelowTextProc[];  // window property: the procedure below UnicodeTextProc

    // Links
    int FindLinkAt(POINT ptScreen) const;
    BOOL GotoLink(LPCTSTR lpszTarget, int nShowCmd);
    BOOL ExecuteAppCommand(LPCTSTR lpszCommand);

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg void OnClicked();

    DECLARE_MESSAGE_MAP()
};
