// The resolution of windows, the scaling of pixel sizes, and the scalable dialog face.
#include "afxdpi.h"
#include <climits>

namespace
{
// The property of a top-level window that holds the resolution it took at WM_DPICHANGED.
const WCHAR s_szDpiProperty[] = L"Afx.WindowDpi";

typedef UINT(WINAPI* PFN_GET_DPI_FOR_WINDOW)(HWND);
typedef HANDLE(WINAPI* PFN_GET_THREAD_DPI_CONTEXT)();
typedef int(WINAPI* PFN_GET_AWARENESS)(HANDLE);
const int DPI_AWARENESS_PER_MONITOR = 2;

// The platform's resolution of the window, 0 where it has none or the thread is not aware of
// each monitor's resolution (then the window is drawn for the screen's).
UINT GetPlatformWindowDpi(HWND hWnd)
{
    static HMODULE s_hUser = ::GetModuleHandleW(L"user32.dll");
    static PFN_GET_DPI_FOR_WINDOW s_pfnDpi =
        s_hUser != NULL ? (PFN_GET_DPI_FOR_WINDOW)(void*)::GetProcAddress(s_hUser, "GetDpiForWindow") : NULL;
    static PFN_GET_THREAD_DPI_CONTEXT s_pfnContext =
        s_hUser != NULL ? (PFN_GET_THREAD_DPI_CONTEXT)(void*)::GetProcAddress(s_hUser, "GetThreadDpiAwarenessContext") : NULL;
    static PFN_GET_AWARENESS s_pfnAwareness =
        s_hUser != NULL ? (PFN_GET_AWARENESS)(void*)::GetProcAddress(s_hUser, "GetAwarenessFromDpiAwarenessContext") : NULL;
    if (s_pfnDpi == NULL || s_pfnContext == NULL || s_pfnAwareness == NULL)
        return 0;
    if (s_pfnAwareness(s_pfnContext()) != DPI_AWARENESS_PER_MONITOR)
        return 0;
    return s_pfnDpi(hWnd);
}
}  // namespace

UINT AfxGetSystemDpi()
{
    static UINT s_nDpi = 0;
    if (s_nDpi == 0)
    {
        HDC hScreen = ::GetDC(NULL);
        int nDpi = hScreen != NULL ? ::GetDeviceCaps(hScreen, LOGPIXELSY) : 0;
        if (hScreen != NULL)
            ::ReleaseDC(NULL, hScreen);
        s_nDpi = nDpi > 0 ? (UINT)nDpi : AFX_DEFAULT_DPI;
    }
    return s_nDpi;
}

UINT AfxGetWindowDpi(HWND hWnd)
{
    HWND hWndTop = hWnd != NULL ? ::GetAncestor(hWnd, GA_ROOT) : NULL;
    UINT nDpi = hWndTop != NULL ? (UINT)(UINT_PTR)::GetPropW(hWndTop, s_szDpiProperty) : 0;
    if (nDpi == 0 && hWnd != NULL)
        nDpi = GetPlatformWindowDpi(hWnd);
    return nDpi != 0 ? nDpi : AfxGetSystemDpi();
}

void AfxSetWindowDpi(HWND hWnd, UINT nDpi)
{
    HWND hWndTop = hWnd != NULL ? ::GetAncestor(hWnd, GA_ROOT) : NULL;
    if (hWndTop != NULL && nDpi != 0)
        ::SetPropW(hWndTop, s_szDpiProperty, (HANDLE)(UINT_PTR)nDpi);
}

int AfxScaleForDpi(int n, UINT nDpi)
{
    if (nDpi == AFX_DEFAULT_DPI)
        return n;
    // Rounded half away from zero, as MulDiv rounds.
    long long nProduct = (long long)n * nDpi;
    long long nScaled = (nProduct >= 0 ? nProduct + AFX_DEFAULT_DPI / 2 : nProduct - AFX_DEFAULT_DPI / 2) / AFX_DEFAULT_DPI;
    return nScaled > INT_MAX ? INT_MAX : nScaled < INT_MIN ? INT_MIN : (int)nScaled;
}

BOOL AfxIsBitmapDialogFace(LPCWSTR lpszFace)
{
    return lpszFace != NULL && ::lstrcmpiW(lpszFace, L"MS Sans Serif") == 0;
}

// "Microsoft Sans Serif" when the font mapper gives a font of that very face, else "Tahoma".
LPCWSTR AfxGetScalableDialogFace()
{
    static LPCWSTR s_pszFace = NULL;
    if (s_pszFace != NULL)
        return s_pszFace;
    s_pszFace = L"Tahoma";
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, L"Microsoft Sans Serif", LF_FACESIZE);
    HFONT hFont = ::CreateFontIndirectW(&lf);
    HDC hDC = ::CreateCompatibleDC(NULL);
    if (hFont != NULL && hDC != NULL)
    {
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        WCHAR szFace[LF_FACESIZE] = L"";
        ::GetTextFaceW(hDC, LF_FACESIZE, szFace);
        if (::lstrcmpiW(szFace, lf.lfFaceName) == 0)
            s_pszFace = L"Microsoft Sans Serif";
        ::SelectObject(hDC, hOld);
    }
    if (hDC != NULL)
        ::DeleteDC(hDC);
    if (hFont != NULL)
        ::DeleteObject(hFont);
    return s_pszFace;
}
