// MarkupParse.cpp: CMarkupDocument::Parse, the tags the control knows and the runs between them
#include "MarkupDocument.h"
#include "MarkupEntities.h"
#include "ColorText.h"
#include "MarkupDiagnostics.h"
#include "Utf8Text.h"
#include <climits>
#include <cstdlib>
#include <unordered_map>

namespace
{
// The nesting counters of the tags that count.
enum COUNTER { COUNT_BOLD, COUNT_ITALIC, COUNT_UNDERLINE, COUNT_STRIKE, COUNT_SUB, COUNT_SUP, COUNT_MAX };

// What a tag does.
enum TAG_ACTION
{
    ACT_OPEN,        // a counter + 1
    ACT_CLOSE,       // a counter - 1 unless 0
    ACT_LARGER,      // the height one unit larger (BIG, </SMALL>)
    ACT_SMALLER,     // one unit smaller (SMALL, </BIG>)
    ACT_FONT,        // FONT and its attributes
    ACT_END_FONT,    // back to the colours and the base font; a sized FONT drops the line
    ACT_CODE,        // Courier New
    ACT_END_CODE,    // back to the base font
    ACT_ANCHOR,      // A HREF= and its target
    ACT_END_ANCHOR,
    ACT_RULE,        // HR: a line break and a rule
    ACT_BREAK        // BR: a line break
};

struct TAG_ROW
{
    LPCSTR pszText;   // matched on the front of the text, case ignored
    TAG_ACTION nAction;
    int nCounter;     // for ACT_OPEN and ACT_CLOSE
};

// Tried in this order; a new simple tag is one row. FONT, A HREF and HR take the text up to the
// next '>' (and are drawn as text when there is none).
const TAG_ROW s_aTags[] =
{
    { "<B>", ACT_OPEN, COUNT_BOLD }, { "</B>", ACT_CLOSE, COUNT_BOLD },
    { "<I>", ACT_OPEN, COUNT_ITALIC }, { "</I>", ACT_CLOSE, COUNT_ITALIC },
    { "<U>", ACT_OPEN, COUNT_UNDERLINE }, { "</U>", ACT_CLOSE, COUNT_UNDERLINE },
    { "<STRIKE>", ACT_OPEN, COUNT_STRIKE }, { "</STRIKE>", ACT_CLOSE, COUNT_STRIKE },
    { "<BIG>", ACT_LARGER, 0 }, { "</BIG>", ACT_SMALLER, 0 },
    { "<SMALL>", ACT_SMALLER, 0 }, { "</SMALL>", ACT_LARGER, 0 },
    { "<SUB>", ACT_OPEN, COUNT_SUB }, { "</SUB>", ACT_CLOSE, COUNT_SUB },
    { "<SUP>", ACT_OPEN, COUNT_SUP }, { "</SUP>", ACT_CLOSE, COUNT_SUP },
    { "<FONT", ACT_FONT, 0 }, { "</FONT>", ACT_END_FONT, 0 },
    { "<CODE>", ACT_CODE, 0 }, { "</CODE>", ACT_END_CODE, 0 },
    { "<A HREF=", ACT_ANCHOR, 0 }, { "</A>", ACT_END_ANCHOR, 0 },
    { "<HR", ACT_RULE, 0 }, { "<BR>", ACT_BREAK, 0 },
};

// What a tag does, for the reference and the checker.
LPCSTR DescribeTag(const TAG_ROW& tag)
{
    static const LPCSTR s_aCounters[COUNT_MAX] = { "bold", "italic", "underlined", "struck out", "lowered (subscript)",
                                                   "raised (superscript)" };
    switch (tag.nAction)
    {
    case ACT_OPEN:
        return s_aCounters[tag.nCounter];
    case ACT_CLOSE:
        return "ends one level of its opening tag";
    case ACT_LARGER:
        return "the font one pixel taller";
    case ACT_SMALLER:
        return "the font one pixel smaller";
    case ACT_FONT:
        return "colour, background, face and size: COLOR, BGCOLOR, FACE, SIZE";
    case ACT_END_FONT:
        return "back to the control's colours and base font (ends every FONT, CODE, BIG and SMALL)";
    case ACT_CODE:
        return "Courier New";
    case ACT_END_CODE:
        return "back to the base font (ends FONT's face and size, BIG and SMALL)";
    case ACT_ANCHOR:
        return "a link to the target written after it";
    case ACT_END_ANCHOR:
        return "ends the link";
    case ACT_RULE:
        return "a line break and a horizontal rule (SIZE=N: its width in pixels)";
    default:
        return "a line break";
    }
}

BOOL IsOpenEnded(TAG_ACTION nAction)
{
    return nAction == ACT_FONT || nAction == ACT_ANCHOR || nAction == ACT_RULE;
}

BOOL StartsWithNoCase(LPCSTR psz, LPCSTR pszPrefix, size_t nBytes)
{
    return _mbsnbicmp((const unsigned char*)psz, (const unsigned char*)pszPrefix, nBytes) == 0;
}

// FALSE when psz cannot begin with the tag even with case ignored: a character of it that is no
// letter must stand as it is. Most texts are told apart from most tags this way, cheaply.
BOOL MayStartWithTag(LPCSTR psz, LPCSTR pszTag)
{
    for (; *pszTag != '\0'; psz++, pszTag++)
    {
        if (*psz == '\0')
            return FALSE;
        BOOL bLetter = (*pszTag >= 'A' && *pszTag <= 'Z') || (*pszTag >= 'a' && *pszTag <= 'z');
        if (!bLetter && *psz != *pszTag)
            return FALSE;
    }
    return TRUE;
}

// One step of nStep pixels larger (bLarger) or smaller, whichever sign the height has.
void ChangeHeight(LOGFONTW& lf, BOOL bLarger, int nStep)
{
    BOOL bUp = (lf.lfHeight > 0) == (bLarger != FALSE);
    lf.lfHeight = AddSaturated(lf.lfHeight, bUp ? nStep : -nStep);
}

// The integer at the start of psz as atoi reads it, held at the limits of int.
int ReadInteger(LPCSTR psz)
{
    long long n = strtoll(psz, NULL, 10);
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : (int)n;
}

// The face name of a FACE value (UTF-8): its first LF_FACESIZE - 1 UTF-16 units, less the first
// half of a surrogate pair that would be left at the cut.
void SetFaceName(LOGFONTW& lf, const CStringA& strValue)
{
    ZeroMemory(lf.lfFaceName, sizeof(lf.lfFaceName));
    std::wstring strFace = Utf8ToUtf16(strValue, strValue.GetLength());
    size_t nLength = strFace.size() < LF_FACESIZE - 1 ? strFace.size() : LF_FACESIZE - 1;
    if (nLength < strFace.size() && strFace[nLength - 1] >= 0xD800 && strFace[nLength - 1] <= 0xDBFF)
        nLength--;
    memcpy(lf.lfFaceName, strFace.data(), nLength * sizeof(WCHAR));
}

// The next value in double quotes at or after nPos. FALSE with bEnd when no quote is left (the
// scan ends); FALSE without bEnd when only an opening quote was found (the scan goes on after it).
BOOL ReadQuotedValue(const CStringA& str, int& nPos, CStringA& strValue, BOOL& bEnd)
{
    bEnd = FALSE;
    int nOpen = str.Find('"', nPos);
    if (nOpen < 0)
    {
        bEnd = TRUE;
        return FALSE;
    }
    nPos = nOpen + 1;
    int nClose = str.Find('"', nPos);
    if (nClose < 0)
        return FALSE;
    strValue = str.Mid(nPos, nClose - nPos);
    nPos = nClose + 1;
    return TRUE;
}

// The attribute scanner of FONT and HR: from nPos, skips spaces and words that are none of the
// names (case ignored); the index of the name found, with nPos just after it, or -1. A checker
// hears of the words skipped (at nBase + their offset).
int FindAttribute(const CStringA& strAttributes, int& nPos, const LPCSTR* apszNames, int nNames,
                  IMarkupDiagnostics* pDiagnostics, int nBase)
{
    int nLength = strAttributes.GetLength();
    while (nPos < nLength)
    {
        LPCSTR psz = (LPCSTR)strAttributes + nPos;
        if (*psz == ' ')
        {
            nPos++;
            continue;
        }
        for (int nName = 0; nName < nNames; nName++)
        {
            int nNameLength = lstrlenA(apszNames[nName]);
            if (StartsWithNoCase(psz, apszNames[nName], nNameLength))
            {
                nPos += nNameLength;
                return nName;
            }
        }
        int nWord = nPos;
        while (nPos < nLength && strAttributes[nPos] != ' ')
            nPos++;
        if (pDiagnostics != NULL)
            pDiagnostics->OnUnknownAttribute(nBase + nWord, nBase + nPos);
    }
    return -1;
}

struct STYLE_HASH
{
    size_t operator()(const MARKUP_STYLE& style) const
    {
        size_t h = 2166136261u;
        const BYTE* p = (const BYTE*)&style;
        for (size_t i = 0; i < sizeof(style); i++)
            h = (h ^ p[i]) * 16777619u;
        return h;
    }
};
struct STYLE_EQUAL
{
    bool operator()(const MARKUP_STYLE& a, const MARKUP_STYLE& b) const { return memcmp(&a, &b, sizeof(a)) == 0; }
};
}  // namespace

