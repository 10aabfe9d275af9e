// MarkupLayout.cpp: CMarkupLayout, the lines of a document: words wrapped, pieces placed
#include "MarkupLayout.h"
#include "MarkupFonts.h"
#include "FontFallback.h"
#include "TextBidi.h"
#include <algorithm>

namespace
{
int ToInt(long long n)
{
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : (int)n;
}

// TRUE when no unit needs a covering face or shaping: the platform measures and draws such text
// in the selected font, in one call.
BOOL IsPlainUnits(const WCHAR* psz, int n)
{
    for (int i = 0; i < n; i++)
    {
        if (psz[i] >= 0xA0)
            return FALSE;
    }
    return TRUE;
}

// A run that continues the last one on the same line widens its rectangle; any other starts one.
void AddLinkRect(std::vector<RECT>& aRects, const RECT& rc)
{
    if (!aRects.empty())
    {
        RECT& rcLast = aRects.back();
        if (rc.top == rcLast.top && rc.left <= rcLast.right && rc.right >= rcLast.left)
        {
            ::UnionRect(&rcLast, &rcLast, &rc);
            return;
        }
    }
    aRects.push_back(rc);
}
}  // namespace

CMarkupLayout::CMarkupLayout() : m_pDoc(NULL), m_nGeneration(0)
{
    ZeroMemory(&m_input, sizeof(m_input));
    Reset(NULL, m_input);
}

void CMarkupLayout::Clear()
{
    MARKUP_LAYOUT_INPUT input;
    ZeroMemory(&input, sizeof(input));
    Reset(NULL, input);
}

void CMarkupLayout::Reset(const CMarkupDocument* pDoc, const MARKUP_LAYOUT_INPUT& input)
{
    m_pDoc = pDoc;
    m_input = input;
    m_nLeft = input.nLeftMargin;
    m_nRight = SubtractSaturated(input.nClientWidth, input.nRightMargin);
    std::vector<LAYOUT_ITEM>().swap(m_aItems);
    std::vector<STYLE_INFO>().swap(m_aStyleInfo);
    if (pDoc != NULL)
        m_aStyleInfo.assign(pDoc->m_aStyles.size(), STYLE_INFO{ FALSE, {} });
    m_nNextRun = 0;
    m_nX = 0;
    m_bXKnown = TRUE;
    m_nY = 0;
    m_nBottomShift = 0;
    m_nRunShift = 0;
    m_bBreakAfterLast = FALSE;
    m_nLastItemOnLine = -1;
    m_nPenItem = -1;
    m_nGeneration++;
    m_nRectsGeneration = m_nGeneration - 1;
    m_bRectsFull = FALSE;
    std::vector<std::vector<RECT>>().swap(m_aLinkRects);
    std::unordered_map<int, CFontFallback::SHAPED_TEXT>().swap(m_shapedPieces);
    m_nLine = 0;
    m_nLineFirstItem = 0;
    m_bLineFinished = FALSE;
    m_nLineBottom = m_nLineSubBottom = INT_MIN;
    m_nPrevBottom = 0;
    m_nPrevSubBottom = INT_MIN;
}

BOOL CMarkupLayout::IsFor(const CMarkupDocument* pDoc, const MARKUP_LAYOUT_INPUT& input) const
{
    return pDoc == m_pDoc && memcmp(&input, &m_input, sizeof(input)) == 0;
}

BOOL CMarkupLayout::IsComplete() const
{
    return m_pDoc == NULL || m_nNextRun >= (int)m_pDoc->m_aRuns.size();
}

// Nothing laid out later reaches above y once the pen is below it (text only goes down from its
// line, a raised piece no higher than the line before) and no rule that moves up or reaches far
// follows: a rule reaches up by half its width.
void CMarkupLayout::LayOutDownTo(int y)
{
    const int nRuleReach = 66;
    while (!IsComplete())
    {
        if (m_nNextRun > m_pDoc->m_nLastUnsafeRun && m_nY >= (long long)y + nRuleReach && m_nPrevBottom >= y)
            return;
        LayRun(m_nNextRun++);
    }
    FinishLine();
}

void CMarkupLayout::LayOutAll()
{
    while (!IsComplete())
        LayRun(m_nNextRun++);
    FinishLine();
}

