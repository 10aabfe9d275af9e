// DifferentialTests.cpp: seeded random sequences of the markup control's operations on a live
// control. After every step the live control is compared with a control made afresh in the state
// the steps lead to (size, font, margins, log font, text, colours after the text, links followed,
// the focused link, keyboard focus, the hover point): the pixels of its client area as its paints
// left them on the screen, the link under each point of a grid, the cursor it asks for, and what
// a reader gets (the read text and every link's target, text, rectangles and visited state).
//
// A difference names the seed, the steps and what differed, and is cut down to the fewest steps
// that still show it. PELORIN_DIFF_SEED=<n> runs that seed alone and prints its steps as they go;
// PELORIN_DIFF_SEQUENCES=<n> sets the number of sequences, PELORIN_DIFF_REPORTS=<n> the number of
// kinds of difference reported in full.
#include "MarkupTestUtil.h"
#include "DrawingCorpus.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
const UINT WM_APP_COMMAND = WM_APP + 100;
enum
{
    LIVE_X = 10, FRESH_X = 470, CONTROL_Y = 10,  // places of the two controls in the parent
    START_CX = 380, START_CY = 150,              // the live control's size before any step
    MAX_CX = 440, MAX_CY = 220,                  // the largest size a step gives
    GRID = 8,                                    // pixels between the points of the hit-test grid
    ID_LIVE = 1300, ID_FRESH = 1301,
    STEPS = 8, SEQUENCES = 200,
    MAX_REPORTS = 8                              // kinds of difference cut down and reported in full
};

std::string Format(const char* pszFormat, ...)
{
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    return sz;
}

std::string ToStd(const CStringA& str)
{
    return std::string((LPCSTR)str, str.GetLength());
}

// A text as the step list shows it: escaped, and cut after 160 bytes.
std::string Quote(const std::string& str)
{
    std::string strShown = EscapeBytes(str.substr(0, 160));
    if (str.size() > 160)
        strShown += Format("...\" (%u bytes)", (unsigned)str.size());
    else
        strShown += "\"";
    return "\"" + strShown;
}

std::string RectText(const RECT& rc)
{
    return Format("(%ld,%ld)-(%ld,%ld)", rc.left, rc.top, rc.right, rc.bottom);
}

int EnvInt(const char* pszName, int nDefault)
{
    const char* psz = getenv(pszName);
    return psz != NULL && *psz != '\0' ? atoi(psz) : nDefault;
}

// A target that runs an app command ("app:NAME", also in quotes): the only links the test follows,
// so that nothing is handed to the shell.
bool IsAppTarget(const CStringA& strTarget)
{
    LPCSTR psz = strTarget;
    if (*psz == '"')
        psz++;
    return _strnicmp(psz, "app:", 4) == 0;
}

// ---- Texts ------------------------------------------------------------------------------------

// Pieces of tips: links to app commands, sizes, SUB and SUP, wrapping links, rules and breaks,
// entities, and a FONT closed before any text.
const char* const s_apszPieces[] = {
    "Press <a href=\"app:one\">F1</a> for help. ",
    "<a href=\"app:two\">Read <b>more</b> about it</a> ",
    "<b>Tip:</b> <i>double-click</i> a word to select it. ",
    "<font size=\"+20\">big</font>",
    "<font size=\"+8\"></font>Hello ",
    "<font size=\"-2\">small print</font> ",
    "H<sub>2</sub>O and x<sup>2</sup> ",
    "<a href=app:three><sub>low</sub> and <sup>high</sup></a> ",
    "<a href=\"app:one\">a link long enough to wrap onto the next line of the control, and on and on</a> ",
    "one<br>two<hr>three<hr size=6>",
    "<br>",
    "<hr>",
    "Tom &amp; Jerry &lt;b&gt; &amp;amp; ",
    "<a href=\"app:two\">&amp; more</a> ",
    "<font color=\"navy\" bgcolor=\"yellow\">coloured</font> ",
    "<big><big>large</big></big> <small>small</small> ",
    "<u>under</u> <strike>struck</strike> <code>code()</code> ",
    "plain words that fill a line of the control ",
};
const int PIECES = sizeof(s_apszPieces) / sizeof(s_apszPieces[0]);

std::string RandomPieces(std::mt19937& rng, int nMax)
{
    std::string str;
    for (int n = 1 + (int)(rng() % nMax); n > 0; n--)
        str += s_apszPieces[rng() % PIECES];
    return str;
}

// A text for a step: empty, pieces of tips, pieces after a FONT that closes before any text, a
// large FONT alone, or random markup.
std::string RandomText(std::mt19937& rng)
{
    switch (rng() % 8)
    {
    case 0: return "";
    case 1:
    case 2:
    case 3: return RandomPieces(rng, 5);
    case 4:
    {
        std::string str = Format("<font size=\"+%u\"></font>", 1 + (unsigned)(rng() % 20));
        return str + RandomPieces(rng, 3);
    }
    case 5:
    {
        std::string str = Format("<font size=\"+%u\">big</font>", 6 + (unsigned)(rng() % 20));
        return rng() % 2 ? str : str + RandomPieces(rng, 2);
    }
    default: return RandomMarkup(rng);
    }
}

// The text that the app command "three" gives the control that followed it, by WM_SETTEXT, as a
// dialog does whose link shows another page.
const char s_szNextText[] = "Next page: <a href=\"app:one\">first</a>, <a href=\"app:three\">next again</a>.";

// The command's name in a target that IsAppTarget accepts, without the quotes of the HREF.
std::string CommandOf(const CStringA& strTarget)
{
    std::string str = ToStd(strTarget).substr(strTarget[0] == '"' ? 5 : 4);
    str.erase(std::remove(str.begin(), str.end(), '"'), str.end());
    return str;
}

// ---- The controls -----------------------------------------------------------------------------

// Receives the links' app commands; "three" sets a new text on the control it names.
class CCommandWnd : public CRecorderWnd
{
public:
    HWND m_hWndText = NULL;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP_COMMAND && wParam == 2 && m_hWndText != NULL)
            ::SendMessageA(m_hWndText, WM_SETTEXT, 0, (LPARAM)s_szNextText);
        return CRecorderWnd::WindowProc(message, wParam, lParam);
    }
};

// The top-level window both controls live in, side by side and away from the mouse pointer, which
// the test never moves (so that no control finds a link under it), with the controls' font and
// the window that receives the links' app commands.
class CDiffHost
{
public:
    CRecorderWnd m_wndParent;
    CCommandWnd m_wndCommands;
    CFont m_font;
    APP_COMMAND m_aCommands[3];

