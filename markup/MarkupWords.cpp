// MarkupWords.cpp: CMarkupStatic's entity table and word layout (cutting words, wrapping, drawing lines)
#include "MarkupPass.h"
#include "FontFallback.h"
#include "Utf8Text.h"
#include <string>

// The codes are written by every constructor (InitEntityCodes); the order matters for replacement:
// "&amp;" first, so that "&amp;lt;" stays the text "&lt;".
CMarkupStatic::ENTITY CMarkupStatic::m_aEntities[] =
{
    { "&amp;", 0, 0x0026 },
    { "&bull;", 0, 0x2022 },
    { "&copy;", 0, 0x00A9 },
    { "&euro;", 0, 0x20AC },
    { "&gt;", 0, 0x003E },
    { "&iquest;", 0, 0x00BF },
    { "&lt;", 0, 0x003C },
    { "&nbsp;", 0, 0x0020 },  // a plain space that binds the words on either side
    { "&para;", 0, 0x00B6 },
    { "&pound;", 0, 0x00A3 },
    { "&quot;", 0, 0x0022 },
    { "&reg;", 0, 0x00AE },
    { "&trade;", 0, 0x2122 },
    { NULL, 0, 0 },
};

namespace
{
inline BOOL IsDigit(TCHAR ch, BOOL bHex)
{
    return (ch >= '0' && ch <= '9') || (bHex && ((ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')));
}

inline BOOL IsContinuation(TCHAR ch)
{
    return ((BYTE)ch & 0xC0) == 0x80;
}

inline int DigitValue(TCHAR ch)
{
    return ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
}
}  // namespace

// "&#NNNN;" or "&#xHHHH;" at psz: its length and code point, or 0 when it is not one that names a
// character (no digits, no ';', above U+10FFFF, a surrogate or U+0000): such text stays as typed.
int CMarkupStatic::ReadNumericReference(LPCTSTR psz, int nLength, DWORD& dwCode)
{
    if (nLength < 4 || psz[0] != '&' || psz[1] != '#')
        return 0;
    int i = 2;
    BOOL bHex = psz[i] == 'x' || psz[i] == 'X';
    if (bHex)
        i++;
    int nFirstDigit = i;
    DWORD dwValue = 0;
    for (; i < nLength && IsDigit(psz[i], bHex); i++)
    {
        dwValue = dwValue * (bHex ? 16 : 10) + DigitValue(psz[i]);
        if (dwValue > 0x10FFFF)
            return 0;
    }
    if (i == nFirstDigit || i >= nLength || psz[i] != ';')
        return 0;
    if (dwValue == 0 || (dwValue >= 0xD800 && dwValue <= 0xDFFF))
        return 0;
    dwCode = dwValue;
    return i + 1;
}

// A character reference becomes its UTF-8 bytes. One below U+0080 could be read as markup ('<')
// or as layout (a line feed), so it becomes a placeholder instead: the marker, the code
// NUMERIC_CODE and the character's bits in two continuation bytes. Text that comes from the window
// is valid UTF-8, so no typed character can follow a typed NUMERIC_CODE with continuation bytes.
void CMarkupStatic::AppendCharacterReference(std::string& strResult, DWORD dwCode)
{
    if (dwCode >= 0x80)
    {
        AppendUtf8(strResult, dwCode);
        return;
    }
    strResult += (TCHAR)ENTITY_MARKER;
    strResult += (TCHAR)NUMERIC_CODE;
    strResult += (TCHAR)(0x80 | (dwCode >> 6));
    strResult += (TCHAR)(0x80 | (dwCode & 0x3F));
}

// Every named entity becomes the marker byte and its code, so that no entity can form a tag, and
// every numeric reference its character. One scan from the front does it: a name runs from '&' to
// the first ';' with letters between, so no two occurrences can overlap, and no placeholder can
// become part of a name. That gives the result of replacing the names one after another in the
// table's order. The text is UTF-8; every byte of a name or reference is ASCII.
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
        DWORD dwCode = 0;
        int nReference = pEntity != NULL ? 0 : ReadNumericReference(pszText + nAmpersand, nLength - nAmpersand, dwCode);
        if (pEntity != NULL || nReference > 0)
        {
            strResult.append(pszText + nStart, nAmpersand - nStart);
            if (pEntity != NULL)
            {
                strResult += (TCHAR)ENTITY_MARKER;
                strResult += pEntity->cCode;
                nStart = nAmpersand + lstrlenA(pEntity->pszName);
            }
            else
            {
                AppendCharacterReference(strResult, dwCode);
                nStart = nAmpersand + nReference;
            }
        }
        nAmpersand = strText.Find('&', nStart > nAmpersand ? nStart : nAmpersand + 1);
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

WCHAR CMarkupStatic::DecodeEntity(TCHAR cCode)
{
    for (int i = 0; m_aEntities[i].pszName != NULL; i++)
    {
        if (m_aEntities[i].cCode == cCode)
            return m_aEntities[i].wcChar;
    }
    return ' ';
}

// The character of the placeholder whose code lpsz points at; lpsz is left at its last byte. A
// marker typed before a character that is no code stands, with that character, for a space.
WCHAR CMarkupStatic::DecodePlaceholder(LPCTSTR& lpsz)
{
    TCHAR ch = *lpsz;
    if (ch == NUMERIC_CODE && IsContinuation(lpsz[1]) && IsContinuation(lpsz[2]))
    {
        WCHAR wch = (WCHAR)((((BYTE)lpsz[1] & 0x3F) << 6) | ((BYTE)lpsz[2] & 0x3F));
        lpsz += 2;
        return wch;
    }
    if ((BYTE)ch >= 0x80)
    {
        const unsigned char* p = (const unsigned char*)lpsz;
        DecodeUtf8(p, p + 4);
        lpsz = (LPCTSTR)p - 1;
        return L' ';
    }
    return DecodeEntity(ch);
}

// The character at lpsz (not at the end) of a pass's text: a placeholder, a UTF-8 sequence or an
// ASCII byte; lpsz is left past it. FALSE for a marker that ends the text, which stands for nothing.
// The drawing and the reading both decode the text with it.
BOOL CMarkupStatic::ReadCharacter(LPCTSTR& lpsz, DWORD& dwCode)
{
    TCHAR ch = *lpsz;
    if (ch == ENTITY_MARKER)
    {
        if (*++lpsz == '\0')
            return FALSE;
        dwCode = DecodePlaceholder(lpsz);
        lpsz++;
        return TRUE;
    }
    if ((BYTE)ch >= 0x80)
    {
        const unsigned char* p = (const unsigned char*)lpsz;
        dwCode = DecodeUtf8(p, p + 4);
        lpsz = (LPCTSTR)p;
        return TRUE;
    }
    dwCode = (BYTE)ch;
    lpsz++;
    return TRUE;
}

// A word runs up to and including the next space, or up to a line feed (which becomes its
// trailing space), or to the end. CR is dropped; a placeholder becomes its character, and its
// code byte (never a space) does not end the word. The text is UTF-8; the word is UTF-16, and a
// character is always taken whole.
std::wstring CMarkupStatic::GetNextWord(LPCTSTR& lpsz, BOOL& bLineFeed)
{
    std::wstring strWord;
    AppendNextWord(lpsz, bLineFeed, strWord);
    return strWord;
}

// GetNextWord, appending the word to strWord.
void CMarkupStatic::AppendNextWord(LPCTSTR& lpsz, BOOL& bLineFeed, std::wstring& strWord)
{
    bLineFeed = FALSE;
    if (*lpsz == '\0')
        return;
    for (;;)
    {
        if (*lpsz == '\r')
        {
            lpsz++;
            if (*lpsz == '\0')
                break;
        }
        if (*lpsz == '\n')
        {
            strWord += L' ';
            lpsz++;
            bLineFeed = TRUE;
            break;
        }
        DWORD dwCode;
        if (!ReadCharacter(lpsz, dwCode))
            break;
        if (dwCode < 0x10000)
            strWord += (WCHAR)dwCode;
        else
            AppendUtf16(strWord, dwCode);
        // Only a typed space ends the word (its last byte is the space itself).
        if (lpsz[-1] == ' ' || *lpsz == '\0')
            break;
    }
}

// Lays the run out from x on the current line: each pass of the loop measures one line, then
// draws it. Returns where the last line drawn ends (relative to rc.left); rc.top follows the lines.
// In a paint pass (pPass) the run is measured with the run font's cached widths, and its font and
// colours go into the DC only for a line that is drawn.
int CMarkupStatic::DrawRun(HDC hDC, LPCTSTR lpszText, RECT& rc, int x, CMarkupPass* pPass)
{
    if (IsBelowBottom(rc))
        return 0;

    if (pPass == NULL)
        ::SetTextJustification(hDC, 0, 0);
    int nResult = 0;
    LPCTSTR lpsz = lpszText;

    // Leading spaces are drawn in the middle of a line, dropped at its start.
    std::wstring strLine;
    while (*lpsz == ' ')
    {
        if (x != 0)
            strLine += L' ';
        lpsz++;
    }

    for (;;)
    {
        SIZE sizeLine = { 0, 0 };
        BOOL bLineFeed = FALSE;
        if (!MeasureLine(hDC, pPass, lpsz, strLine, rc, x, sizeLine, bLineFeed))
            break;
        nResult = AddSaturated(x, sizeLine.cx);
        if (m_bInAnchor)
            NoteLinkLine(AddSaturated(rc.left, x), sizeLine);
        DrawLine(hDC, pPass, strLine, rc, x, sizeLine.cy, *lpsz != '\0' || bLineFeed);
        x = 0;
        if (pPass == NULL)
            ::SetTextJustification(hDC, 0, 0);
        strLine.clear();
    }

    if (pPass == NULL)
        ::SetTextJustification(hDC, 0, 0);
    rc.top = m_nCurrentY > rc.bottom ? rc.bottom : m_nCurrentY;
    return nResult;
}

// Adds words from lpsz to strLine while it fits between x and the right edge, up to a line feed
// or the end; the first word of a line always goes on (a word wider than a line overflows instead
// of being split). sizeLine is then the extent of strLine; FALSE when the line is empty.
BOOL CMarkupStatic::MeasureLine(HDC hDC, CMarkupPass* pPass, LPCTSTR& lpsz, std::wstring& strLine, const RECT& rc, int x,
                                SIZE& sizeLine, BOOL& bLineFeed)
{
    // In a pass a word in the run font alone is measured once, from the cached widths: the extent
    // of such a line is the sum of those of its words (text extents add up, character by
    // character). Once the line holds a character of a covering face, and always without a pass,
    // the line is measured whole with each word added, as the platform gives it: the faces of a
    // word's neighbours decide how it is drawn. A line is not measured again for drawing, except
    // for one of leading spaces only that the next word did not join.
    BOOL bLineMeasured = FALSE;
    BOOL bSumming = pPass != NULL;  // sizeLine (once measured) is the sum of the widths of strLine
    std::wstring strTry;
    for (;;)
    {
        LPCTSTR lpszWord = lpsz;
        size_t nLine = strLine.size();
        strTry.assign(strLine);
        AppendNextWord(lpsz, bLineFeed, strTry);
        SIZE size = { 0, 0 };
        SIZE sizeWord = { 0, 0 };
        if (bSumming && !bLineMeasured)
            bLineMeasured = bSumming = SumWidths(hDC, *pPass, strLine.data(), (int)nLine, sizeLine);
        if (bSumming)
            bSumming = SumWidths(hDC, *pPass, strTry.data() + nLine, (int)(strTry.size() - nLine), sizeWord);
        if (bSumming)
        {
            size.cx = AddSaturated(sizeLine.cx, sizeWord.cx);
            size.cy = sizeWord.cy;
        }
        else
        {
            size = MeasureWhole(hDC, pPass, strTry.data(), (int)strTry.size());
        }
        // Too wide when the line would end less than 3 pixels before the right edge.
        BOOL bTooWide = size.cx >= (long long)rc.right - rc.left - x - 2;
        if (!bTooWide || strLine.empty())
        {
            strLine.swap(strTry);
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
    if (strLine.empty())
        return FALSE;
    if (!bLineMeasured)
        sizeLine = MeasureWhole(hDC, pPass, strLine.data(), (int)strLine.size());
    return TRUE;
}

// Draws the line at x on the current line when its height cy still fits above the bottom, and
// moves the current line down when more text follows (bMore). In a pass, a line that starts below
// the client area or right of it (by more than any glyph reaches back) is not drawn: it would
// paint nothing.
void CMarkupStatic::DrawLine(HDC hDC, CMarkupPass* pPass, const std::wstring& strLine, const RECT& rc, int x, int cy,
                             BOOL bMore)
{
    if (m_nCurrentY > (long long)rc.bottom - cy)
        return;
    int xLine = AddSaturated(rc.left, x);
    if (pPass == NULL)
    {
        m_fallback.Draw(hDC, xLine, m_nCurrentY, strLine.data(), (int)strLine.size());
    }
    else if (m_nCurrentY < pPass->rcClient.bottom && !IsBeyondRight(*pPass, x))
    {
        UseRunFontAndColours(*pPass);
        if (!DrawShortLine(hDC, *pPass, xLine, strLine))
            m_fallback.Draw(hDC, xLine, m_nCurrentY, strLine.data(), (int)strLine.size());
    }
    if (bMore)
        m_nCurrentY = AddSaturated(m_nCurrentY, cy);
}