// The parser: the formatting state the tags change, and the runs it cuts. A friend of the control
// for the entity codes it decodes.
class CMarkupParser
{
public:
    CMarkupParser(CMarkupDocument& doc, const CStringA& strText, const LOGFONTW& lfBase, UINT nDpi,
                  IMarkupDiagnostics* pDiagnostics);
    void Run();

private:
    // The formatting state: reset in one place (the constructor), changed by the tags.
    struct FORMAT
    {
        int anCounts[COUNT_MAX];
        LOGFONTW lfCur, lfBase;
        COLORREF crText, crBk;
        BOOL bDefaultText, bDefaultBk;
        BOOL bFontSized;    // a FONT SIZE since the last </FONT>
        BOOL bInAnchor;
        int nRuleSize;      // pen width of rules, from the last HR SIZE
    };

    CMarkupDocument& m_doc;
    const CStringA& m_strText;
    UINT m_nDpi;             // the resolution the text's pixel sizes are scaled to
    IMarkupDiagnostics* m_pDiagnostics;  // a checker's, or NULL
    int m_nPos;              // the front: what is left to parse starts here
    FORMAT m_format;
    CStringA m_strHref;       // target of the last A HREF
    int m_nAnchors;          // A HREF tags so far
    int m_nReadAnchor;       // the anchor whose link the last link run joined
    int m_nLastStyle;        // style of the last run (the base font's before any)
    int m_nDrops;            // </FONT> drops waiting for the next run
    std::string m_strRead;   // the text as read so far (UTF-8)
    std::unordered_map<MARKUP_STYLE, int, STYLE_HASH, STYLE_EQUAL> m_styles;
    char m_achFound[2];      // where the last searches for two characters found them (-1: none)
    int m_anFound[2];