const TEXTMETRICW& CMarkupLayout::Metrics(int nStyle)
{
    STYLE_INFO& info = m_aStyleInfo[nStyle];
    if (!info.bMetrics)
    {
        info.tm = CMarkupFontCache::ForThread().Find(m_pDoc->m_aStyles[nStyle].lf).tm;
        info.bMetrics = TRUE;
    }
    return info.tm;
}

// TRUE when the text is measured and drawn in the style's font alone.
BOOL CMarkupLayout::IsPlain(int nStyle, int nStart, int nLength)
{
    const WCHAR* psz = m_pDoc->m_strUnits.data() + nStart;
    if (IsPlainUnits(psz, nLength))
        return TRUE;
    CMarkupFontCache& cache = CMarkupFontCache::ForThread();
    HDC hDC = cache.MeasureDC(cache.Find(m_pDoc->m_aStyles[nStyle].lf));
    return cache.Fallback().IsInSelectedFont(hDC, psz, nLength);
}

// TRUE when a piece starting at x (client coordinates) lies so far right of the client area that
// no glyph of its font reaches back into it: none reaches further left of where it is drawn
// than the font is high (and wide).
BOOL CMarkupLayout::IsBeyondRight(long long x, int nStyle) const
{
    // Right-to-left text is placed only once its line is complete: every piece is measured.
    if (!m_pDoc->m_abLevels.empty())
        return FALSE;
    const LOGFONTW& lf = m_pDoc->m_aStyles[nStyle].lf;
    long long nReach = (lf.lfHeight < 0 ? -(long long)lf.lfHeight : lf.lfHeight) +
                       (lf.lfWidth < 0 ? -(long long)lf.lfWidth : lf.lfWidth) + 64;
    return x >= (long long)m_input.nClientWidth + nReach;
}

void CMarkupLayout::Shift(int nDelta)
{
    m_nY = AddSaturated(m_nY, nDelta);
    m_nBottomShift = AddSaturated(m_nBottomShift, nDelta);
}

void CMarkupLayout::LayRun(int nRun)
{
    const MARKUP_RUN& run = m_pDoc->m_aRuns[nRun];
    for (int i = 0; i < run.nDrops; i++)
        m_nY = AddSaturated(m_nY, Metrics(run.nDropStyle).tmDescent);
    const MARKUP_STYLE& style = m_pDoc->m_aStyles[run.nStyle];
    int nShift = style.bSub || style.bSup ? Metrics(run.nStyle).tmAscent / 2 : 0;
    if (style.bSub)
        Shift(nShift);
    if (style.bSup)
        Shift(-nShift);
    m_nRunShift = (style.bSub ? nShift : 0) - (style.bSup ? nShift : 0);
    LayLines(run);
    m_nRunShift = 0;
    if (style.bSub)
        Shift(-nShift);
    if (style.bSup)
        Shift(nShift);
    if (run.bLineBreak)
    {
        m_nX = 0;
        m_bXKnown = TRUE;
    }
    if (run.bRule)
        AddRule(run);
}

