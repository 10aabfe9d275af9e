// TipsFileReader.h: CTipsFileReader, the reader of a tips file's records, which the tip dialog and
// the tips checker read with. Not installed.
#pragma once

#include "afxwin.h"
#include "TipsEncoding.h"

#include <cstdio>

class CTipsFileReader
{
public:
    // Every read goes into a buffer of TIP_BUFFER_SIZE bytes, offered to ReadTipLine as TIP_READ_SIZE,
    // which hands one byte less to fgets: a read holds at most 9,997 bytes of text.
    enum { TIP_BUFFER_SIZE = 10000, TIP_READ_SIZE = 9999 };

    CTipsFileReader();
    // Closes the file when it is still open.
    virtual ~CTipsFileReader();
    CTipsFileReader(const CTipsFileReader&) = delete;
    CTipsFileReader& operator=(const CTipsFileReader&) = delete;

    FILE* m_pTipsFile;              // the open tips file, or NULL when it could not be opened
    BOOL m_bUtf8File;               // the text read is UTF-8: every encoding but ANSI (chosen at each
                                    // rewind); also set for the missing-file text, which is kept as UTF-8

    void RewindTipsFile();
    LPSTR ReadTipLine(LPSTR pszBuffer, int nBufferSize);
    LPSTR ReadTipPiece(LPSTR pszBuffer, int nBufferSize);
    // A piece that begins with ';', a line feed, a space or a tab is no record.
    static BOOL IsSkippedPiece(char chFirst);
    int CountTips();
    BOOL ReadTip(int* pnTipNo, CStringA* pstrTip, BOOL bAllowWelcome);
    static BOOL GetTimeStampText(FILE* pFile, CString& strStamp);

protected:
    TIPS_ENCODING m_nFileEncoding;  // what the file holds, chosen at each rewind
    CStringA m_strCarry;            // the start of a character cut off the end of the last read
    BOOL m_bUnitPutBack;            // a UTF-16 unit read ahead waits in m_wchPutBack
    WCHAR m_wchPutBack;

    void CarryIncompleteCharacter(LPSTR pszBuffer, int nBufferSize);
    BOOL ReadUtf16Unit(WCHAR& wch);
    BOOL ReadUtf16Piece(LPSTR psz, int nRoom);
};