    LPCSTR Front() const { return (LPCSTR)m_strText + m_nPos; }
    int FrontLength() const { return m_strText.GetLength() - m_nPos; }
    int FindFromFront(char ch);
    int InternStyle(const MARKUP_STYLE& style);
    BOOL DoTag();
    void DoFixedTag(const TAG_ROW& tag);
    void DoFontTag(int nTagLength);
    void ReadFontAttributes(const CStringA& strAttributes, int nBase);
    void DoAnchorTag(int nTagLength);
    void DoRuleTag(int nTagLength);
    void DoTextRun();
    void AddRun(LPCSTR psz, int n, BOOL bLineBreak, BOOL bRule);
    void DecodeRun(MARKUP_RUN& run, LPCSTR psz, LPCSTR pszEnd);
    void ReadRun(const MARKUP_RUN& run, LPCSTR psz, int n, BOOL bLineBreak);
    static BOOL ReadCharacter(LPCSTR& p, LPCSTR pEnd, DWORD& dwCode);
    static const char s_chMarker = CMarkupEntities::ENTITY_MARKER;
    static const char s_chNumeric = CMarkupEntities::NUMERIC_CODE;
};

CMarkupParser::CMarkupParser(CMarkupDocument& doc, const CStringA& strText, const LOGFONTW& lfBase, UINT nDpi,
                             IMarkupDiagnostics* pDiagnostics)
    : m_doc(doc), m_strText(strText), m_nDpi(nDpi), m_pDiagnostics(pDiagnostics), m_nPos(0), m_nAnchors(0), m_nReadAnchor(0),
      m_nDrops(0),
      m_achFound{ 0, 0 }, m_anFound{ -1, -1 }
{
    ZeroMemory(&m_format, sizeof(m_format));
    m_format.lfCur = m_format.lfBase = lfBase;
    m_format.bDefaultText = m_format.bDefaultBk = TRUE;
    m_format.nRuleSize = AfxScaleForDpi(2, m_nDpi);
    // Before any run, a </FONT> drops the line by the base font's descent.
    MARKUP_STYLE base;
    ZeroMemory(&base, sizeof(base));
    base.lf = lfBase;
    base.bDefaultText = base.bDefaultBk = TRUE;
    m_nLastStyle = InternStyle(base);
}

