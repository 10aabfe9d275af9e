// ThaiWords.cpp: the Thai word list (generated at build time from a Hunspell dictionary) and the
// segmentation of a Thai run into its words
#include "ThaiWords.h"
#include "TextBreak.h"
#include <algorithm>
#include <vector>

#include "ThaiWordList.inc"

namespace
{

// The words, sorted, one byte a letter (its code point less U+0E00), unpacked from the list.
class CThaiWordList
{
public:
    CThaiWordList();
    // Calls found(nLength) for every listed word that psz[0, n) starts with, shortest first.
    template <class Found> void FindPrefixes(const WCHAR* psz, int n, Found found) const;

private:
    std::vector<unsigned char> m_abLetters;
    std::vector<unsigned> m_anStart; // word k is m_abLetters[m_anStart[k], m_anStart[k + 1])
    unsigned m_anByFirst[0x81];      // the words starting with letter c are [m_anByFirst[c], m_anByFirst[c + 1])
};

CThaiWordList::CThaiWordList()
{
    m_anStart.reserve(s_nThaiWords + 1);
    std::vector<unsigned char> abWord;
    for (size_t i = 0; i + 2 <= sizeof(s_abThaiWords);)
    {
        size_t nShared = s_abThaiWords[i], nRest = s_abThaiWords[i + 1];
        i += 2;
        abWord.resize(std::min(nShared, abWord.size()));
        for (size_t k = 0; k < nRest && i < sizeof(s_abThaiWords); ++k)
            abWord.push_back(s_abThaiWords[i++]);
        if (abWord.empty())
            continue;
        m_anStart.push_back((unsigned)m_abLetters.size());
        m_abLetters.insert(m_abLetters.end(), abWord.begin(), abWord.end());
    }
    m_anStart.push_back((unsigned)m_abLetters.size());
    unsigned nWord = 0, nWords = (unsigned)m_anStart.size() - 1;
    for (unsigned c = 0; c <= 0x80; ++c)
    {
        while (nWord < nWords && m_abLetters[m_anStart[nWord]] < c)
            ++nWord;
        m_anByFirst[c] = nWord;
    }
}

// The words in [lo, hi) all share the text's first nDepth letters; each further letter narrows
// them to those with that letter next (sorted, so they stay together, the word that ends there first).
template <class Found> void CThaiWordList::FindPrefixes(const WCHAR* psz, int n, Found found) const
{
    if (n < 1 || psz[0] < 0x0E00 || psz[0] >= 0x0E80)
        return;
    size_t lo = m_anByFirst[psz[0] - 0x0E00], hi = m_anByFirst[psz[0] - 0x0E00 + 1];
    if (lo < hi && m_anStart[lo + 1] - m_anStart[lo] == 1)
        found(1);
    for (int nDepth = 1; nDepth < n && lo < hi; ++nDepth)
    {
        if (psz[nDepth] < 0x0E00 || psz[nDepth] >= 0x0E80)
            return;
        int nLetter = psz[nDepth] - 0x0E00;
        auto letterAt = [this, nDepth](size_t k) {
            unsigned iAt = m_anStart[k] + nDepth;
            return iAt < m_anStart[k + 1] ? (int)m_abLetters[iAt] : -1;
        };
        size_t a = lo, b = hi;
        while (a < b) // first word whose letter there is not below nLetter
        {
            size_t m = a + (b - a) / 2;
            if (letterAt(m) < nLetter) a = m + 1; else b = m;
        }
        lo = a;
        b = hi;
        while (a < b) // first word whose letter there is above nLetter
        {
            size_t m = a + (b - a) / 2;
            if (letterAt(m) <= nLetter) a = m + 1; else b = m;
        }
        hi = a;
        if (lo < hi && m_anStart[lo + 1] - m_anStart[lo] == (unsigned)nDepth + 1)
            found(nDepth + 1);
    }
}

const CThaiWordList& ThaiWordList()
{
    static const CThaiWordList list;
    return list;
}

// The cost of a segmentation up to a point: letters outside listed words first, then words.
typedef unsigned long long COST;
const COST UNKNOWN_LETTER = 1ull << 32;
const COST NO_COST = ~0ull;

} // namespace

void AddThaiWordBreaks(const WCHAR* psz, int n, BYTE* pbBreak)
{
    if (n < 2)
        return;
    const CThaiWordList& list = ThaiWordList();
    // acCost[i]: the cheapest segmentation of psz[0, i); anFrom[i]: where its last step started;
    // abWord[i]: that step was a listed word (else one unknown letter).
    std::vector<COST> acCost(n + 1, NO_COST);
    std::vector<int> anFrom(n + 1, 0);
    std::vector<BYTE> abWord(n + 1, FALSE);
    acCost[0] = 0;
    for (int i = 0; i < n; ++i)
    {
        if (acCost[i] == NO_COST)
            continue;
        auto step = [&](int iEnd, COST cost, BOOL bWord) {
            if (cost < acCost[iEnd])
            {
                acCost[iEnd] = cost;
                anFrom[iEnd] = i;
                abWord[iEnd] = bWord;
            }
        };
        step(i + 1, acCost[i] + UNKNOWN_LETTER, FALSE);
        list.FindPrefixes(psz + i, n - i, [&](int nLength) { step(i + nLength, acCost[i] + 1, TRUE); });
    }
    // Back from the end: a break on each side of every word.
    for (int i = n; i > 0; i = anFrom[i])
    {
        if (!abWord[i])
            continue;
        if (i < n)
            pbBreak[i] = LINEBREAK_ALLOWED;
        if (anFrom[i] > 0)
            pbBreak[anFrom[i]] = LINEBREAK_ALLOWED;
    }
}
