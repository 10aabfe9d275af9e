// MarkupWords.cpp: CMarkupStatic's entity table and word layout (cutting words, wrapping, drawing lines)
#include "MarkupPass.h"
#include <string>

// The codes are written by every constructor (InitEntityCodes); the order matters for replacement:
// "&amp;" first, so that "&amp;lt;" stays the text "&lt;".
CMarkupStatic::ENTITY CMarkupStatic::m_aEntities[] =
{
    { "&amp;", 0, '\x26' },
    { "&bull;", 0, '\x95' },
    { "&copy;", 0, '\xA9' },
    { "&euro;", 0, '\x80' },
    { "&gt;", 0, '\x3E' },
    { "&iquest;", 0, '\xBF' },
    { "&lt;", 0, '\x3C' },
    { "&nbsp;", 0, '\x20' },  // a plain space that binds the words on either side
    { "&para;", 0, '\xB6' },
    { "&pound;", 0, '\xA3' },
    { "&quot;", 0, '\x22' },
    { "&reg;", 0, '\xAE' },
    { "&trade;", 0, '\x99' },
    { NULL, 0, 0 },
};

// Every entity becomes the marker byte and its code, so that no entity can form a tag. One scan
// from the front does it: a name runs from '&' to the first ';' with letters between, so no two
// occurrences can overlap, and no placeholder can become part of a name. That gives the result
// of replacing the names one after another in the table's order.
CString CMarkupStatic::ReplaceEntities(const CString& strText)
{
    const int nLength = strText.GetLength();
    LPCTSTR pszText = strText;
    int nAmpersand = strText.Find('&');
    if (nAmpersand < 0)
        return strText;
    std::string strResult;
    strResult.reserve(nLength);
    int nStart = 0;
    while (nAmpersand >= 0)
    {
        const ENTITY* pEntity = FindEntityAt(pszText + nAmpersand, nLength - nAmpersand);
        if (pEntity != NULL)
        {
            strResult.append(pszText + nStart, nAmpersand - nStart);
            strResult += (TCHAR)ENTITY_MARKER;
            strResult += pEntity->cCode;
            nStart = nAmpersand + lstrlenA(pEntity->pszName);
        }
        nAmpersand = strText.Find('&', pEntity != NULL ? nStart : nAmpersand + 1);
    }
    strResult.append(pszText + nStart, nLength - nStart);
    return CString(strResult.data(), (int)strResult.size());
}

// The entity whose name the text begins with (case counts), or NULL.
const CMarkupStatic::ENTITY* CMarkupStatic::FindEntityAt(LPCTSTR psz, int nLength)
{
    for (int i = 0; m_aEntities[i].pszName != NULL; i++)
    {
        int nNameLength = lstrlenA(m_aEntities[i].pszName);
        if (nNameLength <= nLength && memcmp(psz, m_aEntities[i].pszName, nNameLength) == 0)
            return &m_aEntities[i];
    }
    return NULL;
}

TCHAR CMarkupStatic::DecodeEntity(TCHAR cCode)
{
    for (int i = 0; m_aEntities[i].pszName != NULL; i++)
    {
        if (m_aEntities[i].cCode == cCode)
            return m_aEntities[i].cChar;
    }
    return ' ';
}

// A word runs up to and including the next space, or up to a line feed (which becomes its
// trailing space), or to the end. CR is dropped; a placeholder becomes its character, and its
// code byte (never a space) does not end the word.
CString CMarkupStatic::GetNextWord(LPCTSTR& lpsz, BOOL& bLineFeed)
{
    bLineFeed = FALSE;
    CString strWord;
    if (*lpsz == '\0')
        return strWord;
    for (;;)
    {
        if (*lpsz == '\r')
        {
            lpsz++;
            if (*lpsz == '\0')
                break;
        }
        TCHAR ch = *lpsz;
        if (ch == '\n')
        {
            strWord += ' ';
            lpsz++;
            bLineFeed = TRUE;
            break;
        }
        if (ch == ENTITY_MARKER)
        {
            lpsz++;
            ch = *lpsz;
            if (ch == '\0')
                break;
            strWord += DecodeEntity(ch);
        }
        else
        {
            strWord += ch;
        }
        lpsz++;
        if (ch == ' ' || *lpsz == '\0')
            break;
    }
    return strWord;
}

