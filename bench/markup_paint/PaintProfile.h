// PaintProfile.h: CPaintProfile, where the time of the markup control's repaints goes
#pragma once

#include <windows.h>

// Redirects this program's import table entries of the platform functions the markup control's
// paint code calls to wrappers that count the calls and add up their time (QueryPerformanceCounter).
// The control itself is unchanged; only this program's calls are seen, so a plain STATIC or a
// RichEdit control, which paint inside the platform, are not.
class CPaintProfile
{
public:
    enum CATEGORY
    {
        CAT_BEGINPAINT,   // BeginPaint, with the WM_ERASEBKGND it sends
        CAT_ENDPAINT,
        CAT_FILL,         // ExtTextOut with no text: the background fill
        CAT_WINDOWTEXT,   // GetWindowTextLength, GetWindowText, WM_GETFONT, GetClientRect
        CAT_FONTCREATE,   // CreateFontIndirect, DeleteObject, the memory DCs that hold fonts
        CAT_FONTLOOKUP,   // GetObject (the run font's description)
        CAT_SELECT,       // SelectObject
        CAT_METRICS,      // GetTextMetrics
        CAT_DCSTATE,      // SetTextColor, SetBkColor, SetTextJustification
        CAT_EXTENTPIECES, // GetTextExtentPoint32: a piece measured alone (right of the client area)
        CAT_EXTENTLINES,  // GetTextExtentExPoint: the line widths of a run, one call a line
        CAT_TEXTOUT,
        CAT_RULES,        // CreatePen, MoveToEx, LineTo
        // From here on only counted:
        CAT_TAGCOMPARE,   // _mbsnbicmp (tag names)
        CAT_COLOURCOMPARE,  // _mbsicmp (colour names)
        CAT_RUNCOMPARE,   // lstrcmpA (the line-break run)
        CAT_HEAP,         // malloc, realloc, free
        CAT_COUNT
    };

    // Patches the import table once; the wrappers only count while the profile is active.
    static BOOL Install();
    // Reset empties the figures; between Start and Stop the wrappers count.
    static void Reset();
    static void Start();
    static void Stop();
    // While on, the places that call GetTextExtentPoint32 are taken as the word layout's.
    // Prints one line per category with the figures per repaint, then the code of our own.
    static void Print(int nRepaints, double dCycleMs);
};
