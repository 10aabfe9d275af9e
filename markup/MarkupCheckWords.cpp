// MarkupCheckWords.cpp: the markup checker's words: edit distances, the tags, colours, entities
// and link targets an author most likely meant
#include "MarkupCheckWords.h"
#include "MarkupDocument.h"
#include "MarkupEntities.h"
#include "ColorText.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cctype>

namespace
{
// What authors of HTML write for the control's tags.
struct SYNONYM
{
    const char* pszWord;
    const char* pszTag;
};
// Looked up before any edit distance, because short words land on the wrong tag: "s" is one letter
// from "b", yet stands for "strike". The words are compared exactly, so they are kept in lower
// case.
const SYNONYM s_aSynonyms[] = {
    { "bold", "b" }, { "strong", "b" }, { "em", "i" }, { "italic", "i" }, { "cite", "i" }, { "var", "i" },
    { "underline", "u" }, { "ins", "u" }, { "s", "strike" }, { "del", "strike" }, { "strikethrough", "strike" },
    { "tt", "code" }, { "pre", "code" }, { "kbd", "code" }, { "samp", "code" }, { "link", "a" }, { "href", "a" },
    { "p", "br" }, { "line", "hr" }, { "rule", "hr" }, { "span", "font" }, { "color", "font" }, { "colour", "font" },
    { "fnt", "font" }, { "subscript", "sub" }, { "superscript", "sup" }, { "large", "big" }, { "little", "small" },
};

// Characters of HTML that the control has no entity for: what to write instead.
struct HTML_ENTITY
{
    const char* pszName;
    DWORD dwCode;
};
// Names the control itself replaces are left out, since JudgeEntity looks through the control's
// own entities first. Case counts here.
const HTML_ENTITY s_aHtmlEntities[] = {
    { "mdash", 0x2014 }, { "ndash", 0x2013 }, { "hellip", 0x2026 }, { "laquo", 0xAB }, { "raquo", 0xBB },
    { "ldquo", 0x201C }, { "rdquo", 0x201D }, { "lsquo", 0x2018 }, { "rsquo", 0x2019 }, { "bdquo", 0x201E },
    { "times", 0xD7 }, { "divide", 0xF7 }, { "deg", 0xB0 }, { "plusmn", 0xB1 }, { "middot", 0xB7 }, { "sect", 0xA7 },
    { "cent", 0xA2 }, { "yen", 0xA5 }, { "shy", 0xAD }, { "apos", 0x27 }, { "minus", 0x2212 }, { "larr", 0x2190 },
    { "rarr", 0x2192 }, { "uarr", 0x2191 }, { "darr", 0x2193 }, { "hearts", 0x2665 }, { "eacute", 0xE9 },
    { "egrave", 0xE8 }, { "agrave", 0xE0 }, { "auml", 0xE4 }, { "ouml", 0xF6 }, { "uuml", 0xFC }, { "szlig", 0xDF },
    { "ccedil", 0xE7 }, { "ntilde", 0xF1 }, { "micro", 0xB5 }, { "frac12", 0xBD }, { "sup2", 0xB2 }, { "iexcl", 0xA1 },
};

// The fewest letters to insert, delete or replace to turn one word into the other, case ignored:
// "fnt" to "font" is 1. One row of the distance table is enough: before round i, row[j] is the
// distance from the first i - 1 bytes of a to the first j bytes of b. It counts bytes, so a
// non-ASCII letter can cost more than one.
int EditDistance(const std::string& a, const std::string& b)
{
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++)
        row[j] = (int)j;
    for (size_t i = 1; i <= a.size(); i++)
    {
        int nDiagonal = row[0];
        row[0] = (int)i;
        for (size_t j = 1; j <= b.size(); j++)
        {
            // Kept before it is overwritten: it is the next column's diagonal.
            int nAbove = row[j];
            int nCost = tolower((unsigned char)a[i - 1]) == tolower((unsigned char)b[j - 1]) ? 0 : 1;
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, nDiagonal + nCost });
            nDiagonal = nAbove;
        }
    }
    return row[b.size()];
}

// The control's entity names without '&' and ';'.
std::vector<std::string> EntityNames()
{
    std::vector<std::string> aNames;
    for (int i = 0; CMarkupEntities::GetEntity(i, NULL) != NULL; i++)
    {
        std::string strName = CMarkupEntities::GetEntity(i, NULL);
        // "&amp;" has 5 bytes, so 3 from the second one give "amp".
        aNames.push_back(strName.substr(1, strName.size() - 2));
    }
    return aNames;
}

// A folder counts too, as anything that has attributes does.
BOOL FileExists(const std::wstring& strPath)
{
    DWORD dwAttributes = ::GetFileAttributesW(strPath.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES;
}

// Called only when a font matches, so one call settles the question; returning 0 ends the
// enumeration.
int CALLBACK OnFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    *(BOOL*)lParam = TRUE;
    return 0;
}
}  // namespace

std::string ToLower(std::string str)
{
    // The cast matters for UTF-8 bytes from 0x80 up: as a negative char they would be outside what
    // tolower accepts.
    for (char& ch : str)
        ch = (char)tolower((unsigned char)ch);
    return str;
}

std::string ToUpper(std::string str)
{
    for (char& ch : str)
        ch = (char)toupper((unsigned char)ch);
    return str;
}

