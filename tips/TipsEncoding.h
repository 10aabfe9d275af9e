// TipsEncoding.h: the encodings a tips file is read in, and how the reader chooses one
#pragma once

#include <windows.h>
#include <cstdio>

enum TIPS_ENCODING
{
    TIPS_ANSI,        // no mark, and not valid UTF-8 with a byte above 0x7F: the ANSI code page, byte for byte
    TIPS_UTF8_MARK,   // the UTF-8 byte-order mark (EF BB BF), then UTF-8
    TIPS_UTF8,        // no mark, valid UTF-8 holding at least one byte above 0x7F
    TIPS_UTF16LE,     // the mark FF FE, then UTF-16 little-endian
    TIPS_UTF16BE      // the mark FE FF, then UTF-16 big-endian
};

// The encoding the reader reads the file in: a byte-order mark decides; without one the whole
// file is scanned (as the text-mode stream reads it). The stream is left anywhere.
TIPS_ENCODING ChooseTipsEncoding(FILE* pFile);

// The bytes of the byte-order mark that begins a file of that encoding (0 without one).
int TipsMarkLength(TIPS_ENCODING nEncoding);

// The encoding's name as an author knows it ("UTF-16 LE", ...).
LPCSTR TipsEncodingName(TIPS_ENCODING nEncoding);
