// TextBreak.cpp: the default line breaking rules (UAX #14, with the number rule as one regular
// expression, as the Unicode Consortium's test data has it) and extended grapheme clusters (UAX #29)
#include "TextBreak.h"
#include "CharProperties.h"

namespace
{

// A class set as a bit mask, for the rules that name several classes.
constexpr unsigned long long Bit(int nClass) { return 1ull << nClass; }
inline bool In(int nClass, unsigned long long nSet) { return (Bit(nClass) & nSet) != 0; }

const unsigned long long LINE_ENDS = Bit(LB_BK) | Bit(LB_CR) | Bit(LB_LF) | Bit(LB_NL);
const unsigned long long ALPHA = Bit(LB_AL) | Bit(LB_HL);
const unsigned long long PREFIX_POSTFIX = Bit(LB_PR) | Bit(LB_PO);
const unsigned long long CLOSE = Bit(LB_CL) | Bit(LB_CP);
const unsigned long long HANGUL = Bit(LB_JL) | Bit(LB_JV) | Bit(LB_JT) | Bit(LB_H2) | Bit(LB_H3);
const unsigned long long IDEOGRAPHIC = Bit(LB_ID) | Bit(LB_EB) | Bit(LB_EM);
const unsigned long long NUMERIC = Bit(LB_NU) | Bit(LB_SY) | Bit(LB_IS);

// LB1: the classes the rules do not name, as they are treated by default.
int ResolvedLineClass(unsigned nProps)
{
    int nClass = LineClassOf(nProps);
    switch (nClass)
    {
    case LB_AI: case LB_SG: case LB_XX:
        return LB_AL;
    case LB_SA:
        return (nProps & CHAR_MARK) ? LB_CM : LB_AL;
    case LB_CJ:
        return LB_NS;
    }
    return nClass;
}

// The resolved class of the first character at or after i that is not a combining mark or a
// zero width joiner (LB_XX at the end): what such marks attach to is what follows them (LB9).
int NextBaseClass(const WCHAR* psz, int i, int n)
{
    while (i < n)
    {
        int nUnits;
        int nClass = ResolvedLineClass(CharProperties(CodePointAt(psz, i, n, &nUnits)));
        if (nClass != LB_CM && nClass != LB_ZWJ)
            return nClass;
        i += nUnits;
    }
    return LB_XX;
}

// The rules' state after the text read so far, and the decision before the next character.
class CLineRules
{
public:
    enum { UNDECIDED = -1 };
    CLineRules(const WCHAR* psz, int n) : m_psz(psz), m_n(n) {}
    // The first character, then each next one: the break before it (not for the first).
    void Start(unsigned nProps);
    BYTE Next(unsigned nProps, int iNext);

private:
    BYTE Decide(int nClass, unsigned nProps, int i) const;
    BYTE DecidePair(int nClass, unsigned nProps, int i) const;
    int DecideGlueAndSpaces(int nClass) const;
    BYTE DecideLetters(int nClass, unsigned nProps, int i) const;
    bool NumberJoins(int nClass, int i) const;
    bool HangulJoins(int nClass) const;
    void Advance(int nActual, unsigned nProps);

