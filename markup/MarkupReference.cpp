// MarkupReference.cpp: MarkupReferenceTable, the generated tables of the markup reference
#include "MarkupReference.h"
#include "MarkupDocument.h"
#include "MarkupEntities.h"
#include "ColorText.h"
#include "Utf8Text.h"

#include <cstdio>

namespace
{
// How a tag is written: the open-ended ones take attributes up to their '>'.
std::string WrittenTag(const std::string& strRow)
{
    // The row must not be empty, since back() reads its last character; one ending in '>' is
    // already a whole tag.
    if (strRow.back() == '>')
        return "`" + strRow + "`";
    // A row `<X=` becomes `<X="target">`, and `<X` becomes `<X ...>`.
    return "`" + strRow + (strRow.back() == '=' ? "\"target\">`" : " ...>`");
}

std::string TagTable()
{
    std::string str = "| Tag | What it does |\n|---|---|\n";
    LPCSTR pszWhat = NULL;
    // The call in the condition both ends the loop at NULL and sets pszWhat for the row the body
    // writes.
    for (int i = 0; CMarkupDocument::GetTag(i, &pszWhat) != NULL; i++)
        str += "| " + WrittenTag(CMarkupDocument::GetTag(i, NULL)) + " | " + pszWhat + " |\n";
    return str;
}

std::string EntityTable()
{
    std::string str = "| Entity | Character | Code point |\n|---|---|---|\n";
    WCHAR wc = 0;
    for (int i = 0; CMarkupEntities::GetEntity(i, &wc) != NULL; i++)
    {
        std::string strChar;
        AppendUtf8(strChar, wc);
        char szCode[16];
        // At least four hex digits: 0xA0 gives U+00A0.
        sprintf(szCode, "U+%04X", (unsigned)wc);
        // A space would leave its cell looking blank, so words stand in for it.
        str += "| `" + std::string(CMarkupEntities::GetEntity(i, NULL)) + "` | " + (wc == ' ' ? std::string("a space that binds") : strChar) +
               " | " + szCode + " |\n";
    }
    return str;
}

std::string ColourTable()
{
    std::string str = "| Name | Value |\n|---|---|\n";
    for (int i = 0; i < CColorSpec::m_nNamedColors; i++)
    {
        COLORREF cr = CColorSpec::m_aNamedColors[i].crColor;
        char szValue[16];
        // A COLORREF keeps red in its low byte, so printing it whole would swap red and blue:
        // 0x000080FF must give #ff8000.
        sprintf(szValue, "#%02x%02x%02x", GetRValue(cr), GetGValue(cr), GetBValue(cr));
        str += "| " + std::string(CColorSpec::m_aNamedColors[i].pszName) + " | " + szValue + " |\n";
    }
    return str;
}
}  // namespace

std::string MarkupReferenceTable(const std::string& strName)
{
    // Names match exactly, case included: "Tags" gives the empty string.
    if (strName == "tags")
        return TagTable();
    if (strName == "entities")
        return EntityTable();
    if (strName == "colors")
        return ColourTable();
    return std::string();
}
