// MarkupText.cpp: CMarkupDocument's analysis of its decoded text: line breaks, paragraph
// directions and levels
#include "MarkupDocument.h"
#include "TextBidi.h"
#include "TextBreak.h"
#include <string>
#include <vector>

namespace
{
// Scripts written without spaces between words (line-breaking class SA).
BOOL IsWithoutSpaces(WCHAR ch)
{
    return (ch >= 0x0E00 && ch <= 0x0EFF) || (ch >= 0x1000 && ch <= 0x109F) || (ch >= 0x1780 && ch <= 0x17FF) ||
           (ch >= 0x1950 && ch <= 0x1AAF) || (ch >= 0xA9E0 && ch <= 0xA9FF) || (ch >= 0xAA60 && ch <= 0xAADF);
}

// The characters of a single-byte ANSI code page (below the CJK blocks: in a code page of two-byte
// characters the ideographs and kana keep the breaks the rules give them).
BOOL IsAnsiCharacter(WCHAR ch)
{
    if (ch >= 0x2E80)
        return FALSE;
    static std::vector<bool> s_abAnsi;
    if (s_abAnsi.empty())
    {
        std::vector<bool> abAnsi(0x10000, false);
        for (int b = 0; b < 0x100; b++)
        {
            char chByte = (char)b;
            WCHAR wc = 0;
            if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &chByte, 1, &wc, 1) == 1)
                abAnsi[wc] = true;
        }
        s_abAnsi.swap(abAnsi);
    }
    return s_abAnsi[ch];
}

// Marks the units of every URL: a word (between spaces) that holds "://" or begins with "www.".
// The next "://" is looked for again only once the words have passed it: a text of many words
// and no URL is scanned once, not once per word.
void FindUrls(const std::wstring& text, std::vector<BYTE>& abUrl)
{
    abUrl.assign(text.size(), 0);
    std::wstring::size_type nScheme = text.find(L"://");
    for (size_t nStart = 0; nStart < text.size();)
    {
        size_t nEnd = nStart;
        while (nEnd < text.size() && text[nEnd] != L' ' && text[nEnd] != L'\n' && text[nEnd] != 0x00A0)
            nEnd++;
        if (nScheme != std::wstring::npos && nScheme < nStart)
            nScheme = text.find(L"://", nStart);
        BOOL bUrl = (nScheme != std::wstring::npos && nScheme < nEnd) || text.compare(nStart, 4, L"www.") == 0;
        for (size_t i = nStart; bUrl && i < nEnd; i++)
            abUrl[i] = 1;
        nStart = nEnd + 1;
    }
}
}  // namespace

// The rules see the text as it stands for them: a space that binds (&nbsp;) as a no-break space,
// the space of a line feed as a line feed. The breaks they allow are added; the typed spaces keep
// theirs (a space before a closing mark breaks as it always did). Between two characters of the
// ANSI code page only the break after a slash or a hyphen inside a URL is added: ANSI text wraps
// as it always did elsewhere (no break after a soft hyphen, which is not drawn, nor between two
// plus-minus signs, nor after the hyphen of a compound).
void CMarkupDocument::ResolveBreaks()
{
    const int nUnits = (int)m_strUnits.size();
    BOOL bNew = FALSE;
    for (int i = 0; i < nUnits && !bNew; i++)
    {
        WCHAR ch = m_strUnits[i];
        bNew = ch >= 0x80 || !(IsCharAlphaNumericW(ch) || ch == ' ');
    }
    if (!bNew)
        return;
    std::wstring text(m_strUnits);
    for (int i = 0; i < nUnits; i++)
    {
        if (text[i] == L' ' && (m_abFlags[i] & UNIT_LINE_FEED))
            text[i] = L'\n';
        else if (text[i] == L' ' && !(m_abFlags[i] & UNIT_BREAK))
            text[i] = 0x00A0;
    }
    std::vector<BYTE> abBreaks(nUnits + 1), abClusters(nUnits + 1), abUrl;
    FindUrls(text, abUrl);
    FindTextBreaks(text.data(), nUnits, abBreaks.data());
    FindGraphemeBoundaries(text.data(), nUnits, abClusters.data());
    for (int i = 1; i < nUnits; i++)
    {
        BOOL bAnsi = IsAnsiCharacter(text[i - 1]) && IsAnsiCharacter(text[i]);
        BOOL bUrlBreak = abUrl[i - 1] && (text[i - 1] == '-' || text[i - 1] == '/');
        if (abBreaks[i] != LINEBREAK_NONE && text[i - 1] != 0x00A0 && (!bAnsi || bUrlBreak))
            m_abFlags[i - 1] |= UNIT_BREAK;
        if (abClusters[i] && IsWithoutSpaces(text[i - 1]) && IsWithoutSpaces(text[i]))
            m_abFlags[i - 1] |= UNIT_CLUSTER_END;
    }
}

// A paragraph whose first strong character is right-to-left is laid out right to left. Text
// without right-to-left characters keeps no levels at all: every unit is at level 0.
void CMarkupDocument::ResolveDirections()
{
    const int nUnits = (int)m_strUnits.size();
    if (!MayHaveRightToLeft(m_strUnits.data(), nUnits))
        return;
    m_abLevels.assign(nUnits, 0);
    for (int nStart = 0; nStart < nUnits;)
    {
        int nEnd = nStart;
        while (nEnd < nUnits && !EndsParagraph(nEnd))
            nEnd++;
        if (nEnd < nUnits)
            nEnd++;  // the line feed is the paragraph's last unit
        const WCHAR* psz = m_strUnits.data() + nStart;
        if (MayHaveRightToLeft(psz, nEnd - nStart) &&
            ResolveBidiLevels(psz, nEnd - nStart, BIDI_AUTO, &m_abLevels[nStart]) == 1)
        {
            for (int i = nStart; i < nEnd; i++)
                m_abFlags[i] |= UNIT_RTL_PARAGRAPH;
        }
        nStart = nEnd;
    }
}
