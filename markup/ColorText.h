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

    void ParseDecimal(LPCTSTR lpszColor);
    void ParseHex(LPCTSTR lpszColor);
    void ParseName(LPCTSTR lpszColor);
};
