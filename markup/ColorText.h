// ColorText.h: CColorSpec
#pragma once

#include "afxwin.h"

// Converts a colour text into a COLORREF: "red,green,blue", "#rrggbb" or a colour name.
// Anything unreadable gives black.
class CColorSpec
{
public:
    explicit CColorSpec(LPCSTR lpszColor);
    virtual ~CColorSpec();

    COLORREF GetColor() const { return m_crColor; }
    // TRUE when the whole text is one colour in its form: three numbers 0 to 255 with two commas,
    // "#" and six hex digits, or a name. Anything else still gives the colour GetColor tells.
    BOOL IsExact() const { return m_bExact; }
    void Parse(LPCSTR lpszColor);

    // The 140 names in alphabetical order, and their colours.
    struct NAMED_COLOR
    {
        COLORREF crColor;
        LPCSTR pszName;
    };
    static const NAMED_COLOR m_aNamedColors[];
    static const int m_nNamedColors;

protected:
    COLORREF m_crColor;
    BOOL m_bExact;

    void ParseDecimal(LPCSTR lpszColor);
    void ParseHex(LPCSTR lpszColor);
    void ParseName(LPCSTR lpszColor);
    static BOOL IsExactDecimal(LPCSTR lpszColor);
};
