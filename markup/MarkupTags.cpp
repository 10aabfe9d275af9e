// MarkupTags.cpp: CMarkupStatic's tag steps (the tags it knows, in the order they are tested)
#include "MarkupPass.h"
#include "ColorText.h"
#include "Utf8Text.h"
#include <cstdlib>

namespace
{
enum TAG
{
    TAG_B, TAG_END_B, TAG_I, TAG_END_I, TAG_U, TAG_END_U, TAG_STRIKE, TAG_END_STRIKE,
    TAG_BIG, TAG_END_BIG, TAG_SMALL, TAG_END_SMALL, TAG_SUB, TAG_END_SUB, TAG_SUP, TAG_END_SUP,
    TAG_FONT, TAG_END_FONT, TAG_CODE, TAG_END_CODE, TAG_A_HREF, TAG_END_A, TAG_HR, TAG_BR
};

struct TAG_TEXT
{
    LPCTSTR pszText;
    int nTag;
};

// Tried in this order on the front of the text, case ignored.
const TAG_TEXT s_aTags[] =
{
    { "<B>", TAG_B }, { "</B>", TAG_END_B }, { "<I>", TAG_I }, { "</I>", TAG_END_I },
    { "<U>", TAG_U }, { "</U>", TAG_END_U }, { "<STRIKE>", TAG_STRIKE }, { "</STRIKE>", TAG_END_STRIKE },
    { "<BIG>", TAG_BIG }, { "</BIG>", TAG_END_BIG }, { "<SMALL>", TAG_SMALL }, { "</SMALL>", TAG_END_SMALL },
    { "<SUB>", TAG_SUB }, { "</SUB>", TAG_END_SUB }, { "<SUP>", TAG_SUP }, { "</SUP>", TAG_END_SUP },
    { "<FONT", TAG_FONT }, { "</FONT>", TAG_END_FONT }, { "<CODE>", TAG_CODE }, { "</CODE>", TAG_END_CODE },
    { "<A HREF=", TAG_A_HREF }, { "</A>", TAG_END_A }, { "<HR", TAG_HR }, { "<BR>", TAG_BR },
};

BOOL StartsWithNoCase(LPCTSTR psz, LPCTSTR pszPrefix, size_t nBytes)
{
    return _mbsnbicmp((const unsigned char*)psz, (const unsigned char*)pszPrefix, nBytes) == 0;
}

// FALSE when psz cannot begin with the tag text even with case ignored: a character of it that is
// not a letter ('<', '/', '>', ' ', '=') has no other case and must stand as it is. Most texts
// are told apart from most tags this way without the comparison that ignores case.
BOOL MayStartWithTag(LPCTSTR psz, LPCTSTR pszTag)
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

void Decrement(int& nCount)
{
    if (nCount > 0)
        nCount--;
}

// One unit larger (bLarger) or smaller, whichever sign the height has.
void ChangeHeight(LOGFONTW& lf, BOOL bLarger)
{
    BOOL bUp = (lf.lfHeight > 0) == (bLarger != FALSE);
    lf.lfHeight = bUp ? AddSaturated(lf.lfHeight, 1) : SubtractSaturated(lf.lfHeight, 1);
}

// The integer at the start of psz as atoi reads it, held at the limits of int.
int ReadInteger(LPCTSTR psz)
{
    long long n = strtoll(psz, NULL, 10);
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : (int)n;
}

// The face name of a FACE value (UTF-8): its first LF_FACESIZE - 1 UTF-16 units, less the first
// half of a surrogate pair that would be left at the cut.
void SetFaceName(LOGFONTW& lf, const CString& strValue)
{
    ZeroMemory(lf.lfFaceName, sizeof(lf.lfFaceName));
    std::wstring strFace = Utf8ToUtf16(strValue, strValue.GetLength());
    size_t nLength = strFace.size() < LF_FACESIZE - 1 ? strFace.size() : LF_FACESIZE - 1;
    if (nLength < strFace.size() && strFace[nLength - 1] >= 0xD800 && strFace[nLength - 1] <= 0xDBFF)
        nLength--;
    memcpy(lf.lfFaceName, strFace.data(), nLength * sizeof(WCHAR));
}

// Reads the next value in double quotes at or after nPos. FALSE with bEnd when no quote is left
// (the scan ends); FALSE without bEnd when only an opening quote was found (the scan goes on after it).
BOOL ReadQuotedValue(const CString& str, int& nPos, CString& strValue, BOOL& bEnd)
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
// nNames names (case ignored), and returns the index of the name found there with nPos just after
// it; -1 with nPos at the end when none is left.
int FindAttribute(const CString& strAttributes, int& nPos, const LPCTSTR* apszNames, int nNames)
{
    int nLength = strAttributes.GetLength();
    while (nPos < nLength)
    {
        LPCTSTR psz = (LPCTSTR)strAttributes + nPos;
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
        while (nPos < nLength && strAttributes[nPos] != ' ')
            nPos++;
    }
    return -1;
}
}  // namespace

