// ColorText.cpp: CColorSpec, colour texts in the decimal, hexadecimal and name forms
#include "ColorText.h"
#include <cstdlib>
#include <cctype>

// The colour keywords of CSS Color Level 3, spelt with "Gray" (LightGrey is the one exception),
// in alphabetical order.
const CColorSpec::NAMED_COLOR CColorSpec::m_aNamedColors[] =
{
    { RGB(240, 248, 255), "AliceBlue" },
    { RGB(250, 235, 215), "AntiqueWhite" },
    { RGB(0, 255, 255), "Aqua" },
    { RGB(127, 255, 212), "Aquamarine" },
    { RGB(240, 255, 255), "Azure" },
    { RGB(245, 245, 220), "Beige" },
    { RGB(255, 228, 196), "Bisque" },
    { RGB(0, 0, 0), "Black" },
    { RGB(255, 235, 205), "BlanchedAlmond" },
    { RGB(0, 0, 255), "Blue" },
    { RGB(138, 43, 226), "BlueViolet" },
    { RGB(165, 42, 42), "Brown" },
    { RGB(222, 184, 135), "Burlywood" },
    { RGB(95, 158, 160), "CadetBlue" },
    { RGB(127, 255, 0), "Chartreuse" },
    { RGB(210, 105, 30), "Chocolate" },
    { RGB(255, 127, 80), "Coral" },
    { RGB(100, 149, 237), "CornflowerBlue" },
    { RGB(255, 248, 220), "Cornsilk" },
    { RGB(220, 20, 60), "Crimson" },
    { RGB(0, 255, 255), "Cyan" },
    { RGB(0, 0, 139), "DarkBlue" },
    { RGB(0, 139, 139), "DarkCyan" },
    { RGB(184, 134, 11), "DarkGoldenRod" },
    { RGB(169, 169, 169), "DarkGray" },
    { RGB(0, 100, 0), "DarkGreen" },
    { RGB(189, 183, 107), "DarkKhaki" },
    { RGB(139, 0, 139), "DarkMagenta" },
    { RGB(85, 107, 47), "DarkOliveGreen" },
    { RGB(255, 140, 0), "DarkOrange" },
    { RGB(153, 50, 204), "DarkOrchid" },
    { RGB(139, 0, 0), "DarkRed" },
    { RGB(233, 150, 122), "DarkSalmon" },
    { RGB(143, 188, 143), "DarkSeaGreen" },
    { RGB(72, 61, 139), "DarkSlateBlue" },
    { RGB(47, 79, 79), "DarkSlateGray" },
    { RGB(0, 206, 209), "DarkTurquoise" },
    { RGB(148, 0, 211), "DarkViolet" },
    { RGB(255, 20, 147), "DeepPink" },
    { RGB(0, 191, 255), "DeepSkyBlue" },
    { RGB(105, 105, 105), "DimGray" },
    { RGB(30, 144, 255), "DodgerBlue" },
    { RGB(178, 34, 34), "FireBrick" },
    { RGB(255, 250, 240), "FloralWhite" },
    { RGB(34, 139, 34), "ForestGreen" },
    { RGB(255, 0, 255), "Fuchsia" },
    { RGB(220, 220, 220), "Gainsboro" },
    { RGB(248, 248, 255), "GhostWhite" },
    { RGB(255, 215, 0), "Gold" },
    { RGB(218, 165, 32), "GoldenRod" },
    { RGB(128, 128, 128), "Gray" },
    { RGB(0, 128, 0), "Green" },
    { RGB(173, 255, 47), "GreenYellow" },
    { RGB(240, 255, 240), "HoneyDew" },
    { RGB(255, 105, 180), "HotPink" },
    { RGB(205, 92, 92), "IndianRed" },
    { RGB(75, 0, 130), "Indigo" },
    { RGB(255, 255, 240), "Ivory" },
    { RGB(240, 230, 140), "Khaki" },
    { RGB(230, 230, 250), "Lavender" },
    { RGB(255, 240, 245), "LavenderBlush" },
    { RGB(124, 252, 0), "Lawngreen" },
    { RGB(255, 250, 205), "LemonChiffon" },
    { RGB(173, 216, 230), "LightBlue" },
    { RGB(240, 128, 128), "LightCoral" },
    { RGB(224, 255, 255), "LightCyan" },
    { RGB(250, 250, 210), "LightGoldenRodYellow" },
    { RGB(144, 238, 144), "LightGreen" },
    { RGB(211, 211, 211), "LightGrey" },
    { RGB(255, 182, 193), "LightPink" },
    { RGB(255, 160, 122), "LightSalmon" },
    { RGB(32, 178, 170), "LightSeaGreen" },
    { RGB(135, 206, 250), "LightSkyBlue" },
    { RGB(119, 136, 153), "LightSlateGray" },
    { RGB(176, 196, 222), "LightSteelBlue" },
    { RGB(255, 255, 224), "LightYellow" },
    { RGB(0, 255, 0), "Lime" },
    { RGB(50, 205, 50), "LimeGreen" },
    { RGB(250, 240, 230), "Linen" },
    { RGB(255, 0, 255), "Magenta" },
    { RGB(128, 0, 0), "Maroon" },
    { RGB(102, 205, 170), "MediumAquamarine" },
    { RGB(0, 0, 205), "MediumBlue" },
    { RGB(186, 85, 211), "MediumOrchid" },
    { RGB(147, 112, 219), "MediumPurple" },
    { RGB(60, 179, 113), "MediumSeaGreen" },
    { RGB(123, 104, 238), "MediumSlateBlue" },
    { RGB(0, 250, 154), "MediumSpringGreen" },
    { RGB(72, 209, 204), "MediumTurquoise" },
    { RGB(199, 21, 133), "MediumVioletRed" },
    { RGB(25, 25, 112), "MidnightBlue" },
    { RGB(245, 255, 250), "MintCream" },
    { RGB(255, 228, 225), "MistyRose" },
    { RGB(255, 228, 181), "Moccasin" },
    { RGB(255, 222, 173), "NavajoWhite" },
    { RGB(0, 0, 128), "Navy" },
    { RGB(253, 245, 230), "OldLace" },
    { RGB(128, 128, 0), "Olive" },
    { RGB(107, 142, 35), "OliveDrab" },
    { RGB(255, 165, 0), "Orange" },
    { RGB(255, 69, 0), "OrangeRed" },
    { RGB(218, 112, 214), "Orchid" },
    { RGB(238, 232, 170), "PaleGoldenRod" },
    { RGB(152, 251, 152), "PaleGreen" },
    { RGB(175, 238, 238), "PaleTurquoise" },
    { RGB(219, 112, 147), "PaleVioletRed" },
    { RGB(255, 239, 213), "PapayaWhip" },
    { RGB(255, 218, 185), "PeachPuff" },
    { RGB(205, 133, 63), "Peru" },
    { RGB(255, 192, 203), "Pink" },
    { RGB(221, 160, 221), "Plum" },
    { RGB(176, 224, 230), "PowderBlue" },
    { RGB(128, 0, 128), "Purple" },
    { RGB(255, 0, 0), "Red" },
    { RGB(188, 143, 143), "RosyBrown" },
    { RGB(65, 105, 225), "RoyalBlue" },
    { RGB(139, 69, 19), "SaddleBrown" },
    { RGB(250, 128, 114), "Salmon" },
    { RGB(244, 164, 96), "SandyBrown" },
    { RGB(46, 139, 87), "SeaGreen" },
    { RGB(255, 245, 238), "SeaShell" },
    { RGB(160, 82, 45), "Sienna" },
    { RGB(192, 192, 192), "Silver" },
    { RGB(135, 206, 235), "SkyBlue" },
    { RGB(106, 90, 205), "SlateBlue" },
    { RGB(112, 128, 144), "SlateGray" },
    { RGB(255, 250, 250), "Snow" },
    { RGB(0, 255, 127), "SpringGreen" },
    { RGB(70, 130, 180), "SteelBlue" },
    { RGB(210, 180, 140), "Tan" },
    { RGB(0, 128, 128), "Teal" },
    { RGB(216, 191, 216), "Thistle" },
    { RGB(255, 99, 71), "Tomato" },
    { RGB(64, 224, 208), "Turquoise" },
    { RGB(238, 130, 238), "Violet" },
    { RGB(245, 222, 179), "Wheat" },
    { RGB(255, 255, 255), "White" },
    { RGB(245, 245, 245), "WhiteSmoke" },
    { RGB(255, 255, 0), "Yellow" },
    { RGB(154, 205, 50), "YellowGreen" },
};
// The header declares the array without a bound, so its size is known only here, after the
// initialiser; the count must stay below the table and follows by itself when an entry is added.
// It is a compile-time constant, so ParseName can also run for a colour object built during static
// initialisation.
const int CColorSpec::m_nNamedColors = sizeof(m_aNamedColors) / sizeof(m_aNamedColors[0]);

