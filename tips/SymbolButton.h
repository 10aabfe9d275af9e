// SymbolButton.h: CSymbolButton
#pragma once

#include "afxwin.h"

class CSymbolButtonState;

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
    const CString& GetAccessibleName() const;

protected:
    virtual void PreSubclassWindow() override;

    // Screen readers (SymbolButtonAccessible.cpp)
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    friend class CSymbolButtonState;
    CSymbolButtonState* m_pState;  // the glyph font and the accessible name (SymbolButtonState.h)
};
