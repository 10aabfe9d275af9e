// CTipsFileReader: a tips file's time stamp text, and reading its records.
// A record is a line that does not begin with ';', LF, space or tab; record 0 is the welcome tip.
// A file with a byte-order mark (UTF-8, UTF-16 LE or BE) holds Unicode text, one without a mark
// UTF-8 when it is valid UTF-8 with a byte above 0x7F, else ANSI text (TipsEncoding.cpp); the mark
// does not belong to the first line. UTF-16 is read as UTF-8. In every kind of file a read cut by the
// length limit never ends inside a character.
#include "TipsFileReader.h"
#include "Utf8Text.h"

#include <sys/stat.h>
#include <ctime>
#include <fcntl.h>
#include <io.h>

CTipsFileReader::CTipsFileReader()
    : m_pTipsFile(NULL), m_bUtf8File(FALSE), m_nFileEncoding(TIPS_ANSI), m_bUnitPutBack(FALSE), m_wchPutBack(0)
{
}

CTipsFileReader::~CTipsFileReader()
{
    if (m_pTipsFile != NULL)
        fclose(m_pTipsFile);
}

// The last-modification time of the open file as ctime writes it, without the trailing newline.
// FALSE when the file's status cannot be taken or the time cannot be written.
BOOL CTipsFileReader::GetTimeStampText(FILE* pFile, CString& strStamp)
{
    struct _stat status;
    if (pFile == NULL || _fstat(_fileno(pFile), &status) != 0)
        return FALSE;
    const char* pszTime = ctime(&status.st_mtime);
    if (pszTime == NULL)
        return FALSE;
    strStamp = pszTime;
    strStamp.TrimRight();
    return TRUE;
}

BOOL CTipsFileReader::IsSkippedPiece(char chFirst)
{
    return chFirst == ';' || chFirst == '\n' || chFirst == ' ' || chFirst == '\t';
}

static BOOL IsUtf16(TIPS_ENCODING nEncoding)
{
    return nEncoding == TIPS_UTF16LE || nEncoding == TIPS_UTF16BE;
}

// To the start of the text, past the byte-order mark when the file begins with one; the encoding
// is chosen anew. UTF-16 is read as bytes: a text-mode stream would end the file at a 0x1A byte.
void CTipsFileReader::RewindTipsFile()
{
    TIPS_ENCODING nBefore = m_nFileEncoding;
    m_strCarry.Empty();
    m_bUnitPutBack = FALSE;
    m_nFileEncoding = TIPS_ANSI;
    m_bUtf8File = FALSE;
    if (m_pTipsFile == NULL)
        return;
    if (IsUtf16(nBefore))
        _setmode(_fileno(m_pTipsFile), _O_TEXT);
    m_nFileEncoding = ChooseTipsEncoding(m_pTipsFile);
    m_bUtf8File = m_nFileEncoding != TIPS_ANSI;
    if (IsUtf16(m_nFileEncoding))
        _setmode(_fileno(m_pTipsFile), _O_BINARY);
    fseek(m_pTipsFile, TipsMarkLength(m_nFileEncoding), SEEK_SET);
}

// The next UTF-16 unit of the file in its byte order (the one put back first); FALSE at the end.
// An odd last byte is U+FFFD.
BOOL CTipsFileReader::ReadUtf16Unit(WCHAR& wch)
{
    if (m_bUnitPutBack)
    {
        m_bUnitPutBack = FALSE;
        wch = m_wchPutBack;
        return TRUE;
    }
    int nFirst = getc(m_pTipsFile);
    if (nFirst == EOF)
        return FALSE;
    int nSecond = getc(m_pTipsFile);
    if (nSecond == EOF)
        wch = (WCHAR)REPLACEMENT_CHARACTER;
    else
        wch = m_nFileEncoding == TIPS_UTF16LE ? (WCHAR)(nFirst | (nSecond << 8)) : (WCHAR)((nFirst << 8) | nSecond);
    return TRUE;
}

// Reads UTF-16 text as UTF-8 into psz, up to and including the next line feed (CR LF becomes LF,
// as a text-mode stream reads it) or until the next character would take more than nRoom bytes:
// that character becomes the carried start of the next read. FALSE when nothing was left to read.
BOOL CTipsFileReader::ReadUtf16Piece(LPSTR psz, int nRoom)
{
    std::string strPiece;
    WCHAR wch;
    BOOL bHave = ReadUtf16Unit(wch);
    if (!bHave)
        return FALSE;
    while (bHave)
    {
        DWORD dwCode = wch;
        bHave = FALSE;
        if (wch == '\r' || (wch >= 0xD800 && wch <= 0xDBFF))
        {
            WCHAR wchNext;
            if (ReadUtf16Unit(wchNext))
            {
                if (wch == '\r' && wchNext == '\n')
                    dwCode = '\n';
                else if (wch != '\r' && wchNext >= 0xDC00 && wchNext <= 0xDFFF)
                    dwCode = 0x10000 + ((wch - 0xD800) << 10) + (wchNext - 0xDC00);
                else
                    bHave = TRUE, wch = wchNext;  // read next round as a character of its own
            }
        }
        if (dwCode >= 0xD800 && dwCode <= 0xDFFF)
            dwCode = REPLACEMENT_CHARACTER;
        std::string strChar;
        AppendUtf8(strChar, dwCode);
        if ((int)(strPiece.size() + strChar.size()) > nRoom)
        {
            m_strCarry = CStringA(strChar.data(), (int)strChar.size());
            // The unit read after it comes first in the next read.
            m_bUnitPutBack = bHave;
            m_wchPutBack = wch;
            break;
        }
        strPiece += strChar;
        if (dwCode == '\n')
            break;
        if (!bHave)
            bHave = ReadUtf16Unit(wch);
    }
    memcpy(psz, strPiece.data(), strPiece.size());
    psz[strPiece.size()] = '\0';
    return TRUE;
}

