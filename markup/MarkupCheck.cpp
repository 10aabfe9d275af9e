// MarkupCheck.cpp: CheckMarkupText: the parser's decisions on a text (MarkupDiagnostics.h) turned
// into findings that say what is wrong, where, and what to write instead
#include "MarkupCheck.h"
#include "MarkupDiagnostics.h"
#include "MarkupCheckWords.h"
#include "MarkupDocument.h"
#include "ColorText.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cstdio>

namespace
{
// The tags whose openings and closings count, in the order of the tag table's pairs.
const char* const s_apszCounted[] = { "b", "i", "u", "strike", "sub", "sup", "big", "small" };
// One index serves s_apszCounted, s_apszEffect and m_anOpen, and OnTag and OnCountedTag use 6 and
// 7 directly for big and small. A tag added or moved in the list must be changed in all of these.
const int COUNTED = sizeof(s_apszCounted) / sizeof(s_apszCounted[0]);

// What a tag left open makes of the rest of the text.
const char* const s_apszEffect[] = { "bold", "italic", "underlined", "struck out", "lowered", "raised",
                                     "one pixel larger", "one pixel smaller" };

BOOL IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

std::string Trim(const std::string& str)
{
    size_t nStart = 0, nEnd = str.size();
    while (nStart < nEnd && IsSpace(str[nStart]))
        nStart++;
    while (nEnd > nStart && IsSpace(str[nEnd - 1]))
        nEnd--;
    return str.substr(nStart, nEnd - nStart);
}

BOOL IsInteger(const std::string& str)
{
    // A digit must follow the optional sign: "+2" and "-1" pass, while "+", "" and "2px" do not.
    // The number of digits is not limited, so TRUE does not mean that the value fits an int.
    size_t i = (!str.empty() && (str[0] == '+' || str[0] == '-')) ? 1 : 0;
    if (i >= str.size())
        return FALSE;
    for (; i < str.size(); i++)
        if (str[i] < '0' || str[i] > '9')
            return FALSE;
    return TRUE;
}
}  // namespace

// Hears the parser on one text and keeps the findings. Every offset it reports is one of the text
// as written: the parser's offsets are mapped back through the entity replacements.
class CMarkupChecker : public IMarkupDiagnostics
{
public:
    // Both arguments are kept by reference, so they must outlive the checker. -1 stands for no
    // open tag and, in m_nLastHeightAt, for no place reported yet.
    CMarkupChecker(const std::string& strText, const MARKUP_CHECK_CONTEXT& context)
        : m_strText(strText), m_context(context), m_nFontOpen(-1), m_nCodeOpen(-1), m_nLinkOpen(-1), m_nTagStart(0),
          m_bHrTag(FALSE), m_nLastNumber(0), m_nLastHeightAt(-1)
    {
    }
    std::vector<MARKUP_FINDING> Run();

    void OnTag(int nStart, int nEnd, LPCSTR pszTag) override;
    void OnLessThanText(int nPos, LPCSTR pszTag) override;
    void OnUnknownAttribute(int nStart, int nEnd) override;
    void OnAttribute(LPCSTR pszName, int nNameStart, int nNameEnd, int nValueStart, int nValueEnd) override;
    void OnAttributeWithoutValue(LPCSTR pszName, int nNameStart, int nNameEnd, int nQuote) override;
    void OnNumber(int nValueStart, int nValueEnd, int nValue) override;
    void OnFontHeight(int nStart, int nEnd, LONG lHeight) override;
    void OnReplacement(int nStart, int nLength, int nPassStart, int nPassLength) override;
    void OnAmpersandText(int nPos) override;

private:
    // One entity replaced before parsing: nStart and nLength measure the text as written,
    // nPassStart and nPassLength the result in the parsed text.
    struct REPLACEMENT
    {
        int nStart, nLength, nPassStart, nPassLength;
    };
    const std::string& m_strText;
    const MARKUP_CHECK_CONTEXT& m_context;
    std::vector<REPLACEMENT> m_aReplacements;  // in the order of the text
    std::vector<MARKUP_FINDING> m_aFindings;
    std::vector<int> m_anOpen[COUNTED];        // where each tag still open was opened
    int m_nFontOpen, m_nCodeOpen, m_nLinkOpen;  // where the FONT, CODE and A in force began, or -1
    int m_nTagStart;                           // the FONT or HR whose attributes are read
    BOOL m_bHrTag;
    int m_nLastNumber;
    int m_nLastHeightAt;                       // the last place a font height was reported

