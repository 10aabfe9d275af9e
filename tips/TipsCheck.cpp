// TipsCheck.cpp: CTipsChecker: a tips file's bytes checked for the encoding the reader chooses,
// its pieces read as the dialog reads them, and each tip's markup checked by the control's parser
#include "TipsCheck.h"
#include "TipDlgState.h"
#include "TipRes.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <io.h>

namespace
{
// The characters of n bytes of text: UTF-8 counts the bytes that begin a character, ANSI walks the
// code page's lead bytes.
int CountCharacters(const char* psz, size_t n, BOOL bUtf8)
{
    // The loop's own step counts one character and the inner steps swallow its remaining bytes. In
    // UTF-8 the bytes 61 C3 A9 62 give 3: a, the pair C3 A9, b. Continuation bytes that open the
    // text count together as one character, and a lead byte that ends it counts alone.
    int nCharacters = 0;
    for (size_t i = 0; i < n; i++, nCharacters++)
    {
        if (bUtf8)
        {
            while (i + 1 < n && ((unsigned char)psz[i + 1] & 0xC0) == 0x80)
                i++;
        }
        else if (::IsDBCSLeadByte((BYTE)psz[i]) && i + 1 < n)
            i++;
    }
    return nCharacters;
}

std::string Hex(unsigned n, int nDigits)
{
    // Room for the eight digits of a 32-bit value and the terminator. nDigits is only the least
    // width, padded with zeros: 0xA with 2 digits gives "0A".
    char sz[16];
    sprintf(sz, "%0*X", nDigits, n);
    return sz;
}

// The dialog procedure of the template read for its tip control: nothing to do.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT uMessage, WPARAM, LPARAM)
{
    return uMessage == WM_INITDIALOG ? FALSE : 0;
}
}  // namespace

CTipsChecker::CTipsChecker()
{
    // The values a check uses when SetControl is not called. A negative height is the height of
    // the characters themselves, without internal leading.
    ZeroMemory(&m_context.lfBase, sizeof(m_context.lfBase));
    m_context.lfBase.lfHeight = -13;
    m_context.nClientHeight = 0;
}

CTipsChecker::~CTipsChecker()
{
}

void CTipsChecker::SetControl(const LOGFONTW& lfBase, int nClientHeight)
{
    // Used by the next Check, which hands the context to the markup parser; findings already made
    // are not revised.
    m_context.lfBase = lfBase;
    m_context.nClientHeight = nClientHeight;
}

// The template is made into a hidden dialog: its font, made the tip control's, and the tip
// control's client height.
BOOL CTipsChecker::ReadTipControl(LOGFONTW& lfBase, int& nClientHeight)
{
    HINSTANCE hInstance = ::GetModuleHandleA(NULL);
    HRSRC hResource = ::FindResourceA(hInstance, "TIP_OF_THE_DAY", MAKEINTRESOURCEA(5));  // RT_DIALOG
    HGLOBAL hTemplate = hResource != NULL ? ::LoadResource(hInstance, hResource) : NULL;
    if (hTemplate == NULL)
        return FALSE;
    DWORD cbTemplate = ::SizeofResource(hInstance, hResource);
    // Resource memory is read-only, so the visible style can only be cleared in a copy.
    std::vector<BYTE> copy((const BYTE*)::LockResource(hTemplate), (const BYTE*)::LockResource(hTemplate) + cbTemplate);
    ((DLGTEMPLATE*)copy.data())->style &= ~WS_VISIBLE;
    HWND hDialog = ::CreateDialogIndirectParamA(hInstance, (DLGTEMPLATE*)copy.data(), NULL, QuietDialogProc, 0);
    if (hDialog == NULL)
        return FALSE;
    LOGFONT lf;
    AfxGetWindowLogFont(hDialog, &lf);
    // The dialog's own helper, so that both use the same font: at 96 DPI a dialog font of height
    // -11 becomes -13.
    CTipDlgState::MakeTipFont(lf, AfxGetWindowDpi(hDialog));
    ZeroMemory(&lfBase, sizeof(lfBase));
    // LOGFONTA and LOGFONTW have the same layout up to the face name, so everything before it is
    // copied as bytes and only the name is converted.
    memcpy(&lfBase, &lf, offsetof(LOGFONTW, lfFaceName));
    // The length is bounded because a face name may fill its array without a terminator.
    CStringW strFace(lf.lfFaceName, (int)_tcsnlen(lf.lfFaceName, LF_FACESIZE));
    lstrcpynW(lfBase.lfFaceName, strFace, LF_FACESIZE);
    // Zero beforehand, so that a template without the tip control yields height 0. A client
    // rectangle starts at 0, so its bottom is the height.
    RECT rc = { 0, 0, 0, 0 };
    ::GetClientRect(::GetDlgItem(hDialog, IDC_TIPSTRING), &rc);
    nClientHeight = rc.bottom;
    ::DestroyWindow(hDialog);
    return TRUE;
}