void CMarkupParser::Run()
{
    while (FrontLength() > 0)
    {
        if (!DoTag())
            DoTextRun();
    }
    m_doc.m_strReadText = CStringA(m_strRead.data(), (int)m_strRead.size());
    m_doc.ResolveBreaks();
    m_doc.ResolveDirections();
}

// Index of the first ch at or after the front, relative to the front; -1 when there is none.
// Remembered, so that asking again (a FONT tag without '>' asks at every '<') scans nothing.
int CMarkupParser::FindFromFront(char ch)
{
    int nSlot = m_achFound[0] == ch ? 0 : m_achFound[1] == ch ? 1 : -1;
    if (nSlot < 0 || (m_anFound[nSlot] >= 0 && m_anFound[nSlot] < m_nPos))
    {
        if (nSlot < 0)
        {
            nSlot = m_achFound[1] == 0 ? 1 : 0;
            m_achFound[nSlot] = ch;
        }
        m_anFound[nSlot] = m_strText.Find(ch, m_nPos);
    }
    return m_anFound[nSlot] < 0 ? -1 : m_anFound[nSlot] - m_nPos;
}

int CMarkupParser::InternStyle(const MARKUP_STYLE& style)
{
    // Runs mostly repeat the style before them.
    if (!m_doc.m_aStyles.empty() && memcmp(&m_doc.m_aStyles[m_nLastStyle], &style, sizeof(style)) == 0)
        return m_nLastStyle;
    auto found = m_styles.find(style);
    if (found != m_styles.end())
        return found->second;
    int nStyle = (int)m_doc.m_aStyles.size();
    m_doc.m_aStyles.push_back(style);
    m_styles[style] = nStyle;
    return nStyle;
}

// The tag at the front, if any, is taken off it and changes the state. FALSE when the front holds
// no tag: it is text.
BOOL CMarkupParser::DoTag()
{
    LPCSTR pszFront = Front();
    if (*pszFront != '<')
        return FALSE;
    // The character after the '<' ('/' or a letter, either case) rules out most tags at once.
    char chSecond = (char)(pszFront[1] | 0x20);
    for (const TAG_ROW& tag : s_aTags)
    {
        if ((char)(tag.pszText[1] | 0x20) != chSecond || !MayStartWithTag(pszFront, tag.pszText))
            continue;
        int nLength = lstrlenA(tag.pszText);
        if (!StartsWithNoCase(pszFront, tag.pszText, nLength))
            continue;
        if (IsOpenEnded(tag.nAction) && FindFromFront('>') < 0)
        {
            if (m_pDiagnostics != NULL)
                m_pDiagnostics->OnLessThanText(m_nPos, tag.pszText);
            return FALSE;  // its '<' is drawn as text
        }
        int nStart = m_nPos;
        if (m_pDiagnostics != NULL)
            m_pDiagnostics->OnTag(nStart, nStart + (IsOpenEnded(tag.nAction) ? FindFromFront('>') + 1 : nLength), tag.pszText);
        switch (tag.nAction)
        {
        case ACT_FONT:
            DoFontTag(nLength);
            break;
        case ACT_ANCHOR:
            DoAnchorTag(nLength);
            break;
        case ACT_RULE:
            DoRuleTag(nLength);
            break;
        case ACT_BREAK:
            m_nPos += nLength;
            AddRun("\r\n", 2, TRUE, FALSE);
            break;
        default:
            m_nPos += nLength;
            DoFixedTag(tag);
            break;
        }
        if (m_pDiagnostics != NULL && (tag.nAction == ACT_LARGER || tag.nAction == ACT_SMALLER))
            m_pDiagnostics->OnFontHeight(nStart, m_nPos, m_format.lfCur.lfHeight);
        return TRUE;
    }
    if (m_pDiagnostics != NULL)
        m_pDiagnostics->OnLessThanText(m_nPos, NULL);
    return FALSE;
}

