// MarkupEntities.cpp: the entity table, and entities and character references replaced
#include "MarkupEntities.h"
#include "MarkupDiagnostics.h"
#include "Utf8Text.h"

// An entity's code is its row plus FIRST_CODE; the order matters for replacement: "&amp;" first,
// so that "&amp;lt;" stays the text "&lt;".
const CMarkupEntities::ENTITY CMarkupEntities::m_aEntities[] =
{
    { "&amp;", 0x0026 },
    { "&bull;", 0x2022 },
    { "&copy;", 0x00A9 },
    { "&euro;", 0x20AC },
    { "&gt;", 0x003E },
    { "&iquest;", 0x00BF },
    { "&lt;", 0x003C },
    { "&nbsp;", 0x0020 },  // a plain space that binds the words on either side
    { "&para;", 0x00B6 },
    { "&pound;", 0x00A3 },
    { "&quot;", 0x0022 },
    { "&reg;", 0x00AE },
    { "&trade;", 0x2122 },
};
const int CMarkupEntities::m_nEntities = sizeof(m_aEntities) / sizeof(m_aEntities[0]);

namespace
{
inline BOOL IsDigit(char ch, BOOL bHex)
{
    return (ch >= '0' && ch <= '9') || (bHex && ((ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')));
}

inline int DigitValue(char ch)
{
    return ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
}
}  // namespace

// "&#NNNN;" or "&#xHHHH;" at psz: its length and code point, or 0 when it is not one that names a
// character (no digits, no ';', above U+10FFFF, a surrogate or U+0000): such text stays as typed.
int CMarkupEntities::ReadNumericReference(LPCSTR psz, int nLength, DWORD& dwCode)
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
void CMarkupEntities::AppendCharacterReference(std::string& strResult, DWORD dwCode)
{
    if (dwCode >= 0x80)
    {
        AppendUtf8(strResult, dwCode);
        return;
    }
    strResult += (char)ENTITY_MARKER;
    strResult += (char)NUMERIC_CODE;
    strResult += (char)(0x80 | (dwCode >> 6));
    strResult += (char)(0x80 | (dwCode & 0x3F));
}

// Every named entity becomes the marker byte and its code, so that no entity can form a tag, and
// every numeric reference its character. One scan from the front does it: a name runs from '&' to
// the first ';' with letters between, so no two occurrences can overlap, and no placeholder can
// become part of a name. That gives the result of replacing the names one after another in the
// table's order. The text is UTF-8; every byte of a name or reference is ASCII. A checker's
// diagnostics hear of every replacement and of every '&' left as typed.
CStringA CMarkupEntities::ReplaceEntities(const CStringA& strText, IMarkupDiagnostics* pDiagnostics)
{
    const int nLength = strText.GetLength();
    LPCSTR pszText = strText;
    int nAmpersand = strText.Find('&');
    if (nAmpersand < 0)
        return strText;
    std::string strResult;
    strResult.reserve(nLength);
    int nStart = 0;
    while (nAmpersand >= 0)
    {
        int nEntity = FindEntityAt(pszText + nAmpersand, nLength - nAmpersand);
        DWORD dwCode = 0;
        int nReference = nEntity >= 0 ? 0 : ReadNumericReference(pszText + nAmpersand, nLength - nAmpersand, dwCode);
        if (nEntity >= 0 || nReference > 0)
        {
            strResult.append(pszText + nStart, nAmpersand - nStart);
            size_t nPassStart = strResult.size();
            if (nEntity >= 0)
            {
                strResult += (char)ENTITY_MARKER;
                strResult += (char)(FIRST_CODE + nEntity);
                nStart = nAmpersand + lstrlenA(m_aEntities[nEntity].pszName);
            }
            else
            {
                AppendCharacterReference(strResult, dwCode);
                nStart = nAmpersand + nReference;
            }
            if (pDiagnostics != NULL)
                pDiagnostics->OnReplacement(nAmpersand, nStart - nAmpersand, (int)nPassStart, (int)(strResult.size() - nPassStart));
        }
        else if (pDiagnostics != NULL)
        {
            pDiagnostics->OnAmpersandText(nAmpersand);
        }
        nAmpersand = strText.Find('&', nStart > nAmpersand ? nStart : nAmpersand + 1);
    }
    strResult.append(pszText + nStart, nLength - nStart);
    return CStringA(strResult.data(), (int)strResult.size());
}

// The row of the entity whose name the text begins with (case counts), or -1.
int CMarkupEntities::FindEntityAt(LPCSTR psz, int nLength)
{
    for (int i = 0; i < m_nEntities; i++)
    {
        int nNameLength = lstrlenA(m_aEntities[i].pszName);
        if (nNameLength <= nLength && memcmp(psz, m_aEntities[i].pszName, nNameLength) == 0)
            return i;
    }
    return -1;
}

LPCSTR CMarkupEntities::GetEntity(int nIndex, WCHAR* pwcChar)
{
    if (nIndex < 0 || nIndex >= m_nEntities)
        return NULL;
    if (pwcChar != NULL)
        *pwcChar = m_aEntities[nIndex].wcChar;
    return m_aEntities[nIndex].pszName;
}

WCHAR CMarkupEntities::DecodeEntity(char cCode)
{
    static_assert(FIRST_CODE + sizeof(m_aEntities) / sizeof(m_aEntities[0]) <= NUMERIC_CODE,
                  "an entity's code would be the code of a character reference");
    int nEntity = (BYTE)cCode - FIRST_CODE;
    return nEntity >= 0 && nEntity < m_nEntities ? m_aEntities[nEntity].wcChar : L' ';
}
