// GdiCounting.cpp: CGdiCounting, wrappers put into the program's import table of gdi32
#include "GdiCounting.h"
#include "ImportPatch.h"
#include <set>

namespace
{
// Counts GDI objects by routing six gdi32 imports through wrappers. The creating wrappers call the
// real function first, then put the handle it returned into a live set; the deleting ones take the
// handle out, then forward. The constructor resets sets and totals before it patches, so handles
// made earlier are unknown here. All state is at file scope, so the static readers need no object
// and still answer after the destructor, until the next constructor resets them.
std::set<HGDIOBJ> s_liveObjects;
std::set<HDC> s_liveDCs;
int s_nCreated = 0;
int s_nFontsCreated = 0;
HFONT(WINAPI* s_pfnCreateFontIndirectA)(const LOGFONTA*) = NULL;
HFONT(WINAPI* s_pfnCreateFontIndirectW)(const LOGFONTW*) = NULL;
HPEN(WINAPI* s_pfnCreatePen)(int, int, COLORREF) = NULL;
BOOL(WINAPI* s_pfnDeleteObject)(HGDIOBJ) = NULL;
HDC(WINAPI* s_pfnCreateCompatibleDC)(HDC) = NULL;
BOOL(WINAPI* s_pfnDeleteDC)(HDC) = NULL;

// A null handle stays out of the live set, so a failed creation never looks like an undeleted
// object. The totals go up once per call.
void Created(HGDIOBJ h, BOOL bFont)
{
    if (h != NULL)
        s_liveObjects.insert(h);
    s_nCreated++;
    if (bFont)
        s_nFontsCreated++;
}

HFONT WINAPI CountingCreateFontIndirectA(const LOGFONTA* plf)
{
    HFONT h = s_pfnCreateFontIndirectA(plf);
    Created(h, TRUE);
    return h;
}
HFONT WINAPI CountingCreateFontIndirectW(const LOGFONTW* plf)
{
    HFONT h = s_pfnCreateFontIndirectW(plf);
    Created(h, TRUE);
    return h;
}
HPEN WINAPI CountingCreatePen(int nStyle, int nWidth, COLORREF cr)
{
    HPEN h = s_pfnCreatePen(nStyle, nWidth, cr);
    Created(h, FALSE);
    return h;
}
BOOL WINAPI CountingDeleteObject(HGDIOBJ h)
{
    // Erased before the real call, because a handle value can be reused once the object is
    // deleted. Handles that were never in the set, such as brushes, make this a no-op.
    s_liveObjects.erase(h);
    return s_pfnDeleteObject(h);
}

HDC WINAPI CountingCreateCompatibleDC(HDC hDC)
{
    HDC h = s_pfnCreateCompatibleDC(hDC);
    // DCs have their own set and do not add to the creation totals.
    if (h != NULL)
        s_liveDCs.insert(h);
    return h;
}
BOOL WINAPI CountingDeleteDC(HDC h)
{
    s_liveDCs.erase(h);
    return s_pfnDeleteDC(h);
}

}  // namespace

CGdiCounting::CGdiCounting()
{
    s_liveObjects.clear();
    s_liveDCs.clear();
    s_nCreated = s_nFontsCreated = 0;
    Patch("CreateFontIndirectA", s_pfnCreateFontIndirectA, CountingCreateFontIndirectA);
    Patch("CreateFontIndirectW", s_pfnCreateFontIndirectW, CountingCreateFontIndirectW);
    Patch("CreatePen", s_pfnCreatePen, CountingCreatePen);
    Patch("DeleteObject", s_pfnDeleteObject, CountingDeleteObject);
    Patch("CreateCompatibleDC", s_pfnCreateCompatibleDC, CountingCreateCompatibleDC);
    Patch("DeleteDC", s_pfnDeleteDC, CountingDeleteDC);
}

CGdiCounting::~CGdiCounting()
{
    Unpatch(s_pfnCreateFontIndirectA, CountingCreateFontIndirectA);
    Unpatch(s_pfnCreateFontIndirectW, CountingCreateFontIndirectW);
    Unpatch(s_pfnCreatePen, CountingCreatePen);
    Unpatch(s_pfnDeleteObject, CountingDeleteObject);
    Unpatch(s_pfnCreateCompatibleDC, CountingCreateCompatibleDC);
    Unpatch(s_pfnDeleteDC, CountingDeleteDC);
}

// Either font function is enough here, while the other four imports must all be patched.
BOOL CGdiCounting::IsActive() const
{
    return (s_pfnCreateFontIndirectA != NULL || s_pfnCreateFontIndirectW != NULL) && s_pfnCreatePen != NULL &&
           s_pfnDeleteObject != NULL && s_pfnCreateCompatibleDC != NULL && s_pfnDeleteDC != NULL;
}

// Two fonts and a pen created, then one font deleted, give Live 2, Created 3 and FontsCreated 2.
int CGdiCounting::Live()
{
    return (int)s_liveObjects.size();
}

int CGdiCounting::Created()
{
    return s_nCreated;
}

int CGdiCounting::FontsCreated()
{
    return s_nFontsCreated;
}

int CGdiCounting::LiveDCs()
{
    return (int)s_liveDCs.size();
}

BOOL CGdiCounting::IsLive(HGDIOBJ hObject)
{
    return s_liveObjects.count(hObject) != 0;
}