// The run's lines from the pen on: the first continues the open line, each later one starts at
// the left. The pen is left where the last line ends (0 when the run laid out nothing).
void CMarkupLayout::LayLines(const MARKUP_RUN& run)
{
    const int nRunEnd = run.nStart + run.nUnits;
    long long x = m_nX;
    BOOL bXKnown = m_bXKnown;
    BOOL bFirst = TRUE;
    int nPos = x != 0 ? run.nStart : run.nStart + run.nLead;  // leading spaces only in the middle of a line
    long long nResult = 0;
    BOOL bResultKnown = TRUE;
    BOOL bPlain = IsPlain(run.nStyle, run.nStart, run.nUnits);
    for (;;)
    {
        BOOL bDefer = x > 0 && IsBeyondRight((long long)m_nLeft + x, run.nStyle);
        if (!bXKnown && !bDefer)
        {
            // The latest pieces are measured first (the latest fonts are the largest, most often)
            // while their widths may show the line to lie far enough right; else all are.
            x = m_nX = RaiseLowerBound(run.nStyle);
            bDefer = IsBeyondRight((long long)m_nLeft + x, run.nStyle);
            if (!bDefer)
            {
                MakeLineExact();
                x = m_nX;
                bXKnown = TRUE;
            }
        }
        int nFirstWord = bFirst && x != 0 ? run.nStart + run.nLead : nPos;
        BOOL bMayWrapFirst = bFirst && x != 0 && m_bBreakAfterLast;
        LINE_FIT fit = FitLine(run, nPos, nFirstWord, x, bMayWrapFirst, !bDefer, bPlain);
        if (fit.nEnd == nPos && !fit.bWrapBefore)
            break;
        nResult = x;
        bResultKnown = bXKnown;
        if (fit.nEnd > nPos && HasLevelChange(nPos, fit.nEnd))
        {
            nResult = x + AddLevelPieces(run, nPos, fit.nEnd, x, bPlain);
            m_nPenItem = (int)m_aItems.size() - 1;
        }
        else if (fit.nEnd > nPos)
        {
            AddPiece(run, nPos, fit.nEnd, x, bXKnown, fit.nWidth, bPlain);
            if (fit.nWidth >= 0)
                nResult = x + fit.nWidth;
            else
                bResultKnown = FALSE;
            m_nPenItem = (int)m_aItems.size() - 1;
        }
        // Bytes after the last character that stand for nothing are one more (empty) word: it
        // ends the line without more text only when the line left no room for it.
        BOOL bTrailingWord = run.bTrailing && (fit.nWidth < 0 || fit.nWidth >= (long long)m_nRight - m_nLeft - x - 2);
        if (fit.nEnd < nRunEnd || fit.bLineFeed || fit.bWrapBefore || bTrailingWord)
        {
            int nLast = m_nLastItemOnLine;
            NewLine(nLast >= 0 ? ItemHeight(m_aItems[nLast]) : Metrics(run.nStyle).tmHeight);
        }
        x = 0;
        bXKnown = TRUE;
        nPos = fit.nEnd;
        bFirst = FALSE;
    }
    m_nX = nResult;
    m_bXKnown = bResultKnown;
}

// Adds words to the line from nFirstWord on while it fits between x and the right edge less 3
// pixels, up to a line feed or the end of the run. The first word of a line always goes on, but
// that of a run that continues a line after a space (bMayWrapFirst) goes to the next line when it
// does not fit. Widths are measured from the line's start: a word's trailing space counts.
CMarkupLayout::LINE_FIT CMarkupLayout::FitLine(const MARKUP_RUN& run, int nLineStart, int nFirstWord, long long x,
                                               BOOL bMayWrapFirst, BOOL bMeasure, BOOL bPlain)
{
    const std::wstring& units = m_pDoc->m_strUnits;
    const std::vector<BYTE>& flags = m_pDoc->m_abFlags;
    const int nRunEnd = run.nStart + run.nUnits;
    long long nAvail = (long long)m_nRight - m_nLeft - x - 2;
    LINE_MEASURE measure;
    LINE_FIT fit = { nFirstWord, -1, FALSE, FALSE };
    int e = nFirstWord;
    while (e < nRunEnd)
    {
        int nWordEnd = e;
        while (nWordEnd < nRunEnd && !(flags[nWordEnd] & UNIT_BREAK))
            nWordEnd++;
        if (nWordEnd < nRunEnd)
            nWordEnd++;
        BOOL bLineFeed = (flags[nWordEnd - 1] & UNIT_LINE_FEED) != 0;
        // Left of a negative room every word is too wide, whatever its width.
        LONG nWidth = -1;
        BOOL bTooWide = nAvail < 0;
        if (!bTooWide)
        {
            nWidth = Extent(run.nStyle, bPlain, nLineStart, nWordEnd - nLineStart, measure, nRunEnd);
            // A word that goes on in the runs after this one fits only with its rest.
            BOOL bContinues = nWordEnd == nRunEnd && !(flags[nRunEnd - 1] & UNIT_BREAK);
            bTooWide = (long long)nWidth + (bContinues ? ContinuationWidth(run, nAvail - nWidth) : 0) >= nAvail;
        }
        BOOL bLineEmpty = e == nLineStart;
        BOOL bSpaces = std::all_of(units.begin() + e, units.begin() + nWordEnd, [](WCHAR ch) { return ch == L' '; });
        if (bTooWide && bLineEmpty && !bMayWrapFirst && nAvail >= 0 &&
            std::any_of(flags.begin() + e, flags.begin() + nWordEnd - 1, [](BYTE b) { return (b & UNIT_CLUSTER_END) != 0; }))
        {
            // A word of a script without spaces wider than the line is cut between clusters.
            e = FitClusters(run, nLineStart, nWordEnd, nAvail, measure, fit.nWidth);
            break;
        }
        if (!bTooWide || (bLineEmpty && !(bMayWrapFirst && !bSpaces)))
        {
            e = nWordEnd;
            fit.nWidth = nWidth;
            bTooWide = FALSE;
        }
        if (bTooWide)
        {
            fit.bWrapBefore = bLineEmpty;
            break;
        }
        if (bLineFeed)
        {
            fit.bLineFeed = TRUE;
            break;
        }
    }
    fit.nEnd = e;
    if (e > nLineStart && fit.nWidth < 0 && bMeasure)
        fit.nWidth = Extent(run.nStyle, bPlain, nLineStart, e - nLineStart, measure, nRunEnd);
    if (!bMeasure)
        fit.nWidth = -1;
    return fit;
}

