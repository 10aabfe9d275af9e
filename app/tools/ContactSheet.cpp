// ContactSheet.cpp: WriteContactSheet: the HTML of the contact sheet
#include "ContactSheet.h"
#include "Utf8Text.h"

#include <cstdio>

namespace
{
// Works in a single pass over the bytes, so the ampersands it inserts are not escaped again: a<b
// becomes a&lt;b. UTF-8 bytes above 0x7F pass through unchanged. Apostrophes are kept, so
// attribute values built from the result must stand in double quotes.
std::string Escape(const std::string& str)
{
    std::string strOut;
    for (char ch : str)
    {
        switch (ch)
        {
        case '&': strOut += "&amp;"; break;
        case '<': strOut += "&lt;"; break;
        case '>': strOut += "&gt;"; break;
        case '"': strOut += "&quot;"; break;
        default: strOut += ch; break;
        }
    }
    return strOut;
}

const char s_szStyle[] =
    "body{font-family:sans-serif;margin:16px;background:#f4f4f4}"
    "h1{font-size:20px}.tip{display:flex;gap:16px;background:#fff;border:1px solid #ccc;margin:0 0 12px;padding:10px}"
    ".tip img{flex:none;border:1px solid #999}.info h2{font-size:16px;margin:0 0 4px}.line{color:#555;margin:0 0 6px}"
    ".source{font-family:monospace;font-size:12px;color:#333;word-break:break-all;max-width:640px}"
    "ul{padding-left:18px;margin:6px 0}li{margin:2px 0;font-size:13px}.error{color:#b00}.warning{color:#a60}"
    ".clean{color:#070}.code{color:#777}";

std::string FindingItem(const TIPS_FINDING& finding)
{
    std::string strPlace = finding.nLine > 0 ? std::to_string(finding.nLine) + ":" + std::to_string(finding.nColumn) + " " : "";
    // The same word is the visible label and the CSS class, so it must match .error and .warning
    // in s_szStyle.
    const char* pszKind = finding.bError ? "error" : "warning";
    return "<li class=\"" + std::string(pszKind) + "\">" + strPlace + pszKind + ": " + Escape(finding.strMessage) +
           " <span class=\"code\">[" + finding.strCode + "]</span></li>\n";
}

// Keeps the checker's order and returns an empty string when nothing matches, which the callers
// test to choose other markup.
std::string FindingsOf(const CTipsChecker& checker, int nRecord)
{
    std::string strItems;
    for (const TIPS_FINDING& finding : checker.m_aFindings)
        if (finding.nRecord == nRecord)
            strItems += FindingItem(finding);
    return strItems;
}

std::string RecordSection(const CTipsChecker& checker, const TIPS_RECORD& record, const std::wstring& strPicture)
{
    std::string strSection = "<div class=\"tip\" id=\"tip-" + std::to_string(record.nRecord) + "\">\n";
    // Without a picture name the img is left out, and the tip still shows its text and findings.
    if (!strPicture.empty())
        strSection += "<img src=\"" + Escape(Utf16ToUtf8(strPicture.data(), (int)strPicture.size())) + "\" alt=\"Tip " +
                      std::to_string(record.nRecord) + "\">\n";
    // The column appears only above 1, that is, when the record does not start its line.
    strSection += "<div class=\"info\"><h2>Tip " + std::to_string(record.nRecord) + (record.nRecord == 0 ? " (the welcome tip)" : "") +
                  "</h2>\n<p class=\"line\">Line " + std::to_string(record.nLine) +
                  (record.nColumn > 1 ? ", column " + std::to_string(record.nColumn) : "") + "</p>\n";
    strSection += "<p class=\"source\">" + Escape(record.strText) + "</p>\n";
    std::string strItems = FindingsOf(checker, record.nRecord);
    strSection += strItems.empty() ? "<p class=\"clean\">No findings.</p>\n" : "<ul>\n" + strItems + "</ul>\n";
    return strSection + "</div></div>\n";
}
}  // namespace

BOOL WriteContactSheet(LPCWSTR lpszPath, const std::string& strTitle, const CTipsChecker& checker,
                       const std::vector<std::wstring>& astrPictures)
{
    std::string strHtml = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Tips of " + Escape(strTitle) +
                          "</title>\n<style>" + s_szStyle + "</style></head><body>\n<h1>" +
                          std::to_string(checker.m_aRecords.size()) + " tips of " + Escape(strTitle) + "</h1>\n";
    // Findings with record number -1 belong to no tip and get a block of their own ahead of the
    // tips.
    std::string strFileItems = FindingsOf(checker, -1);
    if (!strFileItems.empty())
        strHtml += "<div class=\"tip\"><div class=\"info\"><h2>The file</h2>\n<ul>\n" + strFileItems + "</ul></div></div>\n";
    // Pictures are matched by position in the vector, not by nRecord; a vector that is too short
    // leaves the remaining tips without one.
    for (size_t i = 0; i < checker.m_aRecords.size(); i++)
        strHtml += RecordSection(checker, checker.m_aRecords[i], i < astrPictures.size() ? astrPictures[i] : std::wstring());
    strHtml += "</body></html>\n";
    // Binary mode keeps the line feeds as they are; an existing file is replaced.
    FILE* pFile = _wfopen(lpszPath, L"wb");
    if (pFile == NULL)
        return FALSE;
    BOOL bWritten = fwrite(strHtml.data(), 1, strHtml.size(), pFile) == strHtml.size();
    // fclose comes first so that the file is closed even after a short write; its own failure
    // counts too, since buffered data may only reach the disk here.
    return fclose(pFile) == 0 && bWritten;
}
