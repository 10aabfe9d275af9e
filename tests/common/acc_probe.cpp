// acc_probe: a screen reader's view of a window of another process, through oleacc.
// Reads commands from stdin, one a line; answers with key=value lines and a line "." after each.
//   open <hwnd hex>       the window's client object (AccessibleObjectFromWindow)
//   dump                  count, focus, and for the object (0) and each child (AccessibleChildren):
//                         <id>.role/.state/.name/.value/.action/.loc
//   do <id>               accDoDefaultAction
//   hit <x> <y>           accHitTest, and AccessibleObjectFromPoint with the name it finds
//   nav <id> <dir>        accNavigate
//   calls                 the result of every kind of call (for an object whose window is gone)
//   listen <ms>           focus events of the window's process for ms milliseconds (SetWinEventHook);
//                         "listening" comes first, then event.<n>=<child> <name> lines
//   quit
// Names are printed in UTF-8 with new lines as \n.
#include <windows.h>
#include <oleacc.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Answers commands from standard input about one accessible object, held in g_pAcc. The loop in
// main parses a line, runs it, prints key=value lines and closes the answer with a dot and a
// flush. An "open" has to succeed before the other object commands work; "listen" needs only the
// window handle, which main keeps beside the object. The printing helpers keep each value on one
// line, because the reader splits the answer by lines.
IAccessible* g_pAcc = NULL;
// Not reset between listens, so a second "listen" goes on with the numbering of the first.
int g_nEvents = 0;

std::string Utf8(BSTR bstr)
{
    if (bstr == NULL)
        return "";
    int n = ::WideCharToMultiByte(CP_UTF8, 0, bstr, -1, NULL, 0, NULL, NULL);
    // n counts the terminator, so the string is one shorter. An empty name gives n = 1 and skips
    // the second conversion.
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, bstr, -1, &s[0], n, NULL, NULL);
    std::string out;
    // A raw line break in a name would end the answer line early and look like a new key.
    for (char c : s)
    {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

void Print(const std::string& key, const std::string& value)
{
    printf("%s=%s\n", key.c_str(), value.c_str());
}

std::string Hex(long n)
{
    char sz[16];
    // The unsigned cast prints a failure such as E_ACCESSDENIED as 80070005. S_OK becomes
    // 00000000, the text that CAccProbe::Open compares with.
    sprintf(sz, "%08lx", (unsigned long)n);
    return sz;
}

// Wraps a child id in the form the IAccessible calls take. Id 0 is CHILDID_SELF, the object
// itself. A VT_I4 owns nothing, so the callers needn't clear it.
VARIANT Child(long nChild)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = nChild;
    return v;
}

// Child id 3 prints as "i4:3". A type not listed prints its number, so a string, VT_BSTR, is "vt8"
// and its content isn't shown.
std::string VariantText(const VARIANT& v)
{
    if (v.vt == VT_I4)
        return "i4:" + std::to_string(v.lVal);
    if (v.vt == VT_DISPATCH)
        return "dispatch";
    if (v.vt == VT_EMPTY)
        return "empty";
    return "vt" + std::to_string(v.vt);
}

// A property whose call fails prints no line, so a key absent from the answer means the object
// didn't supply it.
void DumpOne(IAccessible* pAcc, long nChild)
{
    std::string p = std::to_string(nChild) + ".";
    VARIANT v = Child(nChild);
    VARIANT r;
    ::VariantInit(&r);
    if (SUCCEEDED(pAcc->get_accRole(v, &r)))
        Print(p + "role", VariantText(r));
    ::VariantClear(&r);
    if (SUCCEEDED(pAcc->get_accState(v, &r)) && r.vt == VT_I4)
        Print(p + "state", Hex(r.lVal));
    ::VariantClear(&r);
    BSTR b = NULL;
    // S_FALSE counts as success but means there is no such string, hence the exact test for S_OK
    // here and below.
    if (pAcc->get_accName(v, &b) == S_OK)
        Print(p + "name", Utf8(b));
    ::SysFreeString(b);
    // Reset after the free: if the next call fails without setting b, the old string would
    // otherwise be freed twice.
    b = NULL;
    if (pAcc->get_accValue(v, &b) == S_OK)
        Print(p + "value", Utf8(b));
    ::SysFreeString(b);
    b = NULL;
    if (pAcc->get_accDefaultAction(v, &b) == S_OK)
        Print(p + "action", Utf8(b));
    ::SysFreeString(b);
    long x = 0, y = 0, cx = 0, cy = 0;
    // Position in screen coordinates, then width and height.
    if (pAcc->accLocation(&x, &y, &cx, &cy, v) == S_OK)
        Print(p + "loc", std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(cx) + "," + std::to_string(cy));
}

