// SymbolButton.h: CSymbolButton
#pragma once

#include "afxwin.h"

// A push button whose caption is one character of a symbol font, so that it shows a single glyph.
// The button owns the font; the standard push button draws it.
class CSymbolButton : public CButton
{
public:
    CSymbolButton();
    virtual ~CSymbolButton();

    // Both need the button's window: call them after the button is attached.
    void SetSymbolFont(int nPointSize, LPCTSTR lpszFaceName, UINT nSymbol);
    void SetSymbol(UINT nSymbol);

protected:
    LOGFONT m_lf;     // description of the glyph font
    UINT m_nSymbol;   // glyph code; only its low byte is shown
    CFont m_font;     // made from m_lf, owned

    virtual void PreSubclassWindow() override;

    void RecreateFont();
    int PointsToHeight(int nPointSize);
    void ShowSymbol();

    DECLARE_MESSAGE_MAP()
};