    CDiffHost()
    {
        POINT ptCursor = { 0, 0 };
        ::GetCursorPos(&ptCursor);
        RECT rc = { 0, 0, FRESH_X + MAX_CX + 10, CONTROL_Y + MAX_CY + 10 };
        ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
        int y = ptCursor.y < 400 ? 560 : 10;
        m_wndParent.Create(TRUE, 10, y, rc.right - rc.left, rc.bottom - rc.top);
        m_wndCommands.Create(FALSE);
        m_font.Attach(MakeFont("Tahoma", -13));
        LPCTSTR apszNames[3] = { _T("one"), _T("two"), _T("three") };
        for (int i = 0; i < 3; i++)
            m_aCommands[i] = { m_wndCommands.m_hWnd, WM_APP_COMMAND, (WPARAM)i, apszNames[i] };
        ::SetForegroundWindow(m_wndParent.m_hWnd);
        PumpMessages(20);
    }
    ~CDiffHost()
    {
        m_wndParent.DestroyWindow();
        m_wndCommands.DestroyWindow();
        PumpMessages(0);
    }
};

// A markup control made as a dialog makes its static control: class STATIC, the window's font,
// then subclassed; the app commands point at the host's recorder.
class CDiffControl
{
public:
    CMarkupStatic m_ctl;

    CDiffControl(CDiffHost& host, int x, int cx, int cy, int nID)
    {
        HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, CONTROL_Y, cx, cy,
                                      host.m_wndParent.m_hWnd, (HMENU)(INT_PTR)nID, ::GetModuleHandleA(NULL), NULL);
        ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)host.m_font.m_hObject, FALSE);
        m_ctl.SubclassWindow(hWnd);
        m_ctl.SetAppCommands(host.m_aCommands, 3);
    }
    ~CDiffControl()
    {
        if (m_ctl.m_hWnd != NULL && ::IsWindow(m_ctl.m_hWnd))
            m_ctl.DestroyWindow();
    }
    CDiffControl(const CDiffControl&) = delete;
    CDiffControl& operator=(const CDiffControl&) = delete;
};

void Repaint(HWND hWnd)
{
    ::InvalidateRect(hWnd, NULL, TRUE);
    ::UpdateWindow(hWnd);
}

LOGFONT DiffLogFont(int nHeight)
{
    LOGFONT lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = nHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyn(lf.lfFaceName, _T("Tahoma"), LF_FACESIZE);
    return lf;
}

// A key pressed and released, with Shift held in the thread's key state when bShift.
void SendKey(HWND hWnd, UINT nKey, bool bShift)
{
    BYTE abKeys[256];
    ::GetKeyboardState(abKeys);
    BYTE bOldShift = abKeys[VK_SHIFT];
    if (bShift)
    {
        abKeys[VK_SHIFT] = 0x80;
        ::SetKeyboardState(abKeys);
    }
    LPARAM lScan = (LPARAM)::MapVirtualKeyA(nKey, 0) << 16;
    ::SendMessageA(hWnd, WM_KEYDOWN, nKey, lScan | 1);
    ::SendMessageA(hWnd, WM_KEYUP, nKey, lScan | 1 | 0xC0000000);
    if (bShift)
    {
        abKeys[VK_SHIFT] = bOldShift;
        ::SetKeyboardState(abKeys);
    }
}

// ---- The state the steps lead to ----------------------------------------------------------------

// One SetTextColor or SetBkColor call, by colour text or by COLORREF.
struct DIFF_COLOR
{
    bool bSet = false;
    bool bByName = false;
    std::string strName;
    COLORREF cr = 0;
};

enum HOVER { HOVER_NONE, HOVER_AT, HOVER_UNKNOWN };

struct DIFF_STATE
{
    int cx = START_CX, cy = START_CY;
    int nLeftMargin = 0, nRightMargin = 0;
    int nLogFontHeight = 0;          // 0: SetLogFont not called
    bool bHasText = false;
    std::string strText;
    DIFF_COLOR colorText, colorBack; // the last calls since SetWindowText
    std::vector<CStringA> aVisited;   // targets followed since the text was set, in that order
    std::vector<bool> aTabs;         // Tab keys since the text was set; true with Shift
    bool bFocused = false;
    HOVER nHover = HOVER_NONE;       // AT only for the comparison right after the mouse moved
    POINT ptHover = { 0, 0 };

    // A new text: links not followed, the first link focused, no hover until the mouse moves.
    void NewText(const std::string& str)
    {
        bHasText = true;
        strText = str;
        aVisited.clear();
        aTabs.clear();
        nHover = HOVER_NONE;
    }
    // The pointer stays elsewhere on the screen: the system may tell the control at any time after
    // a WM_MOUSEMOVE that it left, and the layout may change under the point. So a hover point is
    // known up to the next step only, while "no hover" after a new text stays known.
    void NextStep()
    {
        if (nHover == HOVER_AT)
            nHover = HOVER_UNKNOWN;
    }
};

void CallColor(CMarkupStatic& ctl, const DIFF_COLOR& color, bool bText)
{
    if (color.bByName)
        bText ? ctl.SetTextColor(CString(color.strName.c_str())) : ctl.SetBkColor(CString(color.strName.c_str()));
    else
        bText ? ctl.SetTextColor(color.cr) : ctl.SetBkColor(color.cr);
}

// The fresh control set up as a program sets up its control: margins, log font, the text, then
// the colours and a repaint for them.
void SetUpFresh(CMarkupStatic& ctl, const DIFF_STATE& state)
{
    ctl.SetMargins(state.nLeftMargin, state.nRightMargin);
    if (state.nLogFontHeight != 0)
    {
        LOGFONT lf = DiffLogFont(state.nLogFontHeight);
        ctl.SetLogFont(&lf);
    }
    if (state.bHasText)
        ctl.SetWindowText(state.strText.c_str());
    if (state.colorText.bSet)
        CallColor(ctl, state.colorText, true);
    if (state.colorBack.bSet)
        CallColor(ctl, state.colorBack, false);
    if (state.colorText.bSet || state.colorBack.bSet)
        Repaint(ctl.m_hWnd);
}

