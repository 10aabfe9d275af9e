// MarkupPaint.cpp: CMarkupStatic's paint pass, its step dispatcher, its text-run step and its run step
#include "MarkupPass.h"
#include "Utf8Text.h"
#include <vector>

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

// The paint fills the whole client area itself: erasing it first would fill it twice.
BOOL CMarkupStatic::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;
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

// The whole client area: the text, then the focus rectangle. A repaint that would draw what the
// last pass drew issues that pass's calls again, and every result of that pass stays.
void CMarkupStatic::DrawClient(CDC* pDC)
{
    if (!ReplayPass(pDC))
        PaintPass(pDC);
    AfterPass();
    DrawLinkFocus(pDC);
}

// Parses the whole window text from its first character and draws it into pDC.
void CMarkupStatic::PaintPass(CDC* pDC)
{
    CDC& dc = *pDC;
    CMarkupPass pass;
    pass.pDC = pDC;

    // Every pass starts afresh: unbalanced markup must not deepen with each repaint, and the
    // hot spots are those of this pass only.
    m_nUnderline = m_nBold = m_nItalic = m_nStrikeOut = m_nSubscript = m_nSuperscript = 0;
    m_nHorizontalRules = 0;
    m_nRuleSize = 2;
    m_bInAnchor = m_bLineBreakRun = FALSE;
    RemoveLinks();

    pass.pText = &GetPassText();
    pass.nPos = 0;
    pass.strRun.Empty();
    pass.crCurText = pass.crDefText = m_crText;
    pass.crCurBk = pass.crDefBk = m_crBackground;
    BeginRecording(pDC);
    HGDIOBJ hOldFont = CPaintRecord::Select(&m_record, dc.m_hDC, (HFONT)m_font.m_hObject);
    pass.hDCFont = (HFONT)m_font.m_hObject;
    pass.bDCColours = FALSE;
    pass.nRemaining = pass.pText->GetLength();

    GetClientRect(&pass.rcClient);
    CPaintRecord::Fill(&m_record, pDC, pass.rcClient, m_crBackground);
    pass.rcText = pass.rcClient;
    pass.rcText.right = SubtractSaturated(pass.rcText.right, m_nRightMargin);
    pass.rcText.left = AddSaturated(pass.rcText.left, m_nLeftMargin);
    pass.nX = 0;
    m_nCurrentY = pass.rcText.top;

    GetBaseLogFont(&pass.lfCur);
    pass.lfBase = pass.lfCur;
    pass.strHref.Empty();
    pass.bFontSized = FALSE;
    pass.bRuns = FALSE;
    PrepareRunFonts(pass);
    // No text is justified: cleared once here, it stays so for every line of the pass.
    CPaintRecord::Justify(&m_record, dc.m_hDC, 0, 0);

    // The count matches the text left at every step; the length test only guards the end.
    while (pass.nRemaining > 0 && pass.FrontLength() > 0)
        DoStep(pDC, pass);
    ClosePendingWords(pass);

    // m_font keeps the last run's font, also when nothing needed it made.
    if (pass.bRuns)
        RunFontMade(pass);
    CPaintRecord::Restore(&m_record, dc.m_hDC, hOldFont);
    EndRecording();
}

