// ColorText.h: CColorSpec
#pragma once

#include "afxwin.h"

// Converts a colour text into a COLORREF: "red,green,blue", "#rrggbb" or a colour name.
// Anything unreadable gives black.
class CColorSpec
{
public:
    explicit CColorSpec(LPCTSTR lpszColor);
    virtual ~CColorSpec();

    COLORREF GetColor() const { return m_crColor; }
    // TRUE when the whole text is one colour in its form: three numbers 0 to 255 with two commas,
    // "#" and six hex digits, or a name. Anything else still gives the colour GetColor tells.
    BOOL IsExact() const { return m_bExact; }
    void Parse(LPCTSTR lpszColor);

    // The 140 names in alphabetical order, and their colours.
    struct NAMED_COLOR
    {
        COLORREF crColor;
        LPCTSTR pszName;
    };
    static const NAMED_COLOR m_aNamedColors[];
    static const int m_nNamedColors;

protected:
    COLORREF m_crColor;
    BOOL m_bExact;

    void ParseDecimal(LPCTSTR lpszColor);
    void ParseHex(LPCTSTR lpszColor);
    void ParseName(LPCTSTR lpszColor);
    static BOOL IsExactDecimal(LPCTSTR lpszColor);
};