// A read that filled the buffer and ends inside a character (UTF-8, or a DBCS lead byte of the
// ANSI code page) gives the start of that character to the next read, which begins with it.
void CTipsFileReader::CarryIncompleteCharacter(LPSTR pszBuffer, int nBufferSize)
{
    int nLength = lstrlenA(pszBuffer);
    if (nLength < nBufferSize - 2 || pszBuffer[nLength - 1] == '\n')
        return;
    int nTail = m_bUtf8File ? Utf8IncompleteTail(pszBuffer, nLength) : AnsiIncompleteTail(pszBuffer, nLength, CP_ACP);
    if (nTail == 0 || nTail == nLength)
        return;
    m_strCarry = CStringA(pszBuffer + nLength - nTail, nTail);
    pszBuffer[nLength - nTail] = '\0';
}

// Reads the next piece of the file into pszBuffer: the carried start of a character, then the
// text up to and including the line feed, or as much of it as the limit lets in (a line longer
// than that is read in several pieces). NULL at the end of the file (or on a read error). A read
// holds at most nBufferSize - 2 bytes of text, the carried start of a character included.
LPSTR CTipsFileReader::ReadTipPiece(LPSTR pszBuffer, int nBufferSize)
{
    if (m_pTipsFile == NULL || nBufferSize < 2)
        return NULL;
    int nCarry = m_strCarry.GetLength();
    if (nCarry > 0)
        memcpy(pszBuffer, (LPCSTR)m_strCarry, nCarry);
    // A UTF-16 read leaves the character it cut off here itself.
    m_strCarry.Empty();
    BOOL bRead = IsUtf16(m_nFileEncoding) ? ReadUtf16Piece(pszBuffer + nCarry, nBufferSize - 2 - nCarry)
                                          : fgets(pszBuffer + nCarry, nBufferSize - 1 - nCarry, m_pTipsFile) != NULL;
    if (!bRead)
    {
        // The carried bytes were the end of the file: they make a last read of their own.
        if (nCarry == 0)
            return NULL;
        pszBuffer[nCarry] = '\0';
    }
    CarryIncompleteCharacter(pszBuffer, nBufferSize);
    return pszBuffer;
}

// Reads the next record into pszBuffer; NULL at the end of the file (or on a read error).
// Skipped pieces are read into the same buffer.
LPSTR CTipsFileReader::ReadTipLine(LPSTR pszBuffer, int nBufferSize)
{
    while (ReadTipPiece(pszBuffer, nBufferSize) != NULL)
    {
        if (!IsSkippedPiece(pszBuffer[0]))
            return pszBuffer;
    }
    return NULL;
}

// The number of tips: the records less the welcome tip. Leaves the stream at its end.
int CTipsFileReader::CountTips()
{
    if (m_pTipsFile == NULL)
        return 0;
    CStringA strScratch;
    LPSTR pszBuffer = strScratch.GetBuffer(TIP_BUFFER_SIZE);
    pszBuffer[0] = '\0';
    RewindTipsFile();
    int nRecords = 0;
    while (ReadTipLine(pszBuffer, TIP_READ_SIZE) != NULL)
        ++nRecords;
    strScratch.ReleaseBuffer(0);
    return nRecords > 0 ? nRecords - 1 : 0;
}

// Reads tip *pnTipNo into *pstrTip. A number past the last tip wraps to tip 1; without
// bAllowWelcome a number of 0 or less means tip 1. *pnTipNo receives the number read.
// TRUE when the text is not empty.
BOOL CTipsFileReader::ReadTip(int* pnTipNo, CStringA* pstrTip, BOOL bAllowWelcome)
{
    if (!bAllowWelcome && *pnTipNo <= 0)
        *pnTipNo = 1;
    // A negative number with the welcome tip allowed reads record 0: say so in the number too.
    if (bAllowWelcome && *pnTipNo < 0)
        *pnTipNo = 0;

    LPSTR pszBuffer = pstrTip->GetBuffer(TIP_BUFFER_SIZE);
    pszBuffer[0] = '\0';
    if (m_pTipsFile != NULL)
    {
        RewindTipsFile();
        BOOL bFound = FALSE;
        for (int nRecord = 0; !bFound && ReadTipLine(pszBuffer, TIP_READ_SIZE) != NULL; ++nRecord)
            bFound = nRecord >= *pnTipNo;
        if (!bFound)
        {
            // No such record: wrap around to tip 1, the second record.
            RewindTipsFile();
            *pnTipNo = 1;
            bFound = ReadTipLine(pszBuffer, TIP_READ_SIZE) != NULL && ReadTipLine(pszBuffer, TIP_READ_SIZE) != NULL;
            // A file without tip 1 gives no text, rather than the welcome tip or a skipped line.
            if (!bFound)
                pszBuffer[0] = '\0';
        }
    }
    pstrTip->ReleaseBuffer(-1);
    return !pstrTip->IsEmpty();
}