void CTipsChecker::Add(int nLine, int nColumn, BOOL bError, LPCSTR pszCode, const std::string& strMessage, int nRecord)
{
    // The list holds at most MAX_FINDINGS findings and one closing entry. The first finding too
    // many is replaced by that entry, at its own line and column, and later ones are dropped, so
    // callers may go on adding without harm.
    if ((int)m_aFindings.size() > MAX_FINDINGS)
        return;
    if ((int)m_aFindings.size() == MAX_FINDINGS)
    {
        m_aFindings.push_back({ nLine, nColumn, FALSE, "too-many", "more than 1,000 findings: the rest are not listed", -1 });
        return;
    }
    m_aFindings.push_back({ nLine, nColumn, bError, pszCode, strMessage, nRecord });
}

BOOL CTipsChecker::IsFull() const
{
    // TRUE only once the closing entry is in. A file with exactly MAX_FINDINGS findings is not
    // full, and its list gets no such entry.
    return (int)m_aFindings.size() > MAX_FINDINGS;
}

BOOL CTipsChecker::HasErrors() const
{
    // Warnings alone, or an empty list, give FALSE.
    return std::any_of(m_aFindings.begin(), m_aFindings.end(), [](const TIPS_FINDING& f) { return f.bError; });
}

BOOL CTipsChecker::Check(LPCWSTR lpszPath)
{
    // One checker can check several files in turn. The line starts must go too, because Position
    // builds them only when the list is empty and would otherwise use the previous file's lines.
    m_aFindings.clear();
    m_aRecords.clear();
    m_strBytes.clear();
    m_anLineStarts.clear();
    std::wstring strPath = lpszPath;
    // "C:\Tips\a.txt" gives the folder "C:\Tips"; a bare file name gives ".", the current folder.
    size_t nSlash = strPath.find_last_of(L"\\/");
    m_context.strFolder = nSlash == std::wstring::npos ? std::wstring(L".") : strPath.substr(0, nSlash);
    if (!OpenFile(lpszPath))
        return FALSE;
    if (CheckBytes())
        CheckRecords();
    std::stable_sort(m_aFindings.begin(), m_aFindings.end(), [](const TIPS_FINDING& a, const TIPS_FINDING& b) {
        return a.nLine != b.nLine ? a.nLine < b.nLine : a.nColumn < b.nColumn;
    });
    fclose(m_pTipsFile);
    m_pTipsFile = NULL;
    return TRUE;
}