    const WCHAR* m_psz;
    int m_n;
    int m_nActual = LB_XX;        // class of the last character itself (LB4, LB5, LB8a)
    int m_nBase = LB_XX;          // class of the last character with its marks (LB9, LB10)
    int m_nBeforeBase = LB_XX;    // class of the one before that (LB21a)
    int m_nBeforeSpaces = LB_XX;  // class before the spaces the text ends with (LB8, LB14 to LB17)
    int m_nRegional = 0;          // regional indicators the text ends with (LB30a)
    enum { NUMBER_NONE, NUMBER_OPEN, NUMBER_CLOSED } m_nNumber = NUMBER_NONE; // LB25
    bool m_bBaseWide = false;     // the base is East Asian wide, full or half width (LB30)
    bool m_bBaseFreePict = false; // the base is an unassigned pictographic code point (LB30b)
};

void CLineRules::Start(unsigned nProps)
{
    Advance(ResolvedLineClass(nProps), nProps);
}

BYTE CLineRules::Next(unsigned nProps, int iNext)
{
    int nClass = ResolvedLineClass(nProps);
    BYTE bBreak = Decide(nClass, nProps, iNext);
    Advance(nClass, nProps);
    return bBreak;
}

void CLineRules::Advance(int nActual, unsigned nProps)
{
    bool bMark = nActual == LB_CM || nActual == LB_ZWJ;
    bool bAttaches = bMark && m_nActual != LB_XX && !In(m_nBase, LINE_ENDS | Bit(LB_SP) | Bit(LB_ZW));
    m_nActual = nActual;
    if (bAttaches)
        return;
    int nClass = bMark ? LB_AL : nActual;
    if (nClass == LB_SP && m_nBase != LB_SP)
        m_nBeforeSpaces = m_nBase;
    m_nRegional = nClass == LB_RI ? m_nRegional + 1 : 0;
    if (nClass == LB_NU)
        m_nNumber = NUMBER_OPEN;
    else if (In(nClass, Bit(LB_SY) | Bit(LB_IS)))
        m_nNumber = m_nNumber == NUMBER_OPEN ? NUMBER_OPEN : NUMBER_NONE;
    else if (In(nClass, CLOSE))
        m_nNumber = m_nNumber == NUMBER_OPEN ? NUMBER_CLOSED : NUMBER_NONE;
    else
        m_nNumber = NUMBER_NONE;
    m_bBaseWide = (nProps & CHAR_WIDE) != 0;
    m_bBaseFreePict = (nProps & (CHAR_PICTOGRAPHIC | CHAR_UNASSIGNED)) == (CHAR_PICTOGRAPHIC | CHAR_UNASSIGNED);
    m_nBeforeBase = m_nBase;
    m_nBase = nClass;
}

// LB4 to LB10, then the rules between two bases.
BYTE CLineRules::Decide(int nClass, unsigned nProps, int i) const
{
    if (m_nActual == LB_BK)
        return LINEBREAK_MANDATORY;
    if (m_nActual == LB_CR)
        return nClass == LB_LF ? LINEBREAK_NONE : LINEBREAK_MANDATORY;
    if (m_nActual == LB_LF || m_nActual == LB_NL)
        return LINEBREAK_MANDATORY;
    if (In(nClass, LINE_ENDS | Bit(LB_SP) | Bit(LB_ZW)))
        return LINEBREAK_NONE;
    if (m_nBase == LB_ZW || (m_nBase == LB_SP && m_nBeforeSpaces == LB_ZW))
        return LINEBREAK_ALLOWED;
    if (m_nActual == LB_ZWJ)
        return LINEBREAK_NONE;
    if (nClass == LB_CM || nClass == LB_ZWJ)
    {
        if (m_nBase != LB_SP)
            return LINEBREAK_NONE; // LB9: the mark goes with its base
        nClass = LB_AL;            // LB10
    }
    return DecidePair(nClass, nProps, i);
}

// LB11 to LB31, between the last base and the next character (of class nClass, at unit i).
BYTE CLineRules::DecidePair(int nClass, unsigned nProps, int i) const
{
    int nBreak = DecideGlueAndSpaces(nClass);
    return nBreak != UNDECIDED ? (BYTE)nBreak : DecideLetters(nClass, nProps, i);
}

// LB11 to LB18: joiners, glue, closing punctuation, and what spaces do; UNDECIDED when none applies.
int CLineRules::DecideGlueAndSpaces(int nClass) const
{
    const int b = m_nBase;
    const bool bAfterSpaces = b == LB_SP;
    const int s = m_nBeforeSpaces;
    if (nClass == LB_WJ || b == LB_WJ || b == LB_GL)
        return LINEBREAK_NONE;
    if (nClass == LB_GL && !In(b, Bit(LB_SP) | Bit(LB_BA) | Bit(LB_HY)))
        return LINEBREAK_NONE;
    if (In(nClass, CLOSE | Bit(LB_EX) | Bit(LB_IS) | Bit(LB_SY)))
        return LINEBREAK_NONE;
    if (b == LB_OP || (bAfterSpaces && s == LB_OP))
        return LINEBREAK_NONE;
    if (nClass == LB_OP && (b == LB_QU || (bAfterSpaces && s == LB_QU)))
        return LINEBREAK_NONE;
    if (nClass == LB_NS && (In(b, CLOSE) || (bAfterSpaces && In(s, CLOSE))))
        return LINEBREAK_NONE;
    if (nClass == LB_B2 && (b == LB_B2 || (bAfterSpaces && s == LB_B2)))
        return LINEBREAK_NONE;
    if (bAfterSpaces)
        return LINEBREAK_ALLOWED;
    return UNDECIDED;
}

// LB19 to LB31: quotes, contingent breaks, hyphens, letters, numbers, Hangul, brackets,
// regional indicators and emoji modifiers.
BYTE CLineRules::DecideLetters(int nClass, unsigned nProps, int i) const
{
    const int b = m_nBase;
    if (nClass == LB_QU || b == LB_QU)
        return LINEBREAK_NONE;
    if (nClass == LB_CB || b == LB_CB)
        return LINEBREAK_ALLOWED;
    if (In(nClass, Bit(LB_BA) | Bit(LB_HY) | Bit(LB_NS)) || b == LB_BB)
        return LINEBREAK_NONE;
    if (In(b, Bit(LB_HY) | Bit(LB_BA)) && m_nBeforeBase == LB_HL)
        return LINEBREAK_NONE;
    if ((b == LB_SY && nClass == LB_HL) || nClass == LB_IN)
        return LINEBREAK_NONE;
    if ((In(b, ALPHA) && nClass == LB_NU) || (b == LB_NU && In(nClass, ALPHA)))
        return LINEBREAK_NONE;
    if ((b == LB_PR && In(nClass, IDEOGRAPHIC)) || (In(b, IDEOGRAPHIC) && nClass == LB_PO))
        return LINEBREAK_NONE;
    if ((In(b, PREFIX_POSTFIX) && In(nClass, ALPHA)) || (In(b, ALPHA) && In(nClass, PREFIX_POSTFIX)))
        return LINEBREAK_NONE;
    if (NumberJoins(nClass, i) || HangulJoins(nClass))
        return LINEBREAK_NONE;
    if ((In(b, ALPHA) && In(nClass, ALPHA)) || (b == LB_IS && In(nClass, ALPHA)))
        return LINEBREAK_NONE;
    if ((In(b, ALPHA | Bit(LB_NU)) && nClass == LB_OP && !(nProps & CHAR_WIDE)) ||
        (b == LB_CP && !m_bBaseWide && In(nClass, ALPHA | Bit(LB_NU))))
        return LINEBREAK_NONE;
    if (b == LB_RI && nClass == LB_RI && m_nRegional % 2 == 1)
        return LINEBREAK_NONE;
    if (nClass == LB_EM && (b == LB_EB || m_bBaseFreePict))
        return LINEBREAK_NONE;
    return LINEBREAK_ALLOWED;
}

// LB26, LB27: a Hangul syllable's jamo, and Hangul with the signs around numbers.
bool CLineRules::HangulJoins(int nClass) const
{
    const int b = m_nBase;
    return (b == LB_JL && In(nClass, Bit(LB_JL) | Bit(LB_JV) | Bit(LB_H2) | Bit(LB_H3))) ||
           (In(b, Bit(LB_JV) | Bit(LB_H2)) && In(nClass, Bit(LB_JV) | Bit(LB_JT))) ||
           (In(b, Bit(LB_JT) | Bit(LB_H3)) && nClass == LB_JT) ||
           (In(b, HANGUL) && nClass == LB_PO) || (b == LB_PR && In(nClass, HANGUL));
}

// LB25, numbers as one expression: (PR | PO)? (OP | HY)? NU (NU | SY | IS)* (CL | CP)? (PR | PO)?
bool CLineRules::NumberJoins(int nClass, int i) const
{
    const int b = m_nBase;
    if (In(b, PREFIX_POSTFIX))
    {
        if (nClass == LB_NU)
            return true;
        if (In(nClass, Bit(LB_OP) | Bit(LB_HY)))
        {
            int nUnits;
            CodePointAt(m_psz, i, m_n, &nUnits);
            return NextBaseClass(m_psz, i + nUnits, m_n) == LB_NU;
        }
    }
    if (In(b, Bit(LB_OP) | Bit(LB_HY)) && nClass == LB_NU)
        return true;
    if (m_nNumber == NUMBER_OPEN && In(nClass, NUMERIC | CLOSE))
        return true;
    return m_nNumber != NUMBER_NONE && In(nClass, PREFIX_POSTFIX);
}

// The grapheme cluster rules' state after the text read so far.
class CGraphemeRules
{
public:
    void Start(unsigned nProps) { Advance(nProps); }
    BOOL Next(unsigned nProps)
    {
        BOOL bBoundary = Decide(GraphemeClassOf(nProps), (nProps & CHAR_PICTOGRAPHIC) != 0);
        Advance(nProps);
        return bBoundary;
    }

private:
    BOOL Decide(int nClass, bool bPictographic) const;
    void Advance(unsigned nProps);