// Then what was done to the text: the links followed, the Tab keys, the focus and the hover point.
void UseFresh(CMarkupStatic& ctl, const DIFF_STATE& state)
{
    for (const CStringA& strTarget : state.aVisited)
    {
        for (int i = 0; i < ctl.GetLinkCount(); i++)
        {
            if (ctl.GetLink(i)->strTarget == strTarget)
            {
                ctl.FollowLink(i);
                break;
            }
        }
    }
    for (bool bShift : state.aTabs)
        SendKey(ctl.m_hWnd, VK_TAB, bShift);
    if (state.bFocused)
        ::SetFocus(ctl.m_hWnd);
    if (state.nHover == HOVER_AT)
        ::SendMessageA(ctl.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(state.ptHover.x, state.ptHover.y));
    PumpMessages(0);
}

// A control made afresh in the state. The command that sets a text has no control to set it on
// meanwhile: a new text clears the links followed, so that it is never among them.
std::unique_ptr<CDiffControl> MakeFresh(CDiffHost& host, const DIFF_STATE& state)
{
    HWND hWndText = host.m_wndCommands.m_hWndText;
    host.m_wndCommands.m_hWndText = NULL;
    std::unique_ptr<CDiffControl> pFresh(new CDiffControl(host, FRESH_X, state.cx, state.cy, ID_FRESH));
    SetUpFresh(pFresh->m_ctl, state);
    UseFresh(pFresh->m_ctl, state);
    host.m_wndCommands.m_hWndText = hWndText;
    return pFresh;
}

// ---- What a control shows and answers ---------------------------------------------------------

struct LINK_VIEW
{
    std::string strTarget, strText;
    std::vector<RECT> aRects;
    BOOL bVisited;
};

struct DIFF_VIEW
{
    CScreenPixels pixels;
    bool bCursor = false;        // the cursor was asked for (the hover point is known)
    HCURSOR hCursor = NULL;
    std::vector<int> anHits;     // HitTestLink at the grid's points, row by row
    std::string strReadText;
    int nLinks = 0, nFocusLink = -1;
    std::vector<LINK_VIEW> aLinks;

    explicit DIFF_VIEW(HWND hWnd) : pixels(hWnd) {}
};

// The grid's points: every GRID pixels across the client area, from offsets that change with the
// step (each of GRID steps in a row has other columns and other rows) so that successive steps
// look between each other's points.
std::vector<POINT> GridPoints(int cx, int cy, int nOffset)
{
    std::vector<POINT> points;
    for (int y = (nOffset * 3 + 1) % GRID; y < cy; y += GRID)
        for (int x = nOffset % GRID; x < cx; x += GRID)
            points.push_back({ x, y });
    return points;
}