// Keeps the run fonts of the last passes while they still apply: the base font and the kind of DC
// (metrics and widths are those of a device) must be the same. tmRun starts as the metrics of
// m_font, the font the last pass ended with.
void CMarkupStatic::PrepareRunFonts(CMarkupPass& pass)
{
    HDC hDC = pass.pDC->m_hDC;
    DWORD dwType = ::GetObjectType(hDC);
    BOOL bMetafile = dwType == OBJ_ENHMETADC || dwType == OBJ_METADC;
    DC_KIND kind = { bMetafile, ::GetDeviceCaps(hDC, LOGPIXELSX), ::GetDeviceCaps(hDC, LOGPIXELSY) };
    if (memcmp(&kind, &m_runFontsDC, sizeof(kind)) != 0 || memcmp(&pass.lfBase, &m_lfRunFontsBase, sizeof(LOGFONTW)) != 0)
    {
        EmptyRunFonts();
        m_runFontsDC = kind;
        m_lfRunFontsBase = pass.lfBase;
    }
    pass.bMeasureByWidths = ::GetMapMode(hDC) == MM_TEXT && ::GetGraphicsMode(hDC) == GM_COMPATIBLE &&
                            ::GetTextCharacterExtra(hDC) == 0;
    pass.bDeferSpots = pass.bMeasureByWidths && dwType == OBJ_DC;
    pass.pRunFont = m_runFonts.FindFont((HFONT)m_font.m_hObject);
    if (pass.pRunFont != NULL)
        pass.tmRun = pass.pRunFont->tm;
    else
        ::GetTextMetricsW(hDC, &pass.tmRun);
    pass.bRunFontMade = FALSE;
}

// Deletes the run fonts but the one m_font holds, which it owns from then on.
void CMarkupStatic::EmptyRunFonts()
{
    m_runFonts.DeleteAllExcept((HFONT)m_font.m_hObject);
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
    SetRunFont(pass);
    RECT& rc = pass.rcText;
    BOOL bPendingLink = FALSE;
    if (IsPendingWord(pass))
    {
        // What DrawRun would do with it, but for the width: the line stays open, the current
        // line does not move, nothing is drawn.
        bPendingLink = m_bInAnchor;
        AddPendingWord(pass, bPendingLink);
        rc.top = m_nCurrentY > rc.bottom ? rc.bottom : m_nCurrentY;
    }
    else
    {
        // A line break that starts right of the client area draws nothing there, and the line
        // position starts afresh after it: the exact place is not needed.
        if (IsLineBreakRun(pass.strRun) && IsBeyondRight(pass, pass.LeastX()))
            ClosePendingWords(pass);
        AddPendingWords(pass);
        DoLayoutStep(pDC, pass);
    }

    if (m_bInAnchor)
        AddLinkHotSpot(pass, bPendingLink);
    ReadRun(pass);
    if (bPendingLink)
        DeferLinkLine(pass);
    if (m_nHorizontalRules != 0)
        DrawRule(pDC, pass);

    if (!m_bLineBreakRun)
        pass.nRemaining -= pass.strRun.GetLength();
    m_bLineBreakRun = FALSE;
}

// Shifts for subscript and superscript, lays the run out and draws it, and shifts back.
void CMarkupStatic::DoLayoutStep(CDC* pDC, CMarkupPass& pass)
{
    // Below the bottom a shift and its undo cancel out (DrawRun draws nothing there, the distance
    // between top and bottom does not change), unless they would meet the limits of int: the
    // font's ascent is then not needed.
    RECT& rc = pass.rcText;
    BOOL bShift = (m_nSubscript != 0 || m_nSuperscript != 0) && !(IsBelowBottom(rc) && IsFarFromLimits(rc));
    int nShift = bShift ? RunMetrics(pass).tmAscent / 2 : 0;
    if (bShift && m_nSubscript != 0)
        ShiftLines(rc, nShift);
    if (bShift && m_nSuperscript != 0)
        ShiftLines(rc, -nShift);

    pass.nX = DrawRun(pDC->m_hDC, pass.strRun, rc, pass.nX, &pass);
    if (IsLineBreakRun(pass.strRun))
        pass.nX = 0;

    if (bShift && m_nSubscript != 0)
        ShiftLines(rc, -nShift);
    if (bShift && m_nSuperscript != 0)
        ShiftLines(rc, nShift);
}

