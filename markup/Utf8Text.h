// Utf8Text.h: UTF-8 and UTF-16 conversions shared by the markup control and the tips reader, and
// where a read cut off a character
#pragma once

#include <windows.h>
#include <string>

// U+FFFD, which stands for every byte sequence that is not UTF-8 and for lone surrogates.
const DWORD REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the character at p (p < pEnd) and moves p past it. An invalid sequence (a stray
// continuation byte, a lead byte without its continuation, an overlong form, an encoded surrogate,
// a code point above U+10FFFF) gives U+FFFD and moves past its longest valid-looking part only, so
// that the character after it is never swallowed.
DWORD DecodeUtf8(const unsigned char*& p, const unsigned char* pEnd);

// The number of bytes at the end of the n bytes at psz that begin a UTF-8 sequence without
// finishing it (0 when the text ends on a whole character).
int Utf8IncompleteTail(const char* psz, int n);
// The same for text in a code page: 1 when the text ends on a DBCS lead byte without its trail
// byte, else 0 (always 0 for a single-byte code page).
int AnsiIncompleteTail(const char* psz, int n, UINT nCodePage);

// Appends the UTF-16 form of a code point (a surrogate pair above U+FFFF).
void AppendUtf16(std::wstring& str, DWORD dwCode);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& str, DWORD dwCode);

std::wstring Utf8ToUtf16(const char* psz, int n);
// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(const WCHAR* psz, int n);

// The code point of the UTF-16 text at p (p < pEnd), moving p past it; a lone surrogate is U+FFFD.
DWORD DecodeUtf16(const WCHAR*& p, const WCHAR* pEnd);

// The offset of the first byte of the n bytes at psz that does not begin a valid UTF-8 character
// (a sequence cut off by the end counts as invalid), or -1 when all of them are valid UTF-8.
int FindInvalidUtf8(const char* psz, int n);
