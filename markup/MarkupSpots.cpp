// MarkupSpots.cpp: CMarkupStatic's link hot spots out of sight (below the bottom, right of the client
// area), measured when a point or a reader asks for them
#include "MarkupPass.h"
#include <climits>

// A link run below the bottom is drawn nowhere, and its hot spot is there only for a point that
// may fall in it; measuring it at once would make its font while the text is painted, which for a
// long text in many sizes is most of the paint. Only runs whose extent is the sum of the cached
// widths of its font (no character a covering face might draw) are left for later: their extent
// depends on nothing but the font's description and the text.
BOOL CMarkupStatic::CanDeferSpot(const CMarkupPass& pass, const std::wstring& strRun) const
{
    if (!pass.bDeferSpots || !IsBelowBottom(pass.rcText))
        return FALSE;
    for (WCHAR ch : strRun)
    {
        if (ch >= 0xA0)
            return FALSE;
    }
    return TRUE;
}

// Notes the run of the hot spot about to be added, in the run font.
void CMarkupStatic::DeferSpot(const CMarkupPass& pass, const std::wstring& strRun)
{
    if (m_aDeferredFonts.empty() || memcmp(&m_aDeferredFonts.back(), &pass.lfRun, sizeof(LOGFONTW)) != 0)
        m_aDeferredFonts.push_back(pass.lfRun);
    DEFERRED_SPOT spot;
    spot.nLink = m_aLinkRects.GetSize();
    spot.nFont = (int)m_aDeferredFonts.size() - 1;
    spot.nStart = (int)m_strDeferredText.size();
    spot.nLength = (int)strRun.size();
    m_strDeferredText += strRun;
    m_aDeferredSpots.push_back(spot);
    LONG nRight = AddSaturated(pass.rcText.left, pass.nX);
    if (nRight > m_nDeferredRight)
        m_nDeferredRight = nRight;
    if (pass.rcText.top < m_nDeferredTop)
        m_nDeferredTop = pass.rcText.top;
}

void CMarkupStatic::ForgetDeferredSpots()
{
    m_aDeferredSpots.clear();
    m_aDeferredFonts.clear();
    m_strDeferredText.clear();
    m_nDeferredRight = LONG_MIN;
    m_nDeferredTop = LONG_MAX;
    m_aDeferredWords.clear();
    m_aDeferredLinks.clear();
    m_aDeferredChains.clear();
    m_aRawLinkLines.clear();
}

// A one-word link run right of the client area can wait like any other pending word when its
// hot spot and link line can be placed later from the widths alone: a display DC, and only plain
// words before it (a word with characters a covering face may draw is measured with its neighbours).
BOOL CMarkupStatic::CanDeferLinkWord(const CMarkupPass& pass) const
{
    if (!pass.bDeferSpots || !pass.bPendingPlain)
        return FALSE;
    for (LPCTSTR psz = pass.strRun; *psz != '\0'; psz++)
    {
        if ((BYTE)*psz >= 0x80 || *psz == '\r' || *psz == ENTITY_MARKER)
            return FALSE;
    }
    return TRUE;
}

// The hot spot of the link word just made pending: an empty spot at its top for now.
void CMarkupStatic::DeferLinkSpot(CMarkupPass& pass)
{
    LINK_WORD word;
    word.nWord = (int)pass.aPendingWords.size() - 1;
    word.nLinkRect = m_aLinkRects.GetSize();
    word.nSpotTop = pass.rcText.top;
    word.nLineY = m_nCurrentY;
    word.bSub = m_nSubscript != 0;
    word.bSup = m_nSuperscript != 0;
    word.nRawLinks = word.nRawLine = -1;
    pass.aPendingLinks.push_back(word);
    int nRight = AddSaturated(pass.rcText.left, pass.nX);
    AddHotSpot({ nRight, pass.rcText.top, nRight, pass.rcText.top }, pass.strHref);
}

