// ThaiWords.h: word breaks in Thai text from a compiled-in word list (markup's break code only)
#pragma once

#include <windows.h>

// psz[0, n) is Thai letters (U+0E00..U+0E7F; anything else is a letter the list does not know).
// Sets pbBreak[i] to LINEBREAK_ALLOWED for 0 < i < n where a listed word starts or ends in the
// segmentation that leaves the fewest letters outside listed words, then has the fewest words.
// Letters outside every listed word stay together. Linear in n; the list is unpacked once per
// process, at the first call.
void AddThaiWordBreaks(const WCHAR* psz, int n, BYTE* pbBreak);