// TRUE when the run is one word that starts right of the client area (so it stays on the open
// line and is not drawn) outside a link, with room left for lines: DrawRun would only add its
// width to nX. pass.strWord is then the word as DrawRun measures it.
BOOL CMarkupStatic::IsPendingWord(CMarkupPass& pass)
{
    const RECT& rc = pass.rcText;
    if ((m_bInAnchor && !CanDeferLinkWord(pass)) || IsBelowBottom(rc) || !IsFarFromLimits(rc))
        return FALSE;
    LPCTSTR lpsz = pass.strRun;
    if (*lpsz == ' ' || *lpsz == '\0')
        return FALSE;  // leading spaces in the middle of a line make a line of their own
    // The place is known to lie far enough right when the widths known do it, else once the
    // latest words pending are measured (the widest fonts, most often).
    while (!IsBeyondRight(pass, pass.LeastX()) && !pass.anUnmeasured.empty())
    {
        int nWord = pass.anUnmeasured.back();
        pass.anUnmeasured.pop_back();
        pass.aPendingWords[nWord].nWidth = MeasurePendingWord(pass, nWord);
        pass.nPendingKnown += pass.aPendingWords[nWord].nWidth;
    }
    if (!IsBeyondRight(pass, pass.LeastX()))
        return FALSE;
    BOOL bLineFeed = FALSE;
    pass.strWord.clear();
    AppendNextWord(lpsz, bLineFeed, pass.strWord);
    if (*lpsz != '\0' || bLineFeed)
        return FALSE;
    // A link word's hot spot measures the run as it is: the same text as the word, or no deferring.
    return !m_bInAnchor || Utf8ToUtf16(pass.strRun, pass.strRun.GetLength()) == pass.strWord;
}

// Puts pass.strWord, in the run font, at the end of the pending words.
void CMarkupStatic::AddPendingWord(CMarkupPass& pass, BOOL bLink)
{
    const std::wstring& strWord = pass.strWord;
    BOOL bPlain = TRUE;
    for (size_t i = 0; i < strWord.size() && bPlain; i++)
        bPlain = strWord[i] < 0xA0;
    if (pass.aPendingFonts.empty() || memcmp(&pass.aPendingFonts.back(), &pass.lfRun, sizeof(LOGFONTW)) != 0)
        pass.aPendingFonts.push_back(pass.lfRun);
    int nFont = (int)pass.aPendingFonts.size() - 1;
    int nStart = (int)pass.strPending.size();
    pass.strPending += strWord;
    pass.bPendingPlain = pass.bPendingPlain && bPlain;
    if (!pass.aPendingWords.empty() && !bLink)
    {
        CMarkupPass::PENDING_WORD& last = pass.aPendingWords.back();
        if (last.nFont == nFont && last.nWidth < 0 && last.bPlain && bPlain && pass.bMeasureByWidths && !last.bLink)
        {
            last.nLength += (int)strWord.size();
            return;
        }
    }
    pass.anUnmeasured.push_back((int)pass.aPendingWords.size());
    pass.aPendingWords.push_back({ nFont, nStart, (int)strWord.size(), bPlain, -1, bLink });
}

// TRUE when a line starting at x (from rcText.left) lies so far right of the client area that no
// glyph of the run font reaches back into it: none reaches further to the left of where it is
// drawn than the font is high.
BOOL CMarkupStatic::IsBeyondRight(const CMarkupPass& pass, long long x)
{
    const LOGFONTW& lf = pass.lfRun;
    long long nReach = (lf.lfHeight < 0 ? -(long long)lf.lfHeight : lf.lfHeight) +
                       (lf.lfWidth < 0 ? -(long long)lf.lfWidth : lf.lfWidth) + 64;
    return pass.rcText.left + x >= pass.rcClient.right + nReach;
}

