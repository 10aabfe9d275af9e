// PaintProfile.cpp: CPaintProfile, timing wrappers put into this program's import table
#include "PaintProfile.h"
#include <cstdio>
#include <cstring>

namespace
{
// Running totals of one category. Print divides them by the number of repaints, and Reset clears
// them with memset, so the members must stay plain numbers.
struct CFigures
{
    // Counts nested calls too, and is the one member the counted-only wrappers touch.
    long long nCalls;
    long long nChars;
    long long nTicks;  // exclusive: time in wrappers called from inside it is not counted twice
};

CFigures s_aFigures[CPaintProfile::CAT_COUNT];
// Tested by each wrapper before it records. The totals below are plain statics without a lock, so
// they hold only while the wrapped calls come from one thread.
BOOL s_bActive = FALSE;
// Wrapped calls now running; 0 in the destructor means the call just ended was an outermost one.
int s_nDepth = 0;
long long s_nChildTicks = 0;      // time of the wrappers called from inside the current one
long long s_nHandlerTicks = 0;    // from entering BeginPaint to leaving EndPaint
// Counter value at BeginPaint, and also the flag for being inside the handler: 0 means no paint is
// open.
long long s_nHandlerStart = 0;
long long s_nWrappedInHandler = 0;  // time of outermost wrapped calls inside the paint handler
// Includes nested calls, as each of them costs its own pair of counter reads.
long long s_nWrappedCalls = 0;

// Print takes the name by category number, so the order here must be that of the enumerators.
const char* const s_aNames[CPaintProfile::CAT_COUNT] = {
    "BeginPaint (+erase)", "EndPaint", "background fill", "window text, font, rect", "font create/delete",
    "font GetObject", "SelectObject", "GetTextMetrics", "colours, justification", "extent: pieces",
    "extent: lines", "TextOut, ExtTextOutW", "rules", "_mbsnbicmp (tags) *", "_mbsicmp (colours) *", "lstrcmpA (runs) *",
    "malloc/realloc/free *",
};

// Gives raw counter ticks, which mean microseconds only after division by
// QueryPerformanceFrequency.
long long Now()
{
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return t.QuadPart;
}

// Times one wrapped call: constructed before the real function runs, destroyed after.
class CTimedCall
{
public:
    CTimedCall(int nCategory, int nChars = 0) : m_nCategory(nCategory), m_nChars(nChars)
    {
        // The destructor tests the flag again for itself, so Start and Stop belong where no
        // wrapped call is running; otherwise only one half of the bookkeeping would be done.
        if (!s_bActive)
            return;
        // The caller's child total is put aside and the count begins again at 0 for this call. The
        // destructor puts it back with this call's time added.
        m_nSavedChildTicks = s_nChildTicks;
        s_nChildTicks = 0;
        s_nDepth++;
        // Read last, so the bookkeeping above stays out of the measured time.
        m_nStart = Now();
    }
    ~CTimedCall()
    {
        if (!s_bActive)
            return;
        long long nTicks = Now() - m_nStart;
        s_nDepth--;
        // If a call takes 100 ticks and a wrapped call inside it 30, the inner one records 30 and
        // leaves 30 in s_nChildTicks, so the outer one records 70. Together they make 100, not
        // 130.
        long long nExclusive = nTicks - s_nChildTicks;
        // The caller is charged the full time, not the exclusive one, because everything below
        // this call is also time the caller did not spend itself.
        s_nChildTicks = m_nSavedChildTicks + nTicks;
        s_nWrappedCalls++;
        // Nested calls are skipped because their ticks are already within those of the outermost
        // call; adding them would take the same time off our own code twice.
        if (s_nDepth == 0 && s_nHandlerStart != 0)
            s_nWrappedInHandler += nTicks;
        CFigures& figures = s_aFigures[m_nCategory];
        figures.nCalls++;
        figures.nChars += m_nChars;
        figures.nTicks += nExclusive;
    }

private:
    int m_nCategory;
    int m_nChars;
    long long m_nStart = 0;
    long long m_nSavedChildTicks = 0;
};

// One wrapper per function: s_pfn<name> holds the real function, Hook<name> times it.
#define PROFILE_HOOK(category, ret, name, params, args) \
    ret (WINAPI* s_pfn##name) params; \
    ret WINAPI Hook##name params { CTimedCall call(category); return s_pfn##name args; }

// The HookEndPaint made here is not put into the import table itself; HookEndPaintMarked calls it
// and is installed in its place.
PROFILE_HOOK(CPaintProfile::CAT_ENDPAINT, BOOL, EndPaint, (HWND h, const PAINTSTRUCT* p), (h, p))
PROFILE_HOOK(CPaintProfile::CAT_FILL, BOOL, ExtTextOutA,
             (HDC h, int x, int y, UINT o, const RECT* r, LPCSTR s, UINT c, const INT* d), (h, x, y, o, r, s, c, d))
PROFILE_HOOK(CPaintProfile::CAT_WINDOWTEXT, int, GetWindowTextLengthA, (HWND h), (h))
PROFILE_HOOK(CPaintProfile::CAT_WINDOWTEXT, int, InternalGetWindowText, (HWND h, LPWSTR s, int n), (h, s, n))
PROFILE_HOOK(CPaintProfile::CAT_WINDOWTEXT, LRESULT, SendMessageA, (HWND h, UINT m, WPARAM w, LPARAM l), (h, m, w, l))
PROFILE_HOOK(CPaintProfile::CAT_WINDOWTEXT, BOOL, GetClientRect, (HWND h, LPRECT r), (h, r))
PROFILE_HOOK(CPaintProfile::CAT_FONTCREATE, HFONT, CreateFontIndirectW, (const LOGFONTW* p), (p))
PROFILE_HOOK(CPaintProfile::CAT_FONTCREATE, BOOL, DeleteObject, (HGDIOBJ h), (h))
PROFILE_HOOK(CPaintProfile::CAT_FONTCREATE, HDC, CreateCompatibleDC, (HDC h), (h))
PROFILE_HOOK(CPaintProfile::CAT_FONTCREATE, BOOL, DeleteDC, (HDC h), (h))
PROFILE_HOOK(CPaintProfile::CAT_EXTENTLINES, BOOL, GetTextExtentExPointW,
             (HDC h, LPCWSTR s, int c, int m, LPINT f, LPINT d, LPSIZE z), (h, s, c, m, f, d, z))
PROFILE_HOOK(CPaintProfile::CAT_FONTLOOKUP, int, GetObjectA, (HANDLE h, int c, LPVOID p), (h, c, p))
PROFILE_HOOK(CPaintProfile::CAT_SELECT, HGDIOBJ, SelectObject, (HDC h, HGDIOBJ o), (h, o))
PROFILE_HOOK(CPaintProfile::CAT_METRICS, BOOL, GetTextMetricsW, (HDC h, LPTEXTMETRICW p), (h, p))
PROFILE_HOOK(CPaintProfile::CAT_DCSTATE, COLORREF, SetTextColor, (HDC h, COLORREF c), (h, c))
PROFILE_HOOK(CPaintProfile::CAT_DCSTATE, COLORREF, SetBkColor, (HDC h, COLORREF c), (h, c))
PROFILE_HOOK(CPaintProfile::CAT_DCSTATE, BOOL, SetTextJustification, (HDC h, int e, int n), (h, e, n))
PROFILE_HOOK(CPaintProfile::CAT_RULES, HPEN, CreatePen, (int s, int w, COLORREF c), (s, w, c))
PROFILE_HOOK(CPaintProfile::CAT_RULES, BOOL, MoveToEx, (HDC h, int x, int y, LPPOINT p), (h, x, y, p))
PROFILE_HOOK(CPaintProfile::CAT_RULES, BOOL, LineTo, (HDC h, int x, int y), (h, x, y))

// Calls too short to time one by one (the counter reads would cost more than the call) are only
// counted; Print puts a cost on them measured in a loop.
#define PROFILE_COUNT_CDECL(category, ret, name, params, args) \
    ret (__cdecl* s_pfn##name) params; \
    ret __cdecl Hook##name params { if (s_bActive) s_aFigures[category].nCalls++; return s_pfn##name args; }
PROFILE_COUNT_CDECL(CPaintProfile::CAT_TAGCOMPARE, int, _mbsnbicmp, (const unsigned char* a, const unsigned char* b, size_t n), (a, b, n))
PROFILE_COUNT_CDECL(CPaintProfile::CAT_COLOURCOMPARE, int, _mbsicmp, (const unsigned char* a, const unsigned char* b), (a, b))
PROFILE_COUNT_CDECL(CPaintProfile::CAT_HEAP, void*, malloc, (size_t n), (n))
PROFILE_COUNT_CDECL(CPaintProfile::CAT_HEAP, void*, realloc, (void* p, size_t n), (p, n))
PROFILE_COUNT_CDECL(CPaintProfile::CAT_HEAP, void, free, (void* p), (p))
// The control no longer imports lstrcmpA; its cost is still measured for the table.
int (WINAPI* s_pfnlstrcmpA)(LPCSTR, LPCSTR) = ::lstrcmpA;

// Microseconds of one call of each counted-only category, measured in a loop on typical input.
double CountedCallCost(int nCategory)
{
    // The loop calls through the saved pointers, so it adds nothing to the counts. Redirect must
    // have filled those pointers first, except s_pfnlstrcmpA, which is initialised directly.
    const int nLoops = 20000;
    static const unsigned char s_szFront[] = "<font color=\"red\">in a font";
    static char s_szRun[] = "in a font of their own";
    long long nStart = Now();
    // Collects the results so that they are used; the return statement reads the sum, which can
    // change the answer by 1e-9 at most.
    int nSink = 0;
    for (int i = 0; i < nLoops; i++)
    {
        if (nCategory == CPaintProfile::CAT_TAGCOMPARE)
            nSink += s_pfn_mbsnbicmp(s_szFront, (const unsigned char*)"<STRIKE>", 8);
        else if (nCategory == CPaintProfile::CAT_COLOURCOMPARE)
            nSink += s_pfn_mbsicmp((const unsigned char*)"red", (const unsigned char*)"mediumaquamarine");
        else if (nCategory == CPaintProfile::CAT_RUNCOMPARE)
            nSink += s_pfnlstrcmpA(s_szRun, "\r\n");
        else
            s_pfnfree(s_pfnrealloc(s_pfnmalloc(24 + i % 8), 40));  // a third of a call each
    }
    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    // With 20,000 loops in 6 ms this gives 0.3 us a loop. A heap loop makes three calls, so its
    // result becomes 0.1 us. Starting with 1e6 keeps the division in floating point.
    double dUs = 1e6 * (Now() - nStart) / freq.QuadPart / nLoops;
    return (nCategory == CPaintProfile::CAT_HEAP ? dUs / 3 : dUs) + (nSink == 12345 ? 1e-9 : 0);
}

// BeginPaint and EndPaint also mark the time spent inside the paint handler.
HDC (WINAPI* s_pfnBeginPaint)(HWND, LPPAINTSTRUCT);
HDC WINAPI HookBeginPaint(HWND h, LPPAINTSTRUCT p)
{
    // Set before the timed call is constructed, so the handler time covers BeginPaint itself and
    // the destructor already counts BeginPaint as wrapped time inside the handler.
    if (s_bActive)
        s_nHandlerStart = Now();
    CTimedCall call(CPaintProfile::CAT_BEGINPAINT);
    return s_pfnBeginPaint(h, p);
}

BOOL WINAPI HookEndPaintMarked(HWND h, const PAINTSTRUCT* p)
{
    // Must return before s_nHandlerStart is cleared: its destructor needs the value to add
    // EndPaint to s_nWrappedInHandler. Cleared earlier, EndPaint's time would show up as our own
    // code.
    BOOL bResult = HookEndPaint(h, p);
    // An EndPaint whose BeginPaint ran while profiling was off has no start time and is left out.
    if (s_bActive && s_nHandlerStart != 0)
    {
        s_nHandlerTicks += Now() - s_nHandlerStart;
        s_nHandlerStart = 0;
    }
    return bResult;
}

BOOL (WINAPI* s_pfnGetTextExtentPoint32W)(HDC, LPCWSTR, int, LPSIZE);
BOOL WINAPI HookGetTextExtentPoint32W(HDC h, LPCWSTR s, int c, LPSIZE p)
{
    int nCategory = CPaintProfile::CAT_EXTENTPIECES;
    CTimedCall call(nCategory, c);
    return s_pfnGetTextExtentPoint32W(h, s, c, p);
}

BOOL (WINAPI* s_pfnTextOutW)(HDC, int, int, LPCWSTR, int);
BOOL WINAPI HookTextOutW(HDC h, int x, int y, LPCWSTR s, int c)
{
    CTimedCall call(CPaintProfile::CAT_TEXTOUT, c);
    return s_pfnTextOutW(h, x, y, s, c);
}

// Short lines are drawn with their advances given, glyphs of other planes by index.
BOOL (WINAPI* s_pfnExtTextOutW)(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const INT*);
BOOL WINAPI HookExtTextOutW(HDC h, int x, int y, UINT o, const RECT* r, LPCWSTR s, UINT c, const INT* d)
{
    CTimedCall call(CPaintProfile::CAT_TEXTOUT, (int)c);
    return s_pfnExtTextOutW(h, x, y, o, r, s, c, d);
}

// The import table entry of pszName from pszDll in this program, or NULL.
void** FindImport(const char* pszDll, const char* pszName)
{
    // NULL asks for the module of the executable, so only calls made from its own image are
    // redirected; DLLs have import tables of their own. The offsets in the headers are relative to
    // this base.
    BYTE* pBase = (BYTE*)::GetModuleHandleA(NULL);
    const IMAGE_NT_HEADERS* pNt = (const IMAGE_NT_HEADERS*)(pBase + ((const IMAGE_DOS_HEADER*)pBase)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (const IMAGE_IMPORT_DESCRIPTOR* pDesc = (const IMAGE_IMPORT_DESCRIPTOR*)(pBase + dir.VirtualAddress);
         pDesc->Name != 0; pDesc++)
    {
        // DLL names are compared without regard to case. The search goes on after a match without
        // the function, in case the DLL has another descriptor.
        if (lstrcmpiA((const char*)(pBase + pDesc->Name), pszDll) != 0)
            continue;
        // Two parallel arrays: this one keeps the names, while the loader has filled the other
        // with addresses. The same index in both means the same function, so the pointers must
        // advance together.
        const IMAGE_THUNK_DATA* pName = (const IMAGE_THUNK_DATA*)(pBase + pDesc->OriginalFirstThunk);
        IMAGE_THUNK_DATA* pAddress = (IMAGE_THUNK_DATA*)(pBase + pDesc->FirstThunk);
        for (; pName->u1.AddressOfData != 0; pName++, pAddress++)
        {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(pName->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* pByName = (const IMAGE_IMPORT_BY_NAME*)(pBase + pName->u1.AddressOfData);
            if (strcmp((const char*)pByName->Name, pszName) == 0)
                return (void**)&pAddress->u1.Function;
        }
    }
    return NULL;
}

// Saves the real function into *ppfnReal and puts pfnHook in its place.
template <class F>
BOOL Redirect(const char* pszDll, const char* pszName, F* ppfnReal, F pfnHook)
{
    void** ppEntry = FindImport(pszDll, pszName);
    if (ppEntry == NULL)
    {
        printf("profile: %s!%s is not imported\n", pszDll, pszName);
        return FALSE;
    }
    DWORD dwOld;
    // The page of the table may be read-only, so it is made writable for the exchange and then
    // given its old protection back. The real address is saved before the entry changes, since the
    // wrapper calls through it from the first redirected call on.
    if (!::VirtualProtect(ppEntry, sizeof(void*), PAGE_READWRITE, &dwOld))
        return FALSE;
    *ppfnReal = (F)*ppEntry;
    *ppEntry = (void*)pfnHook;
    ::VirtualProtect(ppEntry, sizeof(void*), dwOld, &dwOld);
    return TRUE;
}

// The name must be spelled as it is imported, with its A or W, because it also forms the names of
// the pointer and the wrapper.
#define REDIRECT(dll, name) Redirect(dll, #name, &s_pfn##name, &Hook##name)
}  // namespace

BOOL CPaintProfile::Install()
{
    // A second pass would find the wrappers in the table and save them as the real functions, and
    // each wrapper would then call itself without end.
    static BOOL s_bInstalled = FALSE;
    if (s_bInstalled)
        return TRUE;
    s_bInstalled = TRUE;
    // Joined with & rather than &&, so one missing import does not keep the rest from being
    // redirected, and each missing one is reported. EndPaint is written out because REDIRECT would
    // install HookEndPaint, which does not close the handler time.
    BOOL bOk = REDIRECT("USER32.dll", BeginPaint) & Redirect("USER32.dll", "EndPaint", &s_pfnEndPaint, &HookEndPaintMarked) &
               REDIRECT("USER32.dll", GetWindowTextLengthA) & REDIRECT("USER32.dll", InternalGetWindowText) &
               REDIRECT("USER32.dll", SendMessageA) & REDIRECT("USER32.dll", GetClientRect) &
               REDIRECT("GDI32.dll", ExtTextOutA) & REDIRECT("GDI32.dll", CreateFontIndirectW) &
               REDIRECT("GDI32.dll", DeleteObject) & REDIRECT("GDI32.dll", CreateCompatibleDC) &
               REDIRECT("GDI32.dll", DeleteDC) & REDIRECT("GDI32.dll", GetTextExtentExPointW) & REDIRECT("GDI32.dll", GetObjectA) &
               REDIRECT("GDI32.dll", SelectObject) & REDIRECT("GDI32.dll", GetTextMetricsW) &
               REDIRECT("GDI32.dll", SetTextColor) & REDIRECT("GDI32.dll", SetBkColor) &
               REDIRECT("GDI32.dll", SetTextJustification) & REDIRECT("GDI32.dll", GetTextExtentPoint32W) &
               REDIRECT("GDI32.dll", TextOutW) & REDIRECT("GDI32.dll", ExtTextOutW) & REDIRECT("GDI32.dll", CreatePen) & REDIRECT("GDI32.dll", MoveToEx) &
               REDIRECT("GDI32.dll", LineTo) &
               REDIRECT("msvcrt.dll", _mbsnbicmp) & REDIRECT("msvcrt.dll", _mbsicmp) & REDIRECT("msvcrt.dll", malloc) & REDIRECT("msvcrt.dll", realloc) &
               REDIRECT("msvcrt.dll", free);
    return bOk;
}

void CPaintProfile::Reset()
{
    // s_nDepth and s_nChildTicks need no clearing: the depth is back at 0 once the calls have
    // returned, and each timed call starts its child total at 0.
    memset(s_aFigures, 0, sizeof(s_aFigures));
    s_nHandlerTicks = s_nHandlerStart = s_nWrappedInHandler = s_nWrappedCalls = 0;
}

void CPaintProfile::Start()
{
    // Clears nothing, so several spans between Start and Stop add up until Reset.
    s_bActive = TRUE;
}

void CPaintProfile::Stop()
{
    // Belongs between paints: an EndPaint that runs while stopped neither adds its handler time
    // nor clears s_nHandlerStart.
    s_bActive = FALSE;
}

// Both arguments are divisors and must not be 0; dCycleMs is the time of one cycle, not of the
// whole run. Install must have run, as CountedCallCost needs the saved pointers.
void CPaintProfile::Print(int nRepaints, double dCycleMs)
{
    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    // The cost of one wrapper (two counter reads), measured so that it can be taken off our own code.
    const int nProbe = 20000;
    long long nStart = Now();
    for (int i = 0; i < nProbe; i++)
        Now();
    // If 20,000 reads take 500 us, one read costs 0.025 us and a wrapper, with its two, 0.05 us.
    double dWrapperUs = 2.0 * 1e6 * (Now() - nStart) / freq.QuadPart / nProbe;
    // At 10 million ticks a second and 100 repaints, one tick is 0.001 us per repaint.
    double dPerTick = 1e6 / freq.QuadPart / nRepaints;  // microseconds per repaint of one tick

    printf("  %-26s %9s %9s %9s %7s\n", "per repaint", "calls", "chars", "us", "% cycle");
    double dCycleUs = dCycleMs * 1000.0;
    double dCountedUs = 0;
    for (int i = 0; i < CAT_COUNT; i++)
    {
        const CFigures& f = s_aFigures[i];
        double dUs = f.nTicks * dPerTick;
        // This and the later categories have no ticks, so their time is estimated: 5,000 calls of
        // 0.02 us over 100 repaints make 1 us. A timed category must therefore come before
        // CAT_TAGCOMPARE.
        if (i >= CAT_TAGCOMPARE)
        {
            dUs = CountedCallCost(i) * f.nCalls / nRepaints;
            dCountedUs += dUs;
        }
        printf("  %-26s %9.1f %9.1f %9.1f %6.1f%%\n", s_aNames[i], (double)f.nCalls / nRepaints,
               (double)f.nChars / nRepaints, dUs, 100.0 * dUs / dCycleUs);
    }
    double dHandlerUs = s_nHandlerTicks * dPerTick;
    // What remains of the handler after the wrapped calls, the wrappers' own cost and the counted
    // calls. Only half a wrapper is taken off, as about one read's worth already lies inside the
    // measured ticks. With 500 us in the handler, 300 wrapped, 10 calls at 0.05 us and 20 us
    // counted, 179.75 us are left.
    double dOwnUs = (s_nHandlerTicks - s_nWrappedInHandler) * dPerTick - dWrapperUs / 2 * s_nWrappedCalls / nRepaints -
                    dCountedUs;
    // The width 29 spans the three columns of 9 and the two spaces between them, which puts the
    // time under "us".
    printf("  %-26s %29.1f %6.1f%%\n", "our own code (parse, copy)", dOwnUs, 100.0 * dOwnUs / dCycleUs);
    printf("  (* counted; the time is the count by the cost of one call measured in a loop)\n");
    printf("  %-26s %29.1f %6.1f%%\n", "paint handler in all", dHandlerUs, 100.0 * dHandlerUs / dCycleUs);
    printf("  %-26s %29.1f  (timing a call costs %.2f us, half of it taken off our own code)\n", "whole cycle, profiled",
           dCycleUs, dWrapperUs);
}