    int Map(int nPassOffset) const;
    std::string Slice(int nStart, int nEnd) const;
    std::string Quote(int nStart, int nEnd) const;
    void Add(int nOffset, BOOL bError, LPCSTR pszCode, const std::string& strMessage);
    void OnCountedTag(int nStart, int nEnd, const std::string& strName, BOOL bClose);
    void OnEndTag(int nStart, int nEnd, int& nOpen, LPCSTR pszName);
    void CheckWholeName(int nStart, int nNameEnd, int nEnd, LPCSTR pszName, LPCSTR pszAlsoAfter);
    void CheckLinkTarget(int nStart, int nEnd);
    void CheckFontValue(const std::string& strName, int nValueStart, int nValueEnd);
    void CheckColour(const std::string& strName, const std::string& strValue, int nAt);
    void CheckFace(const std::string& strValue, int nAt);
    void CheckTagLikeText(int nStart);
    void CheckNumericReference(int nPos);
    void CheckOpenAtEnd();
    BOOL IsInQuotes(int nPos) const;
    std::string IntendedValue(int nNameEnd) const;
};

std::vector<MARKUP_FINDING> CMarkupChecker::Run()
{
    CMarkupDocument doc;
    doc.ParseText(CStringA(m_strText.data(), (int)m_strText.size()), m_context.lfBase, AFX_DEFAULT_DPI, this);
    // Which tags stay open is known only when the parse is over. These findings point back to the
    // opening tags, so the list has to be sorted afterwards; the stable sort keeps findings at the
    // same offset in the order they were made.
    CheckOpenAtEnd();
    std::stable_sort(m_aFindings.begin(), m_aFindings.end(),
                     [](const MARKUP_FINDING& a, const MARKUP_FINDING& b) { return a.nOffset < b.nOffset; });
    return m_aFindings;
}

// ---- Places and quotations ------------------------------------------------------------------

// The offset in the text of an offset of the parsed text: a replaced entity maps to its '&'.
int CMarkupChecker::Map(int nPassOffset) const
{
    // The last replacement that begins at or before the offset.
    auto after = std::upper_bound(m_aReplacements.begin(), m_aReplacements.end(), nPassOffset,
                                  [](int nOffset, const REPLACEMENT& r) { return nOffset < r.nPassStart; });
    if (after == m_aReplacements.begin())
        return nPassOffset;
    const REPLACEMENT& r = *(after - 1);
    if (nPassOffset < r.nPassStart + r.nPassLength)
        return r.nStart;
    // Past a replacement, the offset moves by the distance between its two ends. An entity of 5
    // bytes at offset 2 that became 1 byte ends at 7 as written and at 3 when parsed, so offset 3
    // maps to 3 + 7 - 3 = 7. Offset 2 lies inside it and maps to 2.
    return nPassOffset + (r.nStart + r.nLength) - (r.nPassStart + r.nPassLength);
}

std::string CMarkupChecker::Slice(int nStart, int nEnd) const
{
    // Callers add to and subtract from offsets, so both ends are clamped: a start below 0 becomes
    // 0, an end past the text becomes its size, and an end before the start gives an empty string.
    nStart = std::max(0, std::min(nStart, (int)m_strText.size()));
    nEnd = std::max(nStart, std::min(nEnd, (int)m_strText.size()));
    return m_strText.substr(nStart, nEnd - nStart);
}

// The text between back quotes, at most 40 bytes of it (cut between characters), line feeds shown as spaces.
std::string CMarkupChecker::Quote(int nStart, int nEnd) const
{
    std::string str = Slice(nStart, nEnd);
    if (str.size() > 40)
    {
        // Takes off the bytes of a character that is not complete within the first 40. If byte 40
        // is the first of a two-byte character, the cut is at 39, so half a character does not get
        // into the message.
        int nCut = 40 - Utf8IncompleteTail(str.data(), 40);
        str = str.substr(0, nCut) + "...";
    }
    std::replace(str.begin(), str.end(), '\n', ' ');
    return "`" + str + "`";
}