// The width of the rest of the word that the run's last word begins: the units of the runs after
// it up to and with the next one after which a line may break. Measured only until it reaches
// nLimit: a word that goes on over thousands of runs (a tag around every letter) is too wide
// once its first runs are, and measuring all of them for every run made the layout quadratic.
long long CMarkupLayout::ContinuationWidth(const MARKUP_RUN& run, long long nLimit)
{
    const std::vector<MARKUP_RUN>& aRuns = m_pDoc->m_aRuns;
    const std::vector<BYTE>& flags = m_pDoc->m_abFlags;
    long long nWidth = 0;
    for (size_t nRun = (&run - aRuns.data()) + 1; nRun < aRuns.size(); nRun++)
    {
        const MARKUP_RUN& next = aRuns[nRun];
        if (aRuns[nRun - 1].bLineBreak || aRuns[nRun - 1].bRule || next.nDrops > 0)
            break;
        int nEnd = next.nStart;
        while (nEnd < next.nStart + next.nUnits && !(flags[nEnd] & UNIT_BREAK))
            nEnd++;
        BOOL bBreak = nEnd < next.nStart + next.nUnits;
        if (nEnd > next.nStart)
            nWidth += MeasureUnits(next.nStyle, FALSE, next.nStart, nEnd - next.nStart);
        if (bBreak || next.bTrailing || nWidth >= nLimit)
            break;
    }
    return nWidth;
}

// The end of the most clusters from the line's start that fit into nAvail (at least one), and its width.
int CMarkupLayout::FitClusters(const MARKUP_RUN& run, int nLineStart, int nWordEnd, long long nAvail,
                               LINE_MEASURE& measure, LONG& nWidth)
{
    const std::vector<BYTE>& flags = m_pDoc->m_abFlags;
    const int nRunEnd = run.nStart + run.nUnits;
    int nEnd = -1;
    for (int i = nLineStart; i < nWordEnd - 1; i++)
    {
        if (!(flags[i] & UNIT_CLUSTER_END))
            continue;
        LONG nClusters = Extent(run.nStyle, FALSE, nLineStart, i + 1 - nLineStart, measure, nRunEnd);
        if (nEnd >= 0 && nClusters >= nAvail)
            break;
        nEnd = i + 1;
        nWidth = nClusters;
        if (nClusters >= nAvail)
            break;
    }
    return nEnd;
}

