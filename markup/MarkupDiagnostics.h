// MarkupDiagnostics.h: IMarkupDiagnostics, what the parser tells a checker about the text it reads
#pragma once

#include <windows.h>

// Receives, as the parser meets them, the decisions that make what the control draws: which tags
// it takes, which '<' it draws as text, which attributes it reads and with what value, and what
// the entity replacement did. The control parses without one. Offsets are bytes of the text
// parsed (entities replaced), except for the entity events, which are bytes of the text before.
class IMarkupDiagnostics
{
public:
    virtual ~IMarkupDiagnostics() {}

    // A tag taken, [nStart, nEnd), by its row in the tag table ("<B>", "</FONT>", "<FONT", "<A HREF="),
    // before the events of its attributes.
    virtual void OnTag(int nStart, int nEnd, LPCSTR pszTag) = 0;
    // A '<' drawn as text. pszTag: the tag it begins that needs a '>' and has none; NULL when it
    // begins no tag at all.
    virtual void OnLessThanText(int nPos, LPCSTR pszTag) = 0;
    // A word among a tag's attributes that names none of them: skipped.
    virtual void OnUnknownAttribute(int nStart, int nEnd) = 0;
    // An attribute name found at [nNameStart, nNameEnd) and the text its value is read from,
    // [nValueStart, nValueEnd): what lies between the name and the value is skipped.
    virtual void OnAttribute(LPCSTR pszName, int nNameStart, int nNameEnd, int nValueStart, int nValueEnd) = 0;
    // An attribute name that gets no value: no quote after it (nQuote -1, the tag's reading ends),
    // or only an opening quote at nQuote (the reading goes on after it).
    virtual void OnAttributeWithoutValue(LPCSTR pszName, int nNameStart, int nNameEnd, int nQuote) = 0;
    // The value a number attribute was read as (FONT SIZE, HR SIZE).
    virtual void OnNumber(int nValueStart, int nValueEnd, int nValue) = 0;
    // The font's height (as LOGFONT's lfHeight) after the tag or attribute at [nStart, nEnd) changed it.
    virtual void OnFontHeight(int nStart, int nEnd, LONG lHeight) = 0;

    // Entities and character references: the text's bytes [nStart, nStart + nLength) replaced by
    // nPassLength bytes at nPassStart of the parsed text.
    virtual void OnReplacement(int nStart, int nLength, int nPassStart, int nPassLength) = 0;
    // An '&' of the text that names nothing: drawn as typed.
    virtual void OnAmpersandText(int nPos) = 0;
};
