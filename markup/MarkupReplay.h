// MarkupReplay.h: CPaintRecord, the drawing calls of a paint pass kept to be issued again, and
// REPLAY_KEY, what such a pass depended on
#pragma once

#include "afxwin.h"
#include <vector>

// A repaint of an unchanged text draws exactly what the paint before it drew. Parsing and laying
// the text out again costs more than drawing it: the pass's drawing calls on the paint DC are kept
// in order, and a later paint that depends on the same things issues them again instead. Each
// drawing call of a pass goes through one of the static functions below, which makes the call and,
// while the record records, adds it. A pass of more than MAX_CALLS calls (or MAX_UNITS units of
// text and advances) is not kept: it runs in full every time.
class CPaintRecord
{
public:
    enum { MAX_CALLS = 4096, MAX_UNITS = 65536 };

    CPaintRecord();

    // Empties the record and records the calls from now on.
    void Start();
    // Ends the recording: the calls are kept when bKeep and they all fitted, else forgotten.
    void Stop(BOOL bKeep);
    // Forgets the calls (and stops recording).
    void Discard();
    BOOL IsRecording() const { return m_bRecording; }
    // TRUE when the record holds the whole of a pass.
    BOOL IsKept() const { return m_bKept; }
    int GetCallCount() const { return (int)m_aCalls.size(); }
    // Every font the calls select, each once.
    const std::vector<HFONT>& GetFonts() const { return m_aFonts; }
    // Issues the calls into pDC in the order recorded.
    void Play(CDC* pDC) const;

    // The drawing calls, each as the GDI call it makes: SelectObject of a font, SetTextColor,
    // SetBkColor, SetTextJustification, CDC::FillSolidRect, TextOutW, ExtTextOutW; pRecord may be
    // NULL. Select returns the font selected before; Restore selects the font that the first
    // Select of the pass replaced.
    static HGDIOBJ Select(CPaintRecord* pRecord, HDC hDC, HFONT hFont);
    static void Restore(CPaintRecord* pRecord, HDC hDC, HGDIOBJ hOldFont);
    static void TextColor(CPaintRecord* pRecord, HDC hDC, COLORREF cr);
    static void BkColor(CPaintRecord* pRecord, HDC hDC, COLORREF cr);
    static void Justify(CPaintRecord* pRecord, HDC hDC, int nBreakExtra, int nBreakCount);
    static void Fill(CPaintRecord* pRecord, CDC* pDC, const RECT& rc, COLORREF cr);
    static BOOL Text(CPaintRecord* pRecord, HDC hDC, int x, int y, const WCHAR* psz, int n);
    // With ETO_GLYPH_INDEX in nOptions, psz holds glyph indices.
    static BOOL ExtText(CPaintRecord* pRecord, HDC hDC, int x, int y, UINT nOptions, const RECT* pRect,
                           const WCHAR* psz, UINT n, const INT* pDx);
    // A line from (xFrom, y) to (xTo, y) with a solid pen nWidth wide.
    static void Rule(CPaintRecord* pRecord, CDC* pDC, int xFrom, int xTo, int y, int nWidth, COLORREF cr);

protected:
    enum KIND
    {
        CALL_SELECT_FONT, CALL_RESTORE_FONT, CALL_TEXT_COLOR, CALL_BK_COLOR, CALL_JUSTIFICATION, CALL_FILL,
        CALL_TEXT_OUT, CALL_EXT_TEXT_OUT, CALL_RULE
    };
    // One call; the fields its kind does not use stay 0.
    struct CALL
    {
        KIND nKind;
        int x, y;              // text: where it starts; rule: where the line starts
        int nArg1, nArg2;      // justification: extra and count; rule: where the line ends, pen width
        UINT nOptions;         // ExtTextOut's options
        BOOL bRect;            // rc is given
        RECT rc;               // ExtTextOut's rectangle, the fill's rectangle
        COLORREF cr;           // colour set, fill colour, pen colour
        HFONT hFont;           // the font selected
        int nStart, nLength;   // the text (or glyphs) in m_aUnits
        int nDxStart;          // the advances in m_anDx (nLength of them), or -1 for none
    };

    std::vector<CALL> m_aCalls;    // the calls of the pass, in order
    std::vector<WCHAR> m_aUnits;   // the texts and glyphs of the text calls, one after another
    std::vector<INT> m_anDx;       // the advances given to text calls, one after another
    std::vector<HFONT> m_aFonts;   // the fonts the calls select, each once, once kept
    BOOL m_bRecording;             // calls are being added
    BOOL m_bKept;                  // the calls are those of a whole pass

    // A new call at the end while recording and there is room (else recording ends); NULL when none.
    CALL* Add(KIND nKind, int nUnits);
    void AddText(CALL& call, const WCHAR* psz, int n, const INT* pDx);
    void CollectFonts();
    void PlayCall(HDC hDC, CDC* pDC, const CALL& call, HGDIOBJ& hOldFont) const;
    static void IssueRule(CDC* pDC, int xFrom, int xTo, int y, int nWidth, COLORREF cr);
};

// What a pass's drawing depends on besides the window text (a new text forgets the record): each
// field as it was when the recorded pass began; the deletion counts as they were at its end.
// Compared as bytes: every instance is zeroed before it is filled.
struct REPLAY_KEY
{
    LOGFONTW lfBase;           // the base font's description
    RECT rcClient;             // the client rectangle
    COLORREF crText;           // the default colours
    COLORREF crBackground;
    int nLeftMargin;           // the margins
    int nRightMargin;
    int nVisitedTargets;       // links followed (only ever added to until a new text)
    int nLogPixelsX;           // the paint DC's resolution and the modes that change how text measures
    int nLogPixelsY;
    int nMapMode;
    int nGraphicsMode;
    int nCharExtra;
    int nBkMode;               // decides how text in a covering face is drawn
    HFONT hStartFont;          // the font the control held when the pass began
    int nRunFontDeletions;     // fonts the run-font cache and the covering faces have deleted: an
    int nFallbackDeletions;    // unchanged count means every font recorded is still the same font
};
