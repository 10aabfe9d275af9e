// MarkupPaint.cpp: a markup control's painting: the layout's pieces and rules that meet the update
// rectangle, drawn without measuring anything
#include "MarkupControl.h"
#include "MarkupFonts.h"
#include "FontFallback.h"

// The paint fills the whole client area itself: erasing it first would fill it twice.
BOOL CMarkupStatic::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;
}

void CMarkupStatic::OnPaint()
{
    CPaintDC dc(this);
    m_pControl->DrawClient(&dc);
}

// WM_PRINTCLIENT (a capture of the window, a fade): the client area drawn into the DC given, as a
// paint draws it. The static class would draw the markup as its plain text.
LRESULT CMarkupStatic::OnPrintClient(WPARAM wParam, LPARAM /*lParam*/)
{
    if (wParam == 0)
        return 0;
    CDC dc;
    dc.Attach((HDC)wParam);
    m_pControl->DrawClient(&dc);
    dc.Detach();
    return 0;
}

// The text, then the focus rectangle. A DC of the screen's resolution (a window's, a memory DC,
// a metafile made for the screen, whatever its mapping) is drawn from the window's layout, so a
// print never changes what the window shows; a DC of another resolution gets a layout of its own.
void CMarkupControl::DrawClient(CDC* pDC)
{
    // A text set by a plain WM_SETTEXT gets its tab stop here: changing the style while the
    // static class below handles the message would store the text again as ANSI.
    UpdateTabStop();
    CRect rcClient;
    m_wnd.GetClientRect(&rcClient);
    CMarkupLayout& window = WindowLayout();
    MARKUP_LAYOUT_INPUT input = MakeLayoutInput(pDC->m_hDC);
    if (memcmp(&input, &window.GetInput(), sizeof(input)) == 0)
    {
        DrawLayout(pDC, window, rcClient);
    }
    else
    {
        CMarkupLayout layout;
        layout.Reset(&m_doc, input);
        DrawLayout(pDC, layout, rcClient);
    }
    DrawLinkFocus(pDC);
}

COLORREF CMarkupControl::TextColour(const MARKUP_STYLE& style) const
{
    return style.bDefaultText ? m_crText : style.crText;
}

COLORREF CMarkupControl::BackColour(const MARKUP_STYLE& style) const
{
    return style.bDefaultBk ? m_crBackground : style.crBk;
}

// The background, then every piece and rule that may paint a pixel of the update rectangle. A
// piece is drawn when its line fits above the bottom (which the rules above it moved down).
void CMarkupControl::DrawLayout(CDC* pDC, CMarkupLayout& layout, const CRect& rcClient)
{
    HDC hDC = pDC->m_hDC;
    pDC->FillSolidRect(&rcClient, m_crBackground);
    RECT rcClip;
    if (::GetClipBox(hDC, &rcClip) == ERROR)
        rcClip = rcClient;
    layout.LayOutDownTo(rcClient.bottom < rcClip.bottom ? rcClient.bottom : rcClip.bottom);
    ::SetTextJustification(hDC, 0, 0);
    HGDIOBJ hOldFont = ::GetCurrentObject(hDC, OBJ_FONT);
    HFONT hSelected = NULL;
    BOOL bColours = FALSE;
    const std::vector<LAYOUT_ITEM>& aItems = layout.GetItems();
    for (const LAYOUT_ITEM& item : aItems)
    {
        if (item.nKind == LAYOUT_ITEM::RULE)
        {
            DrawRule(pDC, layout, item, rcClient);
            continue;
        }
        if (!item.bXKnown || item.nWidth < 0 || item.y >= rcClient.bottom || item.y >= rcClip.bottom ||
            (long long)item.y + item.cy <= rcClip.top ||
            (long long)item.y - item.nBottomShift > (long long)rcClient.bottom - item.cy)
            continue;
        DrawText(hDC, layout, item, hSelected, bColours);
    }
    if (hSelected != NULL)
        ::SelectObject(hDC, hOldFont);
    CMarkupFontCache::ForThread().Pin(NULL);
}

