// pelorin_ctl: drives Pelorin's windows from outside, for the run command and for screenshots.
//   pelorin_ctl wait CAPTION [MS]          waits for a visible top-level window with that caption
//   pelorin_ctl close CAPTION              sends it WM_CLOSE
//   pelorin_ctl post CAPTION MSG [WPARAM]  posts a message (numbers in C notation)
//   pelorin_ctl hover CAPTION ID [RRGGBB]  puts the cursor on control ID, on its pixels of that colour
//   pelorin_ctl cursor X Y                 puts the cursor at screen point X, Y
// Exit code 0 on success, 1 when the window is not there (in time), 2 for a bad command line.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
HWND FindVisibleWindow(const char* pszCaption)
{
    for (HWND hWnd = ::FindWindowExA(NULL, NULL, NULL, pszCaption); hWnd != NULL;
         hWnd = ::FindWindowExA(NULL, hWnd, NULL, pszCaption))
        if (::IsWindowVisible(hWnd))
            return hWnd;
    return NULL;
}

HWND WaitForWindow(const char* pszCaption, DWORD dwTimeout)
{
    DWORD dwStart = ::GetTickCount();
    for (;;)
    {
        HWND hWnd = FindVisibleWindow(pszCaption);
        if (hWnd != NULL || ::GetTickCount() - dwStart >= dwTimeout)
            return hWnd;
        ::Sleep(50);
    }
}

// The centre of the control's pixels of colour cr on the screen, or of the control itself.
POINT FindColourOnScreen(HWND hCtrl, COLORREF cr, BOOL bUseColour)
{
    RECT rc;
    ::GetWindowRect(hCtrl, &rc);
    POINT pt = { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
    if (!bUseColour)
        return pt;
    HDC hdc = ::GetDC(NULL);
    long nLeft = rc.right, nRight = rc.left, nTop = rc.bottom, nBottom = rc.top;
    for (long y = rc.top; y < rc.bottom; ++y)
        for (long x = rc.left; x < rc.right; ++x)
            if (::GetPixel(hdc, x, y) == cr)
            {
                nLeft = x < nLeft ? x : nLeft;
                nRight = x > nRight ? x : nRight;
                nTop = y < nTop ? y : nTop;
                nBottom = y > nBottom ? y : nBottom;
            }
    ::ReleaseDC(NULL, hdc);
    if (nLeft <= nRight)
    {
        pt.x = (nLeft + nRight) / 2;
        pt.y = (nTop + nBottom) / 2;
    }
    return pt;
}

int Usage()
{
    fprintf(stderr, "usage: pelorin_ctl wait|close|post|hover|cursor ...\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const char* pszCommand = argv[1];
    if (strcmp(pszCommand, "cursor") == 0)
        return argc == 4 && ::SetCursorPos(atoi(argv[2]), atoi(argv[3])) ? 0 : 2;

    DWORD dwTimeout = strcmp(pszCommand, "wait") == 0 && argc > 3 ? strtoul(argv[3], NULL, 0) : 5000;
    HWND hWnd = WaitForWindow(argv[2], dwTimeout);
    if (hWnd == NULL)
    {
        fprintf(stderr, "pelorin_ctl: no window \"%s\"\n", argv[2]);
        return 1;
    }
    if (strcmp(pszCommand, "wait") == 0)
        return 0;
    if (strcmp(pszCommand, "close") == 0)
        return ::PostMessageA(hWnd, WM_CLOSE, 0, 0) ? 0 : 1;
    if (strcmp(pszCommand, "post") == 0 && argc >= 4)
    {
        UINT message = (UINT)strtoul(argv[3], NULL, 0);
        WPARAM wParam = argc > 4 ? (WPARAM)strtoul(argv[4], NULL, 0) : 0;
        return ::PostMessageA(hWnd, message, wParam, 0) ? 0 : 1;
    }
    if (strcmp(pszCommand, "hover") == 0 && argc >= 4)
    {
        HWND hCtrl = ::GetDlgItem(hWnd, atoi(argv[3]));
        if (hCtrl == NULL)
            return 1;
        unsigned long rgb = argc > 4 ? strtoul(argv[4], NULL, 16) : 0;
        COLORREF cr = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        POINT pt = FindColourOnScreen(hCtrl, cr, argc > 4);
        return ::SetCursorPos(pt.x, pt.y) ? 0 : 1;
    }
    return Usage();
}
