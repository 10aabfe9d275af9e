// MarkupPass.h: CMarkupPass, the state of one paint pass of CMarkupStatic
#pragma once

#include "MarkupStatic.h"
#include "RunFontCache.h"
#include <climits>

// The markup still to be processed (UTF-8) is strText from nPos on: a step "removes" characters from the
// front by moving nPos, so that a pass stays linear in the length of the text.
struct CMarkupPass
{
    CString strText;
    int nPos;
    int nRemaining;
    CString strRun;
    RECT rcText;
    int nX;
    COLORREF crCurText;
    COLORREF crCurBk;
    COLORREF crDefText;
    COLORREF crDefBk;
    LOGFONTW lfCur;
    LOGFONTW lfBase;
    CString strHref;
    BOOL bFontSized;
    TEXTMETRICW tmRun;
    CRunFontCache runFonts;
    // What the pass last put into the DC: the font, and the colours once bDCColours.
    HFONT hDCFont;
    BOOL bDCColours;
    COLORREF crDCText;
    COLORREF crDCBk;
    // Anchors opened so far, and the one whose link the reader last added to.
    int nAnchor = 0;
    int nReadAnchor = 0;

    LPCTSTR Front() const { return (LPCTSTR)strText + nPos; }
    int FrontLength() const { return strText.GetLength() - nPos; }
    // Index of the first ch at or after the front, relative to the front; -1 when there is none.
    int FindFromFront(TCHAR ch) const
    {
        int nFound = strText.Find(ch, nPos);
        return nFound < 0 ? -1 : nFound - nPos;
    }
    void RemoveFront(int nCount) { nPos += nCount; }
};

// TRUE when rc leaves no room for a line: DrawRun draws and measures nothing then.
inline BOOL IsBelowBottom(const RECT& rc)
{
    return rc.top >= (long long)rc.bottom - 1;
}

// Additions that stop at the limits of int instead of overflowing.
inline int AddSaturated(int a, int b)
{
    long long n = (long long)a + b;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : (int)n;
}
inline int SubtractSaturated(int a, int b)
{
    long long n = (long long)a - b;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : (int)n;
}
