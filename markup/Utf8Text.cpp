// Utf8Text.cpp: UTF-8 and UTF-16 conversions (strict UTF-8, maximal invalid parts become U+FFFD)
#include "Utf8Text.h"

namespace
{
inline bool IsContinuation(unsigned char ch)
{
    return (ch & 0xC0) == 0x80;
}
}  // namespace

// Needs p < pEnd, since the lead byte is read unchecked. At least one byte is consumed, so loops
// calling this end. On failure p stays at the byte that did not fit, which is then decoded afresh:
// E2 82 41 gives one U+FFFD, then the letter 41.
DWORD DecodeUtf8(const unsigned char*& p, const unsigned char* pEnd)
{
    unsigned char ch = *p++;
    if (ch < 0x80)
        return ch;
    int nFollow;
    DWORD dwCode;
    // The second byte's range excludes overlong forms, surrogates and code points above U+10FFFF.
    unsigned char chLow = 0x80, chHigh = 0xBF;
    // C0 and C1 could only start overlong forms, so they fall to the last branch, as do stray
    // continuation bytes and F5 to FF: one U+FFFD for each byte.
    if (ch >= 0xC2 && ch <= 0xDF)
        nFollow = 1, dwCode = ch & 0x1F;
    else if (ch >= 0xE0 && ch <= 0xEF)
    {
        nFollow = 2, dwCode = ch & 0x0F;
        if (ch == 0xE0)
            chLow = 0xA0;
        else if (ch == 0xED)
            chHigh = 0x9F;
    }
    else if (ch >= 0xF0 && ch <= 0xF4)
    {
        nFollow = 3, dwCode = ch & 0x07;
        if (ch == 0xF0)
            chLow = 0x90;
        else if (ch == 0xF4)
            chHigh = 0x8F;
    }
    else
        return REPLACEMENT_CHARACTER;
    for (int i = 0; i < nFollow; i++)
    {
        if (p >= pEnd || !IsContinuation(*p) || (i == 0 && (*p < chLow || *p > chHigh)))
            return REPLACEMENT_CHARACTER;
        // E2 82 AC: 0x2 becomes 0x82, then 0x20AC.
        dwCode = (dwCode << 6) | (*p++ & 0x3F);
    }
    return dwCode;
}

// Returns how many bytes at the end begin a sequence that is still unfinished. For 61 E2 82 the
// lead E2 is found at nBack 2 and wants 3 bytes, so the result is 2.
int Utf8IncompleteTail(const char* psz, int n)
{
    const unsigned char* p = (const unsigned char*)psz;
    // A sequence is at most 4 bytes: look back over at most 3 continuation bytes for its lead.
    for (int nBack = 1; nBack <= 4 && nBack <= n; nBack++)
    {
        unsigned char ch = p[n - nBack];
        if (IsContinuation(ch))
            continue;
        int nLength = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC0 ? 2 : 1;
        return nLength > nBack ? nBack : 0;
    }
    // Empty input, or nothing but continuation bytes within reach: no lead to wait for.
    return 0;
}

// Returns 1 when the text ends in a lead byte without its trail, else 0. In code page 932, 83 83
// is one whole character, while 83 83 83 leaves one byte over.
int AnsiIncompleteTail(const char* psz, int n, UINT nCodePage)
{
    // A trail byte can look like a lead byte: only a walk from the start tells them apart.
    const unsigned char* p = (const unsigned char*)psz;
    int i = 0;
    while (i < n)
    {
        if (!::IsDBCSLeadByteEx(nCodePage, p[i]))
            i++;
        else if (i + 1 < n)
            i += 2;
        else
            return 1;
    }
    return 0;
}

void AppendUtf16(std::wstring& str, DWORD dwCode)
{
    if (dwCode < 0x10000)
    {
        str += (WCHAR)dwCode;
        return;
    }
    // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D DE00.
    dwCode -= 0x10000;
    str += (WCHAR)(0xD800 + (dwCode >> 10));
    str += (WCHAR)(0xDC00 + (dwCode & 0x3FF));
}

void AppendUtf8(std::string& str, DWORD dwCode)
{
    if (dwCode < 0x80)
        str += (char)dwCode;
    else if (dwCode < 0x800)
    {
        str += (char)(0xC0 | (dwCode >> 6));
        str += (char)(0x80 | (dwCode & 0x3F));
    }
    else if (dwCode < 0x10000)
    {
        str += (char)(0xE0 | (dwCode >> 12));
        str += (char)(0x80 | ((dwCode >> 6) & 0x3F));
        str += (char)(0x80 | (dwCode & 0x3F));
    }
    else
    {
        str += (char)(0xF0 | (dwCode >> 18));
        str += (char)(0x80 | ((dwCode >> 12) & 0x3F));
        str += (char)(0x80 | ((dwCode >> 6) & 0x3F));
        str += (char)(0x80 | (dwCode & 0x3F));
    }
}

std::wstring Utf8ToUtf16(const char* psz, int n)
{
    std::wstring str;
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
    str.reserve(n);
    const unsigned char* p = (const unsigned char*)psz;
    const unsigned char* pEnd = p + n;
    while (p < pEnd)
        AppendUtf16(str, DecodeUtf8(p, pEnd));
    return str;
}

// An unpaired surrogate consumes only itself, so the unit after it is still decoded on its own.
DWORD DecodeUtf16(const WCHAR*& p, const WCHAR* pEnd)
{
    WCHAR ch = *p++;
    if (ch < 0xD800 || ch > 0xDFFF)
        return ch;
    if (ch <= 0xDBFF && p < pEnd && *p >= 0xDC00 && *p <= 0xDFFF)
        return 0x10000 + (((DWORD)ch - 0xD800) << 10) + (*p++ - 0xDC00);
    return REPLACEMENT_CHARACTER;
}

std::string Utf16ToUtf8(const WCHAR* psz, int n)
{
    std::string str;
    // Only a starting size: one unit can need three bytes, and the string then grows.
    str.reserve(n);
    const WCHAR* p = psz;
    const WCHAR* pEnd = psz + n;
    while (p < pEnd)
    {
        if (*p < 0x80)
            str += (char)*p++;
        else
            AppendUtf8(str, DecodeUtf16(p, pEnd));
    }
    return str;
}

// Returns the byte offset where the first invalid sequence starts, or -1 if there is none, as for
// empty text.
int FindInvalidUtf8(const char* psz, int n)
{
    const unsigned char* p = (const unsigned char*)psz;
    const unsigned char* pEnd = p + n;
    while (p < pEnd)
    {
        // DecodeUtf8 moves p, and both the U+FFFD test and the returned offset need the start.
        const unsigned char* pStart = p;
        if (*p < 0x80)
        {
            p++;
            continue;
        }
        // U+FFFD is also a character of its own: only its three bytes are valid.
        if (DecodeUtf8(p, pEnd) == REPLACEMENT_CHARACTER &&
            !(p - pStart == 3 && pStart[0] == 0xEF && pStart[1] == 0xBF && pStart[2] == 0xBD))
            return (int)(pStart - (const unsigned char*)psz);
    }
    return -1;
}