// The cursor the control sets when the system asks it (the cross stays when it sets none).
HCURSOR AskCursor(HWND hWnd)
{
    ::SetCursor(::LoadCursor(NULL, IDC_CROSS));
    ::SendMessageA(hWnd, WM_SETCURSOR, (WPARAM)hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
}

void ReadLinks(CMarkupStatic& ctl, DIFF_VIEW& view)
{
    view.strReadText = ToStd(ctl.GetReadText());
    view.nLinks = ctl.GetLinkCount();
    view.nFocusLink = ctl.GetFocusLink();
    for (int i = 0; i < view.nLinks; i++)
    {
        const CMarkupStatic::LINK* pLink = ctl.GetLink(i);
        if (pLink == NULL)
            break;
        view.aLinks.push_back({ ToStd(pLink->strTarget), ToStd(pLink->strText), pLink->aRects, ctl.IsLinkVisited(i) });
    }
}

// Reads the control after its pending paints: pixels first (reading them changes nothing), then
// the cursor, the hit tests and the reader's answers.
std::unique_ptr<DIFF_VIEW> Observe(CMarkupStatic& ctl, const DIFF_STATE& state, int nOffset)
{
    PumpMessages(0);
    ::UpdateWindow(ctl.m_hWnd);
    std::unique_ptr<DIFF_VIEW> pView(new DIFF_VIEW(ctl.m_hWnd));
    DIFF_VIEW& view = *pView;
    view.bCursor = state.nHover != HOVER_UNKNOWN;
    if (view.bCursor)
        view.hCursor = AskCursor(ctl.m_hWnd);
    for (POINT pt : GridPoints(view.pixels.Width(), view.pixels.Height(), nOffset))
        view.anHits.push_back(ctl.HitTestLink(pt));
    ReadLinks(ctl, view);
    return pView;
}

// ---- Comparing --------------------------------------------------------------------------------

// One difference: the comparison's name (the kind of the difference) and what differed.
struct DIFF_FOUND
{
    std::string strKind, strWhat;
};

void ComparePixels(const DIFF_VIEW& live, const DIFF_VIEW& fresh, std::vector<DIFF_FOUND>& diffs)
{
    const CScreenPixels& a = live.pixels;
    const CScreenPixels& b = fresh.pixels;
    if (a.Width() != b.Width() || a.Height() != b.Height())
    {
        diffs.push_back({ "pixels", Format("client size live %dx%d, fresh %dx%d", a.Width(), a.Height(), b.Width(), b.Height()) });
        return;
    }
    int nCount = 0;
    POINT ptFirst = { 0, 0 };
    RECT rcAll = { a.Width(), a.Height(), 0, 0 };
    for (int y = 0; y < a.Height(); y++)
    {
        for (int x = 0; x < a.Width(); x++)
        {
            if (a.At(x, y) == b.At(x, y))
                continue;
            if (nCount++ == 0)
                ptFirst = { x, y };
            rcAll = { std::min<LONG>(rcAll.left, x), std::min<LONG>(rcAll.top, y), std::max<LONG>(rcAll.right, x + 1),
                      std::max<LONG>(rcAll.bottom, y + 1) };
        }
    }
    if (nCount == 0)
        return;
    COLORREF crA = a.At(ptFirst.x, ptFirst.y), crB = b.At(ptFirst.x, ptFirst.y);
    diffs.push_back({ "pixels", Format("%d pixels differ within %s; the first at (%ld,%ld): live #%02x%02x%02x, fresh #%02x%02x%02x",
                                       nCount, RectText(rcAll).c_str(), ptFirst.x, ptFirst.y, GetRValue(crA), GetGValue(crA),
                                       GetBValue(crA), GetRValue(crB), GetGValue(crB), GetBValue(crB)) });
}

std::string CursorName(HCURSOR hCursor)
{
    struct { LPCTSTR pszId; const char* pszName; } cursors[] = {
        { IDC_ARROW, "arrow" }, { IDC_HAND, "hand" }, { IDC_CROSS, "cross (none set)" }, { IDC_IBEAM, "I-beam" },
    };
    for (const auto& c : cursors)
    {
        if (hCursor == ::LoadCursor(NULL, c.pszId))
            return c.pszName;
    }
    return Format("cursor %p", (void*)hCursor);
}

void CompareHits(const DIFF_VIEW& live, const DIFF_VIEW& fresh, int nOffset, std::vector<DIFF_FOUND>& diffs)
{
    if (live.bCursor && fresh.bCursor && live.hCursor != fresh.hCursor)
        diffs.push_back({ "cursor", "cursor after WM_SETCURSOR: live " + CursorName(live.hCursor) + ", fresh " +
                                        CursorName(fresh.hCursor) });
    if (live.anHits.size() != fresh.anHits.size())
        return;  // the sizes differ, which the pixels report
    std::vector<POINT> points = GridPoints(live.pixels.Width(), live.pixels.Height(), nOffset);
    int nCount = 0;
    size_t nFirst = 0;
    for (size_t i = 0; i < live.anHits.size(); i++)
    {
        if (live.anHits[i] != fresh.anHits[i] && nCount++ == 0)
            nFirst = i;
    }
    if (nCount > 0)
        diffs.push_back({ "hit test", Format("HitTestLink(%ld,%ld): live %d, fresh %d (%d of %u grid points differ)",
                                             points[nFirst].x, points[nFirst].y, live.anHits[nFirst], fresh.anHits[nFirst],
                                             nCount, (unsigned)points.size()) });
}

void CompareText(const char* pszKind, const std::string& strField, const std::string& a, const std::string& b,
                 std::vector<DIFF_FOUND>& diffs)
{
    if (a == b)
        return;
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        n++;
    size_t nFrom = n > 20 ? n - 20 : 0;
    diffs.push_back({ pszKind, strField + Format(" differs at byte %u: live ", (unsigned)n) + Quote(a.substr(nFrom, 60)) +
                                   ", fresh " + Quote(b.substr(nFrom, 60)) });
}

std::string RectsText(const std::vector<RECT>& aRects)
{
    std::string str = "[";
    for (size_t i = 0; i < aRects.size() && i < 4; i++)
        str += (i > 0 ? " " : "") + RectText(aRects[i]);
    return str + (aRects.size() > 4 ? " ...]" : "]");
}

void CompareLink(int i, const LINK_VIEW& a, const LINK_VIEW& b, std::vector<DIFF_FOUND>& diffs)
{
    CompareText("link target", Format("GetLink(%d)->strTarget", i), a.strTarget, b.strTarget, diffs);
    CompareText("link text", Format("GetLink(%d)->strText", i), a.strText, b.strText, diffs);
    bool bSame = a.aRects.size() == b.aRects.size();
    for (size_t j = 0; bSame && j < a.aRects.size(); j++)
        bSame = ::EqualRect(&a.aRects[j], &b.aRects[j]) != FALSE;
    if (!bSame)
        diffs.push_back({ "link rectangles", Format("GetLink(%d)->aRects: live ", i) + RectsText(a.aRects) + ", fresh " +
                                                 RectsText(b.aRects) });
    if (a.bVisited != b.bVisited)
        diffs.push_back({ "visited", Format("IsLinkVisited(%d): live %d, fresh %d", i, a.bVisited, b.bVisited) });
}

void CompareReader(const DIFF_VIEW& live, const DIFF_VIEW& fresh, std::vector<DIFF_FOUND>& diffs)
{
    CompareText("read text", "GetReadText()", live.strReadText, fresh.strReadText, diffs);
    if (live.nLinks != fresh.nLinks)
        diffs.push_back({ "link count", Format("GetLinkCount(): live %d, fresh %d", live.nLinks, fresh.nLinks) });
    if (live.nFocusLink != fresh.nFocusLink)
        diffs.push_back({ "focus link", Format("GetFocusLink(): live %d, fresh %d", live.nFocusLink, fresh.nFocusLink) });
    for (size_t i = 0; i < live.aLinks.size() && i < fresh.aLinks.size(); i++)
        CompareLink((int)i, live.aLinks[i], fresh.aLinks[i], diffs);
}

std::vector<DIFF_FOUND> CompareViews(const DIFF_VIEW& live, const DIFF_VIEW& fresh, int nOffset)
{
    std::vector<DIFF_FOUND> diffs;
    ComparePixels(live, fresh, diffs);
    CompareHits(live, fresh, nOffset, diffs);
    CompareReader(live, fresh, diffs);
    return diffs;
}

// ---- A sequence -------------------------------------------------------------------------------

// One step: the operation (an index into the table) and its arguments, which the operation
// reduces to what the control's state allows (a point inside the client area, an existing link).
struct DIFF_STEP
{
    int nOp;
    unsigned n1, n2, n3;
    std::string strText;
};

// The live control, the state its steps lead to, and what the comparisons found.
class CDiffRun
{
public:
    CDiffHost& m_host;
    std::unique_ptr<CDiffControl> m_pLive;
    DIFF_STATE m_state;
    int m_nInkSteps = 0;    // steps where the live control showed more than one colour
    int m_nLinkHits = 0;    // grid points on a link, over all steps

    explicit CDiffRun(CDiffHost& host) : m_host(host)
    {
        ::SetFocus(host.m_wndParent.m_hWnd);
        host.m_wndParent.Clear();
        host.m_wndCommands.Clear();
        m_pLive.reset(new CDiffControl(host, LIVE_X, m_state.cx, m_state.cy, ID_LIVE));
        host.m_wndCommands.m_hWndText = LiveWnd();
        PumpMessages(0);
    }
    ~CDiffRun() { m_host.m_wndCommands.m_hWndText = NULL; }
    CMarkupStatic& Live() { return m_pLive->m_ctl; }
    HWND LiveWnd() const { return m_pLive->m_ctl.m_hWnd; }

    // The live control against a fresh one in the same state; the keyboard focus goes back to the
    // live control when it had it.
    std::vector<DIFF_FOUND> Compare(int nOffset)
    {
        std::unique_ptr<DIFF_VIEW> pLive = Observe(Live(), m_state, nOffset);
        std::unique_ptr<DIFF_VIEW> pFresh;
        {
            std::unique_ptr<CDiffControl> pControl = MakeFresh(m_host, m_state);
            pFresh = Observe(pControl->m_ctl, m_state, nOffset);
        }
        if (m_state.bFocused)
            ::SetFocus(LiveWnd());
        PumpMessages(0);
        Count(*pLive);
        return CompareViews(*pLive, *pFresh, nOffset);
    }

private:
    void Count(const DIFF_VIEW& view)
    {
        const CScreenPixels& px = view.pixels;
        if (px.Width() > 0 && px.Height() > 0 && !px.Ink(px.At(0, 0)).IsRectEmpty())
            m_nInkSteps++;
        m_nLinkHits += (int)std::count_if(view.anHits.begin(), view.anHits.end(), [](int n) { return n >= 0; });
    }
};

// ---- The operations ---------------------------------------------------------------------------

void DoSetText(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    run.Live().SetWindowText(step.strText.c_str());
    run.m_state.NewText(step.strText);
    run.m_state.colorText = run.m_state.colorBack = DIFF_COLOR();  // SetWindowText resets the colours
    strDone = "SetWindowText(" + Quote(step.strText) + ")";
}

// WM_SETTEXT past CMarkupStatic::SetWindowText: a new text, the colours set before kept.
void DoRawText(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    const std::string& str = step.strText;
    bool bAscii = std::all_of(str.begin(), str.end(), [](char ch) { return (unsigned char)ch < 0x80; });
    if (step.n1 % 2 == 1 && bAscii)
    {
        ::SetWindowTextW(run.LiveWnd(), std::wstring(str.begin(), str.end()).c_str());
        strDone = "::SetWindowTextW(L" + Quote(str) + ")";
    }
    else
    {
        ::SendMessageA(run.LiveWnd(), WM_SETTEXT, 0, (LPARAM)str.c_str());
        strDone = "SendMessage(WM_SETTEXT, " + Quote(str) + ")";
    }
    run.m_state.NewText(str);
}

// A new width and height, or only one of them.
void DoResize(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    int cx = step.n3 % 3 == 1 ? run.m_state.cx : 40 + (int)(step.n1 % (MAX_CX - 39));
    int cy = step.n3 % 3 == 2 ? run.m_state.cy : 16 + (int)(step.n2 % (MAX_CY - 15));
    ::SetWindowPos(run.LiveWnd(), NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    run.m_state.cx = cx;
    run.m_state.cy = cy;
    strDone = Format("SetWindowPos(%d x %d)", cx, cy);
}

// The setters that take effect at the next paint are followed by one, as a program does.
void DoMargins(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    static const int anMargins[] = { 0, 0, 3, 8, 10, 20, 35, 150 };
    int nLeft = anMargins[step.n1 % 8], nRight = anMargins[step.n2 % 8];
    run.Live().SetMargins(nLeft, nRight);
    Repaint(run.LiveWnd());
    run.m_state.nLeftMargin = nLeft;
    run.m_state.nRightMargin = nRight;
    strDone = Format("SetMargins(%d, %d), repaint", nLeft, nRight);
}

const int s_anLogFontHeights[] = { -8, -11, -13, -16, -21, -30, 10, 14, 24 };

void DoLogFont(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    int nHeight = s_anLogFontHeights[step.n1 % 9];
    LOGFONT lf = DiffLogFont(nHeight);
    run.Live().SetLogFont(&lf);
    Repaint(run.LiveWnd());
    run.m_state.nLogFontHeight = nHeight;
    strDone = Format("SetLogFont(Tahoma %d), repaint", nHeight);
}

void DoColor(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    static const char* const apszNames[] = { "navy", "#ff9900", "0,0,128", "red", "white", "yellow", "#000000", "teal", "nonsense" };
    DIFF_COLOR color;
    color.bSet = true;
    color.bByName = step.n2 % 2 == 0;
    color.strName = apszNames[step.n3 % 9];
    color.cr = step.n3 & 0xFFFFFF;
    bool bText = step.n1 % 2 == 0;
    CallColor(run.Live(), color, bText);
    Repaint(run.LiveWnd());
    (bText ? run.m_state.colorText : run.m_state.colorBack) = color;
    strDone = std::string(bText ? "SetTextColor(" : "SetBkColor(") +
              (color.bByName ? "\"" + color.strName + "\"" : Format("RGB(%d,%d,%d)", GetRValue(color.cr), GetGValue(color.cr), GetBValue(color.cr))) +
              "), repaint";
}

// A link followed is visited; the command "three" then replaced the text (the colours stay).
void NoteFollowed(DIFF_STATE& state, const CStringA& strTarget, std::string& strDone)
{
    if (std::find(state.aVisited.begin(), state.aVisited.end(), strTarget) == state.aVisited.end())
        state.aVisited.push_back(strTarget);
    if (_stricmp(CommandOf(strTarget).c_str(), "three") == 0)
    {
        state.NewText(s_szNextText);
        strDone += ", whose command sets the text by WM_SETTEXT";
    }
}

void DoFollow(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    int nLinks = run.Live().GetLinkCount();
    if (nLinks == 0)
    {
        strDone = "FollowLink: no link to follow";
        return;
    }
    int nLink = (int)(step.n1 % nLinks);
    CStringA strTarget = run.Live().GetLink(nLink)->strTarget;
    if (!IsAppTarget(strTarget))
    {
        strDone = Format("FollowLink(%d): not followed, its target is no app command", nLink);
        return;
    }
    run.Live().FollowLink(nLink);
    strDone = Format("FollowLink(%d) to ", nLink) + Quote(ToStd(strTarget));
    NoteFollowed(run.m_state, strTarget, strDone);
}

void DoHover(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    POINT pt = { (LONG)(step.n1 % run.m_state.cx), (LONG)(step.n2 % run.m_state.cy) };
    ::SendMessageA(run.LiveWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    run.m_state.nHover = HOVER_AT;
    run.m_state.ptHover = pt;
    strDone = Format("SendMessage(WM_MOUSEMOVE, %ld, %ld)", pt.x, pt.y);
}

// Enter or Space follows the focused link: sent only when that runs an app command.
void PressOnLink(CDiffRun& run, UINT nKey, std::string& strDone)
{
    int nFocus = run.Live().GetFocusLink();
    CStringA strTarget = nFocus >= 0 ? run.Live().GetLink(nFocus)->strTarget : CStringA();
    if (nFocus >= 0 && !IsAppTarget(strTarget))
    {
        strDone += ": not sent, the focused link's target is no app command";
        return;
    }
    SendKey(run.LiveWnd(), nKey, false);
    if (nFocus < 0)
        return;
    strDone += Format(" on link %d", nFocus);
    NoteFollowed(run.m_state, strTarget, strDone);
}

// Tab and Shift+Tab, Enter and Space, and keys the control leaves alone.
void DoKey(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    static const struct { UINT nKey; bool bShift; const char* pszName; } keys[] = {
        { VK_TAB, false, "VK_TAB" }, { VK_TAB, true, "Shift+VK_TAB" }, { VK_RETURN, false, "VK_RETURN" },
        { VK_SPACE, false, "VK_SPACE" }, { VK_RIGHT, false, "VK_RIGHT" }, { VK_HOME, false, "VK_HOME" },
    };
    const auto& key = keys[step.n1 % 6];
    strDone = std::string("WM_KEYDOWN/UP ") + key.pszName;
    if (key.nKey == VK_RETURN || key.nKey == VK_SPACE)
        return PressOnLink(run, key.nKey, strDone);
    SendKey(run.LiveWnd(), key.nKey, key.bShift);
    if (key.nKey == VK_TAB)
        run.m_state.aTabs.push_back(key.bShift);
}

void PrintIntoMetafile(HWND hWnd)
{
    HDC hdc = ::CreateEnhMetaFileA(NULL, NULL, NULL, NULL);
    ::SendMessageA(hWnd, WM_PRINTCLIENT, (WPARAM)hdc, PRF_CLIENT);
    ::DeleteEnhMetaFile(::CloseEnhMetaFile(hdc));
}

// A 32-bit DIB section of the client area at nPercent, in a DC whose mapping scales it so.
void PrintIntoMemory(HWND hWnd, int cx, int cy, int nPercent)
{
    HDC hScreen = ::GetDC(NULL);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(NULL, hScreen);
    void* pBits = NULL;
    HBITMAP hbm = CreateTopDownDib(hdc, std::max(1, cx * nPercent / 100), std::max(1, cy * nPercent / 100), &pBits);
    HGDIOBJ hOld = ::SelectObject(hdc, hbm);
    if (nPercent != 100)
    {
        ::SetMapMode(hdc, MM_ANISOTROPIC);
        ::SetWindowExtEx(hdc, 100, 100, NULL);
        ::SetViewportExtEx(hdc, nPercent, nPercent, NULL);
    }
    ::SendMessageA(hWnd, WM_PRINTCLIENT, (WPARAM)hdc, PRF_CLIENT);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
}

// WM_PRINTCLIENT into a memory DC scaled to 200 % or 50 % (nPercent), an unscaled one, or a
// metafile (0).
std::string PrintInto(HWND hWnd, int cx, int cy, int nPercent)
{
    if (nPercent == 0)
    {
        PrintIntoMetafile(hWnd);
        return "a metafile";
    }
    PrintIntoMemory(hWnd, cx, cy, nPercent);
    return Format("a memory DC at %d %%", nPercent);
}

// The DCs of the prints: scaled memory DCs, an unscaled one and a metafile (0).
const int s_anPrintPercent[] = { 200, 50, 100, 0 };

// One to three prints in a row (n1), each into the DC that two bits of n2 choose, as a program
// that copies the window and then fades it in.
void DoPrint(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    int nPrints = 1 + (int)(step.n1 % 3);
    strDone = "WM_PRINTCLIENT into ";
    for (int i = 0; i < nPrints; i++)
    {
        int nPercent = s_anPrintPercent[(step.n2 >> (2 * i)) % 4];
        strDone += (i > 0 ? ", then " : "") + PrintInto(run.LiveWnd(), run.m_state.cx, run.m_state.cy, nPercent);
    }
}

// WM_SYSCOLORCHANGE (the colours stay as they are), or the control disabled and enabled again:
// disabling the focused window takes the focus away, and the state follows the system.
void DoSystem(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    if (step.n1 % 2 == 0)
    {
        ::SendMessageA(run.LiveWnd(), WM_SYSCOLORCHANGE, 0, 0);
        strDone = "SendMessage(WM_SYSCOLORCHANGE)";
        return;
    }
    ::EnableWindow(run.LiveWnd(), FALSE);
    PumpMessages(0);
    ::EnableWindow(run.LiveWnd(), TRUE);
    run.m_state.bFocused = ::GetFocus() == run.LiveWnd();
    strDone = "EnableWindow(FALSE), EnableWindow(TRUE)";
}

void DoFocus(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    bool bIn = step.n1 % 2 == 0;
    ::SetFocus(bIn ? run.LiveWnd() : run.m_host.m_wndParent.m_hWnd);
    run.m_state.bFocused = ::GetFocus() == run.LiveWnd();
    strDone = bIn ? "SetFocus(control)" : "SetFocus(parent)";
}

// A repaint of the whole client area, or of a rectangle in it.
void DoRepaint(CDiffRun& run, const DIFF_STEP& step, std::string& strDone)
{
    if (step.n1 % 2 == 0)
    {
        Repaint(run.LiveWnd());
        strDone = "InvalidateRect(NULL), UpdateWindow";
        return;
    }
    int x = (int)(step.n2 % run.m_state.cx), y = (int)(step.n3 % run.m_state.cy);
    RECT rc = { x, y, x + run.m_state.cx / 3 + 1, y + run.m_state.cy / 3 + 1 };
    ::InvalidateRect(run.LiveWnd(), &rc, TRUE);
    ::UpdateWindow(run.LiveWnd());
    strDone = "InvalidateRect(" + RectText(rc) + "), UpdateWindow";
}

// An operation a sequence draws from, by its weight.
struct DIFF_OP
{
    const char* pszName;
    int nWeight;
    bool bText;  // the step carries a text
    void (*pfnDo)(CDiffRun& run, const DIFF_STEP& step, std::string& strDone);
};

const DIFF_OP s_aOps[] = {
    { "SetWindowText", 4, true, DoSetText },
    { "raw text", 2, true, DoRawText },
    { "resize", 2, false, DoResize },
    { "margins", 1, false, DoMargins },
    { "log font", 1, false, DoLogFont },
    { "colour", 2, false, DoColor },
    { "follow", 2, false, DoFollow },
    { "hover", 2, false, DoHover },
    { "key", 2, false, DoKey },
    { "print", 2, false, DoPrint },
    { "WM_SYSCOLORCHANGE or WM_ENABLE", 1, false, DoSystem },
    { "focus", 1, false, DoFocus },
    { "repaint", 1, false, DoRepaint },
};
const int OPS = sizeof(s_aOps) / sizeof(s_aOps[0]);

std::vector<DIFF_STEP> MakeSequence(unsigned nSeed, int nSteps)
{
    std::mt19937 rng(nSeed);
    int nTotal = 0;
    for (const DIFF_OP& op : s_aOps)
        nTotal += op.nWeight;
    std::vector<DIFF_STEP> steps;
    for (int i = 0; i < nSteps; i++)
    {
        int nPick = (int)(rng() % nTotal), nOp = 0;
        while (nPick >= s_aOps[nOp].nWeight)
            nPick -= s_aOps[nOp++].nWeight;
        DIFF_STEP step = { nOp, (unsigned)rng(), (unsigned)rng(), (unsigned)rng(), std::string() };
        if (s_aOps[nOp].bText)
            step.strText = RandomText(rng);
        steps.push_back(step);
    }
    return steps;
}

struct DIFF_RESULT
{
    std::vector<std::string> aDone;      // the steps run, as they were done
    int nStep = -1;                      // the step after which the controls differed, or -1
    std::vector<DIFF_FOUND> aDiffs;      // what differed then
    int nInkSteps = 0, nLinkHits = 0;
    std::string FirstKind() const { return aDiffs.empty() ? "" : aDiffs[0].strKind; }
    bool HasKind(const std::string& strKind) const
    {
        return std::any_of(aDiffs.begin(), aDiffs.end(), [&](const DIFF_FOUND& d) { return d.strKind == strKind; });
    }
};

// Runs the steps on a new live control, comparing after each; stops at the first difference.
DIFF_RESULT RunSequence(CDiffHost& host, const std::vector<DIFF_STEP>& steps, bool bVerbose)
{
    DIFF_RESULT result;
    CDiffRun run(host);
    for (size_t i = 0; i < steps.size(); i++)
    {
        std::string strDone;
        run.m_state.NextStep();
        s_aOps[steps[i].nOp].pfnDo(run, steps[i], strDone);
        PumpMessages(0);
        result.aDone.push_back(strDone);
        if (bVerbose)
            printf("  %u. %s\n", (unsigned)i + 1, strDone.c_str());
        result.aDiffs = run.Compare((int)i);
        if (!result.aDiffs.empty())
        {
            result.nStep = (int)i;
            break;
        }
    }
    result.nInkSteps = run.m_nInkSteps;
    result.nLinkHits = run.m_nLinkHits;
    return result;
}

// The fewest of the steps: each is left out in turn while a difference of the first kind remains.
std::vector<DIFF_STEP> Shrink(CDiffHost& host, std::vector<DIFF_STEP> steps, const DIFF_RESULT& original)
{
    steps.resize(original.nStep + 1);
    for (bool bShorter = true; bShorter;)
    {
        bShorter = false;
        for (size_t i = 0; i < steps.size() && steps.size() > 1;)
        {
            std::vector<DIFF_STEP> trial = steps;
            trial.erase(trial.begin() + i);
            DIFF_RESULT r = RunSequence(host, trial, false);
            if (r.nStep >= 0 && r.HasKind(original.FirstKind()))
            {
                trial.resize(r.nStep + 1);
                steps = trial;
                bShorter = true;
            }
            else
            {
                i++;
            }
        }
    }
    return steps;
}

std::string StepList(const DIFF_RESULT& r)
{
    std::string str;
    for (size_t i = 0; i < r.aDone.size(); i++)
        str += Format("  %u. ", (unsigned)i + 1) + r.aDone[i] + "\n";
    return str;
}

std::string DifferenceList(const DIFF_RESULT& r)
{
    std::string str;
    for (const DIFF_FOUND& d : r.aDiffs)
        str += "  " + d.strWhat + "\n";
    return str;
}

std::string Report(unsigned nSeed, const DIFF_RESULT& r, const DIFF_RESULT& shrunk)
{
    std::string str = Format("seed %u: the live control differs from a fresh one after step %d of %u:\n", nSeed,
                             r.nStep + 1, (unsigned)r.aDone.size());
    str += StepList(r) + "what differed after that step:\n" + DifferenceList(r);
    str += Format("the fewest of these steps that still differ (%u):\n", (unsigned)shrunk.aDone.size()) + StepList(shrunk) +
           "what differed then:\n" + DifferenceList(shrunk);
    str += Format("replay: PELORIN_DIFF_SEED=%u markup_tests.exe --gtest_filter=Differential*\n", nSeed);
    return str;
}
// ---- Steps written out ------------------------------------------------------------------------

int OpIndex(const char* pszName)
{
    for (int i = 0; i < OPS; i++)
    {
        if (strcmp(s_aOps[i].pszName, pszName) == 0)
            return i;
    }
    ADD_FAILURE() << "no operation " << pszName;
    return 0;
}

DIFF_STEP TextStep(const char* pszText)
{
    return { OpIndex("SetWindowText"), 0, 0, 0, pszText };
}
DIFF_STEP RawTextStep(const char* pszText)
{
    return { OpIndex("raw text"), 0, 0, 0, pszText };
}
DIFF_STEP ResizeStep(int cx, int cy)
{
    return { OpIndex("resize"), (unsigned)(cx - 40), (unsigned)(cy - 16), 0, "" };
}
DIFF_STEP HoverStep(int x, int y)
{
    return { OpIndex("hover"), (unsigned)x, (unsigned)y, 0, "" };
}
DIFF_STEP FollowStep(int nLink)
{
    return { OpIndex("follow"), (unsigned)nLink, 0, 0, "" };
}
DIFF_STEP LogFontStep(int nHeight)
{
    auto it = std::find(std::begin(s_anLogFontHeights), std::end(s_anLogFontHeights), nHeight);
    return { OpIndex("log font"), (unsigned)(it - std::begin(s_anLogFontHeights)), 0, 0, "" };
}
DIFF_STEP RepaintStep()
{
    return { OpIndex("repaint"), 0, 0, 0, "" };
}
DIFF_STEP SystemStep(bool bEnable)
{
    return { OpIndex("WM_SYSCOLORCHANGE or WM_ENABLE"), bEnable ? 1u : 0u, 0, 0, "" };
}
DIFF_STEP FocusStep()
{
    return { OpIndex("focus"), 0, 0, 0, "" };
}
DIFF_STEP TabStep()
{
    return { OpIndex("key"), 0, 0, 0, "" };
}
// Prints into the DCs of s_anPrintPercent, in this order.
DIFF_STEP PrintStep(std::initializer_list<int> anPercent)
{
    unsigned nBits = 0, i = 0;
    for (int nPercent : anPercent)
        nBits |= (unsigned)(std::find(std::begin(s_anPrintPercent), std::end(s_anPrintPercent), nPercent) - s_anPrintPercent) << (2 * i++);
    return { OpIndex("print"), i - 1, nBits, 0, "" };
}

struct DIFF_SCENARIO
{
    const char* pszName;
    std::vector<DIFF_STEP> steps;
};

// Short sequences that the random ones reach only now and then: state that one text, pass or
// message leaves behind for the next.
std::vector<DIFF_SCENARIO> Scenarios()
{
    const char* pszLinks = "Press <a href=\"app:one\">F1</a> for help, or <a href=\"app:two\">read <b>more</b> about it</a>.";
    const char* pszPlain = "plain words that fill a line of the control, <b>bold</b> <big>big</big> and more words to wrap";
    const char* pszAfterFont = "<font size=\"+8\"></font>Hello <a href=\"app:one\">there</a>";
    return {
        { "a FONT closed before any text, after a large FONT", { TextStep("<font size=\"+20\">big</font>"), TextStep(pszAfterFont) } },
        { "the same by WM_SETTEXT", { TextStep("<font size=\"+20\">big</font>"), RawTextStep(pszAfterFont) } },
        { "a print at 200 %", { TextStep(pszLinks), PrintStep({ 200 }) } },
        { "a print at 50 %", { TextStep(pszLinks), PrintStep({ 50 }) } },
        { "a paint after prints into a metafile and at 50 %", { TextStep(pszPlain), PrintStep({ 0, 50 }), RepaintStep() } },
        { "a repaint of a FONT closed before any text", { LogFontStep(-30), TextStep(pszAfterFont), RepaintStep() } },
        { "hover, then a link whose command sets the text", { TextStep("<a href=\"app:three\">next page</a> and more"), HoverStep(8, 6), FollowStep(0) } },
        { "WM_SYSCOLORCHANGE", { TextStep(pszLinks), SystemStep(false) } },
        { "WM_ENABLE", { TextStep(pszLinks), SystemStep(true) } },
        { "a narrower window", { TextStep(pszPlain), ResizeStep(200, 150) } },
        { "a lower window", { TextStep(pszPlain), ResizeStep(380, 30) } },
        { "the focused link after a new text", { TextStep(pszLinks), FocusStep(), TabStep(), TextStep(pszLinks) } },
    };
}

// What the random sequences found: the seeds that differed, and each kind of difference (the
// comparison and the operation of the step) with its count. The first sequence of each kind is
// cut down and reported in full, up to nReports kinds.
class CDiffTally
{
public:
    int m_nSequences = 0, m_nSteps = 0, m_nInkSteps = 0, m_nLinkHits = 0;
    std::vector<unsigned> m_anDiffering;

    CDiffTally(CDiffHost& host, int nReports) : m_host(host), m_nReports(nReports) {}
    void Add(unsigned nSeed, const std::vector<DIFF_STEP>& steps, const DIFF_RESULT& r)
    {
        m_nSequences++;
        m_nSteps += (int)r.aDone.size();
        m_nInkSteps += r.nInkSteps;
        m_nLinkHits += r.nLinkHits;
        if (r.nStep < 0)
            return;
        m_anDiffering.push_back(nSeed);
        std::string strKind = r.FirstKind() + " after " + s_aOps[steps[r.nStep].nOp].pszName;
        auto it = std::find(m_aKinds.begin(), m_aKinds.end(), strKind);
        if (it != m_aKinds.end())
        {
            m_anKinds[it - m_aKinds.begin()]++;
            return;
        }
        m_aKinds.push_back(strKind);
        m_anKinds.push_back(1);
        if ((int)m_aKinds.size() <= m_nReports)
            ADD_FAILURE() << Report(nSeed, r, RunSequence(m_host, Shrink(m_host, steps, r), false));
    }
    std::string Seeds() const
    {
        std::string str;
        for (unsigned n : m_anDiffering)
            str += Format(" %u", n);
        return str;
    }
    void Print(DWORD dwMilliseconds) const
    {
        printf("Differential: %d sequences, %d steps compared, %d sequences differed, in %.1f s%s%s\n", m_nSequences,
               m_nSteps, (int)m_anDiffering.size(), dwMilliseconds / 1000.0, m_anDiffering.empty() ? "" : "; seeds:",
               Seeds().c_str());
        for (size_t i = 0; i < m_aKinds.size(); i++)
            printf("  %4d x %s\n", m_anKinds[i], m_aKinds[i].c_str());
        fflush(stdout);
    }

private:
    CDiffHost& m_host;
    int m_nReports;
    std::vector<std::string> m_aKinds;
    std::vector<int> m_anKinds;
};
}  // namespace

// Each of these sequences leaves the control as a control made afresh in its state.
TEST(Differential, StateLeftBehindByOneStepDoesNotReachTheNext)
{
    CDiffHost host;
    for (const DIFF_SCENARIO& scenario : Scenarios())
    {
        DIFF_RESULT r = RunSequence(host, scenario.steps, false);
        EXPECT_LT(r.nStep, 0) << scenario.pszName << ": the live control differs from a fresh one after step "
                              << r.nStep + 1 << ":\n" << StepList(r) << "what differed:\n" << DifferenceList(r);
    }
}

// Every sequence of operations leaves the control drawing, hit-testing and reading exactly as a
// control made afresh in the state they lead to.
TEST(Differential, TheLiveControlMatchesOneMadeAfreshAfterEveryStep)
{
    CDiffHost host;
    int nOnlySeed = EnvInt("PELORIN_DIFF_SEED", 0);
    int nSequences = nOnlySeed > 0 ? 1 : EnvInt("PELORIN_DIFF_SEQUENCES", SEQUENCES);
    CDiffTally tally(host, EnvInt("PELORIN_DIFF_REPORTS", MAX_REPORTS));
    DWORD dwStart = ::GetTickCount();
    for (int i = 0; i < nSequences; i++)
    {
        unsigned nSeed = nOnlySeed > 0 ? (unsigned)nOnlySeed : 1 + (unsigned)i;
        if (nOnlySeed > 0)
            printf("seed %u:\n", nSeed);
        std::vector<DIFF_STEP> steps = MakeSequence(nSeed, STEPS);
        tally.Add(nSeed, steps, RunSequence(host, steps, nOnlySeed > 0));
    }
    tally.Print(::GetTickCount() - dwStart);
    EXPECT_TRUE(tally.m_anDiffering.empty()) << tally.m_anDiffering.size() << " of " << nSequences
                                             << " sequences differed; seeds:" << tally.Seeds();
    // The comparisons did look at something: drawn text and points on links.
    if (nOnlySeed == 0)
    {
        EXPECT_GT(tally.m_nInkSteps, tally.m_nSteps / 4);
        EXPECT_GT(tally.m_nLinkHits, 0);
    }
}
