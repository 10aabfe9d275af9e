// TextBreak.h: where a line may break and where a grapheme cluster starts in UTF-16 text, by the
// Unicode line breaking rules (UAX #14) and extended grapheme clusters (UAX #29), Unicode 15.0
#pragma once

#include <windows.h>

// What may happen before a unit of the text.
enum LINEBREAK
{
    LINEBREAK_NONE = 0,      // no break here (inside a word, a pair, or before the first unit)
    LINEBREAK_ALLOWED = 1,   // a line may break here
    LINEBREAK_MANDATORY = 2, // a line must break here (after a line feed, CR, NEL, U+2028, U+2029, VT, FF; and at the end)
};

// All three take any UTF-16 (lone surrogates stand for themselves, U+FFFF too) and are linear in
// nLength; none of them allocates memory per character. A negative nLength writes nothing.

// The rules' default breaks. pbBreak gets nLength + 1 entries: pbBreak[i] says whether a line may
// break before unit i. pbBreak[0] is LINEBREAK_NONE; pbBreak[nLength] is LINEBREAK_MANDATORY for
// nLength > 0; the second unit of a surrogate pair is always LINEBREAK_NONE.
// Thai, Lao, Khmer and Myanmar (class SA) get no breaks between their letters here, as the
// default rules say; FindTextBreaks adds word breaks in them.
void FindLineBreaks(const WCHAR* psz, int nLength, BYTE* pbBreak);

// pbBoundary gets nLength + 1 entries: TRUE where an extended grapheme cluster starts (and at
// nLength), FALSE inside one. TRUE at 0 and nLength for nLength > 0; FALSE inside a surrogate pair;
// pbBoundary[0] is FALSE for an empty text.
void FindGraphemeBoundaries(const WCHAR* psz, int nLength, BYTE* pbBoundary);

// The breaks the layout uses for a whole text, in one call: FindLineBreaks, then
//  - in a run of Thai, Lao, Khmer or Myanmar letters, a break between words: the platform's
//    ScriptBreak where it gives soft breaks in the run, else, for Thai, a break before each word
//    of the compiled-in Thai word list (the fewest words that cover most of the run);
//  - no allowed break inside a grapheme cluster.
// pbBreak as for FindLineBreaks. Allocates a few buffers per call (none for text below U+0300).
// Under Wine ScriptBreak gives no soft breaks for any of these scripts: Thai breaks by the word
// list, Lao, Khmer and Myanmar words stay whole (the layout breaks an overlong one between clusters).
void FindTextBreaks(const WCHAR* psz, int nLength, BYTE* pbBreak);
