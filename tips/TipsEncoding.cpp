// TipsEncoding.cpp: the encoding of a tips file, from its byte-order mark or from its bytes
#include "TipsEncoding.h"
#include "Utf8Text.h"

#include <vector>

namespace
{
// The stream from its start holds valid UTF-8 with at least one byte above 0x7F. An ANSI text
// with such bytes is almost never valid UTF-8.
BOOL IsUtf8WithoutMark(FILE* pFile)
{
    fseek(pFile, 0, SEEK_SET);
    std::vector<char> buffer(65536);
    int nCarry = 0;  // the start of a character cut off by the end of the last chunk
    BOOL bNonAscii = FALSE;
    for (;;)
    {
        size_t nRead = fread(buffer.data() + nCarry, 1, buffer.size() - nCarry, pFile);
        int nLength = nCarry + (int)nRead;
        if (nRead == 0)
            return nCarry == 0 && bNonAscii;
        int nTail = Utf8IncompleteTail(buffer.data(), nLength);
        if (FindInvalidUtf8(buffer.data(), nLength - nTail) >= 0)
            return FALSE;
        for (int i = 0; i < nLength && !bNonAscii; i++)
            bNonAscii = (unsigned char)buffer[i] >= 0x80;
        memmove(buffer.data(), buffer.data() + nLength - nTail, nTail);
        nCarry = nTail;
    }
}
}  // namespace

TIPS_ENCODING ChooseTipsEncoding(FILE* pFile)
{
    if (pFile == NULL)
        return TIPS_ANSI;
    fseek(pFile, 0, SEEK_SET);
    unsigned char abMark[3] = { 0, 0, 0 };
    size_t nMark = fread(abMark, 1, 3, pFile);
    if (nMark == 3 && abMark[0] == 0xEF && abMark[1] == 0xBB && abMark[2] == 0xBF)
        return TIPS_UTF8_MARK;
    if (nMark >= 2 && abMark[0] == 0xFF && abMark[1] == 0xFE)
        return TIPS_UTF16LE;
    if (nMark >= 2 && abMark[0] == 0xFE && abMark[1] == 0xFF)
        return TIPS_UTF16BE;
    return IsUtf8WithoutMark(pFile) ? TIPS_UTF8 : TIPS_ANSI;
}

int TipsMarkLength(TIPS_ENCODING nEncoding)
{
    switch (nEncoding)
    {
    case TIPS_UTF8_MARK:
        return 3;
    case TIPS_UTF16LE:
    case TIPS_UTF16BE:
        return 2;
    default:
        return 0;
    }
}

LPCSTR TipsEncodingName(TIPS_ENCODING nEncoding)
{
    switch (nEncoding)
    {
    case TIPS_UTF8_MARK:
        return "UTF-8 with a byte-order mark";
    case TIPS_UTF8:
        return "UTF-8";
    case TIPS_UTF16LE:
        return "UTF-16 LE";
    case TIPS_UTF16BE:
        return "UTF-16 BE";
    default:
        return "ANSI";
    }
}