// The file opened as the dialog opens it, and its bytes; FALSE with a finding when it cannot be.
BOOL CTipsChecker::OpenFile(LPCWSTR lpszPath)
{
    // Asked before opening, so that a missing file and a folder each get their own message instead
    // of a general open error.
    DWORD dwAttributes = ::GetFileAttributesW(lpszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
    {
        Add(0, 0, TRUE, "no-file", "there is no such file");
        return FALSE;
    }
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
    {
        Add(0, 0, TRUE, "no-file", "this is a folder, not a tips file");
        return FALSE;
    }
    // Two streams on one file: the binary one gives every byte at its true offset, while text
    // mode, which the dialog uses, turns CR LF into LF and ends at Ctrl+Z.
    FILE* pBytes = _wfopen(lpszPath, L"rb");
    m_pTipsFile = _wfopen(lpszPath, L"r");
    if (pBytes == NULL || m_pTipsFile == NULL)
    {
        Add(0, 0, TRUE, "no-file", std::string("the file cannot be opened: ") + strerror(errno));
        if (pBytes != NULL)
            fclose(pBytes);
        if (m_pTipsFile != NULL)
            fclose(m_pTipsFile);
        m_pTipsFile = NULL;
        return FALSE;
    }
    // Measured in 64 bits, so that a huge file is refused before memory is reserved for it. The
    // limit also keeps the later conversions of sizes to int in range.
    long long nSize = _filelengthi64(_fileno(pBytes));
    if (nSize > MAX_FILE_SIZE)
    {
        Add(0, 0, TRUE, "too-large", "the file is " + std::to_string(nSize / (1024 * 1024)) +
                                         " MB: a tips file of more than 16 MB is not checked (the dialog reads the whole file at every tip)");
        fclose(pBytes);
        fclose(m_pTipsFile);
        m_pTipsFile = NULL;
        return FALSE;
    }
    // A failed length query returns -1 and is treated as 0. The second resize cuts the string to
    // what fread really delivered, so no padding zeros are mistaken for NUL bytes of the file.
    m_strBytes.resize((size_t)(nSize > 0 ? nSize : 0));
    m_strBytes.resize(fread(&m_strBytes[0], 1, m_strBytes.size(), pBytes));
    fclose(pBytes);
    RewindTipsFile();
    return TRUE;
}

// Line and column of a byte of the file (ANSI or UTF-8).
void CTipsChecker::Position(size_t nOffset, int& nLine, int& nColumn)
{
    // Built at the first position asked for, then kept for the rest of the check; a file without
    // findings never pays for it.
    if (m_anLineStarts.empty())
    {
        m_anLineStarts.push_back(0);
        for (size_t i = 0; i < m_strBytes.size(); i++)
            if (m_strBytes[i] == '\n')
                m_anLineStarts.push_back(i + 1);
    }
    auto after = std::upper_bound(m_anLineStarts.begin(), m_anLineStarts.end(), nOffset);
    size_t nLineStart = *(after - 1);
    nLine = (int)(after - m_anLineStarts.begin());
    // The byte-order mark takes no column, so the first character after it is at column 1. An
    // offset inside the mark must not be passed: the unsigned subtraction below would wrap.
    size_t nMark = nLineStart == 0 ? TipsMarkLength(m_nFileEncoding) : 0;
    nColumn = 1 + CountCharacters(m_strBytes.data() + nLineStart + nMark, nOffset - nLineStart - nMark, m_bUtf8File);
}

std::string CTipsChecker::ToUtf8(const char* psz, int n) const
{
    if (m_bUtf8File)
        return std::string(psz, n);
    // No ANSI byte yields more than one UTF-16 unit, so n units are enough; double-byte characters
    // need fewer and the string is cut to the count returned. For n = 0 the conversion returns 0
    // and the result is empty.
    std::wstring str(n, L'\0');
    str.resize(::MultiByteToWideChar(CP_ACP, 0, psz, n, &str[0], n));
    return Utf16ToUtf8(str.data(), (int)str.size());
}

// ---- The bytes ------------------------------------------------------------------------------

// FALSE when the file holds nothing the records could be read from.
BOOL CTipsChecker::CheckBytes()
{
    if (m_strBytes.empty())
    {
        Add(0, 0, TRUE, "empty-file", "the file is empty: the dialog shows no tip");
        return FALSE;
    }
    switch (m_nFileEncoding)
    {
    case TIPS_ANSI:
        if (!CheckAnsiBytes())
            return FALSE;
        break;
    case TIPS_UTF8_MARK:
        CheckUtf8Bytes();
        break;
    case TIPS_UTF16LE:
    case TIPS_UTF16BE:
        CheckUtf16Bytes();
        // Leaves out the Ctrl+Z check: in UTF-16 a byte 0x1A may be half of an ordinary character,
        // such as U+011A, stored as 1A 01 in little-endian order.
        return TRUE;
    default:
        break;
    }
    CheckCtrlZ();
    return TRUE;
}

// A file read as ANSI: UTF-16 without its mark, binary data, UTF-8 spoilt by one byte, and bytes
// the code page does not define. FALSE when the records would be nonsense.
BOOL CTipsChecker::CheckAnsiBytes()
{
    size_t nNul = m_strBytes.find('\0');
    if (nNul != std::string::npos)
    {
        // UTF-16 holds its ASCII characters with a zero byte beside each, on the same side.
        size_t anZeros[2] = { 0, 0 };
        // A sample of at most 8,192 bytes decides. Index 0 counts the zeros at even offsets, index
        // 1 those at odd ones.
        size_t nPairs = std::min<size_t>(m_strBytes.size() / 2, 4096);
        for (size_t i = 0; i < nPairs * 2; i++)
            anZeros[i % 2] += m_strBytes[i] == '\0';
        // One side must be zero in more than a third of the pairs and the other in less than a
        // tenth: of 100 pairs, at least 34 against at most 9. "A" is 41 00 in little-endian order,
        // so more zeros at odd offsets mean LE.
        if (std::max(anZeros[0], anZeros[1]) * 3 > nPairs && std::min(anZeros[0], anZeros[1]) * 10 < nPairs)
            Add(0, 0, TRUE, "utf16-as-ansi", std::string("UTF-16 ") + (anZeros[1] > anZeros[0] ? "LE" : "BE") +
                                                  " without a byte-order mark is read as ANSI: the tips show a letter each; save the file "
                                                  "with a byte-order mark (\"Unicode\" in Notepad), or as UTF-8");
        else
        {
            int nLine, nColumn;
            Position(nNul, nLine, nColumn);
            Add(nLine, nColumn, TRUE, "binary-file", "a NUL byte: this is no text file (the reader ends a tip at each NUL)");
        }
        return FALSE;
    }
    int nInvalid = FindInvalidUtf8(m_strBytes.data(), (int)m_strBytes.size());
    BOOL bHasSequences = std::any_of(m_strBytes.begin(), m_strBytes.end(), [](char ch) { return ((unsigned char)ch & 0xC0) == 0xC0; });
    // A character beyond ASCII must precede the invalid byte. C3 A9 followed later by a lone E9 is
    // reported; plain ANSI text whose first such byte is already invalid is not, since nothing
    // suggests that it was meant as UTF-8.
    if (nInvalid >= 0 && bHasSequences && FindInvalidUtf8(m_strBytes.data(), nInvalid) < 0 &&
        std::any_of(m_strBytes.begin(), m_strBytes.begin() + nInvalid, [](char ch) { return (unsigned char)ch >= 0x80; }))
    {
        int nLine, nColumn;
        Position(nInvalid, nLine, nColumn);
        Add(nLine, nColumn, FALSE, "utf8-as-ansi",
            "the file is UTF-8 up to this byte (0x" + Hex((unsigned char)m_strBytes[nInvalid], 2) +
                "), which is not: so the whole file is read as ANSI and its other characters show wrongly; fix this byte");
    }
    for (size_t i = 0; i < m_strBytes.size() && !IsFull(); i++)
    {
        unsigned char ch = (unsigned char)m_strBytes[i];
        if (ch < 0x80)
            continue;
        // A lead byte is tested together with its trail byte, but alone when it is the last byte
        // of the file.
        int nLength = ::IsDBCSLeadByte(ch) && i + 1 < m_strBytes.size() ? 2 : 1;
        WCHAR wch[2];
        if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, m_strBytes.data() + i, nLength, wch, 2) == 0)
        {
            int nLine, nColumn;
            Position(i, nLine, nColumn);
            Add(nLine, nColumn, TRUE, "invalid-byte", "byte 0x" + Hex(ch, 2) + " is no character of the ANSI code page " +
                                                          std::to_string(::GetACP()));
        }
        // Steps over the trail byte of a pair; the loop's own step does the rest.
        i += nLength - 1;
    }
    return TRUE;
}

