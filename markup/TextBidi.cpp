// TextBidi.cpp: bidirectional levels by the platform's itemizer, and the visual order of a line
#include "TextBidi.h"
#include <usp10.h>
#include <vector>

namespace
{
enum { LRI = 0x2066, RLI = 0x2067, FSI = 0x2068, PDI = 0x2069 };

WORD CharType2(WCHAR ch)
{
    WORD wType = 0;
    return ::GetStringTypeW(CT_CTYPE2, &ch, 1, &wType) ? wType : 0;
}

BOOL IsIsolateControl(WCHAR ch)
{
    return ch >= LRI && ch <= PDI;
}

// Explicit embeddings and overrides (LRE..RLO) and the isolates.
BOOL IsExplicitControl(WCHAR ch)
{
    return (ch >= 0x202A && ch <= 0x202E) || IsIsolateControl(ch);
}
}  // namespace

BOOL IsRightToLeftText(const WCHAR* psz, int nLength)
{
    int nIsolates = 0;
    for (int i = 0; i < nLength; i++)
    {
        WCHAR ch = psz[i];
        if (ch == LRI || ch == RLI || ch == FSI)
        {
            nIsolates++;
            continue;
        }
        if (ch == PDI)
        {
            if (nIsolates > 0)
                nIsolates--;
            continue;
        }
        if (nIsolates > 0)
            continue;
        WORD wType = CharType2(ch);
        if (wType == C2_LEFTTORIGHT)
            return FALSE;
        if (wType == C2_RIGHTTOLEFT)
            return TRUE;
    }
    return FALSE;
}

BOOL MayHaveRightToLeft(const WCHAR* psz, int nLength)
{
    for (int i = 0; i < nLength; i++)
    {
        WCHAR ch = psz[i];
        // Hebrew to the end of the Arabic blocks, the presentation forms, and the explicit controls.
        if ((ch >= 0x0590 && ch <= 0x08FF) || (ch >= 0xFB1D && ch <= 0xFDFF) || (ch >= 0xFE70 && ch <= 0xFEFF) ||
            IsExplicitControl(ch) || ch == 0x200F)
            return TRUE;
        // Right-to-left scripts outside the BMP (Cypriot to Adlam and the Arabic mathematical symbols).
        if (ch >= 0xD802 && ch <= 0xD803)
            return TRUE;
        if (ch == 0xD83A || ch == 0xD83B)
            return TRUE;
    }
    return FALSE;
}

int ResolveBidiLevels(const WCHAR* psz, int nLength, int nDirection, BYTE* pbLevels)
{
    int nLevel = nDirection == BIDI_AUTO ? (IsRightToLeftText(psz, nLength) ? 1 : 0) : nDirection == BIDI_RIGHT_TO_LEFT;
    for (int i = 0; i < nLength; i++)
        pbLevels[i] = (BYTE)nLevel;
    if (nLength <= 0)
        return nLevel;
    SCRIPT_CONTROL control;
    SCRIPT_STATE state;
    ZeroMemory(&control, sizeof(control));
    ZeroMemory(&state, sizeof(state));
    state.uBidiLevel = (WORD)nLevel;
    std::vector<SCRIPT_ITEM> aItems(nLength + 2);
    int nItems = 0;
    if (FAILED(::ScriptItemize(psz, nLength, nLength + 1, &control, &state, aItems.data(), &nItems)))
        return nLevel;
    for (int nItem = 0; nItem < nItems; nItem++)
    {
        int nEnd = nItem + 1 < nItems ? aItems[nItem + 1].iCharPos : nLength;
        for (int i = aItems[nItem].iCharPos; i < nEnd && i < nLength; i++)
            pbLevels[i] = (BYTE)aItems[nItem].a.s.uBidiLevel;
    }
    return nLevel;
}

void ResetTrailingWhitespace(const WCHAR* psz, int nLength, int nParagraphLevel, BYTE* pbLevels)
{
    // From the end backwards: a run of whitespace (and isolate controls) that ends the line or
    // stands before a separator takes the paragraph's level, and so does the separator.
    BOOL bReset = TRUE;
    for (int i = nLength; i-- > 0;)
    {
        WCHAR ch = psz[i];
        WORD wType = CharType2(ch);
        if (wType == C2_SEGMENTSEPARATOR || wType == C2_BLOCKSEPARATOR)
        {
            pbLevels[i] = (BYTE)nParagraphLevel;
            bReset = TRUE;
        }
        else if (wType == C2_WHITESPACE || IsIsolateControl(ch) || (ch >= 0x202A && ch <= 0x202E) || ch == 0x200B ||
                 ch == 0x200C || ch == 0x200D || ch == 0xFEFF)
        {
            // Explicit embeddings and zero-width characters are skipped over (they are removed
            // before the rule applies) without ending the run.
            if (bReset)
                pbLevels[i] = (BYTE)nParagraphLevel;
        }
        else
        {
            bReset = FALSE;
        }
    }
}

void ReorderByLevels(const BYTE* pbLevels, int n, int* pnVisualToLogical)
{
    for (int i = 0; i < n; i++)
        pnVisualToLogical[i] = i;
    if (n <= 1)
        return;
    std::vector<int> anLogicalToVisual(n);
    if (FAILED(::ScriptLayout(n, pbLevels, pnVisualToLogical, anLogicalToVisual.data())))
    {
        for (int i = 0; i < n; i++)
            pnVisualToLogical[i] = i;
    }
}