CColorSpec::CColorSpec(LPCSTR lpszColor)
    : m_crColor(0), m_bExact(FALSE)
{
    // Parse can be called again later on the same object, which then holds the colour of the
    // newest text only.
    Parse(lpszColor);
}

CColorSpec::~CColorSpec()
{
}

// The first sign present decides the form: a comma, then "#", else a name.
void CColorSpec::Parse(LPCSTR lpszColor)
{
    // Both members are reset before anything is read, because the parsers return without touching
    // them when they give up: a NULL text, a "#" text of the wrong length and an unknown name all
    // end as black and not exact, with nothing left from an earlier call.
    m_crColor = 0;
    m_bExact = FALSE;
    if (lpszColor == NULL)
        return;
    const unsigned char* psz = (const unsigned char*)lpszColor;
    // The comma is looked for first, so "#12,34" is read as decimal: atoi finds no number in
    // "#12", and the result is RGB(0, 34, 0), not exact.
    if (_mbschr(psz, ',') != NULL)
        ParseDecimal(lpszColor);
    else if (_mbschr(psz, '#') != NULL)
        ParseHex(lpszColor);
    else
        ParseName(lpszColor);
}

// "red,green,blue"; a missing blue is 0 and every component keeps its low 8 bits.
void CColorSpec::ParseDecimal(LPCSTR lpszColor)
{
    // atoi skips leading white space, stops at the first character that is no digit, here normally
    // the comma, and gives 0 where no number stands.
    int nRed = atoi(lpszColor);
    // The 1 is added without a NULL check, so the text must hold a comma; Parse calls this method
    // only after finding one.
    LPCSTR pszGreen = (LPCSTR)_mbschr((const unsigned char*)lpszColor, ',') + 1;
    int nGreen = atoi(pszGreen);
    LPCSTR pszComma = (LPCSTR)_mbschr((const unsigned char*)pszGreen, ',');
    // Text after a third number is ignored here: "1,2,3,4" gives blue 3, and only the exactness
    // test tells it from "1,2,3".
    int nBlue = pszComma != NULL ? atoi(pszComma + 1) : 0;
    // The mask wraps out-of-range numbers instead of clamping them: 300 becomes 44, 256 becomes 0
    // and -1 becomes 255.
    m_crColor = RGB(nRed & 0xFF, nGreen & 0xFF, nBlue & 0xFF);
    // Exactness is judged on the text itself, since the masked components no longer show whether a
    // number was out of range or absent.
    m_bExact = IsExactDecimal(lpszColor);
}

