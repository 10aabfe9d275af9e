// TextBidi.h: the bidirectional embedding levels of a paragraph and the visual order of a line
#pragma once

#include <windows.h>

// The direction a paragraph is laid out in: given, or found from its first strong character.
enum { BIDI_LEFT_TO_RIGHT = 0, BIDI_RIGHT_TO_LEFT = 1, BIDI_AUTO = 2 };

// TRUE when the first strong character of the text (skipping isolates) is right-to-left;
// FALSE when it is left-to-right or there is none.
BOOL IsRightToLeftText(const WCHAR* psz, int nLength);

// TRUE when some unit of the text could be given a right-to-left level: a right-to-left letter or
// an explicit embedding, override or isolate control. Text without one is all at level 0.
BOOL MayHaveRightToLeft(const WCHAR* psz, int nLength);

// The resolved embedding level of every unit of one paragraph (the rules of the bidirectional
// algorithm up to the line: the platform's itemizer resolves them). Returns the paragraph's
// level, 0 or 1. Units of explicit formatting characters get the level of the unit before them.
int ResolveBidiLevels(const WCHAR* psz, int nLength, int nDirection, BYTE* pbLevels);

// The rule for one line of it: whitespace before a segment or paragraph separator and at the
// end of the line goes back to the paragraph's level.
void ResetTrailingWhitespace(const WCHAR* psz, int nLength, int nParagraphLevel, BYTE* pbLevels);

// The visual order of n things (units, or the pieces of a line) with the given levels:
// pnVisualToLogical[i] is the logical index of the thing drawn i-th from the left.
void ReorderByLevels(const BYTE* pbLevels, int n, int* pnVisualToLogical);