    int m_nLast = GCB_OTHER;
    int m_nRegional = 0;   // regional indicators the text ends with (GB12, GB13)
    enum { EMOJI_NONE, EMOJI_PICT, EMOJI_JOINER } m_nEmoji = EMOJI_NONE; // GB11: pict Extend*, then ZWJ
};

BOOL CGraphemeRules::Decide(int nClass, bool bPictographic) const
{
    const int p = m_nLast;
    if (p == GCB_CR && nClass == GCB_LF)
        return FALSE;
    if (p == GCB_CONTROL || p == GCB_CR || p == GCB_LF ||
        nClass == GCB_CONTROL || nClass == GCB_CR || nClass == GCB_LF)
        return TRUE;
    if (p == GCB_L && (nClass == GCB_L || nClass == GCB_V || nClass == GCB_LV || nClass == GCB_LVT))
        return FALSE;
    if ((p == GCB_LV || p == GCB_V) && (nClass == GCB_V || nClass == GCB_T))
        return FALSE;
    if ((p == GCB_LVT || p == GCB_T) && nClass == GCB_T)
        return FALSE;
    if (nClass == GCB_EXTEND || nClass == GCB_ZWJ || nClass == GCB_SPACINGMARK || p == GCB_PREPEND)
        return FALSE;
    if (m_nEmoji == EMOJI_JOINER && bPictographic)
        return FALSE;
    if (p == GCB_RI && nClass == GCB_RI && m_nRegional % 2 == 1)
        return FALSE;
    return TRUE;
}

void CGraphemeRules::Advance(unsigned nProps)
{
    int nClass = GraphemeClassOf(nProps);
    m_nRegional = nClass == GCB_RI ? m_nRegional + 1 : 0;
    if (nProps & CHAR_PICTOGRAPHIC)
        m_nEmoji = EMOJI_PICT;
    else if (m_nEmoji == EMOJI_PICT && nClass == GCB_EXTEND)
        m_nEmoji = EMOJI_PICT;
    else if (m_nEmoji == EMOJI_PICT && nClass == GCB_ZWJ)
        m_nEmoji = EMOJI_JOINER;
    else
        m_nEmoji = EMOJI_NONE;
    m_nLast = nClass;
}

} // namespace