// The tag at the front of the text, if any, is taken off it and changes the state; the result
// says what the pass's step dispatcher does next.
CMarkupStatic::STEP CMarkupStatic::DoTagStep(CMarkupPass& pass)
{
    // Every tag begins with '<', which no other byte matches even with case ignored.
    LPCTSTR pszFront = pass.Front();
    if (*pszFront != '<')
        return STEP_TEXT_RUN;
    // The character after the '<' ('/' or a letter, either case) rules out most tags at once.
    TCHAR chSecond = (TCHAR)(pszFront[1] | 0x20);
    for (const TAG_TEXT& tag : s_aTags)
    {
        if ((TCHAR)(tag.pszText[1] | 0x20) != chSecond || !MayStartWithTag(pszFront, tag.pszText))
            continue;
        int nLength = lstrlenA(tag.pszText);
        if (!StartsWithNoCase(pass.Front(), tag.pszText, nLength))
            continue;
        // FONT, A HREF or HR with no '>' after it: the text-run step draws its '<' as text.
        BOOL bOpenEnded = tag.nTag == TAG_FONT || tag.nTag == TAG_A_HREF || tag.nTag == TAG_HR;
        if (bOpenEnded && pass.FindFromFront('>') < 0)
            return STEP_TEXT_RUN;
        switch (tag.nTag)
        {
        case TAG_FONT:
            DoFontTag(pass, nLength);
            return STEP_NEXT;
        case TAG_A_HREF:
            DoAnchorTag(pass, nLength);
            return STEP_NEXT;
        case TAG_HR:
            DoRuleTag(pass, nLength);
            return STEP_RUN;
        case TAG_BR:
            DoBreakTag(pass, nLength);
            return STEP_RUN;
        default:
            pass.nRemaining -= nLength;
            pass.RemoveFront(nLength);
            DoFixedTag(pass, tag.nTag);
            return STEP_NEXT;
        }
    }
    return STEP_TEXT_RUN;
}

void CMarkupStatic::DoFixedTag(CMarkupPass& pass, int nTag)
{
    switch (nTag)
    {
    case TAG_B: m_nBold++; break;
    case TAG_END_B: Decrement(m_nBold); break;
    case TAG_I: m_nItalic++; break;
    case TAG_END_I: Decrement(m_nItalic); break;
    case TAG_U: m_nUnderline++; break;
    case TAG_END_U: Decrement(m_nUnderline); break;
    case TAG_STRIKE: m_nStrikeOut++; break;
    case TAG_END_STRIKE: Decrement(m_nStrikeOut); break;
    case TAG_BIG: ChangeHeight(pass.lfCur, TRUE); break;
    case TAG_END_BIG: ChangeHeight(pass.lfCur, FALSE); break;
    case TAG_SMALL: ChangeHeight(pass.lfCur, FALSE); break;
    case TAG_END_SMALL: ChangeHeight(pass.lfCur, TRUE); break;
    case TAG_SUB: m_nSubscript++; break;
    case TAG_END_SUB: Decrement(m_nSubscript); break;
    case TAG_SUP: m_nSuperscript++; break;
    case TAG_END_SUP: Decrement(m_nSuperscript); break;
    case TAG_END_FONT:
        pass.crCurText = pass.crDefText;
        pass.crCurBk = pass.crDefBk;
        pass.lfCur = pass.lfBase;
        if (pass.bFontSized)
            m_nCurrentY = AddSaturated(m_nCurrentY, RunMetrics(pass).tmDescent);
        pass.bFontSized = FALSE;
        break;
    case TAG_CODE:
        ZeroMemory(pass.lfCur.lfFaceName, sizeof(pass.lfCur.lfFaceName));
        lstrcpynW(pass.lfCur.lfFaceName, L"Courier New", LF_FACESIZE);
        break;
    case TAG_END_CODE: pass.lfCur = pass.lfBase; break;
    case TAG_END_A: m_bInAnchor = FALSE; break;
    }
}

