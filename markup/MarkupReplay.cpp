// MarkupReplay.cpp: CPaintRecord, and CMarkupStatic's repaint from the record of its last pass
#include "MarkupReplay.h"
#include "MarkupStatic.h"
#include <algorithm>

CPaintRecord::CPaintRecord()
{
    m_bRecording = FALSE;
    m_bKept = FALSE;
}

void CPaintRecord::Start()
{
    Discard();
    m_bRecording = TRUE;
}

void CPaintRecord::Stop(BOOL bKeep)
{
    m_bKept = bKeep && m_bRecording;
    m_bRecording = FALSE;
    if (m_bKept)
        CollectFonts();
    else
        Discard();
}

void CPaintRecord::Discard()
{
    m_aCalls.clear();
    m_aUnits.clear();
    m_anDx.clear();
    m_aFonts.clear();
    m_bRecording = FALSE;
    m_bKept = FALSE;
}

CPaintRecord::CALL* CPaintRecord::Add(KIND nKind, int nUnits)
{
    if (!m_bRecording)
        return NULL;
    if (m_aCalls.size() >= MAX_CALLS || nUnits > MAX_UNITS || (int)(m_aUnits.size() + m_anDx.size()) > MAX_UNITS - nUnits)
    {
        // Too long a pass to keep: it is drawn in full, and so is the next.
        Discard();
        return NULL;
    }
    m_aCalls.push_back(CALL());
    CALL& call = m_aCalls.back();
    ZeroMemory(&call, sizeof(call));
    call.nKind = nKind;
    call.nDxStart = -1;
    return &call;
}

void CPaintRecord::AddText(CALL& call, const WCHAR* psz, int n, const INT* pDx)
{
    call.nStart = (int)m_aUnits.size();
    call.nLength = n;
    m_aUnits.insert(m_aUnits.end(), psz, psz + n);
    if (pDx != NULL)
    {
        call.nDxStart = (int)m_anDx.size();
        m_anDx.insert(m_anDx.end(), pDx, pDx + n);
    }
}

void CPaintRecord::CollectFonts()
{
    m_aFonts.clear();
    for (const CALL& call : m_aCalls)
    {
        if (call.nKind == CALL_SELECT_FONT && std::find(m_aFonts.begin(), m_aFonts.end(), call.hFont) == m_aFonts.end())
            m_aFonts.push_back(call.hFont);
    }
}

HGDIOBJ CPaintRecord::Select(CPaintRecord* pRecord, HDC hDC, HFONT hFont)
{
    CALL* pCall = pRecord != NULL ? pRecord->Add(CALL_SELECT_FONT, 0) : NULL;
    if (pCall != NULL)
        pCall->hFont = hFont;
    return ::SelectObject(hDC, hFont);
}

void CPaintRecord::Restore(CPaintRecord* pRecord, HDC hDC, HGDIOBJ hOldFont)
{
    if (pRecord != NULL)
        pRecord->Add(CALL_RESTORE_FONT, 0);
    ::SelectObject(hDC, hOldFont);
}

void CPaintRecord::TextColor(CPaintRecord* pRecord, HDC hDC, COLORREF cr)
{
    CALL* pCall = pRecord != NULL ? pRecord->Add(CALL_TEXT_COLOR, 0) : NULL;
    if (pCall != NULL)
        pCall->cr = cr;
    ::SetTextColor(hDC, cr);
}

void CPaintRecord::BkColor(CPaintRecord* pRecord, HDC hDC, COLORREF cr)
{
    CALL* pCall = pRecord != NULL ? pRecord->Add(CALL_BK_COLOR, 0) : NULL;
    if (pCall != NULL)
        pCall->cr = cr;
    ::SetBkColor(hDC, cr);
}

void CPaintRecord::Justify(CPaintRecord* pRecord, HDC hDC, int nBreakExtra, int nBreakCount)
{
    CALL* pCall = pRecord != NULL ? pRecord->Add(CALL_JUSTIFICATION, 0) : NULL;
    if (pCall != NULL)
    {
        pCall->nArg1 = nBreakExtra;
        pCall->nArg2 = nBreakCount;
    }
    ::SetTextJustification(hDC, nBreakExtra, nBreakCount);
}

