// MarkupLayout.h: MARKUP_LAYOUT_INPUT, LAYOUT_ITEM, CMarkupLayout (where a document's text goes)
#pragma once

#include "MarkupDocument.h"
#include "FontFallback.h"
#include <unordered_map>
#include <vector>

class CMarkupFontCache;

// Everything a layout depends on, compared as a whole: a layout reads nothing else.
struct MARKUP_LAYOUT_INPUT
{
    int nClientWidth;                  // the client area's width (its left is 0)
    int nLeftMargin, nRightMargin;     // the text goes between them
    LOGFONTW lfBase;                   // the base font (face name zero-padded)
    int nLogPixelsX, nLogPixelsY;      // the resolution it is measured for
};

// One thing drawn: a line's piece of one run at one bidirectional level, or a rule. Items are in
// the order of the text; on a line with right-to-left text their x follow the visual order.
struct LAYOUT_ITEM
{
    enum { TEXT, RULE };
    BYTE nKind;
    BYTE bXKnown;          // text: x is exact (it is only a lower bound right of the client area)
    BYTE bPlain;           // text: every unit is below U+00A0 (one call of the platform draws it)
    BYTE nLevel;           // text: the bidirectional level of all its units (odd: right to left)
    BYTE bShaped;          // text: drawn as shaped glyphs (ShapedPiece)
    int x, y;              // text: the top left of the piece, client coordinates; rule: its y
    int nWidth;            // text: its advance, -1 until measured; rule: the pen width
    int cy;                // text: the height of its line, -1 until measured
    int nBottomShift;      // how far rules and shifts above it moved the bottom a line must fit above
    int nStart, nLength;   // text: its units in the document
    int nStyle;            // index into the document's styles: font and colours
    int nLink;             // index into the document's links, -1 for none
    int nLine;             // the line it is on
};

// Lays a document's runs out into lines, lazily: down to a y when a paint asks, to the end when
// the links are read. Words wrap at the right edge less 3 pixels; a word wider than an empty line
// overflows. Lines are placed from their top: each line goes below the last by the height of its
// last piece; a raised piece makes its line start below the line above, and the line after a
// lowered one starts below it. Pieces that start so far right of the client area that none of
// their glyphs can reach back into it are measured only when something asks where they are.
class CMarkupLayout
{
public:
    CMarkupLayout();
    void Reset(const CMarkupDocument* pDoc, const MARKUP_LAYOUT_INPUT& input);
    void Clear();
    BOOL IsFor(const CMarkupDocument* pDoc, const MARKUP_LAYOUT_INPUT& input) const;
    const MARKUP_LAYOUT_INPUT& GetInput() const { return m_input; }

    // Lays out until nothing after the items laid out can reach above y.
    void LayOutDownTo(int y);
    void LayOutAll();
    BOOL IsComplete() const;
    const std::vector<LAYOUT_ITEM>& GetItems() const { return m_aItems; }
    // Measures the pieces before nItem on its line that were not, and nItem.
    void MakeExact(int nItem);
    // The rectangles of every link (laid out and measured in full), by link.
    void GetLinkRects(std::vector<std::vector<RECT>>& aRects);
    // The link whose rectangles laid out so far hold the point, -1 for none. Pieces right of the
    // client area that were not measured are left out: no point of the client area lies in them.
    int HitTest(POINT pt, BOOL bInClient);
    // The y after the last line laid out.
    int GetEndY() const { return m_nY; }
    // The text rectangle's left and right: where rules start and end, less the margins.
    int GetTextLeft() const { return m_nLeft; }
    int GetTextRight() const { return m_nRight; }
    const TEXTMETRICW& Metrics(int nStyle);
    BOOL IsPlain(int nStyle, int nStart, int nLength);
    // How the units are shaped: their direction, and whether the letters on either side join them.
    SHAPE_CONTEXT ShapeContext(int nStart, int nLength) const;
    // The glyphs of a piece that is shaped, shaped once in the font selected into hDC and kept:
    // a repaint draws them again.
    const CFontFallback::SHAPED_TEXT& ShapedPiece(int nItem, HDC hDC);

private:
    struct STYLE_INFO
    {
        BOOL bMetrics;
        TEXTMETRICW tm;
    };
    struct LINE_FIT
    {
        int nEnd;            // where the line ends (units of the document)
        LONG nWidth;         // its width, -1 when it was not measured
        BOOL bLineFeed;      // it ended at a line feed
        BOOL bWrapBefore;    // empty: the run's first word goes to the next line
    };

