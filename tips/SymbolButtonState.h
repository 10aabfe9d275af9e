// SymbolButtonState.h: CSymbolButtonState, what a CSymbolButton keeps and the helpers that make its
// font. Not installed: the button's header shows only its API.
#pragma once

#include "SymbolButton.h"

class CAccessibleControl;

class CSymbolButtonState
{
public:
    explicit CSymbolButtonState(CSymbolButton& button);
    ~CSymbolButtonState();
    CSymbolButtonState(const CSymbolButtonState&) = delete;
    CSymbolButtonState& operator=(const CSymbolButtonState&) = delete;

    // The state of a button (for the tests, which look into it).
    static CSymbolButtonState& Of(CSymbolButton& button) { return *button.m_pState; }
    static const CSymbolButtonState& Of(const CSymbolButton& button) { return *button.m_pState; }

    CSymbolButton& m_button;  // the button this is the state of
    LOGFONT m_lf;     // description of the glyph font, its height the asked one at the window's resolution
    UINT m_nSymbol;   // glyph code; only its low byte is shown
    int m_nPointSize; // the point size asked for, 0 when the height is the default one
    CFont m_font;     // made from m_lf, owned
    CString m_strAccessibleName;        // empty: the caption, as for any button
    CAccessibleControl* m_pAccessible;  // made at the first WM_GETOBJECT; disconnected at WM_DESTROY

    void RecreateFont();
    int PointsToHeight(int nPointSize);
    int FitHeight(int nHeight);
    BOOL GlyphFits(int nHeight, const RECT& rcRoom);
    void ShowSymbol();

    // The button's IAccessible (SymbolButtonAccessible.cpp).
    static CAccessibleControl* CreateAccessible(HWND hWnd, void* pButton);
};