void FindLineBreaks(const WCHAR* psz, int nLength, BYTE* pbBreak)
{
    if (nLength < 0)
        return;
    pbBreak[0] = LINEBREAK_NONE;
    if (nLength == 0)
        return;
    CLineRules rules(psz, nLength);
    int nUnits;
    rules.Start(CharProperties(CodePointAt(psz, 0, nLength, &nUnits)));
    for (int i = nUnits; i < nLength; i += nUnits)
    {
        if (nUnits == 2)
            pbBreak[i - 1] = LINEBREAK_NONE;
        DWORD dwCode = CodePointAt(psz, i, nLength, &nUnits);
        pbBreak[i] = rules.Next(CharProperties(dwCode), i);
    }
    if (nUnits == 2)
        pbBreak[nLength - 1] = LINEBREAK_NONE;
    pbBreak[nLength] = LINEBREAK_MANDATORY;
}

void FindGraphemeBoundaries(const WCHAR* psz, int nLength, BYTE* pbBoundary)
{
    if (nLength < 0)
        return;
    pbBoundary[0] = nLength > 0;
    if (nLength == 0)
        return;
    CGraphemeRules rules;
    int nUnits;
    rules.Start(CharProperties(CodePointAt(psz, 0, nLength, &nUnits)));
    for (int i = nUnits; i < nLength; i += nUnits)
    {
        if (nUnits == 2)
            pbBoundary[i - 1] = FALSE;
        pbBoundary[i] = rules.Next(CharProperties(CodePointAt(psz, i, nLength, &nUnits)));
    }
    if (nUnits == 2)
        pbBoundary[nLength - 1] = FALSE;
    pbBoundary[nLength] = TRUE;
}