void CMarkupParser::DoFixedTag(const TAG_ROW& tag)
{
    FORMAT& f = m_format;
    switch (tag.nAction)
    {
    case ACT_OPEN:
        f.anCounts[tag.nCounter]++;
        break;
    case ACT_CLOSE:
        if (f.anCounts[tag.nCounter] > 0)
            f.anCounts[tag.nCounter]--;
        break;
    case ACT_LARGER:
    case ACT_SMALLER:
        ChangeHeight(f.lfCur, tag.nAction == ACT_LARGER, AfxScaleForDpi(1, m_nDpi));
        break;
    case ACT_END_FONT:
        f.bDefaultText = f.bDefaultBk = TRUE;
        f.lfCur = f.lfBase;
        if (f.bFontSized)
            m_nDrops++;
        f.bFontSized = FALSE;
        break;
    case ACT_CODE:
        ZeroMemory(f.lfCur.lfFaceName, sizeof(f.lfCur.lfFaceName));
        lstrcpynW(f.lfCur.lfFaceName, L"Courier New", LF_FACESIZE);
        break;
    case ACT_END_CODE:
        f.lfCur = f.lfBase;
        break;
    case ACT_END_ANCHOR:
        f.bInAnchor = FALSE;
        break;
    default:
        break;
    }
}

// FONT and its attributes up to the '>'.
void CMarkupParser::DoFontTag(int nTagLength)
{
    int nGreater = FindFromFront('>');
    CStringA strAttributes(Front() + nTagLength, nGreater - nTagLength);
    int nBase = m_nPos + nTagLength;
    m_nPos += nGreater + 1;
    ReadFontAttributes(strAttributes, nBase);
}

// The attributes of a FONT tag (the text between "<FONT" and '>', at nBase of the text).
void CMarkupParser::ReadFontAttributes(const CStringA& strAttributes, int nBase)
{
    enum { ATTR_COLOR, ATTR_BGCOLOR, ATTR_FACE, ATTR_SIZE, ATTR_COUNT };
    static const LPCSTR s_aNames[ATTR_COUNT] = { "COLOR", "BGCOLOR", "FACE", "SIZE" };

    FORMAT& f = m_format;
    int nPos = 0;
    int nAttr;
    while ((nAttr = FindAttribute(strAttributes, nPos, s_aNames, ATTR_COUNT, m_pDiagnostics, nBase)) >= 0)
    {
        CStringA strValue;
        BOOL bEnd;
        int nNameEnd = nPos;
        int nNameStart = nNameEnd - lstrlenA(s_aNames[nAttr]);
        if (!ReadQuotedValue(strAttributes, nPos, strValue, bEnd))
        {
            if (m_pDiagnostics != NULL)
                m_pDiagnostics->OnAttributeWithoutValue(s_aNames[nAttr], nBase + nNameStart, nBase + nNameEnd,
                                                        bEnd ? -1 : nBase + nPos - 1);
            if (bEnd)
                return;
            continue;
        }
        int nValueEnd = nBase + nPos - 1;
        int nValueStart = nValueEnd - strValue.GetLength();
        if (m_pDiagnostics != NULL)
            m_pDiagnostics->OnAttribute(s_aNames[nAttr], nBase + nNameStart, nBase + nNameEnd, nValueStart, nValueEnd);
        switch (nAttr)
        {
        case ATTR_COLOR:
            f.crText = CColorSpec(strValue).GetColor();
            f.bDefaultText = FALSE;
            break;
        case ATTR_BGCOLOR:
            f.crBk = CColorSpec(strValue).GetColor();
            f.bDefaultBk = FALSE;
            break;
        case ATTR_FACE:
            SetFaceName(f.lfCur, strValue);
            break;
        case ATTR_SIZE:
        {
            int nSize = ReadInteger(strValue);
            long long n = (long long)f.lfCur.lfHeight - AfxScaleForDpi(nSize, m_nDpi);
            f.lfCur.lfHeight = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : (int)n;
            f.bFontSized = TRUE;
            if (m_pDiagnostics != NULL)
            {
                m_pDiagnostics->OnNumber(nValueStart, nValueEnd, nSize);
                m_pDiagnostics->OnFontHeight(nBase + nNameStart, nValueEnd + 1, f.lfCur.lfHeight);
            }
        }
            break;
        }
    }
}