void CPaintRecord::Fill(CPaintRecord* pRecord, CDC* pDC, const RECT& rc, COLORREF cr)
{
    CALL* pCall = pRecord != NULL ? pRecord->Add(CALL_FILL, 0) : NULL;
    if (pCall != NULL)
    {
        pCall->rc = rc;
        pCall->cr = cr;
    }
    pDC->FillSolidRect(&rc, cr);
}

BOOL CPaintRecord::Text(CPaintRecord* pRecord, HDC hDC, int x, int y, const WCHAR* psz, int n)
{
    CALL* pCall = pRecord != NULL ? pRecord->Add(CALL_TEXT_OUT, n) : NULL;
    if (pCall != NULL)
    {
        pCall->x = x;
        pCall->y = y;
        pRecord->AddText(*pCall, psz, n, NULL);
    }
    return ::TextOutW(hDC, x, y, psz, n);
}

BOOL CPaintRecord::ExtText(CPaintRecord* pRecord, HDC hDC, int x, int y, UINT nOptions, const RECT* pRect,
                              const WCHAR* psz, UINT n, const INT* pDx)
{
    int nUnits = n > MAX_UNITS ? MAX_UNITS + 1 : (int)n * (pDx != NULL ? 2 : 1);
    CALL* pCall = pRecord != NULL ? pRecord->Add(CALL_EXT_TEXT_OUT, nUnits) : NULL;
    if (pCall != NULL)
    {
        pCall->x = x;
        pCall->y = y;
        pCall->nOptions = nOptions;
        pCall->bRect = pRect != NULL;
        if (pRect != NULL)
            pCall->rc = *pRect;
        pRecord->AddText(*pCall, psz, (int)n, pDx);
    }
    return ::ExtTextOutW(hDC, x, y, nOptions, pRect, psz, n, pDx);
}

void CPaintRecord::Rule(CPaintRecord* pRecord, CDC* pDC, int xFrom, int xTo, int y, int nWidth, COLORREF cr)
{
    CALL* pCall = pRecord != NULL ? pRecord->Add(CALL_RULE, 0) : NULL;
    if (pCall != NULL)
    {
        pCall->x = xFrom;
        pCall->y = y;
        pCall->nArg1 = xTo;
        pCall->nArg2 = nWidth;
        pCall->cr = cr;
    }
    IssueRule(pDC, xFrom, xTo, y, nWidth, cr);
}

void CPaintRecord::IssueRule(CDC* pDC, int xFrom, int xTo, int y, int nWidth, COLORREF cr)
{
    CPen pen(PS_SOLID, nWidth, cr);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(xFrom, y);
    pDC->LineTo(xTo, y);
    pDC->SelectObject(pOldPen);
}

void CPaintRecord::Play(CDC* pDC) const
{
    HGDIOBJ hOldFont = NULL;
    for (const CALL& call : m_aCalls)
        PlayCall(pDC->m_hDC, pDC, call, hOldFont);
}

// One call as it was made; hOldFont is the font the first selection replaced.
void CPaintRecord::PlayCall(HDC hDC, CDC* pDC, const CALL& call, HGDIOBJ& hOldFont) const
{
    const WCHAR* pszText = m_aUnits.data() + call.nStart;
    switch (call.nKind)
    {
    case CALL_SELECT_FONT:
    {
        HGDIOBJ hReplaced = ::SelectObject(hDC, call.hFont);
        if (hOldFont == NULL)
            hOldFont = hReplaced;
        break;
    }
    case CALL_RESTORE_FONT: ::SelectObject(hDC, hOldFont); break;
    case CALL_TEXT_COLOR: ::SetTextColor(hDC, call.cr); break;
    case CALL_BK_COLOR: ::SetBkColor(hDC, call.cr); break;
    case CALL_JUSTIFICATION: ::SetTextJustification(hDC, call.nArg1, call.nArg2); break;
    case CALL_FILL: pDC->FillSolidRect(&call.rc, call.cr); break;
    case CALL_TEXT_OUT: ::TextOutW(hDC, call.x, call.y, pszText, call.nLength); break;
    case CALL_EXT_TEXT_OUT:
        ::ExtTextOutW(hDC, call.x, call.y, call.nOptions, call.bRect ? &call.rc : NULL, pszText, (UINT)call.nLength,
                      call.nDxStart >= 0 ? m_anDx.data() + call.nDxStart : NULL);
        break;
    case CALL_RULE: IssueRule(pDC, call.x, call.nArg1, call.y, call.nArg2, call.cr); break;
    }
}

