// The tips file reader of CTipDlg: locating the file, its time stamp text, and reading records.
// A record is a line that does not begin with ';', LF, space or tab; record 0 is the welcome tip.
// A file that begins with the UTF-8 byte-order mark holds UTF-8 text: the mark is not part of the
// first line. In both kinds of file a read cut by the length limit never ends inside a character.
#include "TipDlg.h"
#include "Utf8Text.h"

#include <sys/stat.h>
#include <ctime>

// The executable's folder without a trailing backslash, a backslash and the tips file's name.
CString CTipDlg::GetTipsFilePath() const
{
    CString strPath = AfxGetExecutableFolder();
    strPath += '\\';
    strPath += m_strTipsFileName.IsEmpty() ? CString(_T("Tips.txt")) : m_strTipsFileName;
    return strPath;
}

// The last-modification time of the open file as ctime writes it, without the trailing newline.
// FALSE when the file's status cannot be taken or the time cannot be written.
BOOL CTipDlg::GetTimeStampText(FILE* pFile, CString& strStamp)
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

static BOOL IsSkippedLine(char chFirst)
{
    return chFirst == ';' || chFirst == '\n' || chFirst == ' ' || chFirst == '\t';
}

// To the start of the text: past the byte-order mark when the file begins with one.
void CTipDlg::RewindTipsFile()
{
    m_strCarry.Empty();
    m_bUtf8File = FALSE;
    if (m_pTipsFile == NULL)
        return;
    fseek(m_pTipsFile, 0, SEEK_SET);
    unsigned char abMark[3] = { 0, 0, 0 };
    m_bUtf8File = fread(abMark, 1, 3, m_pTipsFile) == 3 && abMark[0] == 0xEF && abMark[1] == 0xBB && abMark[2] == 0xBF;
    if (!m_bUtf8File)
        fseek(m_pTipsFile, 0, SEEK_SET);
}

// A read that filled the buffer and ends inside a character (UTF-8, or a DBCS lead byte of the
// ANSI code page) gives the start of that character to the next read, which begins with it.
void CTipDlg::CarryIncompleteCharacter(LPSTR pszBuffer, int nBufferSize)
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

// Reads the next record into pszBuffer; NULL at the end of the file (or on a read error).
// Skipped lines are read into the same buffer. A read holds at most nBufferSize - 2 bytes of text,
// the carried start of a character included.
LPSTR CTipDlg::ReadTipLine(LPSTR pszBuffer, int nBufferSize)
{
    if (m_pTipsFile == NULL || nBufferSize < 2)
        return NULL;
    for (;;)
    {
        int nCarry = m_strCarry.GetLength();
        if (nCarry > 0)
            memcpy(pszBuffer, (LPCSTR)m_strCarry, nCarry);
        if (fgets(pszBuffer + nCarry, nBufferSize - 1 - nCarry, m_pTipsFile) == NULL)
        {
            // The carried bytes were the end of the file: they make a last read of their own.
            if (nCarry == 0)
                return NULL;
            pszBuffer[nCarry] = '\0';
        }
        m_strCarry.Empty();
        CarryIncompleteCharacter(pszBuffer, nBufferSize);
        if (!IsSkippedLine(pszBuffer[0]))
            return pszBuffer;
    }
}

// The number of tips: the records less the welcome tip. Leaves the stream at its end.
int CTipDlg::CountTips()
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
BOOL CTipDlg::ReadTip(int* pnTipNo, CStringA* pstrTip, BOOL bAllowWelcome)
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
