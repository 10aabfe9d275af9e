// MarkupWords.cpp: CMarkupStatic's entity table and word layout (cutting words, wrapping, drawing lines)
#include "MarkupPass.h"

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

// Every entity becomes the marker byte and its code, so that no entity can form a tag.
CString CMarkupStatic::ReplaceEntities(const CString& strText)
{
    CString strResult = strText;
    for (int i = 0; m_aEntities[i].pszName != NULL; i++)
    {
        const ENTITY& entity = m_aEntities[i];
        int nFound = strResult.Find(entity.pszName);
        if (nFound < 0)
            continue;
        int nNameLength = lstrlenA(entity.pszName);
        CString strReplaced;
        int nStart = 0;
        while (nFound >= 0)
        {
            strReplaced += strResult.Mid(nStart, nFound - nStart);
            strReplaced += (TCHAR)ENTITY_MARKER;
            strReplaced += entity.cCode;
            nStart = nFound + nNameLength;
            nFound = strResult.Find(entity.pszName, nStart);
        }
        strReplaced += strResult.Mid(nStart);
        strResult = strReplaced;
    }
    return strResult;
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
    if (rc.top >= (long long)rc.bottom - 1)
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

    for (;;)
    {
        LPCTSTR lpszWord = lpsz;
        CString strWord = GetNextWord(lpsz, bLineFeed);
        CString strTry = strLine + strWord;
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32A(hDC, strTry, strTry.GetLength(), &size);
        // Too wide when the line would end less than 3 pixels before the right edge.
        BOOL bTooWide = size.cx >= (long long)rc.right - rc.left - x - 2;
        if (!bTooWide)
            strLine = strTry;
        else if (strLine.IsEmpty())
        {
            strLine = strWord;  // a word wider than a whole line overflows instead of being split
            bTooWide = FALSE;
        }
        if (!bLineFeed && !bTooWide && *lpsz != '\0')
            continue;

        if (strLine.IsEmpty())
            break;
        if (bTooWide)
            lpsz = lpszWord;
        ::GetTextExtentPoint32A(hDC, strLine, strLine.GetLength(), &size);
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
    }

    ::SetTextJustification(hDC, 0, 0);
    rc.top = m_nCurrentY > rc.bottom ? rc.bottom : m_nCurrentY;
    return nResult;
}