// A HREF=: its target runs up to the '>'; every A HREF begins a new link.
void CMarkupParser::DoAnchorTag(int nTagLength)
{
    int nGreater = FindFromFront('>');
    m_strHref = CStringA(Front() + nTagLength, nGreater - nTagLength);
    m_nPos += nGreater + 1;
    m_format.bInAnchor = TRUE;
    m_nAnchors++;
}

// HR: a line break with a rule after it; a SIZE attribute sets the width of this and later rules.
void CMarkupParser::DoRuleTag(int nTagLength)
{
    static const LPCSTR s_aNames[] = { "SIZE" };
    int nGreater = FindFromFront('>');
    CStringA strAttributes(Front() + nTagLength, nGreater - nTagLength + 1);
    int nBase = m_nPos + nTagLength;
    m_nPos += nGreater + 1;
    int nPos = 0;
    if (FindAttribute(strAttributes, nPos, s_aNames, 1, m_pDiagnostics, nBase) >= 0)
    {
        int nLength = strAttributes.GetLength();
        int nEquals = strAttributes.Find('=', nPos);
        if (nEquals >= 0)
        {
            int nSize = ReadInteger(strAttributes.Mid(nEquals + 1, nLength - 1 - (nEquals + 1)));
            m_format.nRuleSize = AfxScaleForDpi(nSize, m_nDpi);
            if (m_pDiagnostics != NULL)
            {
                m_pDiagnostics->OnAttribute(s_aNames[0], nBase + nPos - 4, nBase + nPos, nBase + nEquals + 1, nBase + nLength - 1);
                m_pDiagnostics->OnNumber(nBase + nEquals + 1, nBase + nLength - 1, nSize);
            }
        }
        else if (m_pDiagnostics != NULL)
            m_pDiagnostics->OnAttributeWithoutValue(s_aNames[0], nBase + nPos - 4, nBase + nPos, -1);
    }
    AddRun("\r\n", 2, TRUE, TRUE);
}

// The plain text up to the next '<' (or a '<' that begins no tag) is a run.
void CMarkupParser::DoTextRun()
{
    int nLess = FindFromFront('<');
    int nLength = nLess < 0 ? FrontLength() : nLess > 0 ? nLess : 1;
    LPCSTR psz = Front();
    m_nPos += nLength;
    BOOL bLineBreak = nLength == 2 && psz[0] == '\r' && psz[1] == '\n';
    AddRun(psz, nLength, bLineBreak, FALSE);
}