void CMarkupControl::DrawText(HDC hDC, CMarkupLayout& layout, const LAYOUT_ITEM& item, HFONT& hSelected, BOOL& bColours)
{
    const MARKUP_STYLE& style = m_doc.m_aStyles[item.nStyle];
    CMarkupFontCache& cache = CMarkupFontCache::ForThread();
    HFONT hFont = cache.Handle(cache.Find(style.lf));
    if (hFont == NULL)
        return;
    if (hFont != hSelected)
    {
        ::SelectObject(hDC, hFont);
        hSelected = hFont;
        cache.Pin(hFont);
    }
    // The colours only when they change: most pieces share them.
    COLORREF crText = TextColour(style), crBk = BackColour(style);
    if (!bColours || ::GetTextColor(hDC) != crText)
        ::SetTextColor(hDC, crText);
    if (!bColours || ::GetBkColor(hDC) != crBk)
        ::SetBkColor(hDC, crBk);
    bColours = TRUE;
    const WCHAR* psz = m_doc.m_strUnits.data() + item.nStart;
    if (item.bShaped)
        cache.Fallback().DrawShapedText(hDC, item.x, item.y, layout.ShapedPiece((int)(&item - layout.GetItems().data()), hDC),
                                        crBk != m_crBackground);
    else if (item.bPlain || layout.IsPlain(item.nStyle, item.nStart, item.nLength))
        ::TextOutW(hDC, item.x, item.y, psz, item.nLength);
    else
        cache.Fallback().Draw(hDC, item.x, item.y, psz, item.nLength, layout.ShapeContext(item.nStart, item.nLength));
}

// A rule across the whole client width, from the text rectangle's left less the left margin to
// its right plus the right margin.
void CMarkupControl::DrawRule(CDC* pDC, CMarkupLayout& layout, const LAYOUT_ITEM& item, const CRect& rcClient)
{
    int nWidth = item.nWidth;
    int y = item.y;
    if (!ClipRuleToClient(rcClient, nWidth, y))
        return;
    const MARKUP_STYLE& style = m_doc.m_aStyles[item.nStyle];
    CPen pen(PS_SOLID, nWidth, TextColour(style));
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(SubtractSaturated(layout.GetTextLeft(), layout.GetInput().nLeftMargin), y);
    pDC->LineTo(AddSaturated(layout.GetTextRight(), layout.GetInput().nRightMargin), y);
    pDC->SelectObject(pOldPen);
}

// A pen much wider than the control takes the platform a time in proportion to its width to
// draw: such a rule is drawn as the band of it that lies inside the client area, which looks the
// same. FALSE when none of it is inside.
BOOL CMarkupControl::ClipRuleToClient(const CRect& rcClient, int& nWidth, int& y)
{
    long long nAbsWidth = nWidth < 0 ? -(long long)nWidth : nWidth;
    if (nAbsWidth <= 2LL * (rcClient.Height() + 2))
        return !IsRuleOutside(rcClient, nWidth, y);
    long long nTop = (long long)y - nAbsWidth / 2;
    long long nBottom = (long long)y + nAbsWidth / 2;
    if (nTop < rcClient.top)
        nTop = rcClient.top;
    if (nBottom > rcClient.bottom)
        nBottom = rcClient.bottom;
    if (nTop >= nBottom)
        return FALSE;
    nWidth = (int)(nBottom - nTop) + 1;
    y = (int)((nTop + nBottom) / 2);
    return TRUE;
}

// TRUE when a pen nWidth wide along y paints no row of the client area: it reaches at most half
// its width (and a pixel of rounding) to either side.
BOOL CMarkupControl::IsRuleOutside(const RECT& rcClient, int nWidth, int y)
{
    long long nReach = (nWidth < 0 ? -(long long)nWidth : nWidth) / 2 + 2;
    return (long long)y - nReach >= rcClient.bottom || (long long)y + nReach < rcClient.top;
}
