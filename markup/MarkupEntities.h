// MarkupEntities.h: CMarkupEntities, the named entities and character references of the markup,
// replaced before the text is parsed
#pragma once

#include "afxwin.h"
#include <string>

class IMarkupDiagnostics;

// A named entity becomes the marker byte and the entity's code, so that no entity can form a tag;
// a character reference becomes its character (one below U+0080 a placeholder, NUMERIC_CODE).
class CMarkupEntities
{
public:
    // NUMERIC_CODE follows the marker for a character reference below U+0080 (never an entity's
    // code, which is its row in the table plus FIRST_CODE).
    enum { ENTITY_MARKER = 0x01, FIRST_CODE = 0x02, NUMERIC_CODE = 0x0F };

    // The text (UTF-8) with every entity and character reference replaced; a checker's
    // diagnostics (or NULL) hear of each replacement and of each '&' left as typed.
    static CStringA ReplaceEntities(const CStringA& strText, IMarkupDiagnostics* pDiagnostics = NULL);
    // The character of the code that follows the marker.
    static WCHAR DecodeEntity(char cCode);
    // The entities ("&amp;", ...) with their characters; NULL past the last.
    static LPCSTR GetEntity(int nIndex, WCHAR* pwcChar);

private:
    // One row of the table.
    struct ENTITY
    {
        LPCSTR pszName;  // as written in the markup, "&amp;" ...
        WCHAR wcChar;    // the character drawn
    };
    static const ENTITY m_aEntities[];
    static const int m_nEntities;

    static int FindEntityAt(LPCSTR psz, int nLength);
    static int ReadNumericReference(LPCSTR psz, int nLength, DWORD& dwCode);
    static void AppendCharacterReference(std::string& strResult, DWORD dwCode);
};