// The link line of that word, after the link has read its run: a place kept among the link's lines.
void CMarkupStatic::DeferLinkLine(CMarkupPass& pass)
{
    if (m_aLinks.empty() || pass.aPendingLinks.empty())
        return;
    int nLink = (int)m_aLinks.size() - 1;
    if (m_aRawLinkLines.empty() || m_aRawLinkLines.back().nLink != nLink)
        m_aRawLinkLines.push_back({ nLink, m_aLinks[nLink].aRects.size(), std::vector<RECT>() });
    RAW_LINK_LINES& raw = m_aRawLinkLines.back();
    LINK_WORD& word = pass.aPendingLinks.back();
    word.nRawLinks = (int)m_aRawLinkLines.size() - 1;
    word.nRawLine = (int)raw.aLines.size();
    raw.aLines.push_back(RECT());
}

// A line of a link run: merged with the link's last rectangle at once, unless the link waits for
// deferred lines (then in order after them).
void CMarkupStatic::AddLinkLine(LINK& link, const RECT& rc)
{
    if (!m_aRawLinkLines.empty() && &m_aLinks[m_aRawLinkLines.back().nLink] == &link)
        m_aRawLinkLines.back().aLines.push_back(rc);
    else
        AddLinkRect(link, rc);
}

// The pending words are forgotten (a line break or a rule right of the client area): the link
// words among them keep the words up to the last of them, to be placed when asked.
void CMarkupStatic::ClosePendingWords(CMarkupPass& pass)
{
    if (!pass.aPendingLinks.empty())
    {
        DEFERRED_CHAIN chain;
        chain.nLeft = pass.rcText.left;
        chain.nFirstWord = (int)m_aDeferredWords.size();
        chain.nWords = pass.aPendingLinks.back().nWord + 1;
        chain.nFirstLink = (int)m_aDeferredLinks.size();
        chain.nLinks = (int)pass.aPendingLinks.size();
        chain.nSpotTop = LONG_MAX;
        chain.nMaxWordWidth = 0;
        chain.nDoneWords = chain.nDoneLinks = 0;
        chain.nX = pass.nX;
        for (int i = 0; i < chain.nWords; i++)
        {
            const CMarkupPass::PENDING_WORD& word = pass.aPendingWords[i];
            const LOGFONTW& lf = pass.aPendingFonts[word.nFont];
            if (m_aDeferredFonts.empty() || memcmp(&m_aDeferredFonts.back(), &lf, sizeof(LOGFONTW)) != 0)
                m_aDeferredFonts.push_back(lf);
            m_aDeferredWords.push_back({ (int)m_aDeferredFonts.size() - 1, (int)m_strDeferredText.size(), word.nLength });
            m_strDeferredText.append(pass.strPending, word.nStart, word.nLength);
            // No glyph advances more than 64 times the font's size (taken large).
            long long nSize = (lf.lfHeight < 0 ? -(long long)lf.lfHeight : lf.lfHeight) +
                              (lf.lfWidth < 0 ? -(long long)lf.lfWidth : lf.lfWidth) + 64;
            if (64 * nSize * word.nLength > chain.nMaxWordWidth)
                chain.nMaxWordWidth = 64 * nSize * word.nLength;
        }
        for (const LINK_WORD& word : pass.aPendingLinks)
        {
            m_aDeferredLinks.push_back(word);
            if (word.nSpotTop < chain.nSpotTop)
                chain.nSpotTop = word.nSpotTop;
        }
        m_aDeferredChains.push_back(chain);
    }
    pass.ForgetPendingWords();
}