// nOffset must be one of the text as written, so parser offsets go through Map first. Findings may
// be added in any order, since Run sorts them.
void CMarkupChecker::Add(int nOffset, BOOL bError, LPCSTR pszCode, const std::string& strMessage)
{
    MARKUP_FINDING finding;
    finding.nOffset = nOffset;
    finding.bError = bError;
    finding.strCode = pszCode;
    finding.strMessage = strMessage;
    m_aFindings.push_back(finding);
}

// Inside a quoted value of the tag whose attributes are read.
BOOL CMarkupChecker::IsInQuotes(int nPos) const
{
    // An odd number of quotes between the tag's start and nPos means that one is still open. In
    // face="Courier New" the word New comes after one quote and so lies inside the value.
    int nQuotes = 0;
    for (int i = m_nTagStart; i < nPos && i < (int)m_strText.size(); i++)
        nQuotes += m_strText[i] == '"';
    return nQuotes % 2 == 1;
}

// What an author most likely meant as the value after a name: the text after its '=' up to a
// space or the tag's end, without quotes.
std::string CMarkupChecker::IntendedValue(int nNameEnd) const
{
    // OnNumber calls this with the start of the value, where there is no equals sign left to skip.
    // From = "red" it skips to the first quote, takes the word up to the space or bracket, and
    // drops the quotes to give red.
    size_t i = nNameEnd;
    while (i < m_strText.size() && (m_strText[i] == ' ' || m_strText[i] == '='))
        i++;
    size_t nEnd = i;
    while (nEnd < m_strText.size() && m_strText[nEnd] != ' ' && m_strText[nEnd] != '>')
        nEnd++;
    std::string str = m_strText.substr(i, nEnd - i);
    str.erase(std::remove(str.begin(), str.end(), '"'), str.end());
    return str;
}

// ---- Tags -----------------------------------------------------------------------------------

void CMarkupChecker::OnTag(int nPassStart, int nPassEnd, LPCSTR pszTag)
{
    int nStart = Map(nPassStart), nEnd = Map(nPassEnd);
    std::string strRow = pszTag;
    // The row begins with its angle bracket, so character 1 tells a closing tag. The name ends at
    // a space or closing bracket, so a row that goes on with an attribute still gives the bare
    // name.
    BOOL bClose = strRow[1] == '/';
    std::string strName = ToLower(strRow.substr(bClose ? 2 : 1));
    strName = strName.substr(0, strName.find_first_of(" >"));
    if (strName == "font" && !bClose)
    {
        // The attribute callbacks and IsInQuotes count from m_nTagStart and choose their rules by
        // m_bHrTag, so they depend on OnTag coming first for the same tag.
        m_nTagStart = nStart, m_bHrTag = FALSE;
        CheckWholeName(nStart, nStart + 5, nEnd, "font", "");
        // One position is kept, not a stack: a second FONT replaces the first, and one closing tag
        // ends both.
        m_nFontOpen = nStart;
    }
    else if (strName == "hr")
    {
        m_nTagStart = nStart, m_bHrTag = TRUE;
        CheckWholeName(nStart, nStart + 3, nEnd, "hr", "/");
    }
    else if (strName == "font")
    {
        OnEndTag(nStart, nEnd, m_nFontOpen, "font");
        // A closing FONT is taken to end CODE and all open big and small tags as well. These are
        // then not reported as open at the end, and a closing big after it counts as unmatched. A
        // closing CODE clears big and small in the same way but leaves FONT in force.
        m_nCodeOpen = -1;
        m_anOpen[6].clear();
        m_anOpen[7].clear();
    }
    else if (strName == "code")
    {
        if (bClose)
        {
            OnEndTag(nStart, nEnd, m_nCodeOpen, "code");
            m_anOpen[6].clear();
            m_anOpen[7].clear();
        }
        else
            m_nCodeOpen = nStart;
    }
    else if (strName == "a")
    {
        if (bClose)
            OnEndTag(nStart, nEnd, m_nLinkOpen, "a");
        else
        {
            if (m_nLinkOpen >= 0)
                Add(nStart, FALSE, "nested-link", "a link inside the link begun before it: it begins a new link there; end the first with `</a>`");
            m_nLinkOpen = nStart;
            // The front of the tag, from its bracket through href=, is 8 bytes long, and nEnd - 1
            // leaves out the closing bracket, so what is passed on is the target as written.
            CheckLinkTarget(nStart + 8, nEnd - 1);
        }
    }
    else if (strName != "br")
        OnCountedTag(nStart, nEnd, strName, bClose);
}