void CTipsChecker::CheckUtf8Bytes()
{
    size_t nStart = TipsMarkLength(m_nFileEncoding);
    while (nStart < m_strBytes.size() && !IsFull())
    {
        int nInvalid = FindInvalidUtf8(m_strBytes.data() + nStart, (int)(m_strBytes.size() - nStart));
        if (nInvalid < 0)
            return;
        // The search result counts from nStart, not from the start of the file.
        size_t nAt = nStart + nInvalid;
        int nLine, nColumn;
        Position(nAt, nLine, nColumn);
        Add(nLine, nColumn, TRUE, "invalid-byte", "byte 0x" + Hex((unsigned char)m_strBytes[nAt], 2) +
                                                      " is not valid UTF-8: the tip shows \xEF\xBF\xBD in its place");
        const unsigned char* p = (const unsigned char*)m_strBytes.data() + nAt;
        // Moves p past the invalid sequence, and the search resumes there. The loop relies on p
        // advancing by at least one byte each time.
        DecodeUtf8(p, (const unsigned char*)m_strBytes.data() + m_strBytes.size());
        nStart = (const char*)p - m_strBytes.data();
    }
}

// Halves of surrogate pairs alone, and an odd last byte, become U+FFFD.
void CTipsChecker::CheckUtf16Bytes()
{
    BOOL bBig = m_nFileEncoding == TIPS_UTF16BE;
    int nLine = 1, nColumn = 1;
    // The two bytes of the mark are not counted. Of 7 bytes, 2 units remain and one odd byte,
    // which is reported after the loop.
    size_t nUnits = (m_strBytes.size() - 2) / 2;
    for (size_t i = 0; i < nUnits && !IsFull(); i++)
    {
        const unsigned char* p = (const unsigned char*)m_strBytes.data() + 2 + 2 * i;
        WCHAR wch = bBig ? (WCHAR)((p[0] << 8) | p[1]) : (WCHAR)(p[0] | (p[1] << 8));
        // Stays 0 at the last unit, so a high surrogate at the end of the file counts as unpaired.
        WCHAR wchNext = 0;
        if (i + 1 < nUnits)
            wchNext = bBig ? (WCHAR)((p[2] << 8) | p[3]) : (WCHAR)(p[2] | (p[3] << 8));
        // A whole pair is stepped over as one character and takes one column: D83D DE00 moves the
        // column by 1.
        if (wch >= 0xD800 && wch <= 0xDBFF && wchNext >= 0xDC00 && wchNext <= 0xDFFF)
            i++;
        else if (wch >= 0xD800 && wch <= 0xDFFF)
            Add(nLine, nColumn, TRUE, "invalid-byte", "U+" + Hex(wch, 4) + " is half of a surrogate pair without its other half: the tip shows \xEF\xBF\xBD");
        nColumn++;
        if (wch == '\n')
            nLine++, nColumn = 1;
    }
    if (m_strBytes.size() % 2 == 1)
        Add(nLine, nColumn, TRUE, "invalid-byte", "an odd last byte: UTF-16 has two bytes a unit; the tip shows \xEF\xBF\xBD");
}

