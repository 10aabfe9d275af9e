// GdiCallLog.cpp: CGdiCallLog, wrappers put into the program's import table of gdi32 that log calls
#include "GdiCallLog.h"
#include "ImportPatch.h"
#include <cstdarg>
#include <cstdio>

namespace
{
// Records drawing calls as text by swapping nine gdi32 imports for wrappers. The constructor
// empties the list of lines and patches each import, with the real function kept in the matching
// pointer; the destructor takes the wrappers out again. In between, a wrapper adds a line if the
// DC passes IsWindowDC, then forwards its arguments unchanged through the saved pointer and
// returns that result, so drawing goes on as before. The list and the pointers are at file scope,
// so a second object made while one lives would empty the first one's log.
std::vector<std::string> s_calls;
HGDIOBJ(WINAPI* s_pfnSelectObject)(HDC, HGDIOBJ) = NULL;
COLORREF(WINAPI* s_pfnSetTextColor)(HDC, COLORREF) = NULL;
COLORREF(WINAPI* s_pfnSetBkColor)(HDC, COLORREF) = NULL;
BOOL(WINAPI* s_pfnSetTextJustification)(HDC, int, int) = NULL;
BOOL(WINAPI* s_pfnExtTextOutA)(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const INT*) = NULL;
BOOL(WINAPI* s_pfnExtTextOutW)(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const INT*) = NULL;
BOOL(WINAPI* s_pfnTextOutW)(HDC, int, int, LPCWSTR, int) = NULL;
BOOL(WINAPI* s_pfnMoveToEx)(HDC, int, int, LPPOINT) = NULL;
BOOL(WINAPI* s_pfnLineTo)(HDC, int, int) = NULL;

// GetObjectType gives OBJ_MEMDC for a memory DC and other values for metafile DCs, so drawing into
// an off-screen buffer leaves no lines.
BOOL IsWindowDC(HDC hDC)
{
    return ::GetObjectType(hDC) == OBJ_DC;
}

// A line holds at most 511 characters; vsnprintf cuts the rest and still terminates it. UnitsText
// needs at least five characters a unit, so 103 units would already be too long, and the two
// wrappers that use it add to s_calls directly.
void Log(const char* pszFormat, ...)
{
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    s_calls.push_back(sz);
}

// "x,y,x,y" or "-" for none.
std::string RectText(const RECT* pRect)
{
    if (pRect == NULL)
        return "-";
    char sz[64];
    snprintf(sz, sizeof(sz), "%ld,%ld,%ld,%ld", pRect->left, pRect->top, pRect->right, pRect->bottom);
    return sz;
}

// The units (or glyphs) in hex, each with its advance when pDx gives them.
std::string UnitsText(const WCHAR* psz, UINT n, const INT* pDx)
{
    // Units 0x41 and 0x42 with advances 7 and 8 give " 0041/7 0042/8", or " 0041 0042" without
    // pDx. Null text gives an empty string.
    std::string s;
    char sz[32];
    for (UINT i = 0; psz != NULL && i < n; i++)
    {
        snprintf(sz, sizeof(sz), pDx != NULL ? " %04X/%d" : " %04X", psz[i], pDx != NULL ? pDx[i] : 0);
        s += sz;
    }
    return s;
}

// The line is written before the object is selected, so it stands in the log even if the selection
// fails.
HGDIOBJ WINAPI LoggingSelectObject(HDC hDC, HGDIOBJ hObject)
{
    if (IsWindowDC(hDC))
    {
        DWORD dwType = ::GetObjectType(hObject);
        LOGFONTW lf;
        LOGPEN pen;
        // A description needs GetObjectW to fill the whole structure; otherwise, and for brushes,
        // bitmaps and the like, the line has just the handle and the type number.
        if (dwType == OBJ_FONT && ::GetObjectW(hObject, sizeof(lf), &lf) == sizeof(lf))
            Log("SelectObject font %p %ls %ld %ld i%d u%d s%d", hObject, lf.lfFaceName, lf.lfHeight, lf.lfWeight,
                lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut);
        else if (dwType == OBJ_PEN && ::GetObjectW(hObject, sizeof(pen), &pen) == sizeof(pen))
            Log("SelectObject pen %u %ld %06lX", pen.lopnStyle, pen.lopnWidth.x, pen.lopnColor);
        else
            Log("SelectObject %p type %lu", hObject, dwType);
    }
    return s_pfnSelectObject(hDC, hObject);
}

// The colour is printed as the COLORREF value, blue byte first: RGB(255, 0, 0) is logged as
// 0000FF.
COLORREF WINAPI LoggingSetTextColor(HDC hDC, COLORREF cr)
{
    if (IsWindowDC(hDC))
        Log("SetTextColor %06lX", cr);
    return s_pfnSetTextColor(hDC, cr);
}

COLORREF WINAPI LoggingSetBkColor(HDC hDC, COLORREF cr)
{
    if (IsWindowDC(hDC))
        Log("SetBkColor %06lX", cr);
    return s_pfnSetBkColor(hDC, cr);
}

BOOL WINAPI LoggingSetTextJustification(HDC hDC, int nExtra, int nCount)
{
    if (IsWindowDC(hDC))
        Log("SetTextJustification %d %d", nExtra, nCount);
    return s_pfnSetTextJustification(hDC, nExtra, nCount);
}

// The text need not end in a null, so the precision limits %s to n bytes. Options are in hex here
// but decimal in the ExtTextOutW line: ETO_GLYPH_INDEX shows as 10 here and 16 there. Advances are
// only marked by "dx".
BOOL WINAPI LoggingExtTextOutA(HDC hDC, int x, int y, UINT nOptions, const RECT* pRect, LPCSTR psz, UINT n,
                               const INT* pDx)
{
    if (IsWindowDC(hDC))
        Log("ExtTextOutA %d,%d %X %s %.*s%s", x, y, nOptions, RectText(pRect).c_str(), psz != NULL ? (int)n : 0,
            psz != NULL ? psz : "", pDx != NULL ? " dx" : "");
    return s_pfnExtTextOutA(hDC, x, y, nOptions, pRect, psz, n, pDx);
}

BOOL WINAPI LoggingExtTextOutW(HDC hDC, int x, int y, UINT nOptions, const RECT* pRect, LPCWSTR psz, UINT n,
                               const INT* pDx)
{
    if (IsWindowDC(hDC))
        s_calls.push_back("ExtTextOutW " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(nOptions) +
                          " " + RectText(pRect) + UnitsText(psz, n, pDx));
    return s_pfnExtTextOutW(hDC, x, y, nOptions, pRect, psz, n, pDx);
}

BOOL WINAPI LoggingTextOutW(HDC hDC, int x, int y, LPCWSTR psz, int n)
{
    // A negative n would become a huge UINT in UnitsText, so it is logged as no text; the real
    // call still gets n as passed.
    if (IsWindowDC(hDC))
        s_calls.push_back("TextOutW " + std::to_string(x) + "," + std::to_string(y) + UnitsText(psz, n > 0 ? n : 0, NULL));
    return s_pfnTextOutW(hDC, x, y, psz, n);
}

BOOL WINAPI LoggingMoveToEx(HDC hDC, int x, int y, LPPOINT ppt)
{
    if (IsWindowDC(hDC))
        Log("MoveToEx %d,%d", x, y);
    return s_pfnMoveToEx(hDC, x, y, ppt);
}

BOOL WINAPI LoggingLineTo(HDC hDC, int x, int y)
{
    if (IsWindowDC(hDC))
        Log("LineTo %d,%d", x, y);
    return s_pfnLineTo(hDC, x, y);
}
}  // namespace

