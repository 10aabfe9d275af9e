// MarkupCheck.h: MARKUP_FINDING, MARKUP_CHECK_CONTEXT, CheckMarkupText: what is wrong with a
// markup text, decided by the control's own parser
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// One thing wrong with a text, where it begins.
struct MARKUP_FINDING
{
    int nOffset;             // its first byte in the text (UTF-8)
    BOOL bError;             // TRUE: not drawn as written; FALSE: drawn as written, most likely not as meant
    std::string strCode;     // a short name of the kind, "unknown-tag", ...
    std::string strMessage;  // what is wrong and what to write instead (UTF-8)
};

// What the control that shows the text is like.
struct MARKUP_CHECK_CONTEXT
{
    LOGFONTW lfBase;           // its base font
    int nClientHeight;         // its client area's height in pixels; 0 checks no font against it
    std::wstring strFolder;    // where a link to a relative file name looks (empty: the current folder)
};

// The findings for one text (UTF-8, as the control reads its window text), in the order of the text.
std::vector<MARKUP_FINDING> CheckMarkupText(const std::string& strText, const MARKUP_CHECK_CONTEXT& context);