void CMarkupChecker::OnCountedTag(int nStart, int nEnd, const std::string& strName, BOOL bClose)
{
    for (int i = 0; i < COUNTED; i++)
    {
        if (strName != s_apszCounted[i])
            continue;
        // Each tag has a stack of opening offsets, and a close removes the latest. With b opened
        // at 0 and 10 and closed once, 0 is left for CheckOpenAtEnd. An unmatched close of big or
        // small still changes the size, hence its own message.
        if (!bClose)
            m_anOpen[i].push_back(nStart);
        else if (!m_anOpen[i].empty())
            m_anOpen[i].pop_back();
        else if (i >= 6)
            Add(nStart, FALSE, "unmatched-close", Quote(nStart, nEnd) + " closes no `<" + strName + ">`: it makes the font one pixel " +
                (i == 6 ? "smaller" : "larger"));
        else
            Add(nStart, FALSE, "unmatched-close", Quote(nStart, nEnd) + " closes no `<" + strName + ">`: it does nothing");
        return;
    }
}

void CMarkupChecker::OnEndTag(int nStart, int nEnd, int& nOpen, LPCSTR pszName)
{
    // nOpen is the caller's member, taken by reference. It is cleared whether or not a tag was
    // open, so a second close in a row is reported.
    if (nOpen < 0)
        Add(nStart, FALSE, "unmatched-close", Quote(nStart, nEnd) + " closes no `<" + std::string(pszName) + ">`");
    nOpen = -1;
}

// "<FONT" and "<HR" are taken on the front of the text: a letter right after them makes a
// different word that the control still reads as the tag.
void CMarkupChecker::CheckWholeName(int nStart, int nNameEnd, int nEnd, LPCSTR pszName, LPCSTR pszAlsoAfter)
{
    // A name at the very end of the text counts as followed by the closing bracket. In a tag
    // written fontsize, offset 5 from the bracket holds the s, so it is reported; the slash in
    // pszAlsoAfter lets hr/ pass.
    char ch = nNameEnd < (int)m_strText.size() ? m_strText[nNameEnd] : '>';
    if (ch == ' ' || ch == '>' || strchr(pszAlsoAfter, ch) != NULL)
        return;
    Add(nStart, TRUE, "unknown-tag", Quote(nStart, nEnd) + " is no tag, but the control reads it as `<" + std::string(pszName) +
                                         ">` followed by the attributes " + Quote(nNameEnd, nEnd - 1) + "; did you mean `<" + pszName + ">`?");
}

void CMarkupChecker::OnLessThanText(int nPassPos, LPCSTR pszTag)
{
    int nPos = Map(nPassPos);
    if (pszTag == NULL)
    {
        CheckTagLikeText(nPos);
        return;
    }
    std::string strTag = ToLower(pszTag);
    Add(nPos, TRUE, "unclosed-tag", Quote(nPos, nPos + (int)strTag.size()) + " has no `>`: it is drawn as text, and so is what follows it");
}

