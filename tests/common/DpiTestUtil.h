// DpiTestUtil.h: helpers of the tests that check sizes against the screen's resolution
#pragma once

#include "testutil.h"
#include <functional>
#include <memory>
#include <string>

// The screen's resolution (LOGPIXELSY), as the program under test sees it.
UINT ScreenDpi();

// nMeasured is nReference (a size at 96 DPI) scaled to nDpi, within nPercent of it.
::testing::AssertionResult ScalesWithDpi(const char* pszWhat, int nMeasured, int nReference, UINT nDpi, int nPercent);

// Two captures with the same size and pixels.
bool SamePixels(const CScreenPixels& a, const CScreenPixels& b);
// The window's client pixels once the screen has caught up with its last paint: two looks agree.
CScreenPixels SettledPixels(HWND hWnd);

// The box of the pixels of a capture inside rc for which the test holds (empty when none).
CRect InkBox(const CScreenPixels& pixels, const RECT& rc, const std::function<bool(COLORREF)>& fnInk);

// The box the glyphs of the text take when drawn in the font (black on white, in a memory DC): its
// dark pixels, those whose red, green and blue add up to less than 300.
CRect TextInkBox(const LOGFONTW& lf, const std::wstring& text);

// A font description of the face, height and weight, of the default character set.
LOGFONTW MakeLogFont(LPCWSTR lpszFace, int nHeight, int nWeight = FW_NORMAL);

// The sides of a control that InkKeepsOffEdges looks at.
enum { SIDE_LEFT = 1, SIDE_TOP = 2, SIDE_RIGHT = 4, SIDE_BOTTOM = 8, SIDE_ALL = 15 };

// All pixels of the named sides of the control's client area, nInset pixels in (a frame of nInset
// pixels is left out), have one colour, the one most of them have: the control's text or glyph
// keeps off those edges. A text cut by a control too narrow for it has ink on its right side.
::testing::AssertionResult InkKeepsOffEdges(HWND hControl, int nInset, int nSides);