// A text-mode read ends at a Ctrl+Z byte.
void CTipsChecker::CheckCtrlZ()
{
    size_t nCtrlZ = m_strBytes.find('\x1A');
    // As the very last byte, Ctrl+Z cuts nothing off.
    if (nCtrlZ == std::string::npos || nCtrlZ + 1 == m_strBytes.size())
        return;
    int nLine, nColumn;
    Position(nCtrlZ, nLine, nColumn);
    Add(nLine, nColumn, TRUE, "ctrl-z", "a Ctrl+Z byte (0x1A): the reader stops here and never reads the rest of the file");
}

// ---- The records ----------------------------------------------------------------------------

void CTipsChecker::CheckRecords()
{
    CStringA strBuffer;
    LPSTR pszBuffer = strBuffer.GetBuffer(TIP_BUFFER_SIZE);
    RewindTipsFile();
    int nLine = 1, nColumn = 1;
    BOOL bLineStart = TRUE;
    while (ReadTipPiece(pszBuffer, TIP_READ_SIZE) != NULL)
    {
        std::string strPiece = ToUtf8(pszBuffer, lstrlenA(pszBuffer));
        // CheckPiece reads the first character and the line below takes the last, so an empty
        // piece must not get that far.
        if (strPiece.empty())
            break;
        CheckPiece(strPiece, nLine, nColumn, bLineStart);
        // A piece without a line feed leaves the line open, and the next one continues it
        // mid-line. After a first piece of 9,997 ASCII characters the next starts at column 9,998
        // of the same line.
        bLineStart = strPiece.back() == '\n';
        if (bLineStart)
            nLine++, nColumn = 1;
        else
            nColumn += CountCharacters(strPiece.data(), strPiece.size(), TRUE);
    }
    strBuffer.ReleaseBuffer(0);
    CheckRecordCount();
}