void Dump()
{
    // Starts at 0, so a failed count prints 0 and the dump ends after the object itself.
    long nCount = 0;
    g_pAcc->get_accChildCount(&nCount);
    Print("count", std::to_string(nCount));
    VARIANT f;
    ::VariantInit(&f);
    g_pAcc->get_accFocus(&f);
    Print("focus", VariantText(f));
    ::VariantClear(&f);
    DumpOne(g_pAcc, CHILDID_SELF);
    // The upper bound keeps a nonsensical count from driving the allocation and the output.
    if (nCount <= 0 || nCount > 1000)
        return;
    VARIANT* aChildren = new VARIANT[nCount];
    long nGot = 0;
    HRESULT hr = ::AccessibleChildren(g_pAcc, 0, nCount, aChildren, &nGot);
    Print("children", Hex(hr) + " " + std::to_string(nGot));
    // AccessibleChildren may deliver fewer entries than asked for, so nGot is the limit.
    for (long i = 0; i < nGot; i++)
    {
        // Only children given by id are described. A child that is an object of its own is just
        // released by VariantClear.
        if (aChildren[i].vt == VT_I4)
            DumpOne(g_pAcc, aChildren[i].lVal);
        ::VariantClear(&aChildren[i]);
    }
    delete[] aChildren;
}

// Prints the HRESULT of each call and discards the results. Strings and variants are freed after
// each call so that b and r can be used again.
void Calls()
{
    VARIANT self = Child(CHILDID_SELF), one = Child(1), r;
    ::VariantInit(&r);
    BSTR b = NULL;
    long n = 0, x, y, cx, cy;
    Print("name", Hex(g_pAcc->get_accName(self, &b)));
    ::SysFreeString(b);
    b = NULL;
    Print("childname", Hex(g_pAcc->get_accName(one, &b)));
    ::SysFreeString(b);
    b = NULL;
    Print("value", Hex(g_pAcc->get_accValue(one, &b)));
    ::SysFreeString(b);
    Print("count", Hex(g_pAcc->get_accChildCount(&n)));
    Print("role", Hex(g_pAcc->get_accRole(self, &r)));
    ::VariantClear(&r);
    Print("state", Hex(g_pAcc->get_accState(one, &r)));
    ::VariantClear(&r);
    Print("loc", Hex(g_pAcc->accLocation(&x, &y, &cx, &cy, one)));
    Print("hit", Hex(g_pAcc->accHitTest(0, 0, &r)));
    ::VariantClear(&r);
    Print("focus", Hex(g_pAcc->get_accFocus(&r)));
    ::VariantClear(&r);
    Print("nav", Hex(g_pAcc->accNavigate(NAVDIR_FIRSTCHILD, self, &r)));
    ::VariantClear(&r);
    // On an object that is still alive this really carries out the action of child 1.
    Print("do", Hex(g_pAcc->accDoDefaultAction(one)));
    IDispatch* pParent = NULL;
    Print("parent", Hex(g_pAcc->get_accParent(&pParent)));
    if (pParent != NULL)
        pParent->Release();
}

// Runs inside the DispatchMessage or PeekMessage of Listen, on the same thread, so g_nEvents needs
// no lock.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    IAccessible* pAcc = NULL;
    VARIANT v;
    ::VariantInit(&v);
    std::string strName;
    // The object and the child id in v belong together: the name must be asked for with that v. If
    // this fails, the event is still printed, with an empty name.
    if (SUCCEEDED(::AccessibleObjectFromEvent(hWnd, idObject, idChild, &pAcc, &v)) && pAcc != NULL)
    {
        BSTR b = NULL;
        if (pAcc->get_accName(v, &b) == S_OK)
            strName = Utf8(b);
        ::SysFreeString(b);
        pAcc->Release();
    }
    char szHead[64];
    sprintf(szHead, "%08lx %ld %ld ", (unsigned long)(ULONG_PTR)hWnd, (long)idObject, (long)idChild);
    // Gives for example "event.0=000a01f2 -4 1 OK": window, object id (-4 is OBJID_CLIENT), child
    // id and name.
    Print("event." + std::to_string(g_nEvents++), szHead + strName);
    // Flushed at once so that the test can read each event while the listening goes on.
    fflush(stdout);
}

