// MarkupDocument.h: MARKUP_STYLE, MARKUP_RUN, MARKUP_LINK, CMarkupDocument (a markup text parsed once)
#pragma once

#include "afxwin.h"
#include "MarkupStatic.h"
#include <climits>
#include <deque>
#include <string>
#include <vector>

class IMarkupDiagnostics;

// The formatting a run is drawn with: its font, its colours (the control's own where bDefault),
// and whether it is lowered (SUB) or raised (SUP).
struct MARKUP_STYLE
{
    LOGFONTW lf;
    COLORREF crText, crBk;
    BOOL bDefaultText, bDefaultBk;
    BOOL bSub, bSup;
};

// One run: text between two tags, drawn in one style. Its text is decoded once: entities are
// characters, CR is dropped, a line feed is a space that ends the line.
struct MARKUP_RUN
{
    int nStart, nUnits;  // its UTF-16 units in the document's m_strUnits
    int nLead;           // typed spaces at the front: drawn in the middle of a line, dropped at its start
    int nStyle;          // index into m_aStyles
    int nLink;           // index into m_aLinks, -1 outside links and for line breaks
    int nRuleSize;       // the pen width of the rule after it (bRule)
    int nDrops;          // </FONT> tags after a FONT SIZE just before it: each drops the line by the
    int nDropStyle;      // descent of this style's font (the run before it, or the base font)
    BYTE bLineBreak;     // BR, HR or a typed CR LF: the next run starts a line
    BYTE bRule;          // an HR: a rule follows
    BYTE bTrailing;      // bytes follow its last character that stand for nothing (more text follows)
};

// Unit flags: a line may break after the unit (a typed space, the space of a line feed, or where
// the Unicode line-breaking rules allow one); the unit ends a line; it is in a paragraph laid out
// right to left; a word of a script written without spaces may be cut after it when it is wider
// than a line (a grapheme cluster ends there).
enum { UNIT_BREAK = 1, UNIT_LINE_FEED = 2, UNIT_RTL_PARAGRAPH = 4, UNIT_CLUSTER_END = 8 };

// MARKUP_LINK, a link as a reader reads it, is in MarkupStatic.h.

class CMarkupDocument
{
public:
    std::vector<MARKUP_STYLE> m_aStyles;
    std::vector<MARKUP_RUN> m_aRuns;
    std::wstring m_strUnits;             // the runs' characters, one run after another
    std::vector<BYTE> m_abFlags;         // UNIT_ flags, one per unit
    std::vector<BYTE> m_abLevels;        // the bidirectional level of every unit; empty when all are 0
    std::deque<MARKUP_LINK> m_aLinks;    // in the order of the text (aRects empty here)
    CStringA m_strReadText;               // the whole text as read (UTF-8)
    int m_nLastUnsafeRun;                // the last run followed by a rule that moves up or reaches far, -1

    CMarkupDocument() : m_nLastUnsafeRun(-1) {}
    // Parses the pass text (UTF-8, entities replaced) with the base font. The sizes the text gives
    // in pixels (FONT SIZE, BIG and SMALL, HR SIZE and the default rule) are 96-DPI pixels, scaled
    // to nDpi. A checker's diagnostics hear what the parser decides.
    void Parse(const CStringA& strPassText, const LOGFONTW& lfBase, UINT nDpi = AFX_DEFAULT_DPI,
               IMarkupDiagnostics* pDiagnostics = NULL);
    // Parses markup as typed (UTF-8, as a window text reads), its entities replaced first, exactly
    // as a control with that base font and resolution does.
    void ParseText(const CStringA& strUtf8, const LOGFONTW& lfBase, UINT nDpi = AFX_DEFAULT_DPI,
                   IMarkupDiagnostics* pDiagnostics = NULL);
    // The tags in the order they are tried ("<B>", "<FONT", ...) with what each does; NULL past the last.
    static LPCSTR GetTag(int nIndex, LPCSTR* ppszWhat);
    // Forgets everything, giving the memory back.
    void Clear();
    // A paragraph ends after a line feed (a typed one, BR or HR).
    BOOL EndsParagraph(int nUnit) const { return (m_abFlags[nUnit] & UNIT_LINE_FEED) != 0; }
    BYTE Level(int nUnit) const { return m_abLevels.empty() ? 0 : m_abLevels[nUnit]; }
    BOOL IsRightToLeftParagraph(int nUnit) const { return (m_abFlags[nUnit] & UNIT_RTL_PARAGRAPH) != 0; }

private:
    friend class CMarkupParser;
    // The direction of every paragraph and the levels of its units, once the text is decoded.
    void ResolveDirections();
    // The breaks the Unicode rules allow, added to those of the typed spaces.
    void ResolveBreaks();
};

// Additions that stop at the limits of int instead of overflowing.
inline int AddSaturated(int a, int b)
{
    long long n = (long long)a + b;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : (int)n;
}
inline int SubtractSaturated(int a, int b)
{
    long long n = (long long)a - b;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : (int)n;
}
