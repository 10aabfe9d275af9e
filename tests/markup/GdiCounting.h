// GdiCounting.h: CGdiCounting, the fonts and pens this program creates and has not deleted
#pragma once

#include <windows.h>

// The platform here does not count a process's GDI objects (GetGuiResources gives 0), so the
// program counts its own: while an object of this class lives, the program's imports of the
// functions that create fonts, pens and memory DCs, and of DeleteObject and DeleteDC, go through
// counting wrappers.
class CGdiCounting
{
public:
    CGdiCounting();
    ~CGdiCounting();
    BOOL IsActive() const;

    // Objects created and not deleted since counting began; objects created since it began.
    static int Live();
    static int Created();
    static int FontsCreated();
    // Memory DCs created and not deleted since counting began.
    static int LiveDCs();
    static BOOL IsLive(HGDIOBJ hObject);
};