// The width of n units from nStart (a line's start) in the style's font. Plain text is measured
// once for many widths: the partial extents of one call give the width of every start of the
// line. Shaped text is measured word by word, each word added to the width before it: no
// shaping reaches across a break, and the line would otherwise be shaped again for every word.
LONG CMarkupLayout::Extent(int nStyle, BOOL bPlain, int nStart, int nLength, LINE_MEASURE& measure, int nLimit)
{
    CMarkupFontCache& cache = CMarkupFontCache::ForThread();
    HDC hDC = cache.MeasureDC(cache.Find(m_pDoc->m_aStyles[nStyle].lf));
    const std::wstring& units = m_pDoc->m_strUnits;
    const WCHAR* psz = units.data() + nStart;
    if (!bPlain)
    {
        // The line without the word that did not fit is the width measured before it.
        if (nLength == measure.nPreviousEnd)
            return measure.nPreviousWidth;
        int nFrom = measure.nShapedEnd > 0 && measure.nShapedEnd < nLength ? measure.nShapedEnd : 0;
        LONG nBefore = nFrom > 0 ? measure.nShapedWidth : 0;
        if (!CFontFallback::NeedsShaping(psz, nLength))
            nFrom = 0, nBefore = 0;
        SIZE size = cache.Fallback().Measure(hDC, psz + nFrom, nLength - nFrom,
                                             MakeShapeContext(units, nStart + nFrom, nLength - nFrom, SHAPE_ANY_LEVEL));
        measure.nPreviousEnd = measure.nShapedEnd;
        measure.nPreviousWidth = measure.nShapedWidth;
        measure.nShapedEnd = nLength;
        measure.nShapedWidth = nBefore + size.cx;
        return measure.nShapedWidth;
    }
    std::vector<int>& anPrefix = measure.anPrefix;
    if ((int)anPrefix.size() < nLength)
    {
        int nMeasure = std::max(nLength, std::max((int)anPrefix.size() * 2, 256));
        nMeasure = std::min(nMeasure, nLimit - nStart);
        anPrefix.assign(nMeasure, 0);
        SIZE size = { 0, 0 };
        if (!::GetTextExtentExPointW(hDC, psz, nMeasure, 0, NULL, anPrefix.data(), &size))
            anPrefix.assign(nMeasure, 0);
    }
    return anPrefix[nLength - 1];
}

void CMarkupLayout::AddPiece(const MARKUP_RUN& run, int nStart, int nEnd, long long x, BOOL bXKnown, LONG nWidth,
                             BOOL bPlain)
{
    LAYOUT_ITEM item;
    item.nKind = LAYOUT_ITEM::TEXT;
    item.bXKnown = (BYTE)bXKnown;
    item.bPlain = (BYTE)(bPlain && IsPlainUnits(m_pDoc->m_strUnits.data() + nStart, nEnd - nStart));
    item.x = ToInt((long long)m_nLeft + x);
    item.y = m_nY;
    item.nWidth = nWidth;
    item.cy = nWidth >= 0 ? Metrics(run.nStyle).tmHeight : -1;
    item.nBottomShift = m_nBottomShift;
    item.nStart = nStart;
    item.nLength = nEnd - nStart;
    item.nStyle = run.nStyle;
    item.nLink = run.nLink;
    item.nLine = m_nLine;
    item.nLevel = m_pDoc->Level(nStart);
    item.bShaped = (BYTE)(!item.bPlain && CFontFallback::NeedsShaping(m_pDoc->m_strUnits.data() + nStart, nEnd - nStart));
    m_bBreakAfterLast = (m_pDoc->m_abFlags[nEnd - 1] & UNIT_BREAK) != 0;
    // Pieces not measured that follow each other in one font are kept as one: their widths add up.
    if (nWidth < 0 && item.bPlain && item.nLink < 0 && m_nLastItemOnLine == (int)m_aItems.size() - 1 &&
        m_nLastItemOnLine >= 0)
    {
        LAYOUT_ITEM& last = m_aItems.back();
        if (last.nWidth < 0 && last.bPlain && last.nLink < 0 && last.nStyle == item.nStyle && last.y == item.y &&
            last.nBottomShift == item.nBottomShift && last.nStart + last.nLength == nStart)
        {
            last.nLength += item.nLength;
            m_nGeneration++;
            return;
        }
    }
    m_aItems.push_back(item);
    m_nGeneration++;
    m_nLastItemOnLine = (int)m_aItems.size() - 1;
    FitLineBox(m_nLastItemOnLine);
}

// A raised piece starts below the line above (or the top); any piece starts below the lowered
// pieces of the line above. The whole line moves down for it.
void CMarkupLayout::FitLineBox(int nItem)
{
    int y = m_aItems[nItem].y;
    if (m_nRunShift < 0 && y < m_nPrevBottom)
        Push(m_nPrevBottom - y);
    else if (y < m_nPrevSubBottom)
        Push(m_nPrevSubBottom - y);
    const LAYOUT_ITEM& item = m_aItems[nItem];
    if (item.cy < 0)
        return;
    int nBottom = AddSaturated(item.y, item.cy);
    m_nLineBottom = std::max(m_nLineBottom, nBottom);
    if (m_nRunShift > 0)
        m_nLineSubBottom = std::max(m_nLineSubBottom, nBottom);
}