void CMarkupParser::AddRun(LPCSTR psz, int n, BOOL bLineBreak, BOOL bRule)
{
    FORMAT& f = m_format;
    f.lfCur.lfWeight = f.anCounts[COUNT_BOLD] != 0 ? FW_BOLD : FW_NORMAL;
    f.lfCur.lfItalic = f.anCounts[COUNT_ITALIC] != 0;
    f.lfCur.lfUnderline = f.anCounts[COUNT_UNDERLINE] != 0;
    f.lfCur.lfStrikeOut = f.anCounts[COUNT_STRIKE] != 0;
    MARKUP_STYLE style;
    ZeroMemory(&style, sizeof(style));
    style.lf = f.lfCur;
    style.bDefaultText = f.bDefaultText;
    style.bDefaultBk = f.bDefaultBk;
    style.crText = f.bDefaultText ? 0 : f.crText;
    style.crBk = f.bDefaultBk ? 0 : f.crBk;
    style.bSub = f.anCounts[COUNT_SUB] != 0;
    style.bSup = f.anCounts[COUNT_SUP] != 0;

    MARKUP_RUN run;
    ZeroMemory(&run, sizeof(run));
    run.nStyle = InternStyle(style);
    run.nDrops = m_nDrops;
    run.nDropStyle = m_nLastStyle;
    run.bLineBreak = (BYTE)bLineBreak;
    run.bRule = (BYTE)bRule;
    run.nRuleSize = f.nRuleSize;
    run.nLink = -1;
    m_nDrops = 0;
    m_nLastStyle = run.nStyle;
    DecodeRun(run, psz, psz + n);
    ReadRun(run, psz, n, bLineBreak);
    if (bRule && (run.nRuleSize < 0 || run.nRuleSize > 128))
        m_doc.m_nLastUnsafeRun = (int)m_doc.m_aRuns.size();
    m_doc.m_aRuns.push_back(run);
}

namespace
{
inline BOOL IsContinuation(char ch)
{
    return ((BYTE)ch & 0xC0) == 0x80;
}

// The character at p (p < pEnd), as the layout and the reader read it: a placeholder, a UTF-8 sequence
// or an ASCII byte; p is left past it. FALSE for a marker that ends the run (it stands for
// nothing). Nothing at or past pEnd is read.
}  // namespace

BOOL CMarkupParser::ReadCharacter(LPCSTR& p, LPCSTR pEnd, DWORD& dwCode)
{
    char ch = *p;
    if (ch == s_chMarker)
    {
        if (++p == pEnd)
            return FALSE;
        ch = *p;
        if (ch == s_chNumeric && pEnd - p >= 3 && IsContinuation(p[1]) && IsContinuation(p[2]))
        {
            dwCode = (((BYTE)p[1] & 0x3F) << 6) | ((BYTE)p[2] & 0x3F);
            p += 3;
            return TRUE;
        }
        if ((BYTE)ch >= 0x80)
        {
            // A marker typed before a character that is no code stands, with it, for a space.
            const unsigned char* q = (const unsigned char*)p;
            DecodeUtf8(q, (const unsigned char*)(pEnd - p > 4 ? p + 4 : pEnd));
            p = (LPCSTR)q;
            dwCode = ' ';
            return TRUE;
        }
        dwCode = CMarkupEntities::DecodeEntity(ch);
        p++;
        return TRUE;
    }
    if ((BYTE)ch >= 0x80)
    {
        const unsigned char* q = (const unsigned char*)p;
        dwCode = DecodeUtf8(q, (const unsigned char*)(pEnd - p > 4 ? p + 4 : pEnd));
        p = (LPCSTR)q;
        return TRUE;
    }
    dwCode = (BYTE)ch;
    p++;
    return TRUE;
}

