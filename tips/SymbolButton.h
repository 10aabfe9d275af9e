// SymbolButton.h: CSymbolButton
#pragma once

#include "afxwin.h"

class CAccessibleControl;

// A push button whose caption is one character of a symbol font, so that it shows a single glyph.
// The button owns the font; the standard push button draws it. The glyph always fits inside the
// button's frame: a font whose glyph would reach the frame is made smaller until it does not. The
// point size is read for the window's resolution, again at WM_DPICHANGED_AFTERPARENT.
class CSymbolButton : public CButton
{
public:
    CSymbolButton();
    virtual ~CSymbolButton();

    // Both need the button's window: call them after the button is attached.
    void SetSymbolFont(int nPointSize, LPCTSTR lpszFaceName, UINT nSymbol);
    void SetSymbol(UINT nSymbol);
    // What a screen reader announces instead of the glyph's character.
    void SetAccessibleName(LPCTSTR lpszName);
    const CString& GetAccessibleName() const { return m_strAccessibleName; }

protected:
    LOGFONT m_lf;     // description of the glyph font, its height the asked one at the window's resolution
    UINT m_nSymbol;   // glyph code; only its low byte is shown
    int m_nPointSize; // the point size asked for, 0 when the height is the default one
    CFont m_font;     // made from m_lf, owned
    CString m_strAccessibleName;        // empty: the caption, as for any button
    CAccessibleControl* m_pAccessible;  // made at the first WM_GETOBJECT; disconnected at WM_DESTROY

    virtual void PreSubclassWindow() override;

    void RecreateFont();
    int PointsToHeight(int nPointSize);
    int FitHeight(int nHeight);
    BOOL GlyphFits(int nHeight, const RECT& rcRoom);
    void ShowSymbol();

    // Screen readers (SymbolButtonAccessible.cpp)
    static CAccessibleControl* CreateAccessible(HWND hWnd, void* pButton);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