// The width of a pending word in its own font; the run font stays as it was.
LONG CMarkupStatic::MeasurePendingWord(CMarkupPass& pass, int nWord)
{
    const CMarkupPass::PENDING_WORD& word = pass.aPendingWords[nWord];
    LOGFONTW lfRun = pass.lfRun;
    pass.lfRun = pass.aPendingFonts[word.nFont];
    pass.bRunFontMade = FALSE;
    SIZE size = MeasureText(pass, pass.strPending.data() + word.nStart, word.nLength);
    pass.lfRun = lfRun;
    pass.bRunFontMade = FALSE;
    return size.cx;
}

// Adds the widths of the pending words to nX, in order, as DrawRun would have, and places the
// link words among them.
void CMarkupStatic::AddPendingWords(CMarkupPass& pass)
{
    size_t nLink = 0;
    for (int i = 0; i < (int)pass.aPendingWords.size(); i++)
    {
        LONG nWidth = pass.aPendingWords[i].nWidth;
        if (nWidth < 0)
            nWidth = MeasurePendingWord(pass, i);
        int nBefore = pass.nX;
        pass.nX = AddSaturated(pass.nX, nWidth);
        for (; nLink < pass.aPendingLinks.size() && pass.aPendingLinks[nLink].nWord == i; nLink++)
            PlaceLinkWord(pass.pDC->m_hDC, pass.aPendingLinks[nLink], pass.aPendingFonts[pass.aPendingWords[i].nFont],
                          pass.rcText.left, nBefore, nWidth, pass.hDCFont);
    }
    pass.ForgetPendingWords();
}

// TRUE when the layout rectangle and the current line are so far from the limits of int that
// moving them by half an ascent and back gives the values they had.
BOOL CMarkupStatic::IsFarFromLimits(const RECT& rc) const
{
    const int nFar = 1000000000;  // a shift is at most INT_MAX / 2
    return rc.top > -nFar && rc.top < nFar && rc.bottom > -nFar && rc.bottom < nFar && m_nCurrentY > -nFar &&
           m_nCurrentY < nFar;
}

// TRUE when the run is exactly the two bytes "\r\n". A linguistic comparison would not do: it
// gives control characters and the soft hyphen no weight, so "\xAD\r\n" would count too.
BOOL CMarkupStatic::IsLineBreakRun(const CString& strRun)
{
    return strRun.GetLength() == 2 && strRun[0] == '\r' && strRun[1] == '\n';
}

// The run font's description, from lfCur and the counters. The font itself is made (or taken from
// the cache) only when the run is measured, drawn or needs its metrics (RunFont).
void CMarkupStatic::SetRunFont(CMarkupPass& pass)
{
    pass.lfCur.lfWeight = m_nBold != 0 ? FW_BOLD : FW_NORMAL;
    pass.lfCur.lfItalic = m_nItalic != 0;
    pass.lfCur.lfUnderline = m_nUnderline != 0;
    pass.lfCur.lfStrikeOut = m_nStrikeOut != 0;
    if (pass.bRuns && memcmp(&pass.lfRun, &pass.lfCur, sizeof(LOGFONTW)) == 0)
        return;
    pass.lfRun = pass.lfCur;
    pass.bRunFontMade = FALSE;
    pass.bRuns = TRUE;
}

// The run font's cache entry, with its metrics (tmRun) and widths: the entry of lfRun, made with
// its font (m_font then holds it) when the description is new. When it cannot be made, the font in
// use stays, with its metrics; NULL when that font has no cache entry either. The font itself may
// not be kept made: RunFontMade makes it again.
CRunFontCache::ENTRY* CMarkupStatic::RunFont(CMarkupPass& pass)
{
    if (pass.bRunFontMade)
        return pass.pRunFont;
    pass.bRunFontMade = TRUE;
    CRunFontCache::ENTRY* pFont = m_runFonts.Find(pass.lfRun);
    if (pFont == NULL)
    {
        pFont = MakeRunFont(pass);
        if (pFont != NULL)
            HoldRunFont(pass, pFont->hFont);
    }
    if (pFont == NULL)
    {
        pass.pRunFont = m_runFonts.FindFont((HFONT)m_font.m_hObject);
        return pass.pRunFont;
    }
    pass.tmRun = pFont->tm;
    pass.pRunFont = pFont;
    return pFont;
}