    const CMarkupDocument* m_pDoc;
    MARKUP_LAYOUT_INPUT m_input;
    int m_nLeft, m_nRight;           // the text rectangle's left and right
    std::vector<LAYOUT_ITEM> m_aItems;
    std::vector<STYLE_INFO> m_aStyleInfo;  // by style, metrics read once
    int m_nNextRun;                  // the first run not laid out
    // The pen: where the next piece goes.
    long long m_nX;                  // from the text rectangle's left; a lower bound unless m_bXKnown
    BOOL m_bXKnown;
    int m_nY;                        // the current line's top (shifted while a run is lowered or raised)
    int m_nBottomShift;              // rules and the current shift moved the bottom by this
    int m_nRunShift;                 // the shift of the run being laid out (+ lowered, - raised)
    BOOL m_bBreakAfterLast;          // the last unit on the line allows a break after it
    int m_nLastItemOnLine;           // the last piece of the line, -1 for none
    int m_nPenItem;                  // the piece whose end is the pen's x while that is not known
    // The links' rectangles as last built, for m_nGeneration (changed with every item placed or
    // moved), of every piece (m_bRectsFull) or of the measured ones.
    unsigned m_nGeneration;
    unsigned m_nRectsGeneration;
    BOOL m_bRectsFull;
    std::vector<std::vector<RECT>> m_aLinkRects;
    std::unordered_map<int, CFontFallback::SHAPED_TEXT> m_shapedPieces;  // by item, as first drawn
    // The current line and the one before, for the line boxes of raised and lowered pieces.
    int m_nLine;
    int m_nLineFirstItem;
    BOOL m_bLineFinished;            // the current line's pieces are in their visual places
    int m_nLineBottom, m_nLineSubBottom;
    int m_nPrevBottom, m_nPrevSubBottom;

    void LayRun(int nRun);
    void LayLines(const MARKUP_RUN& run);
    LINE_FIT FitLine(const MARKUP_RUN& run, int nLineStart, int nFirstWord, long long x, BOOL bMayWrapFirst,
                     BOOL bMeasure, BOOL bPlain);
    // What measuring one line's widths keeps: the plain text's partial extents, or the width of
    // the shaped text measured so far.
    struct LINE_MEASURE
    {
        std::vector<int> anPrefix;
        int nShapedEnd = 0, nPreviousEnd = 0;
        LONG nShapedWidth = 0, nPreviousWidth = 0;
    };
    LONG Extent(int nStyle, BOOL bPlain, int nStart, int nLength, LINE_MEASURE& measure, int nLimit);
    long long ContinuationWidth(const MARKUP_RUN& run, long long nLimit);
    int FitClusters(const MARKUP_RUN& run, int nLineStart, int nWordEnd, long long nAvail, LINE_MEASURE& measure,
                    LONG& nWidth);
    void AddPiece(const MARKUP_RUN& run, int nStart, int nEnd, long long x, BOOL bXKnown, LONG nWidth, BOOL bPlain);
    BOOL HasLevelChange(int nStart, int nEnd) const;
    long long AddLevelPieces(const MARKUP_RUN& run, int nStart, int nEnd, long long x, BOOL bPlain);
    void FitLineBox(int nItem);
    void Push(int nDelta);
    void NewLine(int nAdvance);
    void FinishLine();
    void PlaceVisually(const std::vector<int>& anPieces, BOOL bRtlParagraph);
    void AddRule(const MARKUP_RUN& run);
    void Shift(int nDelta);
    void MakeLineExact();
    long long RaiseLowerBound(int nStyle);
    LONG MeasureItem(const LAYOUT_ITEM& item);
    LONG MeasureUnits(int nStyle, BOOL bPlain, int nStart, int nLength);
    BOOL IsBeyondRight(long long x, int nStyle) const;
    int ItemHeight(LAYOUT_ITEM& item);
    const std::vector<std::vector<RECT>>& LinkRects(BOOL bFull);
};