// A '<' that begins no tag: a finding when the text after it looks like one.
void CMarkupChecker::CheckTagLikeText(int nStart)
{
    size_t i = nStart + 1;
    BOOL bClose = i < m_strText.size() && m_strText[i] == '/';
    if (bClose)
        i++;
    size_t nNameStart = i;
    while (i < m_strText.size() && isalnum((unsigned char)m_strText[i]))
        i++;
    // Without a further opening bracket nLess is npos, the largest size_t, so nGreater cannot
    // exceed it. A space or digit right after the bracket, no closing bracket, or another opening
    // one before it marks plain text, which is passed over.
    size_t nGreater = m_strText.find('>', nStart);
    size_t nLess = m_strText.find('<', nStart + 1);
    if (i == nNameStart || !isalpha((unsigned char)m_strText[nNameStart]) || nGreater == std::string::npos || nGreater > nLess)
        return;
    std::string strName = ToLower(m_strText.substr(nNameStart, i - nNameStart));
    int nEnd = (int)nGreater + 1;
    std::string strSlash = bClose ? "/" : "";
    const std::vector<std::string>& aTags = MarkupTagNames();
    // A known name that still came here was written in a form the parser did not take, so the
    // advice is about the form. Other names go to TagMeantBy, whose empty answer leaves out the
    // suggestion.
    if (std::find(aTags.begin(), aTags.end(), strName) != aTags.end())
    {
        std::string strWrite = strName == "a" && !bClose ? "`<a href=\"target\">`: A, one space, `href=` and the target"
                                                         : "`<" + strSlash + strName + ">`, without spaces or attributes";
        Add(nStart, TRUE, "tag-syntax", Quote(nStart, nEnd) + " is drawn as text: write " + strWrite);
        return;
    }
    std::string strMeant = TagMeantBy(strName);
    Add(nStart, TRUE, "unknown-tag",
        "unknown tag " + Quote(nStart, nEnd) + " is drawn as text" +
            (strMeant.empty() ? "" : "; did you mean `<" + strSlash + strMeant + ">`?"));
}

void CMarkupChecker::CheckOpenAtEnd()
{
    for (int i = 0; i < COUNTED; i++)
        for (int nOpen : m_anOpen[i])
            Add(nOpen, FALSE, "open-at-end",
                "`<" + std::string(s_apszCounted[i]) + ">` is never closed: the rest of the tip is " + s_apszEffect[i]);
    if (m_nFontOpen >= 0)
        Add(m_nFontOpen, FALSE, "open-at-end", "`<font>` is never closed: it holds to the end of the tip");
    if (m_nCodeOpen >= 0)
        Add(m_nCodeOpen, FALSE, "open-at-end", "`<code>` is never closed: the rest of the tip is in Courier New");
    if (m_nLinkOpen >= 0)
        Add(m_nLinkOpen, FALSE, "open-at-end", "`<a>` is never closed: the link runs to the end of the tip");
}

// ---- Attributes -----------------------------------------------------------------------------

void CMarkupChecker::OnUnknownAttribute(int nPassStart, int nPassEnd)
{
    int nStart = Map(nPassStart), nEnd = Map(nPassEnd);
    std::string strWord = Slice(nStart, nEnd);
    while (!strWord.empty() && (strWord.back() == '>' || strWord.back() == '/'))
        strWord.pop_back();
    // A word glued to the tag's name is reported with the tag.
    if (strWord.empty() || IsInQuotes(nStart) || nStart == m_nTagStart + (m_bHrTag ? 3 : 5))
        return;
    std::string strName = strWord.substr(0, strWord.find('='));
    std::string strTag = m_bHrTag ? "HR" : "FONT";
    std::vector<std::string> aNames = m_bHrTag ? std::vector<std::string>{ "size" }
                                               : std::vector<std::string>{ "color", "bgcolor", "face", "size" };
    std::string strNearest = NearestName(strName, aNames);
    Add(nStart, TRUE, "unknown-attribute",
        strTag + " has no attribute `" + strName + "`: it is ignored" +
            (strNearest.empty() ? " (" + strTag + (m_bHrTag ? " knows SIZE)" : " knows COLOR, BGCOLOR, FACE and SIZE)")
                                : "; did you mean `" + strNearest + "`?"));
}

void CMarkupChecker::OnAttribute(LPCSTR pszName, int nPassNameStart, int nPassNameEnd, int nPassValueStart, int nPassValueEnd)
{
    int nNameStart = Map(nPassNameStart), nNameEnd = Map(nPassNameEnd);
    int nValueStart = Map(nPassValueStart), nValueEnd = Map(nPassValueEnd);
    std::string strName = ToLower(pszName);
    // Another character here means a longer word that begins with the attribute's name, as FACES
    // does with FACE. That is noted, and the checks below still go on.
    char chAfter = nNameEnd < (int)m_strText.size() ? m_strText[nNameEnd] : ' ';
    if (chAfter != '=' && chAfter != ' ')
        Add(nNameStart, FALSE, "unknown-attribute",
            "`" + Slice(nNameStart, nNameEnd + 1 + (int)strcspn(m_strText.c_str() + nNameEnd, " =>")) + "` is read as `" + strName + "`");
    if (m_bHrTag)
        return;  // its number is checked when it is read
    // Between the name and the value's opening quote only '=' and spaces.
    std::string strGap = Trim(Slice(nNameEnd, nValueStart - 1));
    // In color=red face="Arial" the first quoted text after color is Arial, and the gap is =red
    // face= instead of a lone equals sign. The value belongs to another attribute, so it is not
    // judged here. Trim lets spaces around the sign pass.
    if (strGap != "=")
    {
        Add(nNameStart, TRUE, "unquoted-value",
            "the value of " + std::string(pszName) + " is not in double quotes: it takes the next quoted text, " +
                Quote(nValueStart - 1, nValueEnd + 1) + ", instead; write `" + strName + "=\"" + IntendedValue(nNameEnd) + "\"`");
        return;
    }
    CheckFontValue(strName, nValueStart, nValueEnd);
}