// The run font itself, for drawing or measuring in it: made again when the cache keeps only its
// metrics; m_font then holds it. NULL when it cannot be made (m_font holds the font in use).
HFONT CMarkupStatic::RunFontMade(CMarkupPass& pass)
{
    CRunFontCache::ENTRY* pFont = RunFont(pass);
    if (pFont == NULL)
        return NULL;
    if (pFont->hFont == NULL)
    {
        HFONT hFont = ::CreateFontIndirectW(&pFont->lf);
        if (hFont == NULL)
            return NULL;
        m_runFonts.SetFont(*pFont, hFont, (HFONT)m_font.m_hObject, pass.hDCFont);
    }
    HoldRunFont(pass, pFont->hFont);
    return pFont->hFont;
}

// m_font takes hFont (a cached font): the font it held goes unless the cache owns it.
void CMarkupStatic::HoldRunFont(CMarkupPass& pass, HFONT hFont)
{
    if (hFont == m_font.m_hObject)
        return;
    if (m_runFonts.FindFont((HFONT)m_font.m_hObject) != NULL)
    {
        m_font.Detach();
    }
    else
    {
        if (pass.hDCFont == m_font.m_hObject)
            UseFont(pass, hFont);  // a font still selected must not be deleted
        m_font.DeleteObject();
    }
    m_font.Attach(hFont);
}

const TEXTMETRICW& CMarkupStatic::RunMetrics(CMarkupPass& pass)
{
    if (pass.bRuns)
        RunFont(pass);
    return pass.tmRun;
}

// The run font and colours into the DC, for a line that is drawn.
void CMarkupStatic::UseRunFontAndColours(CMarkupPass& pass)
{
    RunFontMade(pass);
    UseFont(pass, (HFONT)m_font.m_hObject);
    UseRunColours(pass);
}

// Selects hFont unless the pass has it in the DC already.
void CMarkupStatic::UseFont(CMarkupPass& pass, HFONT hFont)
{
    if (pass.hDCFont != hFont)
        CPaintRecord::Select(&m_record, pass.pDC->m_hDC, hFont);
    pass.hDCFont = hFont;
}

// The run's colours into the DC, each only when it differs from what the pass set last.
void CMarkupStatic::UseRunColours(CMarkupPass& pass)
{
    if (!pass.bDCColours || pass.crDCText != pass.crCurText)
        CPaintRecord::TextColor(&m_record, pass.pDC->m_hDC, pass.crCurText);
    if (!pass.bDCColours || pass.crDCBk != pass.crCurBk)
        CPaintRecord::BkColor(&m_record, pass.pDC->m_hDC, pass.crCurBk);
    pass.crDCText = pass.crCurText;
    pass.crDCBk = pass.crCurBk;
    pass.bDCColours = TRUE;
}

// Creates the font of lfRun, selects it into the paint DC, reads its metrics and widths and hands
// it to the cache. NULL when it cannot be made.
CRunFontCache::ENTRY* CMarkupStatic::MakeRunFont(CMarkupPass& pass)
{
    HFONT hFont = ::CreateFontIndirectW(&pass.lfRun);
    if (hFont == NULL)
        return NULL;
    UseFont(pass, hFont);
    TEXTMETRICW tm = pass.tmRun;  // kept as it was should the call fail
    ::GetTextMetricsW(pass.pDC->m_hDC, &tm);
    return m_runFonts.Add(pass.lfRun, hFont, tm, (HFONT)m_font.m_hObject, hFont);
}