void CMarkupLayout::Push(int nDelta)
{
    m_nGeneration++;
    for (size_t i = m_nLineFirstItem; i < m_aItems.size(); i++)
        m_aItems[i].y = AddSaturated(m_aItems[i].y, nDelta);
    m_nY = AddSaturated(m_nY, nDelta);
    if (m_nLineBottom != INT_MIN)
        m_nLineBottom = AddSaturated(m_nLineBottom, nDelta);
    if (m_nLineSubBottom != INT_MIN)
        m_nLineSubBottom = AddSaturated(m_nLineSubBottom, nDelta);
}

void CMarkupLayout::NewLine(int nAdvance)
{
    FinishLine();
    m_bLineFinished = FALSE;
    m_nY = AddSaturated(m_nY, nAdvance);
    m_nPrevBottom = std::max(m_nLineBottom, m_nY);
    m_nPrevSubBottom = m_nLineSubBottom;
    m_nLineBottom = m_nLineSubBottom = INT_MIN;
    m_nLine++;
    m_nLineFirstItem = (int)m_aItems.size();
    m_nLastItemOnLine = -1;
}

// A rule across the client area at the top of the current line; the text goes on below it.
void CMarkupLayout::AddRule(const MARKUP_RUN& run)
{
    LAYOUT_ITEM item;
    ZeroMemory(&item, sizeof(item));
    item.nKind = LAYOUT_ITEM::RULE;
    item.y = m_nY;
    item.nWidth = run.nRuleSize;
    item.nStyle = run.nStyle;
    item.nLink = -1;
    item.nLine = m_nLine;
    m_aItems.push_back(item);
    m_nY = AddSaturated(m_nY, run.nRuleSize);
    m_nBottomShift = AddSaturated(m_nBottomShift, run.nRuleSize);
    m_nX = 0;
    m_bXKnown = TRUE;
    NewLine(0);
    m_nPrevBottom = m_nY;
    m_nPrevSubBottom = INT_MIN;
}

int CMarkupLayout::ItemHeight(LAYOUT_ITEM& item)
{
    if (item.cy < 0)
        item.cy = Metrics(item.nStyle).tmHeight;
    return item.cy;
}

LONG CMarkupLayout::MeasureItem(const LAYOUT_ITEM& item)
{
    return MeasureUnits(item.nStyle, item.bPlain, item.nStart, item.nLength);
}

LONG CMarkupLayout::MeasureUnits(int nStyle, BOOL bPlain, int nStart, int nLength)
{
    CMarkupFontCache& cache = CMarkupFontCache::ForThread();
    HDC hDC = cache.MeasureDC(cache.Find(m_pDoc->m_aStyles[nStyle].lf));
    const WCHAR* psz = m_pDoc->m_strUnits.data() + nStart;
    SIZE size = { 0, 0 };
    if (bPlain || IsPlain(nStyle, nStart, nLength))
        ::GetTextExtentPoint32W(hDC, psz, nLength, &size);
    else
        size = cache.Fallback().Measure(hDC, psz, nLength, ShapeContext(nStart, nLength));
    return size.cx;
}

// How the units are shaped: their direction, and whether the letters on either side join them.
SHAPE_CONTEXT CMarkupLayout::ShapeContext(int nStart, int nLength) const
{
    return MakeShapeContext(m_pDoc->m_strUnits, nStart, nLength, m_pDoc->Level(nStart));
}

BOOL CMarkupLayout::HasLevelChange(int nStart, int nEnd) const
{
    const std::vector<BYTE>& abLevels = m_pDoc->m_abLevels;
    return !abLevels.empty() &&
           std::any_of(abLevels.begin() + nStart, abLevels.begin() + nEnd, [&](BYTE b) { return b != abLevels[nStart]; });
}

