// MarkupPaint.cpp: CMarkupStatic's paint pass, its step dispatcher, its text-run step and its run step
#include "MarkupPass.h"
#include "Utf8Text.h"

// The window's font, or the stock system font when the window has none; m_lf once set.
void CMarkupStatic::GetBaseLogFont(LOGFONTW* pLogFont)
{
    LOGFONT lf;
    if (m_bUseLogFont)
        lf = m_lf;
    else
        AfxGetWindowLogFont(m_hWnd, &lf);
    memcpy(pLogFont, &lf, offsetof(LOGFONTW, lfFaceName));
    ZeroMemory(pLogFont->lfFaceName, sizeof(pLogFont->lfFaceName));
    ::MultiByteToWideChar(CP_ACP, 0, lf.lfFaceName, (int)strnlen(lf.lfFaceName, LF_FACESIZE), pLogFont->lfFaceName,
                          LF_FACESIZE - 1);
}

void CMarkupStatic::OnPaint()
{
    CPaintDC dc(this);
    DrawClient(&dc);
}

// WM_PRINTCLIENT (a capture of the window, a fade): the client area drawn into the DC given, as a
// paint draws it. The static class would draw the markup as its plain text.
LRESULT CMarkupStatic::OnPrintClient(WPARAM wParam, LPARAM /*lParam*/)
{
    if (wParam == 0)
        return 0;
    CDC dc;
    dc.Attach((HDC)wParam);
    DrawClient(&dc);
    dc.Detach();
    return 0;
}

// The whole client area: the text, then the focus rectangle.
void CMarkupStatic::DrawClient(CDC* pDC)
{
    PaintPass(pDC);
    AfterPass();
    DrawLinkFocus(pDC);
}

// Parses the whole window text from its first character and draws it into pDC.
void CMarkupStatic::PaintPass(CDC* pDC)
{
    CDC& dc = *pDC;
    CMarkupPass pass;

    // Every pass starts afresh: unbalanced markup must not deepen with each repaint, and the
    // hot spots are those of this pass only.
    m_nUnderline = m_nBold = m_nItalic = m_nStrikeOut = m_nSubscript = m_nSuperscript = 0;
    m_nHorizontalRules = 0;
    m_nRuleSize = 2;
    m_bInAnchor = m_bLineBreakRun = FALSE;
    RemoveLinks();

    pass.strText = ReplaceEntities(GetWindowTextUtf8());
    pass.nPos = 0;
    pass.strRun.Empty();
    pass.crCurText = pass.crDefText = m_crText;
    pass.crCurBk = pass.crDefBk = m_crBackground;
    CFont* pOldFont = dc.SelectObject(&m_font);
    pass.hDCFont = (HFONT)m_font.m_hObject;
    pass.bDCColours = FALSE;
    pass.nRemaining = pass.strText.GetLength();

    CRect rcClient;
    GetClientRect(&rcClient);
    dc.FillSolidRect(&rcClient, m_crBackground);
    pass.rcText = rcClient;
    pass.rcText.right = SubtractSaturated(pass.rcText.right, m_nRightMargin);
    pass.rcText.left = AddSaturated(pass.rcText.left, m_nLeftMargin);
    pass.nX = 0;
    m_nCurrentY = pass.rcText.top;

    GetBaseLogFont(&pass.lfCur);
    pass.lfBase = pass.lfCur;
    pass.strHref.Empty();
    pass.bFontSized = FALSE;
    ::GetTextMetricsW(dc.m_hDC, &pass.tmRun);

    // The count matches the text left at every step; the length test only guards the end.
    while (pass.nRemaining > 0 && pass.FrontLength() > 0)
        DoStep(pDC, pass);

    dc.SelectObject(pOldFont);
    pass.runFonts.DeleteAllExcept((HFONT)m_font.m_hObject);
}

// The pass's step dispatcher: a tag step at the front, else a run of plain text; whatever run
// either leaves is laid out and drawn by the run step.
void CMarkupStatic::DoStep(CDC* pDC, CMarkupPass& pass)
{
    switch (DoTagStep(pass))
    {
    case STEP_TEXT_RUN:
        DoTextRunStep(pass);
        DoRunStep(pDC, pass);
        break;
    case STEP_RUN:
        DoRunStep(pDC, pass);
        break;
    case STEP_NEXT:
        break;
    }
}