void CMarkupChecker::CheckFontValue(const std::string& strName, int nValueStart, int nValueEnd)
{
    // What is neither a colour nor a face is taken as SIZE. atoi reads the digits at the front, so
    // the message says 2 for "2px" and 0 for "big".
    std::string strValue = Slice(nValueStart, nValueEnd);
    if (strName == "color" || strName == "bgcolor")
        CheckColour(strName, strValue, nValueStart);
    else if (strName == "face")
        CheckFace(strValue, nValueStart);
    else if (!IsInteger(strValue))
        Add(nValueStart, TRUE, "bad-number",
            "SIZE " + Quote(nValueStart, nValueEnd) + " is not a number of pixels such as \"+2\" or \"-1\": it is read as " +
                std::to_string(atoi(strValue.c_str())));
}

void CMarkupChecker::CheckColour(const std::string& strName, const std::string& strValue, int nAt)
{
    CColorSpec colour(strValue.c_str());
    if (colour.IsExact())
        return;
    COLORREF cr = colour.GetColor();
    char szDrawn[16];
    sprintf(szDrawn, "#%02x%02x%02x", GetRValue(cr), GetGValue(cr), GetBValue(cr));
    std::string strHint;
    // The hint follows the form the value seems to aim at. The comma is tested first, so #00,ff is
    // answered with three numbers; a value with neither sign is compared with the colour names.
    if (strValue.find(',') != std::string::npos)
        strHint = "write three numbers from 0 to 255: \"0,128,0\"";
    else if (strValue.find('#') != std::string::npos)
        strHint = "write # and six hex digits: \"#00ff00\"";
    else
    {
        std::string strNearest = NearestColourName(strValue);
        strHint = strNearest.empty() ? "write a colour name, \"#rrggbb\" or \"r,g,b\"" : "did you mean `" + strNearest + "`?";
    }
    Add(nAt, TRUE, "bad-color", "`" + strValue + "` is not a colour: " + ToUpper(strName) + " draws " + szDrawn + "; " + strHint);
}

void CMarkupChecker::CheckFace(const std::string& strValue, int nAt)
{
    // Both findings here are added with bError FALSE, since the text is still drawn. The return
    // keeps an empty name out of the font lookup.
    if (strValue.empty())
    {
        Add(nAt, FALSE, "unknown-face", "an empty FACE: the text is drawn in the system's default face");
        return;
    }
    if (!IsFontFace(Utf8ToUtf16(strValue.data(), (int)strValue.size())))
        Add(nAt, FALSE, "unknown-face", "no font named `" + strValue + "` here: the text is drawn in a face the system picks");
}

void CMarkupChecker::OnAttributeWithoutValue(LPCSTR pszName, int nPassNameStart, int nPassNameEnd, int nPassQuote)
{
    int nNameStart = Map(nPassNameStart), nNameEnd = Map(nPassNameEnd);
    std::string strName = ToLower(pszName);
    // Three cases: HR lacks its number, a FONT value has no opening quote, or its quote is not
    // closed. nPassQuote is negative when there is no quote, so it is mapped only in the last
    // case.
    if (m_bHrTag)
        Add(nNameStart, TRUE, "bad-number", "HR's SIZE has no `=` and number: write `size=2`");
    else if (nPassQuote < 0)
        Add(nNameStart, TRUE, "unquoted-value",
            "the value of " + std::string(pszName) + " is not in double quotes: it is ignored, and so is the rest of the tag; write `" +
                strName + "=\"" + IntendedValue(nNameEnd) + "\"`");
    else
        Add(Map(nPassQuote), TRUE, "unclosed-quote", "the quote of " + std::string(pszName) + "'s value is never closed: " + pszName + " is ignored");
}