std::string NearestName(const std::string& strWord, const std::vector<std::string>& aNames)
{
    std::string strBest;
    int nBest = INT_MAX;
    for (const std::string& strName : aNames)
    {
        int nDistance = EditDistance(strWord, strName);
        // Strictly less, so of equally near names the first in the list wins.
        if (nDistance < nBest)
            nBest = nDistance, strBest = strName;
    }
    // Near enough: a third of the word's letters wrong at most (and one for a short word).
    int nAllowed = std::max(1, (int)strWord.size() / 3);
    // A word of up to 5 letters may have 1 wrong, one of 6 to 8 letters 2. An empty list leaves
    // nBest at INT_MAX and gives an empty string.
    return nBest <= nAllowed ? strBest : std::string();
}

// The first call fills the list and later calls return the same one, so the reference stays good.
const std::vector<std::string>& MarkupTagNames()
{
    static std::vector<std::string> s_aNames;
    if (!s_aNames.empty())
        return s_aNames;
    for (int i = 0; CMarkupDocument::GetTag(i, NULL) != NULL; i++)
    {
        std::string strRow = ToLower(CMarkupDocument::GetTag(i, NULL));
        // "</font>" loses two characters and "<a href=" one; the cut at a space or '>' then leaves
        // "font" and "a".
        std::string strName = strRow.substr(strRow[1] == '/' ? 2 : 1);
        strName = strName.substr(0, strName.find_first_of(" >"));
        // Opening and closing rows give the same name. The first is kept, in table order, which
        // also settles ties in NearestName.
        if (std::find(s_aNames.begin(), s_aNames.end(), strName) == s_aNames.end())
            s_aNames.push_back(strName);
    }
    return s_aNames;
}

std::string TagMeantBy(const std::string& strName)
{
    for (const SYNONYM& synonym : s_aSynonyms)
        if (strName == synonym.pszWord)
            return synonym.pszTag;
    return NearestName(strName, MarkupTagNames());
}

std::string NearestColourName(const std::string& strWord)
{
    std::vector<std::string> aNames;
    for (int i = 0; i < CColorSpec::m_nNamedColors; i++)
        aNames.push_back(CColorSpec::m_aNamedColors[i].pszName);
    return NearestName(strWord, aNames);
}

BOOL IsFontFace(const std::wstring& strFace)
{
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cuts the name to the 31 characters and terminator that lfFaceName holds.
    lstrcpynW(lf.lfFaceName, strFace.c_str(), LF_FACESIZE);
    BOOL bFound = FALSE;
    HDC hDC = ::GetDC(NULL);
    ::EnumFontFamiliesExW(hDC, &lf, OnFontFound, (LPARAM)&bFound, 0);
    ::ReleaseDC(NULL, hDC);
    return bFound;
}

// The tests run from the text alone to the disk: app: commands and schemes are settled before any
// path is looked up.
std::string JudgeLinkTarget(const std::string& strTarget, const std::wstring& strFolder)
{
    if (strTarget.empty())
        return "a link without a target: a click on it does nothing";
    if (ToLower(strTarget.substr(0, 4)) == "app:")
        return strTarget.size() > 4 ? std::string() : "`app:` without a command name";
    // A scheme: a letter, then letters, digits, '+', '-' or '.', then ':' (one letter is a drive).
    size_t i = 0;
    while (i < strTarget.size() && (isalnum((unsigned char)strTarget[i]) || strchr("+-.", strTarget[i]) != NULL))
        i++;
    // "mailto:x" stops at i = 6 and passes; "C:\a.txt" stops at i = 1 and goes on to the file
    // test.
    if (i >= 2 && i < strTarget.size() && strTarget[i] == ':' && isalpha((unsigned char)strTarget[0]))
        return std::string();
    std::wstring strPath = Utf8ToUtf16(strTarget.data(), (int)strTarget.size());
    BOOL bRelative = ::PathIsRelativeW(strPath.c_str());
    // A relative name is tried against the current folder first, then against strFolder.
    if (FileExists(strPath) || (bRelative && !strFolder.empty() && FileExists(strFolder + L"\\" + strPath)))
        return std::string();
    if (ToLower(strTarget.substr(0, 4)) == "www.")
        return "`" + strTarget + "` has no scheme: write `http://" + strTarget + "`";
    return "`" + strTarget + "` is neither a URL (a scheme such as http: or mailto:), a file that exists, nor an app: command";
}

// Tries the control's own names with case ignored, then the HTML names, then the nearest name; the
// first that fits words the verdict.
std::string JudgeEntity(const std::string& strName, BOOL bSemicolon)
{
    std::vector<std::string> aNames = EntityNames();
    for (const std::string& strKnown : aNames)
    {
        if (ToLower(strKnown) != ToLower(strName))
            continue;
        if (!bSemicolon)
            return " needs its `;`: it is drawn as typed; write `&" + strKnown + ";`";
        // With its `;` and the right case the entity would have been replaced, so only the case
        // can differ here, as in "&AMP;".
        return " is drawn as typed: entities are case-sensitive; write `&" + strKnown + ";`";
    }
    for (const HTML_ENTITY& entity : s_aHtmlEntities)
    {
        if (strName != entity.pszName)
            continue;
        std::string strChar;
        AppendUtf8(strChar, entity.dwCode);
        // Room for any DWORD: "&#", ten digits, ";" and the terminator take 14 bytes.
        char szReference[16];
        sprintf(szReference, "&#%lu;", entity.dwCode);
        return " is not an entity of this control: it is drawn as typed; write " + strChar + " itself or `" + szReference + "`";
    }
    // Without a `;` an unknown name is taken for plain text, as in "R&D".
    if (!bSemicolon)
        return std::string();
    // "cpy" is one letter from "copy", which a three-letter word allows, so `&copy;` is suggested.
    std::string strNearest = NearestName(strName, aNames);
    return " is not an entity of this control: it is drawn as typed" +
           (strNearest.empty() ? std::string("; write the character itself or `&#NNNN;`") : "; did you mean `&" + strNearest + ";`?");
}