// One hot spot per link run: it ends where the run ended and reaches back by the whole run.
void CMarkupStatic::AddLinkHotSpot(CMarkupPass& pass, BOOL bPendingLink)
{
    if (bPendingLink)
    {
        DeferLinkSpot(pass);
        return;
    }
    AddPendingWords(pass);
    std::wstring strRun = Utf8ToUtf16(pass.strRun, pass.strRun.GetLength());
    BOOL bDefer = CanDeferSpot(pass, strRun);
    SIZE size = { 0, 0 };
    if (bDefer)
        DeferSpot(pass, strRun);
    else
        size = MeasureText(pass, strRun.data(), (int)strRun.size());
    int nRight = AddSaturated(pass.rcText.left, pass.nX);
    AddHotSpot({ SubtractSaturated(nRight, size.cx), pass.rcText.top, nRight, AddSaturated(pass.rcText.top, size.cy) },
               pass.strHref);
}

// A hot spot at the end of the list, with its target; the hover poll runs from the first one on.
void CMarkupStatic::AddHotSpot(const RECT& rc, const CString& strHref)
{
    m_aLinkRects.Add(new RECT(rc));
    m_aLinkURLs.Add(strHref);
    m_bLinkOrderValid = FALSE;
    if (!m_bTimerRunning)
    {
        m_bTimerRunning = TRUE;
        SetTimer(HOVER_TIMER_ID, HOVER_TIMER_MS, NULL);
    }
}

// The extent of n UTF-16 units in the run font, characters it lacks in their covering faces.
SIZE CMarkupStatic::MeasureText(CMarkupPass& pass, const WCHAR* psz, int n)
{
    SIZE size = { 0, 0 };
    if (!SumWidths(pass.pDC->m_hDC, pass, psz, n, size))
        size = MeasureWhole(pass.pDC->m_hDC, &pass, psz, n);
    return size;
}

// The extent as the platform gives it, in the run font (pPass) or the font selected into hDC.
SIZE CMarkupStatic::MeasureWhole(HDC hDC, CMarkupPass* pPass, const WCHAR* psz, int n)
{
    if (pPass != NULL)
    {
        RunFontMade(*pPass);
        UseFont(*pPass, (HFONT)m_font.m_hObject);
    }
    return m_fallback.Measure(hDC, psz, n);
}

// The extent of a text all drawn in the run font itself, as the sum of the run font's cached
// widths, each learnt the first time the character is measured in that font. FALSE when the
// widths cannot stand for the platform's measure: a character drawn in a covering face or of
// two units, or a DC that scales or spaces the text.
BOOL CMarkupStatic::SumWidths(HDC hDC, CMarkupPass& pass, const WCHAR* psz, int n, SIZE& size)
{
    CRunFontCache::ENTRY* pFont = RunFont(pass);
    if (pFont == NULL || !pass.bMeasureByWidths)
        return FALSE;
    size.cy = pFont->tm.tmHeight;
    CRunFontCache::WIDTHS widths = CRunFontCache::TextWidth(*pFont, psz, n, size.cx);
    if (widths != CRunFontCache::WIDTHS_UNKNOWN)
        return widths == CRunFontCache::WIDTHS_KNOWN;
    if (RunFontMade(pass) != pFont->hFont)
        return FALSE;
    UseFont(pass, pFont->hFont);
    LearnWidths(hDC, *pFont, psz, n);
    return CRunFontCache::TextWidth(*pFont, psz, n, size.cx) == CRunFontCache::WIDTHS_KNOWN;
}

