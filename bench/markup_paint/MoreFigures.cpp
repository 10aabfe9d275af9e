// MoreFigures.cpp: RunMoreFigures. The markup control is used only through its public API and
// Win32, so that the figures hold for any implementation of it. Each figure is a median over
// rounds, and the ratios are against references measured in the same run.
#include "afxwin.h"
#include "MarkupDocument.h"
#include "MoreFigures.h"
#include "BenchUtil.h"
#include "Utf8Text.h"
#include <richedit.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace
{
const int CX = 380, CY = 150;           // the sample tip control of the repaint figures
const int GRID_CONTROLS = 100, GRID_COLUMNS = 10;
const int CELL_CX = 120, CELL_CY = 90;  // 100 cells fit on the 1280x1024 desktop, all visible
const int CELL_GAP = 4;
const int NESTED_FONTS = 5000;

// The sample tips of app/res/Tips.tip, in its order.
const char* const s_apszTips[] = {
    "Welcome to Brindlemoss TipMaker!  This is the first tip in the tips file.  This is the welcome tip, and will "
    "only be shown once. <br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 0</font></b><br><br><font size=\"+2\" "
    "color=\"#ff9900\"><b><u><a href=\"app:WM_APP_COMMAND\">Click here to see who wrote this</a></u></b></font>",
    "This is the second tip in the tips file.<br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 1</font></b>"
    "<br><br><br><br><font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">More information</a></u></font>",
    "This is the third tip in the tips file.  <br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 2</font></b>"
    "<br><br><br><br><font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">More about Brindlemoss Tools</a></u></font>",
    "This is the fourth tip in the tips file.  <br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 3</font></b>"
    "<br><br><br><br><font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">See the help topic</a></u></font>",
    "This is the fifth tip in the tips file.  <br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 4</font></b>"
    "<br><br><br><br><font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">Vote for your favorite tip</a></u></font>",
    "This is the sixth and last tip in the tips file.  <br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 5</font>"
    "</b><br><br><br><br><font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">More about the Brindlemoss Partners</a>"
    "</u></font>",
};
const int TIPS = sizeof(s_apszTips) / sizeof(s_apszTips[0]);
const int FIRST_RTF_TIP = 1;  // the converter to RTF knows every tag of the tips from here on
const int SAMPLE_TIP = 1;     // the tip of the repaint figures
// The second tip without its large line, so that its link shows in a grid cell.
const char s_szShortTip[] = "This is the second tip in the tips file.<br><font color=\"navy\"><u>"
                            "<a href=\"app:WM_APP_COMMAND\">More information</a></u></font>";

// A text for a markup control, UTF-8 and set with the wide setter when bUnicode.
struct CELL_TEXT
{
    std::string strMarkup;
    bool bUnicode;
};

// The texts of a grid: markup for the markup controls, the same as plain text and as RTF.
struct GRID_TEXTS
{
    std::vector<CELL_TEXT> aMarkup;
    std::vector<std::string> aPlain, aRtf;
};

// The windows of a grid of controls; the markup controls are owned.
struct GRID
{
    std::vector<CMarkupStatic*> apMarkup;
    std::vector<HWND> aPlain;
};

double NowMs()
{
    static LARGE_INTEGER s_freq;
    if (s_freq.QuadPart == 0)
        ::QueryPerformanceFrequency(&s_freq);
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return 1000.0 * (double)t.QuadPart / (double)s_freq.QuadPart;
}

const char* MetOrMissed(bool bMet)
{
    return bMet ? "met" : "MISSED";
}

// ---------------------------------------------------------------------------------------------
// Windows

// A visible top-level window of the given client size with the default window procedure.
HWND CreateHost(int cxClient, int cyClient)
{
    static ATOM s_atom = 0;
    HINSTANCE hInstance = ::GetModuleHandleA(NULL);
    if (s_atom == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInstance;
        wc.hCursor = ::LoadCursorA(NULL, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "MarkupPaintMoreFigures";
        s_atom = ::RegisterClassA(&wc);
    }
    const DWORD dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN;
    RECT rc = { 0, 0, cxClient, cyClient };
    ::AdjustWindowRect(&rc, dwStyle, FALSE);
    HWND hWnd = ::CreateWindowExA(0, "MarkupPaintMoreFigures", "markup_paint: more figures", dwStyle, 4, 4,
                                  rc.right - rc.left, rc.bottom - rc.top, NULL, NULL, hInstance, NULL);
    ::UpdateWindow(hWnd);
    Pump();
    return hWnd;
}

HWND CreateChild(HWND hHost, LPCSTR lpszClass, DWORD dwStyle, HFONT hFont, const RECT& rc)
{
    HWND hWnd = ::CreateWindowExA(0, lpszClass, "", WS_CHILD | WS_VISIBLE | dwStyle, rc.left, rc.top,
                                  rc.right - rc.left, rc.bottom - rc.top, hHost, (HMENU)1, ::GetModuleHandleA(NULL), NULL);
    if (hWnd != NULL)
        ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)hFont, FALSE);
    return hWnd;
}