const CFontFallback::SHAPED_TEXT& CMarkupLayout::ShapedPiece(int nItem, HDC hDC)
{
    auto found = m_shapedPieces.find(nItem);
    if (found != m_shapedPieces.end())
        return found->second;
    const LAYOUT_ITEM& item = m_aItems[nItem];
    CFontFallback::SHAPED_TEXT& text = m_shapedPieces[nItem];
    CMarkupFontCache::ForThread().Fallback().ShapeText(hDC, m_pDoc->m_strUnits.data() + item.nStart, item.nLength,
                                                       ShapeContext(item.nStart, item.nLength), text);
    return text;
}

// A line's pieces of one run at one level after another from x; returns their width.
long long CMarkupLayout::AddLevelPieces(const MARKUP_RUN& run, int nStart, int nEnd, long long x, BOOL bPlain)
{
    long long nWidth = 0;
    for (int nPiece = nStart; nPiece < nEnd;)
    {
        int nPieceEnd = nPiece + 1;
        while (nPieceEnd < nEnd && m_pDoc->Level(nPieceEnd) == m_pDoc->Level(nPiece))
            nPieceEnd++;
        LONG nPieceWidth = MeasureUnits(run.nStyle, bPlain, nPiece, nPieceEnd - nPiece);
        AddPiece(run, nPiece, nPieceEnd, x + nWidth, TRUE, nPieceWidth, bPlain);
        nWidth += nPieceWidth;
        nPiece = nPieceEnd;
    }
    return nWidth;
}

// On a line with right-to-left text the pieces go where the visual order puts them: from the
// text rectangle's left, or up to its right in a right-to-left paragraph. A line of only
// left-to-right text in a left-to-right paragraph stays as it was laid out.
void CMarkupLayout::FinishLine()
{
    if (m_bLineFinished || m_pDoc == NULL || m_pDoc->m_abLevels.empty())
        return;
    m_bLineFinished = TRUE;
    std::vector<int> anPieces;
    BOOL bRightToLeft = FALSE;
    for (int i = m_nLineFirstItem; i < (int)m_aItems.size(); i++)
    {
        const LAYOUT_ITEM& item = m_aItems[i];
        if (item.nKind != LAYOUT_ITEM::TEXT || item.nLine != m_nLine)
            continue;
        anPieces.push_back(i);
        bRightToLeft |= (item.nLevel & 1) != 0;
    }
    if (anPieces.empty())
        return;
    BOOL bRtlParagraph = m_pDoc->IsRightToLeftParagraph(m_aItems[anPieces[0]].nStart);
    if (bRightToLeft || bRtlParagraph)
        PlaceVisually(anPieces, bRtlParagraph);
}

void CMarkupLayout::PlaceVisually(const std::vector<int>& anPieces, BOOL bRtlParagraph)
{
    const int nPieces = (int)anPieces.size();
    std::vector<BYTE> abLevels(nPieces);
    long long nWidth = 0;
    for (int i = 0; i < nPieces; i++)
    {
        MakeExact(anPieces[i]);
        const LAYOUT_ITEM& item = m_aItems[anPieces[i]];
        abLevels[i] = item.nLevel;
        nWidth += item.nWidth;
    }
    // The spaces that end the line are at the paragraph's level, at its visual end.
    const int nParagraphLevel = bRtlParagraph ? 1 : 0;
    for (int i = nPieces; i-- > 0;)
    {
        const LAYOUT_ITEM& item = m_aItems[anPieces[i]];
        const WCHAR* psz = m_pDoc->m_strUnits.data() + item.nStart;
        if (!std::all_of(psz, psz + item.nLength, [](WCHAR ch) { return ch == L' '; }))
            break;
        abLevels[i] = (BYTE)nParagraphLevel;
    }
    std::vector<int> anVisual(nPieces);
    ReorderByLevels(abLevels.data(), nPieces, anVisual.data());
    long long x = bRtlParagraph ? std::max<long long>(m_nLeft, (long long)m_nRight - nWidth) : m_nLeft;
    for (int i = 0; i < nPieces; i++)
    {
        LAYOUT_ITEM& item = m_aItems[anPieces[anVisual[i]]];
        item.x = ToInt(x);
        item.bXKnown = TRUE;
        x += item.nWidth;
    }
    m_nGeneration++;
}