// The hot spot and the link line of a link word that starts nBefore right of nLeft and is nWidth
// wide, as the word layout would have placed them.
void CMarkupStatic::PlaceLinkWord(HDC hDC, const LINK_WORD& word, const LOGFONTW& lf, int nLeft, int nBefore,
                                  LONG nWidth, HFONT hKeep2)
{
    CRunFontCache::ENTRY* pFont = FontEntry(hDC, lf, hKeep2);
    TEXTMETRICW tm;
    ZeroMemory(&tm, sizeof(tm));
    if (pFont != NULL)
        tm = pFont->tm;
    RECT& rcSpot = *static_cast<RECT*>(m_aLinkRects[word.nLinkRect]);
    rcSpot.right = AddSaturated(nLeft, AddSaturated(nBefore, nWidth));
    rcSpot.left = SubtractSaturated(rcSpot.right, nWidth);
    rcSpot.top = word.nSpotTop;
    rcSpot.bottom = AddSaturated(word.nSpotTop, tm.tmHeight);
    m_bLinkOrderValid = FALSE;
    if (word.nRawLinks < 0)
        return;
    // A subscript or superscript is laid out shifted by half the font's ascent.
    int nShift = (word.bSub || word.bSup) ? tm.tmAscent / 2 : 0;
    LONG y = word.nLineY;
    if (word.bSub)
        y = AddSaturated(y, nShift);
    if (word.bSup)
        y = AddSaturated(y, -nShift);
    int x = AddSaturated(nLeft, nBefore);
    RECT rcLine = { x, y, AddSaturated(x, nWidth), AddSaturated(y, tm.tmHeight) };
    m_aRawLinkLines[word.nRawLinks].aLines[word.nRawLine] = rcLine;
}

// Places the next word of a chain and the link words on it. FALSE at its end.
BOOL CMarkupStatic::PlaceNextChainWord(HDC hDC, DEFERRED_CHAIN& chain)
{
    if (chain.nDoneWords >= chain.nWords)
        return FALSE;
    const DEFERRED_WORD& word = m_aDeferredWords[chain.nFirstWord + chain.nDoneWords];
    const LOGFONTW& lf = m_aDeferredFonts[word.nFont];
    LONG nWidth = 0;
    CRunFontCache::ENTRY* pFont = FontEntry(hDC, lf, NULL);
    if (pFont != NULL)
        nWidth = WidthInFont(hDC, *pFont, m_strDeferredText.data() + word.nStart, word.nLength, NULL);
    int nBefore = chain.nX;
    chain.nX = AddSaturated(chain.nX, nWidth);
    for (; chain.nDoneLinks < chain.nLinks; chain.nDoneLinks++)
    {
        const LINK_WORD& link = m_aDeferredLinks[chain.nFirstLink + chain.nDoneLinks];
        if (link.nWord != chain.nDoneWords)
            break;
        PlaceLinkWord(hDC, link, lf, chain.nLeft, nBefore, nWidth, NULL);
    }
    chain.nDoneWords++;
    return TRUE;
}

// Before a point is looked up: the spots that may hold it are measured. Spots below the bottom
// all at once when the point is left of the rightmost of them and not above the highest; a chain
// as far as its words start at or left of the point (a spot starts where its word starts, and
// words only go right), unless its words could be so wide that a spot's right is held at the
// limit of int and its left comes back.
void CMarkupStatic::MeasureSpotsAt(POINT pt)
{
    BOOL bBelow = !m_aDeferredSpots.empty() && pt.x < m_nDeferredRight && pt.y >= m_nDeferredTop;
    BOOL bChains = FALSE;
    for (const DEFERRED_CHAIN& chain : m_aDeferredChains)
        bChains = bChains || (chain.nDoneWords < chain.nWords && pt.y >= chain.nSpotTop);
    if (!bBelow && !bChains)
        return;
    CClientDC dc(this);
    if (bBelow)
        MeasureBelowBottom(dc.m_hDC);
    for (DEFERRED_CHAIN& chain : m_aDeferredChains)
    {
        if (chain.nDoneWords >= chain.nWords || pt.y < chain.nSpotTop)
            continue;
        BOOL bToEnd = (long long)INT_MAX - chain.nMaxWordWidth <= pt.x;
        while ((bToEnd || AddSaturated(chain.nLeft, chain.nX) <= pt.x) && PlaceNextChainWord(dc.m_hDC, chain))
            ;
    }
}

