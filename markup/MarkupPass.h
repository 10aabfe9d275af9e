// MarkupPass.h: CMarkupPass, the state of one paint pass of CMarkupStatic
#pragma once

#include "MarkupStatic.h"
#include "RunFontCache.h"
#include <climits>
#include <string>
#include <vector>

// The markup still to be processed (UTF-8) is the pass text (*pText, the control's, not a copy) from
// nPos on: a step "removes" characters from the front by moving nPos, so that a pass stays linear
// in the length of the text.
struct CMarkupPass
{
    CDC* pDC;
    CRect rcClient;
    const CString* pText;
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
    // The run font is made only when a run needs it (RunFont): lfRun describes it, and once
    // bRunFontMade, pRunFont is its cache entry (NULL when it could not be made) and tmRun its metrics.
    LOGFONTW lfRun;
    BOOL bRunFontMade;
    BOOL bRuns;  // a run step has set lfRun
    CRunFontCache::ENTRY* pRunFont;
    TEXTMETRICW tmRun;
    // The widths of the cache stand for GetTextExtentPoint32 in this DC (no character extra,
    // no scaling).
    BOOL bMeasureByWidths;
    // Hot spots below the bottom may be left to measure later (MarkupSpots.cpp): the DC is a
    // display's, so a DC of the window measures the same, and widths stand for the platform's.
    BOOL bDeferSpots;
    // Runs of one word that lie right of the client area, after nX: their widths are added to nX
    // only when something needs the exact place (a hot spot, a run that may be drawn), so that
    // their fonts need not be made at all when nothing does. Some widths may be known already
    // (nWidth not -1; nPendingKnown is their sum): they show that the line lies far enough right.
    // Words in a row in one font whose characters all stay in it are kept as one (their widths add
    // up), so that a long line of short runs costs no more than its text.
    struct PENDING_WORD
    {
        int nFont;            // index into aPendingFonts
        int nStart, nLength;  // the word in strPending
        BOOL bPlain;          // no character at or above U+00A0
        LONG nWidth;
        BOOL bLink;           // a link word: kept apart from its neighbours, its place is wanted
    };
    std::vector<LOGFONTW> aPendingFonts;  // the fonts of the pending words, each once in a row
    std::wstring strPending;              // the pending words' text, one after another
    std::vector<PENDING_WORD> aPendingWords;
    std::vector<int> anUnmeasured;  // indices into aPendingWords of the words not measured yet
    long long nPendingKnown;
    BOOL bPendingPlain;             // every pending word is plain
    // The link words among the pending words (nWord indexes aPendingWords): their hot spots and
    // link lines are placed once the widths before them are known (MarkupSpots.cpp).
    std::vector<CMarkupStatic::LINK_WORD> aPendingLinks;
    std::wstring strWord;           // the run's word, while the run step decides where it goes
    // What the pass last put into the DC: the font, and the colours once bDCColours.
    HFONT hDCFont;
    BOOL bDCColours;
    COLORREF crDCText;
    COLORREF crDCBk;
    // Where the last search for each of two characters found it (an index into *pText, -1 for
    // none): the front only moves on, so a later search from before that place finds it again.
    TCHAR achFound[2];
    int anFound[2];
    // Anchors opened so far, and the one whose link the reader last added to.
    int nAnchor = 0;
    int nReadAnchor = 0;

    CMarkupPass() : pText(NULL), nPendingKnown(0), bPendingPlain(TRUE), achFound{ 0, 0 }, anFound{ -1, -1 } {}

    LPCTSTR Front() const { return (LPCTSTR)*pText + nPos; }
    int FrontLength() const { return pText->GetLength() - nPos; }
    // Index of the first ch at or after the front, relative to the front; -1 when there is none.
    // Remembered, so that asking again (a FONT tag without '>' asks at every '<') scans nothing.
    int FindFromFront(TCHAR ch)
    {
        int nSlot = achFound[0] == ch ? 0 : achFound[1] == ch ? 1 : -1;
        if (nSlot < 0 || (anFound[nSlot] >= 0 && anFound[nSlot] < nPos))
        {
            if (nSlot < 0)
            {
                nSlot = achFound[1] == 0 ? 1 : 0;
                achFound[nSlot] = ch;
            }
            anFound[nSlot] = pText->Find(ch, nPos);
        }
        return anFound[nSlot] < 0 ? -1 : anFound[nSlot] - nPos;
    }
    void RemoveFront(int nCount) { nPos += nCount; }
    // Where the open line is at least: nX and the pending widths known.
    long long LeastX() const { return nX + nPendingKnown; }
    void ForgetPendingWords()
    {
        aPendingFonts.clear();
        strPending.clear();
        aPendingWords.clear();
        anUnmeasured.clear();
        nPendingKnown = 0;
        bPendingPlain = TRUE;
        aPendingLinks.clear();
    }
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