// The pen's lower bound with the widths of the open line's unmeasured pieces added, the latest
// first, until it lies beyond the right for the style or none is left.
long long CMarkupLayout::RaiseLowerBound(int nStyle)
{
    long long x = m_nX;
    for (int i = m_nPenItem; i >= 0 && !IsBeyondRight((long long)m_nLeft + x, nStyle); i--)
    {
        LAYOUT_ITEM& item = m_aItems[i];
        if (item.nKind != LAYOUT_ITEM::TEXT || item.nLine != m_aItems[m_nPenItem].nLine)
            break;
        if (item.nWidth < 0)
        {
            item.nWidth = MeasureItem(item);
            m_nGeneration++;
            x += item.nWidth;
        }
        if (item.bXKnown)
            break;  // the first piece of the chain
    }
    return x;
}

// The pieces of the open line not measured are measured, in order: the pen's x is exact again.
void CMarkupLayout::MakeLineExact()
{
    if (m_nPenItem < 0)
        return;
    MakeExact(m_nPenItem);
    const LAYOUT_ITEM& last = m_aItems[m_nPenItem];
    m_nX = (long long)last.x + last.nWidth - m_nLeft;
    m_bXKnown = TRUE;
}

void CMarkupLayout::MakeExact(int nItem)
{
    LAYOUT_ITEM& item = m_aItems[nItem];
    if (item.nKind != LAYOUT_ITEM::TEXT || (item.bXKnown && item.nWidth >= 0 && item.cy >= 0))
        return;
    m_nGeneration++;
    int nFirst = nItem;
    while (nFirst > 0 && m_aItems[nFirst - 1].nKind == LAYOUT_ITEM::TEXT && m_aItems[nFirst - 1].nLine == item.nLine &&
           (!m_aItems[nFirst - 1].bXKnown || m_aItems[nFirst - 1].nWidth < 0))
        nFirst--;
    for (int i = nFirst; i <= nItem; i++)
    {
        LAYOUT_ITEM& piece = m_aItems[i];
        if (!piece.bXKnown && i > 0)
        {
            const LAYOUT_ITEM& before = m_aItems[i - 1];
            piece.x = ToInt((long long)before.x + before.nWidth);
            piece.bXKnown = TRUE;
        }
        if (piece.nWidth < 0)
            piece.nWidth = MeasureItem(piece);
        ItemHeight(piece);
    }
}

void CMarkupLayout::GetLinkRects(std::vector<std::vector<RECT>>& aRects)
{
    aRects = LinkRects(TRUE);
}

// The links' rectangles, built again only when pieces were placed or moved since: of every piece
// (the text laid out and measured in full), or of those laid out and measured so far.
const std::vector<std::vector<RECT>>& CMarkupLayout::LinkRects(BOOL bFull)
{
    if (bFull)
    {
        LayOutAll();
        for (size_t i = 0; i < m_aItems.size(); i++)
        {
            if (m_aItems[i].nLink >= 0)
                MakeExact((int)i);
        }
    }
    if (m_nRectsGeneration == m_nGeneration && (m_bRectsFull || !bFull))
        return m_aLinkRects;
    m_aLinkRects.assign(m_pDoc != NULL ? m_pDoc->m_aLinks.size() : 0, std::vector<RECT>());
    for (const LAYOUT_ITEM& item : m_aItems)
    {
        if (item.nLink < 0 || item.nKind != LAYOUT_ITEM::TEXT || !item.bXKnown || item.nWidth < 0 || item.cy < 0)
            continue;
        RECT rc = { item.x, item.y, AddSaturated(item.x, item.nWidth), AddSaturated(item.y, item.cy) };
        AddLinkRect(m_aLinkRects[item.nLink], rc);
    }
    m_nRectsGeneration = m_nGeneration;
    m_bRectsFull = bFull;
    return m_aLinkRects;
}

int CMarkupLayout::HitTest(POINT pt, BOOL bInClient)
{
    if (m_pDoc == NULL || m_pDoc->m_aLinks.empty())
        return -1;
    const std::vector<std::vector<RECT>>& aRects = LinkRects(!bInClient);
    for (size_t nLink = 0; nLink < aRects.size(); nLink++)
    {
        for (const RECT& rc : aRects[nLink])
        {
            if (::PtInRect(&rc, pt))
                return (int)nLink;
        }
    }
    return -1;
}