void CMarkupChecker::OnNumber(int nPassValueStart, int nPassValueEnd, int nValue)
{
    m_nLastNumber = nValue;
    // FONT's SIZE is judged in CheckFontValue, so the rest is for HR alone.
    if (!m_bHrTag)
        return;
    int nValueStart = Map(nPassValueStart), nValueEnd = Map(nPassValueEnd);
    std::string strValue = Trim(Slice(nValueStart, nValueEnd));
    if (!IsInteger(strValue))
    {
        // HR takes a bare number, so size="2" is reported and IntendedValue drops the quotes for
        // the hint, size=2. A proper number outside 1 to 100, such as 0 or 101, gets the milder
        // finding below.
        std::string strHint = !strValue.empty() && strValue[0] == '"' ? "HR's SIZE is written without quotes: `size=" + IntendedValue(nValueStart) + "`"
                                                                      : "HR knows only SIZE, a number: `size=2`";
        Add(nValueStart, TRUE, "bad-number", "HR's SIZE " + Quote(nValueStart, nValueEnd) + " is read as " + std::to_string(nValue) + "; " + strHint);
    }
    else if (nValue < 1 || nValue > 100)
        Add(nValueStart, FALSE, "bad-number", "a rule " + std::to_string(nValue) + " pixels wide");
}

void CMarkupChecker::OnFontHeight(int nPassStart, int nPassEnd, LONG lHeight)
{
    int nStart = Map(nPassStart);
    (void)nPassEnd;
    LONG lBase = m_context.lfBase.lfHeight;
    // In a Windows LOGFONT the sign of the height tells how it is measured, so a sign unlike the
    // base's means that the size went past 0. From a base of -12, heights of 0 and 1 are flipped
    // and -1 is not. A base of 0 has no sign to compare, which turns the test off.
    BOOL bFlipped = lBase != 0 && (lHeight == 0 || (lHeight < 0) != (lBase < 0));
    // The size alone is compared with the tip: -40 and 40 both count as 40 pixels. A client height
    // of 0 turns that comparison off.
    LONG lPixels = lHeight < 0 ? -lHeight : lHeight;
    // After a finding at this place, further heights heard for it are passed over.
    if (nStart == m_nLastHeightAt)
        return;
    if (bFlipped)
    {
        m_nLastHeightAt = nStart;
        Add(nStart, TRUE, "font-size", "this makes the font smaller than 1 pixel (its height passes 0): it is drawn " +
                                           std::string(lHeight == 0 ? "at the system's default size" : "tiny"));
    }
    else if (m_context.nClientHeight > 0 && lPixels > m_context.nClientHeight)
    {
        m_nLastHeightAt = nStart;
        Add(nStart, TRUE, "font-size", "this makes the font " + std::to_string(lPixels) + " pixels high, taller than the tip (" +
                                           std::to_string(m_context.nClientHeight) + " pixels): the text does not fit");
    }
}

// ---- Links ----------------------------------------------------------------------------------

void CMarkupChecker::CheckLinkTarget(int nStart, int nEnd)
{
    std::string strRaw = Trim(Slice(nStart, nEnd));
    std::string strTarget = strRaw, strRest;
    // Splits what follows href= into target and rest: "a.htm" class=x and a.htm class=x both give
    // a.htm and class=x. A quoted target may hold spaces, while an unquoted one ends at the first.
    // An unclosed quote leaves no certain target, so the check ends there.
    if (!strRaw.empty() && strRaw[0] == '"')
    {
        size_t nClose = strRaw.find('"', 1);
        if (nClose == std::string::npos)
        {
            Add(nStart, TRUE, "unclosed-quote", "the quote of the link's target is never closed");
            return;
        }
        strTarget = strRaw.substr(1, nClose - 1);
        strRest = Trim(strRaw.substr(nClose + 1));
    }
    else if (strRaw.find(' ') != std::string::npos)
    {
        strTarget = strRaw.substr(0, strRaw.find(' '));
        strRest = Trim(strRaw.substr(strRaw.find(' ')));
    }
    if (!strRest.empty())
        Add(nStart, TRUE, "link-target", "A takes only HREF: `" + strRest + "` is taken into the link's target");
    // The target is judged even after a finding about the rest, so one link can give two. An empty
    // verdict means nothing to report.
    std::string strVerdict = JudgeLinkTarget(strTarget, m_context.strFolder);
    if (!strVerdict.empty())
        Add(nStart, TRUE, "link-target", strVerdict);
}