// The FONT tag (nTagLength characters) and its attributes up to the '>'.
void CMarkupStatic::DoFontTag(CMarkupPass& pass, int nTagLength)
{
    int nGreater = pass.FindFromFront('>');
    CString strAttributes(pass.Front() + nTagLength, nGreater - nTagLength);
    pass.RemoveFront(nGreater + 1);
    pass.nRemaining -= nGreater + 1;
    ApplyFontAttributes(pass, strAttributes);
}

void CMarkupStatic::ApplyFontAttributes(CMarkupPass& pass, const CString& strAttributes)
{
    enum { ATTR_COLOR, ATTR_BGCOLOR, ATTR_FACE, ATTR_SIZE, ATTR_COUNT };
    static const LPCTSTR s_aNames[ATTR_COUNT] = { "COLOR", "BGCOLOR", "FACE", "SIZE" };

    int nPos = 0;
    int nAttr;
    while ((nAttr = FindAttribute(strAttributes, nPos, s_aNames, ATTR_COUNT)) >= 0)
    {
        CString strValue;
        BOOL bEnd;
        if (!ReadQuotedValue(strAttributes, nPos, strValue, bEnd))
        {
            if (bEnd)
                return;
            continue;
        }
        switch (nAttr)
        {
        case ATTR_COLOR:
            pass.crCurText = CColorSpec(strValue).GetColor();
            break;
        case ATTR_BGCOLOR:
            pass.crCurBk = CColorSpec(strValue).GetColor();
            break;
        case ATTR_FACE:
            SetFaceName(pass.lfCur, strValue);
            break;
        case ATTR_SIZE:
            pass.lfCur.lfHeight = SubtractSaturated(pass.lfCur.lfHeight, ReadInteger(strValue));
            pass.bFontSized = TRUE;
            break;
        }
    }
}

// The A HREF= tag (nTagLength characters): its target runs up to the '>'.
void CMarkupStatic::DoAnchorTag(CMarkupPass& pass, int nTagLength)
{
    int nGreater = pass.FindFromFront('>');
    pass.strHref = CString(pass.Front() + nTagLength, nGreater - nTagLength);
    pass.RemoveFront(nGreater + 1);
    pass.nRemaining = pass.FrontLength();
    m_bInAnchor = TRUE;
    pass.nAnchor++;
}

// The HR tag (nTagLength characters): one more rule, drawn by the line-break run it leaves.
void CMarkupStatic::DoRuleTag(CMarkupPass& pass, int nTagLength)
{
    int nGreater = pass.FindFromFront('>');
    ReadRuleSize(CString(pass.Front() + nTagLength, nGreater - nTagLength + 1));
    pass.RemoveFront(nGreater + 1);
    pass.nRemaining -= nGreater + 1;

    m_nHorizontalRules++;
    pass.strRun = "\r\n";
    m_bLineBreakRun = TRUE;
}

// Scans the rest of an HR tag (up to and including its '>') for a SIZE attribute.
void CMarkupStatic::ReadRuleSize(const CString& strAttributes)
{
    static const LPCTSTR s_aNames[] = { "SIZE" };
    int nPos = 0;
    if (FindAttribute(strAttributes, nPos, s_aNames, 1) < 0)
        return;
    int nLength = strAttributes.GetLength();
    int nEquals = strAttributes.Find('=', nPos);
    if (nEquals >= 0)
        m_nRuleSize = ReadInteger(strAttributes.Mid(nEquals + 1, nLength - 1 - (nEquals + 1)));
}

// The BR tag (nTagLength characters): a line-break run.
void CMarkupStatic::DoBreakTag(CMarkupPass& pass, int nTagLength)
{
    pass.nRemaining -= nTagLength;
    pass.strRun = "\r\n";
    m_bLineBreakRun = TRUE;
    pass.RemoveFront(nTagLength);
}
