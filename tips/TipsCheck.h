// TipsCheck.h: TIPS_FINDING, TIPS_RECORD, CTipsChecker: what is wrong with a tips file, read by the
// tip dialog's own reader and parsed by the markup control's own parser
#pragma once

#include "TipsFileReader.h"
#include "MarkupCheck.h"

#include <string>
#include <vector>

// One finding, where it is in the file: line and column count from 1, the column in characters
// (a line of 0 concerns the whole file).
struct TIPS_FINDING
{
    int nLine, nColumn;
    BOOL bError;
    std::string strCode;
    std::string strMessage;  // UTF-8
    int nRecord;             // the tip it belongs to (0: the welcome tip), or -1
};

// One record as the dialog shows it: its number, where it begins, its markup (UTF-8).
struct TIPS_RECORD
{
    int nRecord;
    int nLine, nColumn;
    std::string strText;
};

// The dialog's reader is the checker's; Check opens no window.
class CTipsChecker : public CTipsFileReader
{
public:
    CTipsChecker();
    virtual ~CTipsChecker();

    // The tip control the tips are shown in; without it fonts are not checked against its height.
    void SetControl(const LOGFONTW& lfBase, int nClientHeight);
    // The tip dialog's tip control as the dialog template of this program makes it. FALSE when
    // the program has no such template.
    static BOOL ReadTipControl(LOGFONTW& lfBase, int& nClientHeight);

    // Checks a file; FALSE when it could not be read at all (a finding says why).
    BOOL Check(LPCWSTR lpszPath);
    BOOL HasErrors() const;

    std::vector<TIPS_FINDING> m_aFindings;  // in the order of the file
    std::vector<TIPS_RECORD> m_aRecords;

    // Bigger files are refused: the dialog reads the whole file at every tip.
    enum { MAX_FILE_SIZE = 16 * 1024 * 1024, MAX_FINDINGS = 1000 };

protected:
    MARKUP_CHECK_CONTEXT m_context;
    std::string m_strBytes;  // the file's bytes
    std::vector<size_t> m_anLineStarts;  // where each line of m_strBytes begins, made when first asked

    void Add(int nLine, int nColumn, BOOL bError, LPCSTR pszCode, const std::string& strMessage, int nRecord = -1);
    BOOL OpenFile(LPCWSTR lpszPath);
    BOOL CheckBytes();
    BOOL CheckAnsiBytes();
    void CheckUtf8Bytes();
    void CheckUtf16Bytes();
    void CheckCtrlZ();
    void CheckRecords();
    void CheckPiece(const std::string& strPiece, int nLine, int nColumn, BOOL bLineStart);
    void CheckRecordCount();
    void Position(size_t nOffset, int& nLine, int& nColumn);
    BOOL IsFull() const;
    std::string ToUtf8(const char* psz, int n) const;
};