// ---- Entities -------------------------------------------------------------------------------

void CMarkupChecker::OnReplacement(int nStart, int nLength, int nPassStart, int nPassLength)
{
    // Map bisects on nPassStart, so replacements must arrive in ascending order, and each one
    // before an offset behind it is mapped.
    m_aReplacements.push_back({ nStart, nLength, nPassStart, nPassLength });
}

void CMarkupChecker::OnAmpersandText(int nPos)
{
    // nPos is used without Map, as an offset of the text as written.
    if (nPos + 1 < (int)m_strText.size() && m_strText[nPos + 1] == '#')
    {
        CheckNumericReference(nPos);
        return;
    }
    size_t i = nPos + 1;
    while (i < m_strText.size() && isalnum((unsigned char)m_strText[i]))
        i++;
    // An ampersand with no letter or digit after it, as in a & b, is plain text.
    if (i == (size_t)nPos + 1)
        return;
    std::string strName = m_strText.substr(nPos + 1, i - nPos - 1);
    BOOL bSemicolon = i < m_strText.size() && m_strText[i] == ';';
    std::string strVerdict = JudgeEntity(strName, bSemicolon);
    if (!strVerdict.empty())
        Add(nPos, TRUE, bSemicolon ? "unknown-entity" : "entity-semicolon", Quote(nPos, (int)i + (bSemicolon ? 1 : 0)) + strVerdict);
}

// "&#" that is no reference the control reads: drawn as typed.
void CMarkupChecker::CheckNumericReference(int nPos)
{
    size_t i = nPos + 2;
    BOOL bHex = i < m_strText.size() && (m_strText[i] == 'x' || m_strText[i] == 'X');
    if (bHex)
        i++;
    size_t nDigits = i;
    unsigned long long nValue = 0;
    while (i < m_strText.size() && (bHex ? isxdigit((unsigned char)m_strText[i]) : isdigit((unsigned char)m_strText[i])))
    {
        // The cap at 0xFFFFFFFF lets the next step, times 16 plus 15, fit in 64 bits however many
        // digits there are. Reading a single digit in base 16 is right for decimal ones too. For
        // x41 the value is 4, then 4 * 16 + 1 = 65.
        nValue = std::min(nValue * (bHex ? 16 : 10) + (unsigned)strtoul(std::string(1, m_strText[i]).c_str(), NULL, 16), 0xFFFFFFFFull);
        i++;
    }
    BOOL bSemicolon = i < m_strText.size() && m_strText[i] == ';';
    // Each test takes for granted that those before it did not apply. The last reason is reached
    // by elimination: it rests on the parser having refused the reference, so that a value from 1
    // to 0x10FFFF must be a surrogate.
    std::string strWhy;
    if (i == nDigits)
        strWhy = bHex ? "has no hex digits" : "has no digits";
    else if (!bSemicolon)
        strWhy = "needs its `;`";
    else if (nValue > 0x10FFFF)
        strWhy = "is beyond U+10FFFF, the last character";
    else if (nValue == 0)
        strWhy = "is U+0000, no character";
    else
        strWhy = "is half of a surrogate pair, no character";
    Add(nPos, TRUE, "bad-reference",
        Quote(nPos, (int)i + (bSemicolon ? 1 : 0)) + " " + strWhy + ": it is drawn as typed; write `&#8212;` or `&#x2014;`");
}

std::vector<MARKUP_FINDING> CheckMarkupText(const std::string& strText, const MARKUP_CHECK_CONTEXT& context)
{
    // Each text needs a new checker, because Run does not reset the open tags, replacements or
    // findings. The checker ends with this call, so the references it holds stay valid.
    CMarkupChecker checker(strText, context);
    return checker.Run();
}