// Three numbers from 0 to 255, each with spaces around it at most, and two commas between them.
BOOL CColorSpec::IsExactDecimal(LPCSTR lpszColor)
{
    LPCSTR p = lpszColor;
    for (int i = 0; i < 3; i++)
    {
        // Only the space is skipped; a tab, which atoi would pass over, makes the text inexact.
        while (*p == ' ')
            p++;
        int nDigits = 0, nValue = 0;
        // Stopping after four digits keeps nValue at 9999 or less, so a long run of digits cannot
        // overflow it. "0255" still passes as 255, while "00255" stops before its last 5, which is
        // not the separator expected next, and fails.
        for (; isdigit((unsigned char)*p) && nDigits < 4; p++, nDigits++)
            nValue = nValue * 10 + (*p - '0');
        while (*p == ' ')
            p++;
        // The first two numbers must be followed by a comma and the third by the end of the text,
        // so both "1,2" and "1,2,3,4" fail.
        if (nDigits == 0 || nValue > 255 || *p != (i < 2 ? ',' : '\0'))
            return FALSE;
        // After the third number this steps past the terminator, which does no harm because the
        // loop ends without reading p again.
        p++;
    }
    return TRUE;
}

// "#rrggbb", exactly 7 characters, "#" anywhere; each pair read as far as it has hex digits.
void CColorSpec::ParseHex(LPCSTR lpszColor)
{
    // The length counts bytes, including the "#"; a text of another length keeps the black that
    // Parse has set.
    if (lstrlenA(lpszColor) != 7)
        return;
    // Like the comma in ParseDecimal, the "#" must be present, which Parse has checked.
    LPCSTR pszDigits = (LPCSTR)_mbschr((const unsigned char*)lpszColor, '#') + 1;
    int nComponents[3] = { 0, 0, 0 };
    // This is 6 when "#" comes first and less when it stands further on. "1#23456" leaves five
    // digits, read as 23, 45 and 6, which gives RGB(35, 69, 6).
    int nLength = lstrlenA(pszDigits);
    for (int i = 0; i < 3; i++)
    {
        // The zeroed third element ends the string for strtoul, and a pair beyond the end of the
        // text stays empty and reads as 0.
        char szPair[3] = { 0, 0, 0 };
        for (int j = 0; j < 2 && 2 * i + j < nLength; j++)
            szPair[j] = pszDigits[2 * i + j];
        // A pair counts up to its first character that is no hex digit: "1g" gives 1 and "g1"
        // gives 0.
        nComponents[i] = (int)(strtoul(szPair, NULL, 16) & 0xFF);
    }
    // A COLORREF holds red in its lowest byte, so the pairs cannot be read as one number:
    // "#FF8000" becomes 0x000080FF.
    m_crColor = RGB(nComponents[0], nComponents[1], nComponents[2]);
    // With "#" first and the length already known to be 7, six hex digits in a row are the whole
    // rest of the text.
    m_bExact = pszDigits == lpszColor + 1 && strspn(pszDigits, "0123456789abcdefABCDEF") == 6;
}

// Every name begins with an ASCII letter, which only that letter in either case can match: the
// names with another first letter are not compared.
void CColorSpec::ParseName(LPCSTR lpszColor)
{
    // Setting bit 0x20 turns an ASCII capital into its small letter, "R" (0x52) into "r" (0x72).
    // An empty text gives a space here, which begins no name, so nothing matches.
    char chFirst = (char)(lpszColor[0] | 0x20);
    for (int i = 0; i < m_nNamedColors; i++)
    {
        // Both sides are cast to char so that they compare alike whether char is signed or not. A
        // new name must also begin with an ASCII letter for this shortcut to hold.
        if ((char)(m_aNamedColors[i].pszName[0] | 0x20) != chFirst)
            continue;
        // The whole text must equal the name apart from case, so "red " with a trailing space is
        // not found.
        if (_mbsicmp((const unsigned char*)lpszColor, (const unsigned char*)m_aNamedColors[i].pszName) == 0)
        {
            m_crColor = m_aNamedColors[i].crColor;
            // "Black" has the same value as a failed parse, 0, and only this flag tells the two
            // apart.
            m_bExact = TRUE;
            // No name occurs twice, so the first match is the only one; colours may repeat, as
            // with Aqua and Cyan.
            return;
        }
    }
}