// Gives every deferred spot and link line its place, as the pass would have, measured in a DC of
// the window as the pass measures in its paint DC.
void CMarkupStatic::MeasureDeferredSpots()
{
    if (m_aDeferredSpots.empty() && m_aDeferredChains.empty() && m_aRawLinkLines.empty())
        return;
    CClientDC dc(this);
    MeasureBelowBottom(dc.m_hDC);
    for (DEFERRED_CHAIN& chain : m_aDeferredChains)
    {
        while (PlaceNextChainWord(dc.m_hDC, chain))
            ;
    }
    MergeRawLinkLines();
    ForgetDeferredSpots();
    m_bLinkOrderValid = FALSE;
}

void CMarkupStatic::MeasureBelowBottom(HDC hDC)
{
    for (const DEFERRED_SPOT& spot : m_aDeferredSpots)
    {
        CRunFontCache::ENTRY* pFont = FontEntry(hDC, m_aDeferredFonts[spot.nFont], NULL);
        SIZE size = { 0, 0 };
        if (pFont != NULL)
        {
            size.cx = WidthInFont(hDC, *pFont, m_strDeferredText.data() + spot.nStart, spot.nLength, NULL);
            size.cy = pFont->tm.tmHeight;
        }
        RECT& rc = *static_cast<RECT*>(m_aLinkRects[spot.nLink]);
        rc.left = SubtractSaturated(rc.right, size.cx);
        rc.bottom = AddSaturated(rc.top, size.cy);
    }
    m_aDeferredSpots.clear();
    m_nDeferredRight = LONG_MIN;
    m_nDeferredTop = LONG_MAX;
    m_bLinkOrderValid = FALSE;
}

// The links waiting for deferred lines get their rectangles merged in the order of the lines.
void CMarkupStatic::MergeRawLinkLines()
{
    for (const RAW_LINK_LINES& raw : m_aRawLinkLines)
    {
        LINK& link = m_aLinks[raw.nLink];
        link.aRects.resize(raw.nMerged);
        for (const RECT& rc : raw.aLines)
            AddLinkRect(link, rc);
    }
    m_aRawLinkLines.clear();
}

// The cache entry of the font of lf, made with its metrics when it is new, as a pass makes its run
// fonts; when the font cannot be made, the entry of the font m_font holds (a pass keeps the font
// in use then). hKeep2, a font the caller has selected, is not deleted to make room.
CRunFontCache::ENTRY* CMarkupStatic::FontEntry(HDC hDC, const LOGFONTW& lf, HFONT hKeep2)
{
    HFONT hKeep = (HFONT)m_font.m_hObject;
    CRunFontCache::ENTRY* pFont = m_runFonts.Find(lf);
    if (pFont != NULL)
        return pFont;
    HFONT hFont = ::CreateFontIndirectW(&lf);
    if (hFont == NULL)
        return m_runFonts.FindFont(hKeep);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    TEXTMETRICW tm;
    ZeroMemory(&tm, sizeof(tm));
    ::GetTextMetricsW(hDC, &tm);
    ::SelectObject(hDC, hOld);
    if (hKeep2 == NULL)
        hKeep2 = hFont;
    return m_runFonts.Add(lf, hFont, tm, hKeep, hKeep2);
}

// The width of a text without covering faces in the entry's font, from its widths (learnt in
// hDC when new), as a pass sums them.
LONG CMarkupStatic::WidthInFont(HDC hDC, CRunFontCache::ENTRY& font, const WCHAR* psz, int n, HFONT hKeep2)
{
    LONG cx = 0;
    if (CRunFontCache::TextWidth(font, psz, n, cx) != CRunFontCache::WIDTHS_UNKNOWN)
        return cx;
    if (font.hFont == NULL)
    {
        HFONT hFont = ::CreateFontIndirectW(&font.lf);
        if (hFont == NULL)
            return cx;
        m_runFonts.SetFont(font, hFont, (HFONT)m_font.m_hObject, hKeep2 != NULL ? hKeep2 : hFont);
    }
    HGDIOBJ hOld = ::SelectObject(hDC, font.hFont);
    LearnWidths(hDC, font, psz, n);
    ::SelectObject(hDC, hOld);
    CRunFontCache::TextWidth(font, psz, n, cx);
    return cx;
}