// Cuts the plain text up to the next '<' (or a '<' that begins no tag) into the run.
void CMarkupStatic::DoTextRunStep(CMarkupPass& pass)
{
    int nLess = pass.FindFromFront('<');
    if (nLess < 0)
    {
        pass.strRun = pass.Front();
        pass.RemoveFront(pass.FrontLength());
        return;
    }
    int nLength = nLess > 0 ? nLess : 1;
    pass.strRun = CString(pass.Front(), nLength);
    pass.RemoveFront(nLength);
}

// Moves the layout rectangle and the current line down by nDelta pixels (up when negative).
void CMarkupStatic::ShiftLines(RECT& rc, int nDelta)
{
    rc.top = AddSaturated(rc.top, nDelta);
    rc.bottom = AddSaturated(rc.bottom, nDelta);
    m_nCurrentY = AddSaturated(m_nCurrentY, nDelta);
}

void CMarkupStatic::DoRunStep(CDC* pDC, CMarkupPass& pass)
{
    SelectRunFont(pDC, pass);

    int nShift = pass.tmRun.tmAscent / 2;
    RECT& rc = pass.rcText;
    if (m_nSubscript != 0)
        ShiftLines(rc, nShift);
    if (m_nSuperscript != 0)
        ShiftLines(rc, -nShift);

    if (!IsBelowBottom(rc))
    {
        UseRunFont(pDC, pass);
        UseRunColours(pDC, pass);
    }
    pass.nX = DrawRun(pDC->m_hDC, pass.strRun, rc, pass.nX);
    if (IsLineBreakRun(pass.strRun))
        pass.nX = 0;

    if (m_nSubscript != 0)
        ShiftLines(rc, -nShift);
    if (m_nSuperscript != 0)
        ShiftLines(rc, nShift);

    if (m_bInAnchor)
        AddLinkHotSpot(pDC, pass);
    ReadRun(pass);
    if (m_nHorizontalRules != 0)
        DrawRule(pDC, pass);

    if (!m_bLineBreakRun)
        pass.nRemaining -= pass.strRun.GetLength();
    m_bLineBreakRun = FALSE;
}

// TRUE when the run is exactly the two bytes "\r\n". A linguistic comparison would not do: it
// gives control characters and the soft hyphen no weight, so "\xAD\r\n" would count too.
BOOL CMarkupStatic::IsLineBreakRun(const CString& strRun)
{
    return strRun.GetLength() == 2 && strRun[0] == '\r' && strRun[1] == '\n';
}

// Makes the run font from lfCur and the counters and reads its metrics. The font and the run's
// colours go into the DC only when the run draws or is measured (UseRunFont, UseRunColours).
void CMarkupStatic::SelectRunFont(CDC* pDC, CMarkupPass& pass)
{
    pass.lfCur.lfWeight = m_nBold != 0 ? FW_BOLD : FW_NORMAL;
    pass.lfCur.lfItalic = m_nItalic != 0;
    pass.lfCur.lfUnderline = m_nUnderline != 0;
    pass.lfCur.lfStrikeOut = m_nStrikeOut != 0;

    // A font is made only for a description this pass has not used yet (the font left by the
    // last pass is replaced at the first run). When that fails, the font in use stays, with its
    // metrics.
    const CRunFontCache::ENTRY* pFont = pass.runFonts.Find(pass.lfCur);
    if (pFont == NULL)
        pFont = MakeRunFont(pDC, pass);
    if (pFont == NULL)
        return;
    if (pFont->hFont != m_font.m_hObject)
    {
        if (pass.runFonts.Holds((HFONT)m_font.m_hObject))
        {
            m_font.Detach();
        }
        else
        {
            if (pass.hDCFont == m_font.m_hObject)
                UseFont(pDC, pass, pFont->hFont);  // a font still selected must not be deleted
            m_font.DeleteObject();
        }
        m_font.Attach(pFont->hFont);
    }
    pass.tmRun = pFont->tm;
}