// Lays the run out from x on the current line: each pass of the loop measures one line, then
// draws it. Returns where the last line drawn ends (relative to rc.left); rc.top follows the lines.
int CMarkupStatic::DrawRun(HDC hDC, LPCTSTR lpszText, RECT& rc, int x)
{
    if (IsBelowBottom(rc))
        return 0;

    ::SetTextJustification(hDC, 0, 0);
    int nResult = 0;
    LPCTSTR lpsz = lpszText;

    // Leading spaces are drawn in the middle of a line, dropped at its start.
    CString strLine;
    while (*lpsz == ' ')
    {
        if (x != 0)
            strLine += ' ';
        lpsz++;
    }

    for (;;)
    {
        SIZE sizeLine = { 0, 0 };
        BOOL bLineFeed = FALSE;
        if (!MeasureLine(hDC, lpsz, strLine, rc, x, sizeLine, bLineFeed))
            break;
        nResult = AddSaturated(x, sizeLine.cx);
        if (m_bInAnchor)
            NoteLinkLine(AddSaturated(rc.left, x), sizeLine);
        DrawLine(hDC, strLine, rc, x, sizeLine.cy, *lpsz != '\0' || bLineFeed);
        x = 0;
        ::SetTextJustification(hDC, 0, 0);
        strLine.Empty();
    }

    ::SetTextJustification(hDC, 0, 0);
    rc.top = m_nCurrentY > rc.bottom ? rc.bottom : m_nCurrentY;
    return nResult;
}

// Adds words from lpsz to strLine while it fits between x and the right edge, up to a line feed
// or the end; the first word of a line always goes on (a word wider than a line overflows instead
// of being split). sizeLine is then the extent of strLine; FALSE when the line is empty.
BOOL CMarkupStatic::MeasureLine(HDC hDC, LPCTSTR& lpsz, CString& strLine, const RECT& rc, int x,
                                SIZE& sizeLine, BOOL& bLineFeed)
{
    // A line is measured once per word added, not again for drawing, except for one of leading
    // spaces only that the next word did not join.
    BOOL bLineMeasured = FALSE;
    for (;;)
    {
        LPCTSTR lpszWord = lpsz;
        CString strWord = GetNextWord(lpsz, bLineFeed);
        CString strTry = strLine + strWord;
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32A(hDC, strTry, strTry.GetLength(), &size);
        // Too wide when the line would end less than 3 pixels before the right edge.
        BOOL bTooWide = size.cx >= (long long)rc.right - rc.left - x - 2;
        if (!bTooWide || strLine.IsEmpty())
        {
            strLine = strTry;
            sizeLine = size;
            bLineMeasured = TRUE;
            bTooWide = FALSE;
        }
        if (bTooWide)
        {
            lpsz = lpszWord;
            break;
        }
        if (bLineFeed || *lpsz == '\0')
            break;
    }
    if (strLine.IsEmpty())
        return FALSE;
    if (!bLineMeasured)
        ::GetTextExtentPoint32A(hDC, strLine, strLine.GetLength(), &sizeLine);
    return TRUE;
}

// Draws the line at x on the current line when its height cy still fits above the bottom, and
// moves the current line down when more text follows (bMore).
void CMarkupStatic::DrawLine(HDC hDC, const CString& strLine, const RECT& rc, int x, int cy, BOOL bMore)
{
    if (m_nCurrentY > (long long)rc.bottom - cy)
        return;
    ::TextOutA(hDC, AddSaturated(rc.left, x), m_nCurrentY, strLine, strLine.GetLength());
    if (bMore)
        m_nCurrentY = AddSaturated(m_nCurrentY, cy);
}
