// GdiCallLog.h: CGdiCallLog, the drawing calls the program makes on window DCs, as lines of text
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// While an object of this class lives, the program's imports of the GDI calls that draw or change
// how text and lines are drawn go through wrappers that write each call on a window's DC (a paint
// DC, a window's own DC; not memory DCs or metafiles) as one line: the call's name and every
// argument, a font selected by its handle and its description, a pen by its style, width and colour.
class CGdiCallLog
{
public:
    CGdiCallLog();
    ~CGdiCallLog();
    BOOL IsActive() const;
    void Clear();
    const std::vector<std::string>& Calls() const;
};