void CTipsChecker::CheckPiece(const std::string& strPiece, int nLine, int nColumn, BOOL bLineStart)
{
    // The number this piece gets if it is a tip. Skipped pieces use none up: a comment, tip A, a
    // blank line and tip B give A number 0, the welcome tip, and B number 1.
    int nRecord = (int)m_aRecords.size();
    if (IsSkippedPiece(strPiece[0]))
    {
        // Blank lines and comments are skipped on purpose and pass silently. A skipped piece in
        // mid-line is an error, because text of a tip is lost.
        BOOL bBlank = strPiece.find_first_not_of(" \t\n") == std::string::npos;
        if (!bLineStart)
            Add(nLine, nColumn, TRUE, "long-line",
                "the reader's limit of 9,997 bytes cuts the line here, and the rest begins with a space, tab or ';': it is never shown");
        else if ((strPiece[0] == ' ' || strPiece[0] == '\t') && !bBlank)
            Add(nLine, nColumn, FALSE, "skipped-line",
                std::string("the line begins with a ") + (strPiece[0] == ' ' ? "space" : "tab") +
                    ": the reader skips it; remove it to make the line a tip (comments begin with ';')");
        return;
    }
    if (!bLineStart)
        Add(nLine, nColumn, FALSE, "long-line",
            "the line is longer than the reader's limit of 9,997 bytes: from here on it is another tip (" + std::to_string(nRecord) +
                "), which begins mid-line",
            nRecord);
    // Stored even when the list of findings is full, because CheckRecordCount judges the file by
    // the number of records.
    m_aRecords.push_back({ nRecord, nLine, nColumn, strPiece });
    if (IsFull())
        return;
    // The parser's offsets are bytes of the UTF-8 piece and are turned into characters here. In a
    // piece at column 1 that begins with a two-byte letter, a finding at offset 2 is at column 2.
    for (const MARKUP_FINDING& finding : CheckMarkupText(strPiece, m_context))
        Add(nLine, nColumn + CountCharacters(strPiece.data(), finding.nOffset, TRUE), finding.bError, finding.strCode.c_str(),
            finding.strMessage, nRecord);
}

void CTipsChecker::CheckRecordCount()
{
    if (m_aRecords.empty())
        Add(0, 0, TRUE, "no-tips", "no tip at all: every line is a comment, blank or skipped");
    else if (m_aRecords.size() == 1)
        Add(m_aRecords[0].nLine, m_aRecords[0].nColumn, TRUE, "only-welcome",
            "only the welcome tip: after it the dialog has no tip to show (each further line is a tip)", 0);
}
