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

int CMarkupStatic::DrawRun(HDC hDC, LPCTSTR lpszText, RECT& rc, int x)
{
    if (IsBelowBottom(rc))
        return 0;

    ::SetTextJustification(hDC, 0, 0);
    CString strLine;
    BOOL bLineFeed = FALSE;
    int nResult = 0;
    LPCTSTR lpsz = lpszText;

    // Leading spaces are drawn in the middle of a line, dropped at its start.
    while (*lpsz == ' ')
    {
        if (x != 0)
            strLine += ' ';
        lpsz++;
    }

    // sizeLine is the extent of strLine once bLineMeasured: a line is not measured again when it
    // is drawn, except for one of leading spaces only.
    SIZE sizeLine = { 0, 0 };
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
            // A word wider than a whole line overflows instead of being split; strTry is that word.
            strLine = strTry;
            sizeLine = size;
            bLineMeasured = TRUE;
            bTooWide = FALSE;
        }
        if (!bLineFeed && !bTooWide && *lpsz != '\0')
            continue;

        if (strLine.IsEmpty())
            break;
        if (bTooWide)
            lpsz = lpszWord;
        if (!bLineMeasured)
            ::GetTextExtentPoint32A(hDC, strLine, strLine.GetLength(), &sizeLine);
        size = sizeLine;
        nResult = AddSaturated(x, size.cx);
        if (m_nCurrentY <= (long long)rc.bottom - size.cy)
        {
            ::TextOutA(hDC, AddSaturated(rc.left, x), m_nCurrentY, strLine, strLine.GetLength());
            if (*lpsz != '\0' || bLineFeed)
                m_nCurrentY = AddSaturated(m_nCurrentY, size.cy);
        }
        x = 0;
        ::SetTextJustification(hDC, 0, 0);
        strLine.Empty();
        bLineMeasured = FALSE;
    }

    ::SetTextJustification(hDC, 0, 0);
    rc.top = m_nCurrentY > rc.bottom ? rc.bottom : m_nCurrentY;
    return nResult;
}