// The run font into the DC, for a run that draws or is measured.
void CMarkupStatic::UseRunFont(CDC* pDC, CMarkupPass& pass)
{
    UseFont(pDC, pass, (HFONT)m_font.m_hObject);
}

// Selects hFont unless the pass has it in the DC already.
void CMarkupStatic::UseFont(CDC* pDC, CMarkupPass& pass, HFONT hFont)
{
    if (pass.hDCFont != hFont)
        ::SelectObject(pDC->m_hDC, hFont);
    pass.hDCFont = hFont;
}

// The run's colours into the DC, each only when it differs from what the pass set last.
void CMarkupStatic::UseRunColours(CDC* pDC, CMarkupPass& pass)
{
    if (!pass.bDCColours || pass.crDCText != pass.crCurText)
        pDC->SetTextColor(pass.crCurText);
    if (!pass.bDCColours || pass.crDCBk != pass.crCurBk)
        pDC->SetBkColor(pass.crCurBk);
    pass.crDCText = pass.crCurText;
    pass.crDCBk = pass.crCurBk;
    pass.bDCColours = TRUE;
}

// Creates the font of lfCur, selects it into the paint DC, reads its metrics and hands it to the
// pass's cache. NULL when it cannot be made.
const CRunFontCache::ENTRY* CMarkupStatic::MakeRunFont(CDC* pDC, CMarkupPass& pass)
{
    HFONT hFont = ::CreateFontIndirectW(&pass.lfCur);
    if (hFont == NULL)
        return NULL;
    UseFont(pDC, pass, hFont);
    TEXTMETRICW tm = pass.tmRun;  // kept as it was should the call fail
    ::GetTextMetricsW(pDC->m_hDC, &tm);
    return pass.runFonts.Add(pass.lfCur, hFont, tm, (HFONT)m_font.m_hObject);
}

// One hot spot per link run: it ends where the run ended and reaches back by the whole run.
void CMarkupStatic::AddLinkHotSpot(CDC* pDC, CMarkupPass& pass)
{
    UseRunFont(pDC, pass);
    std::wstring strRun = Utf8ToUtf16(pass.strRun, pass.strRun.GetLength());
    SIZE size = m_fallback.Measure(pDC->m_hDC, strRun.data(), (int)strRun.size());
    RECT* pRect = new RECT;
    int nRight = AddSaturated(pass.rcText.left, pass.nX);
    pRect->left = SubtractSaturated(nRight, size.cx);
    pRect->top = pass.rcText.top;
    pRect->right = nRight;
    pRect->bottom = AddSaturated(pass.rcText.top, size.cy);
    m_aLinkRects.Add(pRect);
    m_aLinkURLs.Add(pass.strHref);

    if (!m_bTimerRunning)
    {
        m_bTimerRunning = TRUE;
        SetTimer(HOVER_TIMER_ID, HOVER_TIMER_MS, NULL);
    }
}

// A rule across the whole client width at the top of the current line, then the text below it.
void CMarkupStatic::DrawRule(CDC* pDC, CMarkupPass& pass)
{
    RECT& rc = pass.rcText;
    int nWidth = m_nRuleSize;
    int y = rc.top;
    if (ClipRuleToClient(nWidth, y))
    {
        CPen pen(PS_SOLID, nWidth, pass.crCurText);
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(SubtractSaturated(rc.left, m_nLeftMargin), y);
        pDC->LineTo(AddSaturated(rc.right, m_nRightMargin), y);
        pDC->SelectObject(pOldPen);
    }

    m_nCurrentY = AddSaturated(m_nCurrentY, m_nRuleSize);
    rc.top = AddSaturated(rc.top, m_nRuleSize);
    rc.bottom = AddSaturated(rc.bottom, m_nRuleSize);
    pass.nX = 0;
    m_nHorizontalRules--;
}

// A pen much wider than the control takes the platform a time in proportion to its width to
// draw: such a rule is drawn as the band of it that lies inside the client area, which looks the
// same. FALSE when none of it is inside.
BOOL CMarkupStatic::ClipRuleToClient(int& nWidth, int& y)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    long long nAbsWidth = nWidth < 0 ? -(long long)nWidth : nWidth;
    if (nAbsWidth <= 2LL * (rcClient.Height() + 2))
        return TRUE;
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