// A line of one or two characters in the run font alone (the space a line break leaves, most
// often) is drawn with the advances of its characters given: the platform places so short a text
// faster from them than it works them out, and places it at the same pixels. FALSE for any other
// line, which the caller draws as it is.
BOOL CMarkupStatic::DrawShortLine(HDC hDC, CMarkupPass& pass, int x, const std::wstring& strLine)
{
    int n = (int)strLine.size();
    if (n > 2 || n == 0 || strLine[0] >= 0xA0 || (n == 2 && strLine[1] >= 0xA0))
        return FALSE;
    CRunFontCache::ENTRY* pFont = RunFont(pass);
    if (pFont == NULL || !pass.bMeasureByWidths || pFont->hFont != pass.hDCFont)
        return FALSE;
    INT anDx[2];
    for (int i = 0; i < n; i++)
    {
        anDx[i] = CRunFontCache::GetWidth(*pFont, strLine[i]);
        if (anDx[i] < 0)
            return FALSE;
    }
    return CPaintRecord::ExtText(&m_record, hDC, x, m_nCurrentY, 0, NULL, strLine.data(), (UINT)n, anDx);
}

// Learns the widths of the characters of the text not known yet, in the font selected into hDC
// (the entry's). Text extents add up character by character: the partial extents of those
// characters, each once, give them all at once. A character the font lacks is marked as drawn in
// a covering face instead; the text is then measured whole, and nothing else is learnt.
void CMarkupStatic::LearnWidths(HDC hDC, CRunFontCache::ENTRY& font, const WCHAR* psz, int n)
{
    std::wstring strNew;
    for (int i = 0; i < n; i++)
    {
        WCHAR ch = psz[i];
        if (CRunFontCache::GetWidth(font, ch) != CRunFontCache::WIDTH_UNKNOWN)
            continue;
        if (ch >= 0xA0 && !m_fallback.IsInSelectedFont(hDC, psz + i, 1))
        {
            CRunFontCache::SetWidth(font, ch, CRunFontCache::WIDTH_COVERED);
            return;
        }
        CRunFontCache::SetWidth(font, ch, CRunFontCache::WIDTH_LEARNING);  // taken once
        strNew += ch;
    }
    int nNew = (int)strNew.size();
    std::vector<int> anExtents(nNew > 0 ? nNew : 1);
    SIZE size = { 0, 0 };
    BOOL bMeasured = nNew > 0 && ::GetTextExtentExPointW(hDC, strNew.data(), nNew, 0, NULL, anExtents.data(), &size);
    for (int i = 0; i < nNew; i++)
    {
        int nWidth = bMeasured ? anExtents[i] - (i > 0 ? anExtents[i - 1] : 0) : (int)CRunFontCache::WIDTH_UNKNOWN;
        CRunFontCache::SetWidth(font, strNew[i], nWidth);
    }
}

// A rule across the whole client width at the top of the current line, then the text below it.
void CMarkupStatic::DrawRule(CDC* pDC, CMarkupPass& pass)
{
    RECT& rc = pass.rcText;
    int nWidth = m_nRuleSize;
    int y = rc.top;
    if (ClipRuleToClient(pass.rcClient, nWidth, y))
    {
        CPaintRecord::Rule(&m_record, pDC, SubtractSaturated(rc.left, m_nLeftMargin), AddSaturated(rc.right, m_nRightMargin),
                               y, nWidth, pass.crCurText);
    }

    m_nCurrentY = AddSaturated(m_nCurrentY, m_nRuleSize);
    rc.top = AddSaturated(rc.top, m_nRuleSize);
    rc.bottom = AddSaturated(rc.bottom, m_nRuleSize);
    ClosePendingWords(pass);
    pass.nX = 0;
    m_nHorizontalRules--;
}

// A pen much wider than the control takes the platform a time in proportion to its width to
// draw: such a rule is drawn as the band of it that lies inside the client area, which looks the
// same. FALSE when none of it is inside (a rule of any width wholly above or below the client
// area is not drawn).
BOOL CMarkupStatic::ClipRuleToClient(const CRect& rcClient, int& nWidth, int& y)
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
BOOL CMarkupStatic::IsRuleOutside(const RECT& rcClient, int nWidth, int y)
{
    long long nReach = (nWidth < 0 ? -(long long)nWidth : nWidth) / 2 + 2;
    return (long long)y - nReach >= rcClient.bottom || (long long)y + nReach < rcClient.top;
}
