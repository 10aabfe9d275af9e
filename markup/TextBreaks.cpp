// TextBreaks.cpp: FindTextBreaks, the breaks of a whole text as the layout uses them: the default
// rules, word breaks in the scripts written without spaces, and never inside a grapheme cluster
#include "TextBreak.h"
#include "CharProperties.h"
#include "ThaiWords.h"
#include <usp10.h>
#include <vector>

namespace
{

// The buffers one call of FindTextBreaks reuses for its runs.
struct BREAK_BUFFERS
{
    std::vector<SCRIPT_ITEM> aItems;
    std::vector<SCRIPT_LOGATTR> aAttrs;
};

bool IsThai(DWORD dwCode)
{
    return dwCode >= 0x0E00 && dwCode < 0x0E80;
}

// The platform's soft breaks inside psz[iStart, iEnd) (one item of one script); FALSE when it
// gives none.
BOOL AddPlatformBreaks(const WCHAR* psz, int iStart, int iEnd, const SCRIPT_ANALYSIS& sa,
                       BREAK_BUFFERS& buffers, BYTE* pbBreak)
{
    int n = iEnd - iStart;
    buffers.aAttrs.resize(n);
    if (FAILED(::ScriptBreak(psz + iStart, n, &sa, buffers.aAttrs.data())))
        return FALSE;
    BOOL bAny = FALSE;
    for (int i = 1; i < n; ++i)
    {
        if (buffers.aAttrs[i].fSoftBreak)
        {
            pbBreak[iStart + i] = LINEBREAK_ALLOWED;
            bAny = TRUE;
        }
    }
    return bAny;
}

// Word breaks in a run of letters of class SA, psz[iStart, iEnd): item by item, the platform's,
// else (Thai) the word list's.
void AddWordBreaks(const WCHAR* psz, int iStart, int iEnd, BREAK_BUFFERS& buffers, BYTE* pbBreak)
{
    int n = iEnd - iStart;
    buffers.aItems.resize(n + 1);
    int nItems = 0;
    if (FAILED(::ScriptItemize(psz + iStart, n, n, NULL, NULL, buffers.aItems.data(), &nItems)))
        return;
    for (int k = 0; k < nItems; ++k)
    {
        int iItem = iStart + buffers.aItems[k].iCharPos;
        int iItemEnd = iStart + buffers.aItems[k + 1].iCharPos;
        if (AddPlatformBreaks(psz, iItem, iItemEnd, buffers.aItems[k].a, buffers, pbBreak))
            continue;
        if (IsThai(psz[iItem]))
            AddThaiWordBreaks(psz + iItem, iItemEnd - iItem, pbBreak + iItem);
    }
}

bool IsDictionaryScript(DWORD dwCode)
{
    return LineClassOf(CharProperties(dwCode)) == LB_SA;
}

// Every run of SA letters gets its word breaks.
void AddDictionaryBreaks(const WCHAR* psz, int nLength, BYTE* pbBreak)
{
    BREAK_BUFFERS buffers;
    int iRun = -1;
    int nUnits;
    for (int i = 0; i <= nLength; i += nUnits)
    {
        nUnits = 1;
        bool bIn = i < nLength && IsDictionaryScript(CodePointAt(psz, i, nLength, &nUnits));
        if (bIn && iRun < 0)
            iRun = i;
        else if (!bIn && iRun >= 0)
        {
            if (i - iRun > 1) // one unit has no inside to break
                AddWordBreaks(psz, iRun, i, buffers, pbBreak);
            iRun = -1;
        }
    }
}

// TRUE when some unit may join a cluster of more than one character (marks start at
// U+0300; below it only CR LF joins, where the rules never break anyway).
bool MayJoinClusters(const WCHAR* psz, int nLength)
{
    for (int i = 0; i < nLength; ++i)
        if (psz[i] >= 0x0300)
            return true;
    return false;
}

} // namespace

void FindTextBreaks(const WCHAR* psz, int nLength, BYTE* pbBreak)
{
    FindLineBreaks(psz, nLength, pbBreak);
    if (nLength < 2 || !MayJoinClusters(psz, nLength))
        return;
    AddDictionaryBreaks(psz, nLength, pbBreak);
    std::vector<BYTE> abCluster(nLength + 1);
    FindGraphemeBoundaries(psz, nLength, abCluster.data());
    for (int i = 1; i < nLength; ++i)
        if (pbBreak[i] == LINEBREAK_ALLOWED && !abCluster[i])
            pbBreak[i] = LINEBREAK_NONE;
}
