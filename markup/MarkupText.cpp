// MarkupText.cpp: CMarkupDocument's analysis of its decoded text: paragraph directions and levels
#include "MarkupDocument.h"
#include "TextBidi.h"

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