void SetMarkupText(CMarkupStatic& ctl, const CELL_TEXT& text)
{
    if (text.bUnicode)
        ctl.SetWindowTextW(Utf8ToUtf16(text.strMarkup.data(), (int)text.strMarkup.size()).c_str());
    else
        ctl.SetWindowText(text.strMarkup.c_str());
}

// A markup control on a new STATIC window, its text set (which paints it at once).
CMarkupStatic* CreateMarkup(HWND hHost, HFONT hFont, const RECT& rc, const CELL_TEXT& text)
{
    CMarkupStatic* pCtl = new CMarkupStatic;
    pCtl->SubclassWindow(CreateChild(hHost, "STATIC", 0, hFont, rc));
    SetMarkupText(*pCtl, text);
    return pCtl;
}

// Paints what is invalid in the window and its children now.
void PaintNow(HWND hHost)
{
    ::RedrawWindow(hHost, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---------------------------------------------------------------------------------------------
// Grids of 100 controls

RECT CellRect(int nCell)
{
    int x = CELL_GAP + (nCell % GRID_COLUMNS) * CELL_CX, y = CELL_GAP + (nCell / GRID_COLUMNS) * CELL_CY;
    return { x, y, x + CELL_CX - CELL_GAP, y + CELL_CY - CELL_GAP };
}

HWND CreateGridHost()
{
    return CreateHost(CELL_GAP + GRID_COLUMNS * CELL_CX, CELL_GAP + (GRID_CONTROLS / GRID_COLUMNS) * CELL_CY);
}

void AddMarkupCells(GRID& grid, HWND hHost, HFONT hFont, const std::vector<CELL_TEXT>& aTexts)
{
    for (int i = 0; i < GRID_CONTROLS; i++)
        grid.apMarkup.push_back(CreateMarkup(hHost, hFont, CellRect(i), aTexts[i % aTexts.size()]));
}

void AddStaticCells(GRID& grid, HWND hHost, HFONT hFont, const std::vector<std::string>& aTexts)
{
    for (int i = 0; i < GRID_CONTROLS; i++)
    {
        HWND hWnd = CreateChild(hHost, "STATIC", SS_LEFT, hFont, CellRect(i));
        ::SetWindowTextA(hWnd, aTexts[i % aTexts.size()].c_str());
        grid.aPlain.push_back(hWnd);
    }
}

void AddRichEditCells(GRID& grid, HWND hHost, HFONT hFont, LPCSTR lpszClass, const std::vector<std::string>& aRtf)
{
    for (int i = 0; i < GRID_CONTROLS; i++)
    {
        HWND hWnd = CreateChild(hHost, lpszClass, ES_MULTILINE | ES_READONLY, hFont, CellRect(i));
        SETTEXTEX st = { ST_DEFAULT, CP_ACP };
        ::SendMessageA(hWnd, EM_SETTEXTEX, (WPARAM)&st, (LPARAM)aRtf[i % aRtf.size()].c_str());
        grid.aPlain.push_back(hWnd);
    }
}

void DestroyGrid(GRID& grid)
{
    for (CMarkupStatic* pCtl : grid.apMarkup)
    {
        pCtl->DestroyWindow();
        delete pCtl;
    }
    for (HWND hWnd : grid.aPlain)
        ::DestroyWindow(hWnd);
    grid = GRID();
}

// ---------------------------------------------------------------------------------------------
// 1. The first paint of 5,000 nested size changes

// 5,000 unclosed <font size="+1"> with a word after each (90,000 bytes), then words up to nBytes:
// both sizes have the same shape, the nesting followed by text in its innermost font.
std::string NestedFontSizes(size_t nBytes)
{
    std::string text;
    for (int i = 0; i < NESTED_FONTS; i++)
        text += "<font size=\"+1\">a ";
    while (text.size() + 5 <= nBytes)
        text += "word ";
    return text;
}

// The time of the SetWindowText that gives a new visible control the text and paints it.
double TimeFirstPaint(HWND hHost, HFONT hFont, const std::string& markup)
{
    CMarkupStatic ctl;
    ctl.SubclassWindow(CreateChild(hHost, "STATIC", 0, hFont, { 20, 20, 20 + CX, 20 + CY }));
    ctl.SetMargins(10, 20);
    double t0 = NowMs();
    ctl.SetWindowText(markup.c_str());
    double dMs = NowMs() - t0;
    ctl.DestroyWindow();
    Pump();
    return dMs;
}

// The sizes take turns round by round; a size whose paint took more than five seconds is not
// painted again.
void ReportNestedFontSizes(const MORE_FIGURES_INPUT& input)
{
    const int ROUNDS = 9;
    HWND hHost = CreateHost(CX + 40, CY + 40);
    const std::string markups[2] = { NestedFontSizes(100000), NestedFontSizes(1000000) };
    std::vector<double> times[2];
    for (int nRound = 0; nRound < ROUNDS; nRound++)
    {
        for (int i = 0; i < 2; i++)
        {
            if (times[i].empty() || times[i].back() <= 5000.0)
                times[i].push_back(TimeFirstPaint(hHost, input.hFont, markups[i]));
        }
    }
    ::DestroyWindow(hHost);
    for (int i = 0; i < 2; i++)
    {
        double dMs = Median(times[i]);
        char szName[64];
        sprintf(szName, "5,000 nested <font size=\"+1\">, %u bytes", (unsigned)markups[i].size());
        printf("%-44s first paint %8.1f ms (aim < 500 ms: %s)\n", szName, dMs, MetOrMissed(dMs < 500));
    }
}

// ---------------------------------------------------------------------------------------------
// 2. A window of 100 controls, created and painted

enum GRID_KIND
{
    GRID_MARKUP,
    GRID_STATIC,
    GRID_RICHEDIT,
    GRID_KINDS
};

// The time to create the 100 controls of a kind with their texts and to paint them all.
double TimeGrid(HWND hHost, int nKind, const GRID_TEXTS& texts, const MORE_FIGURES_INPUT& input)
{
    GRID grid;
    double t0 = NowMs();
    if (nKind == GRID_MARKUP)
        AddMarkupCells(grid, hHost, input.hFont, texts.aMarkup);
    else if (nKind == GRID_STATIC)
        AddStaticCells(grid, hHost, input.hFont, texts.aPlain);
    else
        AddRichEditCells(grid, hHost, input.hFont, input.lpszRichEdit, texts.aRtf);
    PaintNow(hHost);
    double dMs = NowMs() - t0;
    DestroyGrid(grid);
    PaintNow(hHost);
    Pump();
    return dMs;
}

// The sample tips whose every tag the converters know, as markup, plain text and RTF.
GRID_TEXTS SampleTipTexts(const MORE_FIGURES_INPUT& input)
{
    GRID_TEXTS texts;
    for (int i = FIRST_RTF_TIP; i < TIPS; i++)
    {
        texts.aMarkup.push_back({ s_apszTips[i], false });
        texts.aPlain.push_back(input.pfnStripTags(s_apszTips[i]));
        texts.aRtf.push_back(input.pfnToRtf(s_apszTips[i]));
    }
    return texts;
}

// The kinds take turns round by round, so that the ratios see the same load on the machine.
void ReportGrid(const MORE_FIGURES_INPUT& input)
{
    const int ROUNDS = 11;
    const GRID_TEXTS texts = SampleTipTexts(input);
    HWND hHost = CreateGridHost();
    std::vector<double> times[GRID_KINDS];
    for (int nRound = 0; nRound < ROUNDS; nRound++)
    {
        for (int nKind = 0; nKind < GRID_KINDS; nKind++)
            times[nKind].push_back(TimeGrid(hHost, nKind, texts, input));
    }
    ::DestroyWindow(hHost);
    double dMarkup = Median(times[GRID_MARKUP]), dStatic = Median(times[GRID_STATIC]);
    double dRich = Median(times[GRID_RICHEDIT]);
    printf("%-44s markup %.1f, STATIC %.1f, RichEdit %.1f ms; markup/RichEdit %.2f, aim <= 1.5: %s; "
           "markup/STATIC %.2f (shown)\n",
           "100 sample tips, created and painted", dMarkup, dStatic, dRich, dMarkup / dRich,
           MetOrMissed(dMarkup / dRich <= 1.5), dMarkup / dStatic);
}

// ---------------------------------------------------------------------------------------------
// 3. A width change of 1 px against a repaint

void SetWidth(HWND hWnd, int cx)
{
    ::SetWindowPos(hWnd, NULL, 0, 0, cx, CY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// One pixel wider and back, then the paint that asks for.
double TimeWidthChange(HWND hWnd)
{
    double t0 = NowMs();
    SetWidth(hWnd, CX + 1);
    SetWidth(hWnd, CX);
    ::UpdateWindow(hWnd);
    return NowMs() - t0;
}

double TimeRepaint(HWND hWnd)
{
    double t0 = NowMs();
    ::InvalidateRect(hWnd, NULL, TRUE);
    ::UpdateWindow(hWnd);
    return NowMs() - t0;
}

// The same width with the whole control invalidated, so that it is laid out and painted at it.
double TimeInvalidatedWidth(HWND hWnd, int cx)
{
    double t0 = NowMs();
    SetWidth(hWnd, cx);
    ::InvalidateRect(hWnd, NULL, TRUE);
    ::UpdateWindow(hWnd);
    return NowMs() - t0;
}

SIZE UpdateSize(HWND hWnd)
{
    RECT rc = { 0, 0, 0, 0 };
    ::GetUpdateRect(hWnd, &rc, FALSE);
    return { rc.right - rc.left, rc.bottom - rc.top };
}

// What the width change leaves to repaint: after the wider width, and after the width back.
void AreasLeftByWidthChange(HWND hWnd, SIZE& sizeWider, SIZE& sizeBack)
{
    ::UpdateWindow(hWnd);
    SetWidth(hWnd, CX + 1);
    sizeWider = UpdateSize(hWnd);
    SetWidth(hWnd, CX);
    sizeBack = UpdateSize(hWnd);
    ::UpdateWindow(hWnd);
}

CMarkupStatic* s_pWidthControl = NULL;  // the control of the width figures

// The text rectangle one pixel narrower (or back), the whole control painted: the relayout and
// repaint of a width change without the platform's own work of moving the window.
double TimeNarrowerText(HWND hWnd, int i)
{
    double t0 = NowMs();
    s_pWidthControl->SetMargins(10, i % 2 == 0 ? 21 : 20);
    ::InvalidateRect(hWnd, NULL, TRUE);
    ::UpdateWindow(hWnd);
    return NowMs() - t0;
}

enum WIDTH_WAY
{
    WAY_NARROWER,     // the text rectangle 1 px narrower or back, the control painted
    WAY_CHANGE,       // the width change and back, then UpdateWindow
    WAY_INVALIDATED,  // each width with the whole control invalidated
    WAY_REPAINT,      // InvalidateRect and UpdateWindow at the same width
    WAY_STATIC,       // the width change of a plain STATIC with the same text
    WIDTH_WAYS
};

double TimeWidthWay(HWND hWnd, HWND hStatic, int nWay, int i)
{
    switch (nWay)
    {
    case WAY_NARROWER:
        return TimeNarrowerText(hWnd, i);
    case WAY_CHANGE:
        return TimeWidthChange(hWnd);
    case WAY_INVALIDATED:
        return TimeInvalidatedWidth(hWnd, i % 2 == 0 ? CX + 1 : CX);
    case WAY_REPAINT:
        return TimeRepaint(hWnd);
    default:
        return TimeWidthChange(hStatic);
    }
}

// The ways take turns in blocks; the first few of a block, which warm the caches up again, are
// not counted.
void TimeWidthWays(HWND hWnd, HWND hStatic, std::vector<double> (&times)[WIDTH_WAYS])
{
    const int ROUNDS = 30, BLOCK = 10, WARM_UP = 2;
    for (int nRound = 0; nRound < ROUNDS; nRound++)
    {
        for (int nWay = 0; nWay < WIDTH_WAYS; nWay++)
        {
            for (int i = 0; i < WARM_UP + BLOCK; i++)
            {
                double dMs = TimeWidthWay(hWnd, hStatic, nWay, i);
                if (i >= WARM_UP)
                    times[nWay].push_back(dMs);
                Pump();
            }
            SetWidth(hWnd, CX);
            s_pWidthControl->SetMargins(10, 20);
            ::InvalidateRect(hWnd, NULL, TRUE);
            ::UpdateWindow(hWnd);
        }
    }
}

// The sample tip control, and a plain STATIC below it with the same text.
void ReportWidthChange(const MORE_FIGURES_INPUT& input)
{
    HWND hHost = CreateHost(CX + 40, 2 * CY + 60);
    CMarkupStatic ctl;
    ctl.SubclassWindow(CreateChild(hHost, "STATIC", 0, input.hFont, { 20, 20, 20 + CX, 20 + CY }));
    ctl.SetMargins(10, 20);
    ctl.SetWindowText(s_apszTips[SAMPLE_TIP]);
    HWND hStatic = CreateChild(hHost, "STATIC", SS_LEFT, input.hFont, { 20, 40 + CY, 20 + CX, 40 + 2 * CY });
    ::SetWindowTextA(hStatic, input.pfnStripTags(s_apszTips[SAMPLE_TIP]).c_str());
    SIZE sizeWider, sizeBack;
    AreasLeftByWidthChange(ctl.m_hWnd, sizeWider, sizeBack);
    std::vector<double> times[WIDTH_WAYS];
    s_pWidthControl = &ctl;
    TimeWidthWays(ctl.m_hWnd, hStatic, times);
    s_pWidthControl = NULL;
    ctl.DestroyWindow();
    ::DestroyWindow(hHost);
    double dChange = Median(times[WAY_CHANGE]), dRepaint = Median(times[WAY_REPAINT]);
    double dInvalidated = Median(times[WAY_INVALIDATED]), dStatic = Median(times[WAY_STATIC]);
    double dNarrower = Median(times[WAY_NARROWER]);
    printf("%-44s %.3f ms, repaint %.3f ms; ratio %.2f, aim <= 2: %s\n", "sample tip laid out 1 px narrower, painted",
           dNarrower, dRepaint, dNarrower / dRepaint, MetOrMissed(dNarrower / dRepaint <= 2));
    printf("%-44s %.3f ms, ratio to the repaint %.2f (shown: two moves of the window; wider leaves %dx%d px to repaint, "
           "back %dx%d)\n",
           "  the window 1 px wider and back", dChange, dChange / dRepaint, (int)sizeWider.cx, (int)sizeWider.cy,
           (int)sizeBack.cx, (int)sizeBack.cy);
    printf("%-44s %.3f ms; each width invalidated and painted %.3f ms, ratio to the repaint %.2f (shown)\n",
           "  the same change of a plain STATIC", dStatic, dInvalidated, dInvalidated / dRepaint);
}

// ---------------------------------------------------------------------------------------------
// 4. The UI thread's time in idle controls

// The procedures below the timing one, per control window.
std::map<HWND, WNDPROC> s_mapBelowProc;
int s_nTimedDepth = 0;        // calls of TimedControlProc under way
double s_dInControlsMs = 0;   // time in the outermost of them
int s_nControlTimers = 0;     // WM_TIMER messages the controls received

// Adds up the time of every message a control handles, sent or posted; a message one control
// sends another while it handles one is counted once.
LRESULT CALLBACK TimedControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfnBelow = s_mapBelowProc[hWnd];
    if (message == WM_TIMER)
        s_nControlTimers++;
    bool bOuter = s_nTimedDepth++ == 0;
    double t0 = bOuter ? NowMs() : 0;
    LRESULT lResult = ::CallWindowProcA(pfnBelow, hWnd, message, wParam, lParam);
    if (bOuter)
        s_dInControlsMs += NowMs() - t0;
    s_nTimedDepth--;
    return lResult;
}

void TimeControls(const GRID& grid)
{
    for (CMarkupStatic* pCtl : grid.apMarkup)
        s_mapBelowProc[pCtl->m_hWnd] =
            (WNDPROC)::SetWindowLongPtrA(pCtl->m_hWnd, GWLP_WNDPROC, (LONG_PTR)TimedControlProc);
}

// A window whose procedure was replaced over the timing one keeps its entry, which it still calls.
void UntimeControls()
{
    for (auto it = s_mapBelowProc.begin(); it != s_mapBelowProc.end();)
    {
        if ((WNDPROC)::GetWindowLongPtrA(it->first, GWLP_WNDPROC) != TimedControlProc)
        {
            ++it;
            continue;
        }
        ::SetWindowLongPtrA(it->first, GWLP_WNDPROC, (LONG_PTR)it->second);
        it = s_mapBelowProc.erase(it);
    }
}

// Runs the thread's message loop for dMs, waiting for messages as an idle application does;
// returns the time spent in DispatchMessage, for every window of the thread.
double RunMessageLoop(double dMs)
{
    double dEnd = NowMs() + dMs, dDispatchMs = 0;
    for (double dLeft = dMs; dLeft > 0; dLeft = dEnd - NowMs())
    {
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, (DWORD)dLeft + 1, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            double t0 = NowMs();
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            dDispatchMs += NowMs() - t0;
        }
    }
    return dDispatchMs;
}

// The controls whose first link has a hot spot inside the client area.
int CountVisibleLinks(const GRID& grid)
{
    int nVisible = 0;
    for (CMarkupStatic* pCtl : grid.apMarkup)
    {
        RECT rcClient, rc;
        pCtl->GetClientRect(&rcClient);
        const CMarkupStatic::LINK* pLink = pCtl->GetLinkCount() > 0 ? pCtl->GetLink(0) : NULL;
        if (pLink == NULL)
            continue;
        for (const RECT& rcSpot : pLink->aRects)
        {
            if (::IntersectRect(&rc, &rcSpot, &rcClient))
            {
                nVisible++;
                break;
            }
        }
    }
    return nVisible;
}

// Puts the cursor below and right of the window, on the screen; FALSE when it is still over it.
BOOL MoveCursorOutside(HWND hHost)
{
    RECT rc;
    ::GetWindowRect(hHost, &rc);
    POINT pt = { std::min<LONG>(rc.right + 10, ::GetSystemMetrics(SM_CXSCREEN) - 2),
                 std::min<LONG>(rc.bottom + 10, ::GetSystemMetrics(SM_CYSCREEN) - 2) };
    ::SetCursorPos(pt.x, pt.y);
    POINT ptNow;
    ::GetCursorPos(&ptNow);
    HWND hUnder = ::WindowFromPoint(ptNow);
    return hUnder != hHost && !::IsChild(hHost, hUnder);
}

// Rounds of the message loop; per round the time in the controls and their timer messages per second.
void ReportIdleControls(const MORE_FIGURES_INPUT& input)
{
    const int ROUNDS = 5;
    const double ROUND_MS = 400;
    HWND hHost = CreateGridHost();
    GRID grid;
    AddMarkupCells(grid, hHost, input.hFont, { { s_szShortTip, false } });
    PaintNow(hHost);
    BOOL bOutside = MoveCursorOutside(hHost);
    RunMessageLoop(200);
    TimeControls(grid);
    std::vector<double> controlMs, timers, dispatchMs;
    for (int nRound = 0; nRound < ROUNDS; nRound++)
    {
        s_dInControlsMs = 0;
        s_nControlTimers = 0;
        double t0 = NowMs();
        double dDispatch = RunMessageLoop(ROUND_MS);
        double dSeconds = (NowMs() - t0) / 1000.0;
        controlMs.push_back(s_dInControlsMs / dSeconds);
        timers.push_back(s_nControlTimers / dSeconds);
        dispatchMs.push_back(dDispatch / dSeconds);
    }
    UntimeControls();
    int nVisible = CountVisibleLinks(grid);
    DestroyGrid(grid);
    ::DestroyWindow(hHost);
    double dControlMs = Median(controlMs);
    printf("%-44s %.1f ms/s in the controls, %.0f WM_TIMER/s (aim <= 1 ms/s: %s); all dispatching %.1f ms/s; "
           "links shown %d/%d%s\n",
           "100 idle controls with a link, cursor away", dControlMs, Median(timers), MetOrMissed(dControlMs <= 1),
           Median(dispatchMs), nVisible, GRID_CONTROLS, bOutside ? "" : "; the cursor stayed over the window");
}

// ---------------------------------------------------------------------------------------------
// 5. GDI objects held

// The platform here may not count a process's GDI objects (GetGuiResources gives 0), so the
// program counts its own: while a CGdiTally lives, the program's imports of the functions that
// make GDI objects and DCs, and of those that delete or release them, go through counting wrappers.
// Objects made inside the platform's own DLLs (on any caller's behalf) are not seen.
class CGdiTally
{
public:
    CGdiTally();
    ~CGdiTally();
    // Made through the program's imports since the tally began and not deleted.
    static int Objects() { return (int)s_objects.size(); }
    static int MemoryDCs() { return (int)s_memoryDCs.size(); }
    // Obtained with GetDC, GetDCEx or GetWindowDC and not released.
    static int WindowDCs() { return (int)s_windowDCs.size(); }
    static int Patched() { return (int)s_aRestore.size(); }

    enum KIND
    {
        KIND_OBJECT,
        KIND_MEMORY_DC,
        KIND_WINDOW_DC
    };
    static void NoteMade(int nKind, HANDLE h);
    static void Patch(const char* pszDll, const char* pszName, void** ppfnReal, void* pfnHook);

private:
    static BOOL WINAPI TallyDeleteObject(HGDIOBJ h);
    static BOOL WINAPI TallyDeleteDC(HDC h);
    static int WINAPI TallyReleaseDC(HWND hWnd, HDC h);

    static BOOL(WINAPI* s_pfnDeleteObject)(HGDIOBJ);
    static BOOL(WINAPI* s_pfnDeleteDC)(HDC);
    static int(WINAPI* s_pfnReleaseDC)(HWND, HDC);
    static std::set<HANDLE> s_objects, s_memoryDCs, s_windowDCs;
    static std::vector<std::pair<void**, void*>> s_aRestore;  // patched entries and what they held
};

std::set<HANDLE> CGdiTally::s_objects, CGdiTally::s_memoryDCs, CGdiTally::s_windowDCs;
std::vector<std::pair<void**, void*>> CGdiTally::s_aRestore;

// The wrapper of a function that makes a handle of kind KIND; ID tells wrappers of the same type apart.
template <int ID, int KIND, class F>
struct MAKER;
template <int ID, int KIND, class R, class... A>
struct MAKER<ID, KIND, R(WINAPI*)(A...)>
{
    static R(WINAPI* s_pfnReal)(A...);
    static R WINAPI Hook(A... args)
    {
        R h = s_pfnReal(args...);
        CGdiTally::NoteMade(KIND, (HANDLE)h);
        return h;
    }
};
template <int ID, int KIND, class R, class... A>
R(WINAPI* MAKER<ID, KIND, R(WINAPI*)(A...)>::s_pfnReal)(A...) = NULL;

template <int ID, int KIND, class F>
void HookMaker(const char* pszDll, const char* pszName)
{
    typedef MAKER<ID, KIND, F> HOOK;
    CGdiTally::Patch(pszDll, pszName, (void**)&HOOK::s_pfnReal, (void*)&HOOK::Hook);
}

#define HOOK_MAKER(dll, name, kind) HookMaker<__LINE__, CGdiTally::kind, decltype(&::name)>(dll, #name)

BOOL(WINAPI* CGdiTally::s_pfnDeleteObject)(HGDIOBJ) = NULL;
BOOL(WINAPI* CGdiTally::s_pfnDeleteDC)(HDC) = NULL;
int(WINAPI* CGdiTally::s_pfnReleaseDC)(HWND, HDC) = NULL;

BOOL WINAPI CGdiTally::TallyDeleteObject(HGDIOBJ h)
{
    BOOL bDeleted = s_pfnDeleteObject(h);
    if (bDeleted)
        s_objects.erase(h);
    return bDeleted;
}

BOOL WINAPI CGdiTally::TallyDeleteDC(HDC h)
{
    BOOL bDeleted = s_pfnDeleteDC(h);
    if (bDeleted)
        s_memoryDCs.erase(h);
    return bDeleted;
}

int WINAPI CGdiTally::TallyReleaseDC(HWND hWnd, HDC h)
{
    int nReleased = s_pfnReleaseDC(hWnd, h);
    if (nReleased)
        s_windowDCs.erase(h);
    return nReleased;
}

void CGdiTally::NoteMade(int nKind, HANDLE h)
{
    if (h == NULL)
        return;
    std::set<HANDLE>& live = nKind == KIND_OBJECT ? s_objects : nKind == KIND_MEMORY_DC ? s_memoryDCs : s_windowDCs;
    live.insert(h);
}

// The program's import entries of pszDll's pszName, wherever an import descriptor names them.
std::vector<void**> FindImports(const char* pszDll, const char* pszName)
{
    std::vector<void**> aEntries;
    BYTE* pBase = (BYTE*)::GetModuleHandleA(NULL);
    IMAGE_NT_HEADERS* pNt = (IMAGE_NT_HEADERS*)(pBase + ((IMAGE_DOS_HEADER*)pBase)->e_lfanew);
    IMAGE_DATA_DIRECTORY& dir = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (IMAGE_IMPORT_DESCRIPTOR* pDesc = (IMAGE_IMPORT_DESCRIPTOR*)(pBase + dir.VirtualAddress); pDesc->Name; pDesc++)
    {
        if (lstrcmpiA((const char*)(pBase + pDesc->Name), pszDll) != 0 || pDesc->OriginalFirstThunk == 0)
            continue;
        IMAGE_THUNK_DATA* pName = (IMAGE_THUNK_DATA*)(pBase + pDesc->OriginalFirstThunk);
        IMAGE_THUNK_DATA* pEntry = (IMAGE_THUNK_DATA*)(pBase + pDesc->FirstThunk);
        for (; pName->u1.AddressOfData != 0; pName++, pEntry++)
        {
            if (IMAGE_SNAP_BY_ORDINAL(pName->u1.Ordinal))
                continue;
            IMAGE_IMPORT_BY_NAME* pByName = (IMAGE_IMPORT_BY_NAME*)(pBase + pName->u1.AddressOfData);
            if (strcmp((const char*)pByName->Name, pszName) == 0)
                aEntries.push_back((void**)&pEntry->u1.Function);
        }
    }
    return aEntries;
}

void WriteImport(void** ppEntry, void* pfn)
{
    DWORD dwOld;
    ::VirtualProtect(ppEntry, sizeof(void*), PAGE_READWRITE, &dwOld);
    *ppEntry = pfn;
    ::VirtualProtect(ppEntry, sizeof(void*), dwOld, &dwOld);
}

// Points the imports of the function at the hook; *ppfnReal is what they held (NULL: not imported).
void CGdiTally::Patch(const char* pszDll, const char* pszName, void** ppfnReal, void* pfnHook)
{
    *ppfnReal = NULL;
    for (void** ppEntry : FindImports(pszDll, pszName))
    {
        if (*ppfnReal == NULL)
            *ppfnReal = *ppEntry;
        s_aRestore.push_back({ ppEntry, *ppEntry });
        WriteImport(ppEntry, pfnHook);
    }
}

// Fonts, pens, brushes, bitmaps, regions, palettes and DCs, by every function of gdi32 and user32
// that makes one.
CGdiTally::CGdiTally()
{
    HOOK_MAKER("gdi32.dll", CreateFontIndirectA, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateFontIndirectW, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateFontIndirectExA, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateFontIndirectExW, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateFontA, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateFontW, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreatePen, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreatePenIndirect, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", ExtCreatePen, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateSolidBrush, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateBrushIndirect, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateHatchBrush, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreatePatternBrush, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateDIBPatternBrushPt, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateCompatibleBitmap, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateBitmap, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateBitmapIndirect, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateDIBSection, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateDIBitmap, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateRectRgn, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateRectRgnIndirect, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateRoundRectRgn, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateEllipticRgn, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreatePolygonRgn, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", ExtCreateRegion, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreatePalette, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateHalftonePalette, KIND_OBJECT);
    HOOK_MAKER("user32.dll", LoadBitmapA, KIND_OBJECT);
    HOOK_MAKER("user32.dll", LoadBitmapW, KIND_OBJECT);
    HOOK_MAKER("gdi32.dll", CreateCompatibleDC, KIND_MEMORY_DC);
    HOOK_MAKER("gdi32.dll", CreateDCA, KIND_MEMORY_DC);
    HOOK_MAKER("gdi32.dll", CreateDCW, KIND_MEMORY_DC);
    HOOK_MAKER("gdi32.dll", CreateICA, KIND_MEMORY_DC);
    HOOK_MAKER("gdi32.dll", CreateICW, KIND_MEMORY_DC);
    HOOK_MAKER("user32.dll", GetDC, KIND_WINDOW_DC);
    HOOK_MAKER("user32.dll", GetDCEx, KIND_WINDOW_DC);
    HOOK_MAKER("user32.dll", GetWindowDC, KIND_WINDOW_DC);
    Patch("gdi32.dll", "DeleteObject", (void**)&s_pfnDeleteObject, (void*)TallyDeleteObject);
    Patch("gdi32.dll", "DeleteDC", (void**)&s_pfnDeleteDC, (void*)TallyDeleteDC);
    Patch("user32.dll", "ReleaseDC", (void**)&s_pfnReleaseDC, (void*)TallyReleaseDC);
}

CGdiTally::~CGdiTally()
{
    for (size_t i = s_aRestore.size(); i-- > 0;)
        WriteImport(s_aRestore[i].first, s_aRestore[i].second);
    s_aRestore.clear();
}

// The objects held: those made and not deleted (memory DCs among them, as the system counts
// them), and window DCs not released.
struct HELD
{
    int nObjects;
    int nMemoryDCs;
    int nWindowDCs;
    int nSystem;  // GetGuiResources, 0 where the platform does not answer it
};

HELD Held()
{
    return { CGdiTally::Objects() + CGdiTally::MemoryDCs(), CGdiTally::MemoryDCs(), CGdiTally::WindowDCs(),
             (int)::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS) };
}

// The sample tips, 10 KB using every tag and the same in Greek, set with the wide setter.
std::vector<CELL_TEXT> GdiTexts(const MORE_FIGURES_INPUT& input)
{
    std::vector<CELL_TEXT> aTexts;
    for (int i = 0; i < TIPS; i++)
        aTexts.push_back({ s_apszTips[i], false });
    aTexts.push_back({ Repeat(input.pszEveryTag, 10 * 1024), false });
    aTexts.push_back({ Repeat(input.pszEveryTagGreek, 10 * 1024), true });
    return aTexts;
}

// The objects held by 100 painted controls, less those held before they were made.
HELD HeldByGrid(HWND hHost, const std::vector<CELL_TEXT>& aTexts, HFONT hFont)
{
    HELD before = Held();
    GRID grid;
    AddMarkupCells(grid, hHost, hFont, aTexts);
    ::RedrawWindow(hHost, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    HELD held = Held();
    DestroyGrid(grid);
    PaintNow(hHost);
    Pump();
    return { held.nObjects - before.nObjects, held.nMemoryDCs - before.nMemoryDCs, held.nWindowDCs - before.nWindowDCs,
             held.nSystem - before.nSystem };
}

// The counts per control are those of the round with the median of objects held.
void ReportGdiObjects(const MORE_FIGURES_INPUT& input, const HELD& start)
{
    const int ROUNDS = 3;
    const std::vector<CELL_TEXT> aTexts = GdiTexts(input);
    HWND hHost = CreateGridHost();
    std::vector<std::pair<int, HELD>> rounds;
    for (int nRound = 0; nRound < ROUNDS; nRound++)
    {
        HELD held = HeldByGrid(hHost, aTexts, input.hFont);
        rounds.push_back({ held.nObjects, held });
    }
    ::DestroyWindow(hHost);
    HELD end = Held();
    std::sort(rounds.begin(), rounds.end(), [](const std::pair<int, HELD>& a, const std::pair<int, HELD>& b) {
        return a.first < b.first;
    });
    const HELD& held = rounds[rounds.size() / 2].second;
    double dPerControl = (double)held.nObjects / GRID_CONTROLS;
    printf("%-44s %.2f per control (aim <= 40: %s); memory DCs %.2f, window DCs not released %.2f per control; "
           "GetGuiResources %.2f per control%s\n",
           "GDI objects held by 100 painted controls", dPerControl, MetOrMissed(dPerControl <= 40),
           (double)held.nMemoryDCs / GRID_CONTROLS, (double)held.nWindowDCs / GRID_CONTROLS,
           (double)held.nSystem / GRID_CONTROLS, start.nSystem == 0 ? " (not answered here)" : "");
    bool bBack = end.nObjects <= start.nObjects && end.nWindowDCs <= start.nWindowDCs && end.nSystem <= start.nSystem;
    printf("%-44s %d at the start, %d after destroying them (aim: back to the start: %s); window DCs %d, %d; "
           "GetGuiResources %d, %d\n",
           "GDI objects held by the program", start.nObjects, end.nObjects, MetOrMissed(bBack), start.nWindowDCs,
           end.nWindowDCs, start.nSystem, end.nSystem);
}

}  // namespace

void RunMoreFigures(const MORE_FIGURES_INPUT& input)
{
    // The tally runs through all figures, so that what the earlier ones leave is in the start count.
    CGdiTally tally;
    printf("\nmore figures, medians (GDI tally over %d import entries)\n", CGdiTally::Patched());
    ReportNestedFontSizes(input);
    ReportGrid(input);
    ReportWidthChange(input);
    ReportIdleControls(input);
    ReportGdiObjects(input, Held());
}