void Listen(HWND hWnd, DWORD dwMilliseconds)
{
    // hWnd only selects the process, so focus events of its other windows arrive too. Without an
    // opened window this stays 0, which SetWinEventHook takes as all processes.
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    HWINEVENTHOOK hHook = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, NULL, OnEvent, dwProcess, 0,
                                            WINEVENT_OUTOFCONTEXT);
    // Printed after the hook is set: a test that waits for this line before moving the focus can't
    // be too early.
    Print("listening", hHook != NULL ? "1" : "0");
    fflush(stdout);
    DWORD dwStart = ::GetTickCount();
    while (::GetTickCount() - dwStart < dwMilliseconds)
    {
        MSG msg;
        // Out-of-context events are delivered through this thread's message queue, so without this
        // loop OnEvent would not run.
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    if (hHook != NULL)
        ::UnhookWinEvent(hHook);
}
}  // namespace

int main()
{
    ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    // Full buffering means an answer leaves at a flush or when 64 KB have gathered, so each answer
    // must be flushed.
    setvbuf(stdout, NULL, _IOFBF, 1 << 16);
    HWND hWnd = NULL;
    char szLine[512];
    // Closing the write end of the pipe ends the loop just as "quit" does, so the probe doesn't
    // wait for a test that has gone.
    while (fgets(szLine, sizeof(szLine), stdin) != NULL)
    {
        char szCommand[32] = "";
        long a = 0, b = 0;
        // %li reads decimal, or hex with 0x. Numbers not given stay 0.
        sscanf(szLine, "%31s %li %li", szCommand, &a, &b);
        std::string strCommand = szCommand;
        if (strCommand == "quit")
            break;
        if (strCommand == "open")
        {
            unsigned long h = 0;
            // The handle comes as hex without 0x, where %li would stop at the first letter, so the
            // line is parsed again.
            sscanf(szLine, "%*s %lx", &h);
            hWnd = (HWND)(ULONG_PTR)h;
            if (g_pAcc != NULL)
                g_pAcc->Release();
            // Cleared after the release, so a failed open leaves no stale pointer and later
            // commands answer "no object".
            g_pAcc = NULL;
            HRESULT hr = ::AccessibleObjectFromWindow(hWnd, OBJID_CLIENT, IID_IAccessible, (void**)&g_pAcc);
            Print("open", Hex(hr));
        }
        else if (g_pAcc == NULL && strCommand != "listen")
            Print("error", "no object");
        else if (strCommand == "dump")
            Dump();
        else if (strCommand == "do")
            Print("do", Hex(g_pAcc->accDoDefaultAction(Child(a))));
        else if (strCommand == "hit")
        {
            VARIANT r;
            ::VariantInit(&r);
            HRESULT hr = g_pAcc->accHitTest(a, b, &r);
            Print("hit", Hex(hr) + " " + VariantText(r));
            ::VariantClear(&r);
            IAccessible* pAt = NULL;
            POINT pt = { a, b };
            // This asks for whatever window lies at the screen point, so a window on top of the
            // opened one can give a different result from accHitTest.
            hr = ::AccessibleObjectFromPoint(pt, &pAt, &r);
            Print("point", Hex(hr) + " " + VariantText(r));
            if (pAt != NULL)
            {
                BSTR bstr = NULL;
                if (pAt->get_accName(r, &bstr) == S_OK)
                    Print("pointname", Utf8(bstr));
                ::SysFreeString(bstr);
                pAt->Release();
            }
            ::VariantClear(&r);
        }
        else if (strCommand == "nav")
        {
            VARIANT r;
            ::VariantInit(&r);
            // The command gives the child first and the direction second, the reverse of
            // accNavigate: "nav 1 5" is NAVDIR_NEXT from child 1.
            HRESULT hr = g_pAcc->accNavigate(b, Child(a), &r);
            Print("nav", Hex(hr) + " " + VariantText(r));
            ::VariantClear(&r);
        }
        else if (strCommand == "calls")
            Calls();
        else if (strCommand == "listen")
            Listen(hWnd, (DWORD)a);
        else
            Print("error", "unknown command");
        // Errors end with the dot too, so the test doesn't wait for its time-out.
        printf(".\n");
        fflush(stdout);
    }
    if (g_pAcc != NULL)
        g_pAcc->Release();
    ::CoUninitialize();
    return 0;
}
