// afxdpi.h: the resolution a window is drawn for, and pixel sizes scaled to it
#pragma once

#include <windows.h>

// The messages of a change of resolution (the SDK declares them only for newer targets).
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_DPICHANGED_BEFOREPARENT
#define WM_DPICHANGED_BEFOREPARENT 0x02E2
#endif
#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

// The resolution of the reference pixels that sizes are given in.
const UINT AFX_DEFAULT_DPI = 96;

// The resolution the window is drawn for, in dots per inch: the one its top-level window last
// took at WM_DPICHANGED (AfxSetWindowDpi), else the platform's resolution for the window when the
// program is aware of each monitor's, else the screen's.
UINT AfxGetWindowDpi(HWND hWnd);
// The screen's resolution (LOGPIXELSY of the display), read once.
UINT AfxGetSystemDpi();
// Records nDpi for the top-level window of hWnd and everything in it.
void AfxSetWindowDpi(HWND hWnd, UINT nDpi);

// n pixels at 96 DPI as pixels at nDpi: MulDiv(n, nDpi, 96), held at the limits of int instead of
// failing. The identity at 96 DPI.
int AfxScaleForDpi(int n, UINT nDpi);

// The dialog font's face that replaces the bitmap face "MS Sans Serif" above 96 DPI: its scalable
// twin "Microsoft Sans Serif" where the system has that face, else "Tahoma".
LPCWSTR AfxGetScalableDialogFace();
// TRUE for the face names of the bitmap dialog face ("MS Sans Serif", case ignored).
BOOL AfxIsBitmapDialogFace(LPCWSTR lpszFace);