// ---- CMarkupStatic -----------------------------------------------------------------------------

// Fills the key of a pass into hDC as it would begin now; FALSE for a DC whose passes are not
// recorded: only a display DC's (a metafile records the calls itself, a memory DC's pass reads the
// text, and either may leave the run fonts made for another kind of DC).
BOOL CMarkupStatic::MakeReplayKey(HDC hDC, REPLAY_KEY& key)
{
    if (::GetObjectType(hDC) != OBJ_DC)
        return FALSE;
    ZeroMemory(&key, sizeof(key));
    GetBaseLogFont(&key.lfBase);
    GetClientRect(&key.rcClient);
    key.crText = m_crText;
    key.crBackground = m_crBackground;
    key.nLeftMargin = m_nLeftMargin;
    key.nRightMargin = m_nRightMargin;
    key.nVisitedTargets = (int)m_aVisitedTargets.GetSize();
    key.nLogPixelsX = ::GetDeviceCaps(hDC, LOGPIXELSX);
    key.nLogPixelsY = ::GetDeviceCaps(hDC, LOGPIXELSY);
    key.nMapMode = ::GetMapMode(hDC);
    key.nGraphicsMode = ::GetGraphicsMode(hDC);
    key.nCharExtra = ::GetTextCharacterExtra(hDC);
    key.nBkMode = ::GetBkMode(hDC);
    key.hStartFont = (HFONT)m_font.m_hObject;
    key.nRunFontDeletions = m_runFonts.GetDeletions();
    key.nFallbackDeletions = m_fallback.GetDeletions();
    return TRUE;
}

// Before a pass: a pass into a display DC is recorded, unless the font the control holds is not
// the cache's (the pass may delete it, and a font made later may get its handle).
void CMarkupStatic::BeginRecording(CDC* pDC)
{
    m_record.Discard();
    if (m_runFonts.FindFont((HFONT)m_font.m_hObject) != NULL && MakeReplayKey(pDC->m_hDC, m_replayKey))
        m_record.Start();
}

// After a pass: its calls are kept when no font was deleted during it (a font made after one
// deleted may get the same handle, and the record would select the new font for the old), and
// when it ends in the font it began in: the next pass begins in the font this one ends in, and
// only a pass that begins as this one did makes the same calls.
void CMarkupStatic::EndRecording()
{
    if (!m_record.IsRecording())
        return;
    m_record.Stop(m_replayKey.nRunFontDeletions == m_runFonts.GetDeletions() &&
                  m_replayKey.nFallbackDeletions == m_fallback.GetDeletions() &&
                  m_replayKey.hStartFont == (HFONT)m_font.m_hObject);
}

// Draws the record of the last pass into pDC when a pass now would make the same calls; FALSE
// when a pass must run.
BOOL CMarkupStatic::ReplayPass(CDC* pDC)
{
    REPLAY_KEY key;
    if (!m_record.IsKept() || !MakeReplayKey(pDC->m_hDC, key) || memcmp(&key, &m_replayKey, sizeof(key)) != 0 ||
        !AreRecordedFontsAlive())
        return FALSE;
    m_record.Play(pDC);
    m_nReplays++;
    return TRUE;
}

// Every font the record selects is still kept by the run-font cache or the covering faces.
BOOL CMarkupStatic::AreRecordedFontsAlive()
{
    for (HFONT hFont : m_record.GetFonts())
    {
        if (m_runFonts.FindFont(hFont) == NULL && !m_fallback.HasFont(hFont))
            return FALSE;
    }
    return TRUE;
}