// The run's characters, word by word: a word runs up to and including the next typed space, or
// up to a line feed (which becomes its trailing space), or to the end. CR is dropped, and of two
// CRs in a row the second is a character. Leading spaces are kept apart (nLead).
void CMarkupParser::DecodeRun(MARKUP_RUN& run, LPCSTR p, LPCSTR pEnd)
{
    std::wstring& units = m_doc.m_strUnits;
    std::vector<BYTE>& flags = m_doc.m_abFlags;
    run.nStart = (int)units.size();
    for (; p < pEnd && *p == ' '; p++)
    {
        units += L' ';
        flags.push_back(UNIT_BREAK);
        run.nLead++;
    }
    while (p < pEnd)
    {
        size_t nWordStart = units.size();
        LPCSTR pWordStart = p;
        for (;;)
        {
            if (*p == '\r' && ++p == pEnd)
                break;
            if (*p == '\n')
            {
                units += L' ';
                flags.push_back(UNIT_BREAK | UNIT_LINE_FEED);
                p++;
                break;
            }
            DWORD dwCode;
            if (!ReadCharacter(p, pEnd, dwCode))
                break;
            size_t nBefore = units.size();
            if (dwCode < 0x10000)
                units += (WCHAR)dwCode;
            else
                AppendUtf16(units, dwCode);
            flags.resize(units.size(), 0);
            // Only a typed space ends the word (its last byte is the space itself).
            if (p[-1] == ' ')
            {
                flags[nBefore] |= UNIT_BREAK;
                break;
            }
            if (p == pEnd)
                break;
        }
        if (units.size() == nWordStart)
        {
            run.bTrailing = p != pWordStart;
            break;
        }
    }
    run.nUnits = (int)units.size() - run.nStart;
}

// The run as read: a line break is one new line, other runs their characters (CR dropped). Link
// runs join the link of their anchor.
void CMarkupParser::ReadRun(const MARKUP_RUN& run, LPCSTR psz, int n, BOOL bLineBreak)
{
    size_t nBefore = m_strRead.size();
    LPCSTR pEnd = psz + n;
    if (bLineBreak)
    {
        m_strRead += '\n';
    }
    else if (memchr(psz, s_chMarker, n) == NULL && memchr(psz, '\r', n) == NULL)
    {
        m_strRead.append(psz, n);  // most runs are read as they are (the window's text is UTF-8)
    }
    else
    {
        for (LPCSTR p = psz; p < pEnd;)
        {
            DWORD dwCode;
            if (*p == '\r')
                p++;
            else if (ReadCharacter(p, pEnd, dwCode))
                AppendUtf8(m_strRead, dwCode);
        }
    }
    if (!m_format.bInAnchor)
        return;
    if (m_doc.m_aLinks.empty() || m_nAnchors != m_nReadAnchor)
    {
        m_doc.m_aLinks.push_back(MARKUP_LINK());
        m_doc.m_aLinks.back().strTarget = m_strHref;
        m_nReadAnchor = m_nAnchors;
    }
    m_doc.m_aLinks.back().strText += CStringA(m_strRead.data() + nBefore, (int)(m_strRead.size() - nBefore));
    // The space that a line break leaves at the end of its line is no part of the link's place.
    if (!bLineBreak)
        const_cast<MARKUP_RUN&>(run).nLink = (int)m_doc.m_aLinks.size() - 1;
}

LPCSTR CMarkupDocument::GetTag(int nIndex, LPCSTR* ppszWhat)
{
    if (nIndex < 0 || nIndex >= (int)(sizeof(s_aTags) / sizeof(s_aTags[0])))
        return NULL;
    if (ppszWhat != NULL)
        *ppszWhat = DescribeTag(s_aTags[nIndex]);
    return s_aTags[nIndex].pszText;
}

void CMarkupDocument::Parse(const CStringA& strPassText, const LOGFONTW& lfBase, UINT nDpi, IMarkupDiagnostics* pDiagnostics)
{
    Clear();
    CMarkupParser parser(*this, strPassText, lfBase, nDpi, pDiagnostics);
    parser.Run();
}

void CMarkupDocument::ParseText(const CStringA& strUtf8, const LOGFONTW& lfBase, UINT nDpi, IMarkupDiagnostics* pDiagnostics)
{
    Parse(CMarkupEntities::ReplaceEntities(strUtf8, pDiagnostics), lfBase, nDpi, pDiagnostics);
}

void CMarkupDocument::Clear()
{
    std::vector<MARKUP_STYLE>().swap(m_aStyles);
    std::vector<MARKUP_RUN>().swap(m_aRuns);
    std::wstring().swap(m_strUnits);
    std::vector<BYTE>().swap(m_abFlags);
    std::vector<BYTE>().swap(m_abLevels);
    std::deque<MARKUP_LINK>().swap(m_aLinks);
    m_strReadText.Empty();
    m_strReadText.FreeExtra();
    m_nLastUnsafeRun = -1;
}
