// CharProperties.h: the Unicode properties the break rules read, per code point, and walking
// UTF-16 by code points (markup's break code only)
#pragma once

#include <windows.h>
#include "UnicodeClasses.h"

// The packed properties of a code point (CHAR_* in UnicodeClasses.h, generated from the Unicode
// Character Database); dwCode must be at most U+10FFFF.
unsigned CharProperties(DWORD dwCode);

inline int LineClassOf(unsigned nProps) { return nProps & CHAR_LINE_MASK; }
inline int GraphemeClassOf(unsigned nProps) { return nProps >> CHAR_GRAPHEME_SHIFT & CHAR_GRAPHEME_MASK; }

// The code point at psz[i] (i < n) and the number of units it takes: a surrogate pair is one code
// point, a lone surrogate stands for itself.
inline DWORD CodePointAt(const WCHAR* psz, int i, int n, int* pnUnits)
{
    DWORD w = psz[i];
    if (w >= 0xD800 && w < 0xDC00 && i + 1 < n && psz[i + 1] >= 0xDC00 && psz[i + 1] < 0xE000)
    {
        *pnUnits = 2;
        return 0x10000 + ((w - 0xD800) << 10) + (psz[i + 1] - 0xDC00);
    }
    *pnUnits = 1;
    return w;
}
