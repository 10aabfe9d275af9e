// PngWriter.cpp: WritePng: the PNG chunks, their CRC-32, and the zlib stream of stored blocks
#include "PngWriter.h"

#include <cstdio>
#include <string>

namespace
{
DWORD Crc32(const std::string& bytes)
{
    static DWORD s_adwTable[256];
    // Entry 1 is nonzero once the table is built, so a zero there means this is the first call.
    if (s_adwTable[1] == 0)
    {
        for (DWORD n = 0; n < 256; n++)
        {
            DWORD c = n;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            s_adwTable[n] = c;
        }
    }
    DWORD c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = s_adwTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends the most significant byte first, whatever the machine's byte order: 300 becomes 00 00 01
// 2C.
void AppendBig32(std::string& str, DWORD dw)
{
    str += (char)(dw >> 24);
    str += (char)(dw >> 16);
    str += (char)(dw >> 8);
    str += (char)dw;
}

// The length counts the data alone, while the CRC covers the four type letters and the data.
void AppendChunk(std::string& file, const char* pszType, const std::string& data)
{
    AppendBig32(file, (DWORD)data.size());
    std::string body = std::string(pszType, 4) + data;
    file += body;
    AppendBig32(file, Crc32(body));
}

// The zlib stream of the raw bytes in stored blocks of at most 65,535 bytes, with its Adler-32.
std::string StoredZlib(const std::string& raw)
{
    std::string z = "\x78\x01";
    size_t nPos = 0;
    // The body runs once even for empty input, since the stream needs a block marked as last.
    do
    {
        // A stored block's length field has 16 bits. 70,000 bytes make blocks of 65,535 and 4,465,
        // and only the second is marked last.
        size_t n = raw.size() - nPos < 65535 ? raw.size() - nPos : 65535;
        BOOL bLast = nPos + n == raw.size();
        z += (char)(bLast ? 1 : 0);
        z += (char)(n & 0xFF);
        z += (char)(n >> 8);
        // The length is repeated with its bits inverted, low byte first, as a check for the
        // reader.
        z += (char)(~n & 0xFF);
        z += (char)((~n >> 8) & 0xFF);
        z.append(raw, nPos, n);
        nPos += n;
    } while (nPos < raw.size());
    DWORD a = 1, b = 0;
    for (unsigned char ch : raw)
    {
        // Reducing at each byte keeps both sums below 65,521, so each fits its 16-bit half of the
        // checksum.
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    AppendBig32(z, (b << 16) | a);
    return z;
}
}  // namespace

BOOL WritePng(LPCWSTR lpszPath, int nWidth, int nHeight, const BYTE* pbPixels)
{
    std::string raw;
    raw.reserve((size_t)nHeight * (1 + 3 * (size_t)nWidth));
    for (int y = 0; y < nHeight; y++)
    {
        raw += '\0';  // no filter
        const BYTE* p = pbPixels + (size_t)y * nWidth * 4;
        for (int x = 0; x < nWidth; x++, p += 4)
        {
            raw += (char)p[2];
            raw += (char)p[1];
            raw += (char)p[0];
        }
    }
    std::string header;
    AppendBig32(header, (DWORD)nWidth);
    AppendBig32(header, (DWORD)nHeight);
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, adaptive filters, no interlace
    std::string file = "\x89PNG\r\n\x1A\n";
    AppendChunk(file, "IHDR", header);
    AppendChunk(file, "IDAT", StoredZlib(raw));
    AppendChunk(file, "IEND", std::string());
    FILE* pFile = _wfopen(lpszPath, L"wb");
    if (pFile == NULL)
        return FALSE;
    BOOL bWritten = fwrite(file.data(), 1, file.size(), pFile) == file.size();
    // fclose comes first so that the file is closed even after a short write; its own failure also
    // gives FALSE.
    return fclose(pFile) == 0 && bWritten;
}
