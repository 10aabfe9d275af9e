// MarkupTestUtil.cpp: the host window and the recording of paint passes
#include "MarkupTestUtil.h"
#include "Utf8Text.h"
#include <map>


// Puts a markup control into a real window for the tests and captures what it draws. The host
// creates a child of a STATIC look-alike class and then subclasses it, so the control handles each
// message first and the class procedure counts the timer and cursor messages that it lets through.
// These counters are shared by every host and run on until cleared. Drawing is captured apart from
// the window's own painting, by running a pass into a metafile DC and reading the closed metafile.
int CPassedOn::s_nTimer = 0;
int CPassedOn::s_nSetCursor = 0;

namespace
{
WNDPROC s_pfnStatic = NULL;
const char s_szClass[] = "MarkupTestStatic";

// The STATIC class's procedure, counting what reaches it.
LRESULT CALLBACK RecordingStaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
        CPassedOn::s_nTimer++;
    else if (message == WM_SETCURSOR)
        CPassedOn::s_nSetCursor++;
    return ::CallWindowProcA(s_pfnStatic, hWnd, message, wParam, lParam);
}

void RegisterRecordingStatic()
{
    // The saved procedure doubles as the "already registered" flag, so later hosts reuse the
    // class.
    if (s_pfnStatic != NULL)
        return;
    WNDCLASSA wc;
    ::GetClassInfoA(NULL, "STATIC", &wc);
    // Must be saved before the field is overwritten, since RecordingStaticProc forwards to it.
    s_pfnStatic = wc.lpfnWndProc;
    wc.lpfnWndProc = RecordingStaticProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = s_szClass;
    ::RegisterClassA(&wc);
}
}  // namespace

HFONT MakeFont(LPCSTR lpszFace, int nHeight, int nWeight)
{
    LOGFONTA lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, lpszFace, LF_FACESIZE);
    return ::CreateFontIndirectA(&lf);
}

CMarkupHost::CMarkupHost(int cx, int cy, DWORD dwStyle, LPCSTR lpszFace, int nHeight)
{
    RegisterRecordingStatic();
    // The extra 40 leaves 20 pixels around the control: a width of 380 gives a client width of
    // 420, with the control from 20 to 400.
    RECT rc = { 0, 0, cx + 40, cy + 40 };
    ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
    m_wndParent.Create(TRUE, 60, 60, rc.right - rc.left, rc.bottom - rc.top);
    m_hWndStatic = ::CreateWindowExA(0, s_szClass, "", WS_CHILD | WS_VISIBLE | dwStyle, 20, 20, cx, cy,
                                     m_wndParent.m_hWnd, (HMENU)(INT_PTR)ID_MARKUP, ::GetModuleHandleA(NULL), NULL);
    if (lpszFace != NULL)
    {
        // Sent before subclassing, so WM_SETFONT reaches the static procedure without passing
        // through the control.
        m_font.Attach(MakeFont(lpszFace, nHeight));
        ::SendMessageA(m_hWndStatic, WM_SETFONT, (WPARAM)m_font.m_hObject, FALSE);
    }
    m_ctl.SubclassWindow(m_hWndStatic);
    ::SetForegroundWindow(m_wndParent.m_hWnd);
    PumpMessages(20);
}

CMarkupHost::~CMarkupHost()
{
    if (::IsWindow(m_wndParent.m_hWnd))
        m_wndParent.DestroyWindow();
    PumpMessages(0);
}

CRect CMarkupHost::ScreenRect() const
{
    CRect rc;
    ::GetClientRect(m_hWndStatic, &rc);
    ::ClientToScreen(m_hWndStatic, (LPPOINT)&rc);
    ::ClientToScreen(m_hWndStatic, ((LPPOINT)&rc) + 1);
    return rc;
}

CPoint CMarkupHost::ToScreen(int x, int y) const
{
    POINT pt = { x, y };
    ::ClientToScreen(m_hWndStatic, &pt);
    return pt;
}

std::wstring CMarkupProbe::LinkTarget(int nLink)
{
    // The control keeps its targets in UTF-8.
    const CStringA& strURL = GetLink(nLink)->strTarget;
    return Utf8ToUtf16(strURL, strURL.GetLength());
}

std::vector<CMarkupProbe::SPOT> CMarkupProbe::Spots()
{
    std::vector<SPOT> spots;
    for (int i = 0; i < GetLinkCount(); i++)
    {
        // A link wrapped over two lines gives two spots with the same index.
        for (const RECT& rc : GetLink(i)->aRects)
            spots.push_back({ rc, i });
    }
    return spots;
}

CDrawing RecordPaint(CMarkupProbe& ctl)
{
    CDC dc;
    dc.Attach(CreateScreenMetafile());
    ctl.PaintPass(&dc);
    // Detach keeps the CDC destructor from deleting a DC that CloseEnhMetaFile has already
    // consumed.
    return ReadMetafile(::CloseEnhMetaFile(dc.Detach()));
}

int FirstSpotHolding(const std::vector<RECT>& spots, POINT pt)
{
    for (size_t i = 0; i < spots.size(); i++)
    {
        // PtInRect leaves out the right and bottom edges: a spot 0,0,10,10 holds (9,9) but not
        // (10,10).
        if (::PtInRect(&spots[i], pt))
            return (int)i;
    }
    return -1;
}

TEXTMETRICA Metrics(HFONT hFont)
{
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    TEXTMETRICA tm;
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(NULL, hdc);
    return tm;
}