CGdiCallLog::CGdiCallLog()
{
    s_calls.clear();
    Patch("SelectObject", s_pfnSelectObject, LoggingSelectObject);
    Patch("SetTextColor", s_pfnSetTextColor, LoggingSetTextColor);
    Patch("SetBkColor", s_pfnSetBkColor, LoggingSetBkColor);
    Patch("SetTextJustification", s_pfnSetTextJustification, LoggingSetTextJustification);
    Patch("ExtTextOutA", s_pfnExtTextOutA, LoggingExtTextOutA);
    Patch("ExtTextOutW", s_pfnExtTextOutW, LoggingExtTextOutW);
    Patch("TextOutW", s_pfnTextOutW, LoggingTextOutW);
    Patch("MoveToEx", s_pfnMoveToEx, LoggingMoveToEx);
    Patch("LineTo", s_pfnLineTo, LoggingLineTo);
}

CGdiCallLog::~CGdiCallLog()
{
    Unpatch(s_pfnSelectObject, LoggingSelectObject);
    Unpatch(s_pfnSetTextColor, LoggingSetTextColor);
    Unpatch(s_pfnSetBkColor, LoggingSetBkColor);
    Unpatch(s_pfnSetTextJustification, LoggingSetTextJustification);
    Unpatch(s_pfnExtTextOutA, LoggingExtTextOutA);
    Unpatch(s_pfnExtTextOutW, LoggingExtTextOutW);
    Unpatch(s_pfnTextOutW, LoggingTextOutW);
    Unpatch(s_pfnMoveToEx, LoggingMoveToEx);
    Unpatch(s_pfnLineTo, LoggingLineTo);
}

// One pointer still null makes this FALSE, as calls to that function would be absent from the log.
BOOL CGdiCallLog::IsActive() const
{
    return s_pfnSelectObject != NULL && s_pfnSetTextColor != NULL && s_pfnSetBkColor != NULL &&
           s_pfnSetTextJustification != NULL && s_pfnExtTextOutA != NULL && s_pfnExtTextOutW != NULL &&
           s_pfnTextOutW != NULL && s_pfnMoveToEx != NULL && s_pfnLineTo != NULL;
}

void CGdiCallLog::Clear()
{
    s_calls.clear();
}

// This is the live list, not a copy: later calls add to it, and Clear or a new object empties it.
// Copy it to compare two drawings.
const std::vector<std::string>& CGdiCallLog::Calls() const
{
    return s_calls;
}
