// markup_paint: median time of one whole repaint (InvalidateRect + UpdateWindow) of a 380x150
// control showing a tip: the markup control, a plain STATIC with the same text without tags, and a
// RichEdit control with the same text as RTF, all measured in the same run with the same font,
// side by side and taking turns in blocks of repaints. Then large and hostile texts at 100 KB and 1 MB: the paint that
// sets the text (the first with it) and the median of a few repaints; and the hover over a
// text with a link every 15 bytes.
// The Unicode case is the 10 KB case in Greek, set with the wide setter: its letters are not in the
// font (Tahoma), so every one is drawn in a covering face; its ratio to the ANSI case is printed.
// With --profile it then shows, per markup case, where the time of a repaint goes.
// The figures of MoreFigures.cpp follow; --only-new prints them alone.
#include "afxwin.h"
#include "MarkupControl.h"
#include "MarkupEntities.h"
#include "PaintProfile.h"
#include "MoreFigures.h"
#include "ScriptFigures.h"
#include "BenchUtil.h"
#include "Utf8Text.h"
#include <richedit.h>
#include <algorithm>
#include <random>
#include <cstdio>
#include <string>
#include <vector>

CWinApp theApp("markup_paint");

namespace
{
const int CX = 380, CY = 150;
const int REPEATS = 300;
const int SLOTS = 3;  // the markup control, STATIC and RichEdit side by side

const char s_szRecord1[] =
    "This is the second tip in the tips file.<br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 1</font></b>"
    "<br><br><br><br><font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">More information</a></u></font>\n";

// One paragraph that uses every tag and several entities.
const char s_szEveryTag[] =
    "Tips can be <b>bold</b>, <i>italic</i>, <u>underlined</u> or <strike>struck out</strike>, "
    "<big>bigger</big> or <small>smaller</small>, H<sub>2</sub>O and x<sup>2</sup>, "
    "<font color=\"red\" bgcolor=\"#ffffe0\" face=\"Times New Roman\" size=\"+2\">in a font of their own</font>, "
    "<code>fixed pitch</code>, with <a href=\"app:WM_APP_COMMAND\">a link</a> and entities &amp; &lt;tags&gt; "
    "&copy; &reg; &trade; &euro; &pound; &bull; &para; &iquest; &quot;a&nbsp;b&quot;.<br><hr size=1>";

// The same paragraph in Greek (UTF-8): the same tags and entities, Greek words between them.
const char s_szEveryTagGreek[] =
    "\xCE\x9F\xCE\xB9 \xCF\x83\xCF\x85\xCE\xBC\xCE\xB2\xCE\xBF\xCF\x85\xCE\xBB\xCE\xAD\xCF\x82 \xCE\xB5\xCE\xAF\xCE\xBD\xCE\xB1\xCE\xB9 <b>\xCE\xAD\xCE\xBD\xCF\x84\xCE\xBF\xCE\xBD\xCE\xB5\xCF\x82</b>, <i>\xCF\x80\xCE\xBB"
    "\xCE\xAC\xCE\xB3\xCE\xB9\xCE\xB5\xCF\x82</i>, <u>\xCF\x85\xCF\x80\xCE\xBF\xCE\xB3\xCF\x81\xCE\xB1\xCE\xBC\xCE\xBC\xCE\xB9\xCF\x83\xCE\xBC\xCE\xAD\xCE\xBD\xCE\xB5\xCF\x82</u> \xCE\xAE <str"
    "ike>\xCE\xB4\xCE\xB9\xCE\xB1\xCE\xB3\xCF\x81\xCE\xB1\xCE\xBC\xCE\xBC\xCE\xAD\xCE\xBD\xCE\xB5\xCF\x82</strike>, <big>\xCE\xBC\xCE\xB5\xCE\xB3\xCE\xB1\xCE\xBB\xCF\x8D\xCF\x84\xCE\xB5"
    "\xCF\x81\xCE\xB5\xCF\x82</big> \xCE\xAE <small>\xCE\xBC\xCE\xB9\xCE\xBA\xCF\x81\xCF\x8C\xCF\x84\xCE\xB5\xCF\x81\xCE\xB5\xCF\x82</small>, H"
    "<sub>2</sub>O \xCE\xBA\xCE\xB1\xCE\xB9 x<sup>2</sup>, <font c"
    "olor=\"red\" bgcolor=\"#ffffe0\" face=\"Times"
    " New Roman\" size=\"+2\">\xCF\x83\xCE\xB5 \xCE\xB4\xCE\xB9\xCE\xBA\xCE\xAE \xCF\x84\xCE\xBF\xCF\x85\xCF\x82 \xCE\xB3\xCF\x81\xCE\xB1\xCE\xBC\xCE\xBC"
    "\xCE\xB1\xCF\x84\xCE\xBF\xCF\x83\xCE\xB5\xCE\xB9\xCF\x81\xCE\xAC</font>, <code>\xCF\x83\xCF\x84\xCE\xB1\xCE\xB8\xCE\xB5\xCF\x81\xCE\xBF\xCF\x8D \xCE\xB2\xCE\xAE\xCE\xBC\xCE\xB1\xCF\x84\xCE\xBF\xCF\x82<"
    "/code>, \xCE\xBC\xCE\xB5 <a href=\"app:WM_APP_COMMAND\">"
    "\xCF\x83\xCF\x8D\xCE\xBD\xCE\xB4\xCE\xB5\xCF\x83\xCE\xBC\xCE\xBF</a> \xCE\xBA\xCE\xB1\xCE\xB9 \xCE\xBF\xCE\xBD\xCF\x84\xCF\x8C\xCF\x84\xCE\xB7\xCF\x84\xCE\xB5\xCF\x82 &amp; &lt;tag"
    "s&gt; &copy; &reg; &trade; &euro; &pound"
    "; &bull; &para; &iquest; &quot;\xCE\xB1&nbsp;\xCE\xB2&"
    "quot;.<br><hr size=1>";

// The text a user would read: tags dropped, entities decoded.
std::string StripTags(const std::string& markup)
{
    static const char* const s_aEntities[][2] = {
        { "&amp;", "&" }, { "&bull;", "\x95" }, { "&copy;", "\xA9" }, { "&euro;", "\x80" }, { "&gt;", ">" },
        { "&iquest;", "\xBF" }, { "&lt;", "<" }, { "&nbsp;", " " }, { "&para;", "\xB6" }, { "&pound;", "\xA3" },
        { "&quot;", "\"" }, { "&reg;", "\xAE" }, { "&trade;", "\x99" },
    };
    std::string text;
    for (size_t i = 0; i < markup.size();)
    {
        if (markup[i] == '<')
        {
            size_t nEnd = markup.find('>', i);
            std::string tag = markup.substr(i, nEnd - i + 1);
            if (tag == "<br>" || tag.compare(0, 3, "<hr") == 0)
                text += "\r\n";
            i = nEnd + 1;
            continue;
        }
        bool bEntity = false;
        for (const auto& entity : s_aEntities)
        {
            if (markup.compare(i, strlen(entity[0]), entity[0]) == 0)
            {
                text += entity[1];
                i += strlen(entity[0]);
                bEntity = true;
                break;
            }
        }
        if (!bEntity)
            text += markup[i++];
    }
    return text;
}

// The same formatting as RTF, as a Win32 programmer would give it to a RichEdit control.
std::string ToRtf(const std::string& markup)
{
    static const char* const s_aTags[][2] = {
        { "<b>", "\\b " }, { "</b>", "\\b0 " }, { "<i>", "\\i " }, { "</i>", "\\i0 " }, { "<u>", "\\ul " },
        { "</u>", "\\ulnone " }, { "<strike>", "\\strike " }, { "</strike>", "\\strike0 " },
        { "<big>", "\\fs22 " }, { "</big>", "\\fs20 " }, { "<small>", "\\fs18 " }, { "</small>", "\\fs20 " },
        { "<sub>", "\\sub " }, { "</sub>", "\\nosupersub " }, { "<sup>", "\\super " }, { "</sup>", "\\nosupersub " },
        { "<font size=\"+6\" color=\"blue\">", "\\fs32\\cf1 " }, { "<font color=\"navy\">", "\\cf2 " },
        { "<font color=\"red\" bgcolor=\"#ffffe0\" face=\"Times New Roman\" size=\"+2\">", "\\f1\\fs24\\cf3\\highlight4 " },
        { "</font>", "\\f0\\fs20\\cf0\\highlight0 " }, { "<code>", "\\f2 " }, { "</code>", "\\f0 " },
        { "<a href=\"app:WM_APP_COMMAND\">", "" }, { "</a>", "" }, { "<br>", "\\line " },
        { "<hr size=1>", "\\par\\pard\\brdrt\\brdrs\\brdrw10 \\par\\pard " },
        { "&amp;", "&" }, { "&lt;", "<" }, { "&gt;", ">" }, { "&copy;", "\\'a9" }, { "&reg;", "\\'ae" },
        { "&trade;", "\\'99" }, { "&euro;", "\\'80" }, { "&pound;", "\\'a3" }, { "&bull;", "\\'95" },
        { "&para;", "\\'b6" }, { "&iquest;", "\\'bf" }, { "&quot;", "\"" }, { "&nbsp;", "\\~" },
    };
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}{\\f1 Times New Roman;}{\\f2 Courier New;}}"
                      "{\\colortbl;\\red0\\green0\\blue255;\\red0\\green0\\blue128;\\red255\\green0\\blue0;"
                      "\\red255\\green255\\blue224;}\\f0\\fs20 ";
    for (size_t i = 0; i < markup.size();)
    {
        bool bTag = false;
        for (const auto& tag : s_aTags)
        {
            if (markup.compare(i, strlen(tag[0]), tag[0]) == 0)
            {
                rtf += tag[1];
                i += strlen(tag[0]);
                bTag = true;
                break;
            }
        }
        if (bTag)
            continue;
        char ch = markup[i++];
        if (ch == '\\' || ch == '{' || ch == '}')
            rtf += '\\';
        if (ch != '\n')
            rtf += ch;
    }
    return rtf + "}";
}

// The control with its layout open to the profile.
class CMarkupProbe : public CMarkupStatic
{
public:
    int LinkCount() { return GetLinkCount(); }
    // The next repaint lays the text out again (the text stays parsed).
    void ForgetLayout()
    {
        CMarkupControl& control = CMarkupControl::Of(*this);
        control.m_layout.Clear();
        control.m_bLinkRectsValid = FALSE;
    }
};

class CHostWnd : public CWnd
{
public:
    BOOL Create()
    {
        LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        return CreateEx(0, lpszClass, "markup_paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                        40, 40, SLOTS * (CX + 20) + 40, CY + 80, NULL, NULL);
    }
};

// Medians of REPEATS whole repaints of each window, in milliseconds. The windows take turns in
// many short rounds of a block of repaints each, so that the figures compared with each other see
// the same load on the machine; the first few of a block, which warm the caches up again after the
// other windows painted, are not counted. With pFullPasses, that control forgets its layout
// before each repaint, which then lays the text out again ("whole pass").
std::vector<double> MedianRepaints(const std::vector<HWND>& windows, CMarkupProbe* pFullPasses = NULL)
{
    const int ROUNDS = 30, WARM_UP = 2;
    LARGE_INTEGER freq, t0, t1;
    ::QueryPerformanceFrequency(&freq);
    std::vector<std::vector<double>> times(windows.size());
    for (int nRound = 0; nRound < ROUNDS; nRound++)
    {
        for (size_t w = 0; w < windows.size(); w++)
        {
            for (int i = 0; i < WARM_UP + REPEATS / ROUNDS; i++)
            {
                if (w == 0 && pFullPasses != NULL)
                    pFullPasses->ForgetLayout();
                ::QueryPerformanceCounter(&t0);
                ::InvalidateRect(windows[w], NULL, TRUE);
                ::UpdateWindow(windows[w]);
                ::QueryPerformanceCounter(&t1);
                if (i >= WARM_UP)
                    times[w].push_back(1000.0 * (t1.QuadPart - t0.QuadPart) / freq.QuadPart);
                Pump();
            }
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& t : times)
    {
        std::sort(t.begin(), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

// A child in slot nSlot of the host window (0: the markup control, 1: STATIC, 2: RichEdit).
HWND CreateChild(HWND hParent, LPCTSTR lpszClass, DWORD dwStyle, HFONT hFont, int nSlot = 0)
{
    HWND hWnd = ::CreateWindowExA(0, lpszClass, "", WS_CHILD | WS_VISIBLE | dwStyle, 20 + nSlot * (CX + 20), 20, CX, CY, hParent,
                                  (HMENU)1, ::GetModuleHandleA(NULL), NULL);
    if (hWnd != NULL)
        ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)hFont, FALSE);
    return hWnd;
}

double Milliseconds(const LARGE_INTEGER& t0, const LARGE_INTEGER& t1)
{
    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    return 1000.0 * (t1.QuadPart - t0.QuadPart) / freq.QuadPart;
}

// The time per repaint by category, over REPEATS repaints with the profile's wrappers counting.
void ProfileMarkup(HWND hWnd, const std::string& markup)
{
    CPaintProfile::Reset();
    LARGE_INTEGER t0, t1;
    double dTotal = 0;
    for (int i = 0; i < REPEATS; i++)
    {
        CPaintProfile::Start();
        ::QueryPerformanceCounter(&t0);
        ::InvalidateRect(hWnd, NULL, TRUE);
        ::UpdateWindow(hWnd);
        ::QueryPerformanceCounter(&t1);
        CPaintProfile::Stop();
        dTotal += Milliseconds(t0, t1);
        Pump();
    }
    CPaintProfile::Print(REPEATS, dTotal / REPEATS);
    // Replacing the entities is part of our own code; measured alone to show its share.
    CString strMarkup(markup.c_str());
    ::QueryPerformanceCounter(&t0);
    for (int i = 0; i < REPEATS; i++)
        CMarkupEntities::ReplaceEntities(strMarkup);
    ::QueryPerformanceCounter(&t1);
    printf("  %-26s %29.1f\n", "ReplaceEntities (per text)", 1000.0 * Milliseconds(t0, t1) / REPEATS);
}

// The markup control of a case, in slot 0; the text is set with the wide setter when bUnicode.
void CreateMarkup(CMarkupProbe& ctl, HWND hParent, HFONT hFont, const std::string& markup, bool bUnicode)
{
    ctl.SubclassWindow(CreateChild(hParent, "STATIC", 0, hFont));
    ctl.SetMargins(10, 20);
    if (bUnicode)
        ctl.SetWindowTextW(Utf8ToUtf16(markup.data(), (int)markup.size()).c_str());
    else
        ctl.SetWindowText(markup.c_str());
}

HWND CreateStatic(HWND hParent, HFONT hFont, const std::string& text, bool bUnicode)
{
    HWND hWnd = CreateChild(hParent, "STATIC", SS_LEFT, hFont, 1);
    if (bUnicode)
        ::SetWindowTextW(hWnd, Utf8ToUtf16(text.data(), (int)text.size()).c_str());
    else
        ::SetWindowTextA(hWnd, text.c_str());
    return hWnd;
}

HWND CreateRichEdit(HWND hParent, HFONT hFont, LPCTSTR lpszClass, const std::string& rtf)
{
    HWND hWnd = CreateChild(hParent, lpszClass, ES_MULTILINE | ES_READONLY, hFont, 2);
    if (hWnd == NULL)
        return NULL;
    SETTEXTEX st = { ST_DEFAULT, CP_ACP };
    ::SendMessageA(hWnd, EM_SETTEXTEX, (WPARAM)&st, (LPARAM)rtf.c_str());
    return hWnd;
}

// The paints of a large text at two sizes, in milliseconds: the medians of the first paints (each
// of a new control, which also reads the text and meets its fonts) and of the repaints after them.
// The sizes take turns round by round, so that the factor between them sees the same load on a
// busy machine. A size whose first paint took more than five seconds is painted once.
void MeasureLargeCase(HWND hParent, HFONT hFont, const std::string (&markups)[2], double aMs[2], double aFirstMs[2],
                      bool bProfile)
{
    const int ROUNDS = 9;
    std::vector<double> firsts[2], repaints[2];
    for (int nRound = 0; nRound < ROUNDS; nRound++)
    {
        for (int i = 0; i < 2; i++)
        {
            if (!firsts[i].empty() && firsts[i].back() > 5000.0)
                continue;
            CMarkupProbe ctl;
            ctl.SubclassWindow(CreateChild(hParent, "STATIC", 0, hFont));
            ctl.SetMargins(10, 20);
            bool bProfiled = bProfile && i == 1 && nRound == 0;
            if (bProfiled)
            {
                CPaintProfile::Reset();
                CPaintProfile::Start();
            }
            LARGE_INTEGER t0, t1;
            ::QueryPerformanceCounter(&t0);
            ctl.SetWindowText(markups[i].c_str());  // paints at once
            ::QueryPerformanceCounter(&t1);
            double dFirst = Milliseconds(t0, t1);
            firsts[i].push_back(dFirst);
            if (bProfiled)
            {
                CPaintProfile::Stop();
                printf("first paint of %u bytes, profiled\n", (unsigned)markups[i].size());
                CPaintProfile::Print(1, dFirst);
            }
            int nRepeats = dFirst > 5000.0 ? 0 : std::max(3, std::min(REPEATS / ROUNDS, (int)(400.0 / dFirst)));
            for (int n = 0; n < nRepeats; n++)
            {
                ::QueryPerformanceCounter(&t0);
                ::InvalidateRect(ctl.m_hWnd, NULL, TRUE);
                ::UpdateWindow(ctl.m_hWnd);
                ::QueryPerformanceCounter(&t1);
                repaints[i].push_back(Milliseconds(t0, t1));
                Pump();
            }
            ctl.DestroyWindow();
        }
    }
    for (int i = 0; i < 2; i++)
    {
        aFirstMs[i] = Median(firsts[i]);
        aMs[i] = repaints[i].empty() ? aFirstMs[i] : Median(repaints[i]);
    }
}

// Median time of one move of the mouse over the control (WM_MOUSEMOVE and the WM_SETCURSOR after
// it) in milliseconds, with the cursor over the control's left margin, where no link lies: the hit
// test looks at every link laid out to find none.
double MeasureHover(HWND hParent, HFONT hFont, const std::string& markup, int* pnLinks)
{
    HWND hWnd = CreateChild(hParent, "STATIC", 0, hFont);
    CMarkupProbe ctl;
    ctl.SubclassWindow(hWnd);
    ctl.SetMargins(10, 20);
    ctl.SetWindowText(markup.c_str());
    *pnLinks = ctl.LinkCount();
    POINT pt = { 5, 5 };
    ::ClientToScreen(hWnd, &pt);
    ::SetCursorPos(pt.x, pt.y);
    Pump();
    std::vector<double> times;
    LARGE_INTEGER t0, t1;
    for (int i = 0; i < 50; i++)
    {
        ::QueryPerformanceCounter(&t0);
        ::SendMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5 + i % 2, 5));
        ::SendMessageA(hWnd, WM_SETCURSOR, (WPARAM)hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        ::QueryPerformanceCounter(&t1);
        times.push_back(Milliseconds(t0, t1));
    }
    ctl.DestroyWindow();
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Deeply nested tags: random opening tags (never closed) between short words, from a fixed seed.
std::string NestedTags(size_t nBytes)
{
    static const char* const s_apszTags[] = {
        "<b>", "<i>", "<u>", "<strike>", "<big>", "<small>", "<sub>", "<sup>", "<code>",
        "<font color=\"red\">", "<font size=\"+1\">", "<font face=\"Courier New\" bgcolor=\"#ffffe0\">",
        "<a href=\"app:x\">",
    };
    std::mt19937 rng(13);
    std::string text;
    while (text.size() < nBytes)
    {
        text += s_apszTags[rng() % (sizeof(s_apszTags) / sizeof(s_apszTags[0]))];
        text += std::string(1 + rng() % 6, (char)('a' + rng() % 26)) + " ";
    }
    return text;
}

bool HasSwitch(int argc, char** argv, const char* pszSwitch)
{
    for (int i = 1; i < argc; i++)
    {
        if (strcmp(argv[i], pszSwitch) == 0)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    theApp.InitApplication(::GetModuleHandleA(NULL));
    bool bProfile = HasSwitch(argc, argv, "--profile");
    bool bOnlyNew = HasSwitch(argc, argv, "--only-new");
    bool bOnlyTable = HasSwitch(argc, argv, "--table");
    bool bOnlyScripts = HasSwitch(argc, argv, "--scripts");
    bool bOnlyLarge = HasSwitch(argc, argv, "--large");
    if (bProfile && !CPaintProfile::Install())
        return 1;
    LPCTSTR lpszRichEdit = "RICHEDIT50W";
    if (::LoadLibraryA("msftedit.dll") == NULL)
    {
        ::LoadLibraryA("riched20.dll");
        lpszRichEdit = "RichEdit20A";
    }

    CHostWnd wnd;
    wnd.Create();
    Pump();
    LOGFONTA lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = -13;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    HFONT hFont = ::CreateFontIndirectA(&lf);
    const MORE_FIGURES_INPUT more = { hFont, lpszRichEdit, s_szEveryTag, s_szEveryTagGreek, ToRtf, StripTags };
    if (bOnlyScripts)
    {
        wnd.ShowWindow(SW_HIDE);
        RunScriptFigures(hFont, lpszRichEdit);
        ::DeleteObject(hFont);
        wnd.DestroyWindow();
        return 0;
    }
    if (bOnlyNew)
    {
        wnd.ShowWindow(SW_HIDE);
        RunMoreFigures(more);
        ::DeleteObject(hFont);
        wnd.DestroyWindow();
        return 0;
    }

    // The aims: the markup control against the plain STATIC (sample tip) and against RichEdit.
    struct CASE
    {
        const char* pszName;
        std::string markup;
        bool bRichEdit;
        bool bUnicode;      // UTF-8, set with the wide setter
        double dStaticAim;  // 0: none
        double dRichAim;
    };
    const std::string strTenKB = Repeat(s_szEveryTag, 10 * 1024);
    const CASE cases[] = {
        { "(a) sample tip 1", s_szRecord1, true, false, 1.25, 0.9 },
        { "(b) every tag, 10 KB", strTenKB, true, false, 0, 0.9 },
        { "(c) every tag, 100 KB", Repeat(strTenKB, 100 * 1024), false, false, 0, 0 },
        { "(d) (b) in Greek, 10 KB", Repeat(s_szEveryTagGreek, 10 * 1024), false, true, 0, 0 },
    };

    printf("RichEdit class: %s; %d repaints per case, medians in ms\n", lpszRichEdit, REPEATS);
    printf("%-24s %8s %8s %8s %8s %13s %15s\n", "case", "bytes", "markup", "STATIC", "RichEdit", "markup/STATIC",
           "markup/RichEdit");
    double dMarkupB = 0;
    for (const CASE& c : cases)
    {
        if (bOnlyLarge)
            break;
        CMarkupProbe ctl;
        CreateMarkup(ctl, wnd.m_hWnd, hFont, c.markup, c.bUnicode);
        std::vector<HWND> windows = { ctl.m_hWnd, CreateStatic(wnd.m_hWnd, hFont, StripTags(c.markup), c.bUnicode) };
        HWND hRich = c.bRichEdit ? CreateRichEdit(wnd.m_hWnd, hFont, lpszRichEdit, ToRtf(c.markup)) : NULL;
        if (hRich != NULL)
            windows.push_back(hRich);
        std::vector<double> medians = MedianRepaints(windows);
        double dMarkup = medians[0], dStatic = medians[1], dRich = hRich != NULL ? medians[2] : 0;
        // The repaints above draw from the calls the pass before kept; the whole pass, as after a
        // change, is shown beside them for the cases with aims.
        std::vector<double> passes;
        if (c.dStaticAim > 0 || c.dRichAim > 0)
            passes = MedianRepaints(windows, &ctl);
        if (bProfile)
        {
            printf("%s: markup control, profiled\n", c.pszName);
            ProfileMarkup(ctl.m_hWnd, c.markup);
        }
        for (size_t w = 1; w < windows.size(); w++)
            ::DestroyWindow(windows[w]);
        ctl.DestroyWindow();
        if (c.markup.size() > 5000 && c.markup.size() < 50000 && !c.bUnicode)
            dMarkupB = dMarkup;
        char szRich[32] = "-", szRichRatio[32] = "-";
        if (dRich > 0)
        {
            sprintf(szRich, "%.3f", dRich);
            sprintf(szRichRatio, "%.2f", dMarkup / dRich);
        }
        printf("%-24s %8u %8.3f %8.3f %8s %13.2f %15s\n", c.pszName, (unsigned)c.markup.size(), dMarkup, dStatic,
               szRich, dMarkup / dStatic, szRichRatio);
        if (c.dStaticAim > 0)
            printf("%-24s markup/STATIC %.2f, aim <= %.2f: %s\n", "", dMarkup / dStatic, c.dStaticAim,
                   dMarkup / dStatic <= c.dStaticAim ? "met" : "MISSED");
        if (c.dRichAim > 0 && dRich > 0)
            printf("%-24s markup/RichEdit %.2f, aim <= %.2f: %s\n", "", dMarkup / dRich, c.dRichAim,
                   dMarkup / dRich <= c.dRichAim ? "met" : "MISSED");
        if (!passes.empty())
        {
            printf("%-24s whole pass %.3f ms: markup/STATIC %.2f", "", passes[0], passes[0] / passes[1]);
            if (passes.size() > 2 && passes[2] > 0)
                printf(", markup/RichEdit %.2f", passes[0] / passes[2]);
            printf(" (shown)\n");
        }
        if (c.markup.size() >= 50000 && dMarkupB > 0)
            printf("%-24s %.2f, aim <= 11: %s\n", "growth (c)/(b)", dMarkup / dMarkupB,
                   dMarkup / dMarkupB <= 11 ? "met" : "MISSED");
        if (c.bUnicode && dMarkupB > 0)
            printf("%-24s %.2f   (aim: shown; the ANSI cases within 5 %% of before)\n", "Unicode (d)/(b)", dMarkup / dMarkupB);
    }

    if (bOnlyTable)
    {
        ::DeleteObject(hFont);
        wnd.DestroyWindow();
        return 0;
    }

    // Large and hostile texts: each 1 MB paint under 0.5 s, and ten times the text at most about ten
    // times the time (linear; 11 leaves room for noise, as the growth aim above).
    struct LARGE_CASE
    {
        const char* pszName;
        std::string piece;  // repeated; empty for the nested tags
    };
    const LARGE_CASE largeCases[] = {
        { "<font  never closed", "<font " },
        { "lone '<'", "<" },
        { "<font size=\"+1\">x", "<font size=\"+1\">x" },
        { "<hr> repeated", "<hr>" },
        { "nested random tags", "" },
        { "<b>x</b>", "<b>x</b>" },
        { "link every 15 bytes", "<a href=x>y</a>" },
    };
    printf("\n%-22s %21s %21s %13s %13s\n", "large text, ms", "100 KB: repaint first", "1 MB: repaint first",
           "1 MB aim <500", "factor <=11");
    printf("%-22s %21s %21s %13s %13s\n", "", "", "", "repaint first", "repaint first");
    for (const LARGE_CASE& c : largeCases)
    {
        double aMs[2], aFirstMs[2];
        std::string markups[2];
        for (int i = 0; i < 2; i++)
        {
            size_t nBytes = i == 0 ? 100000 : 1000000;
            markups[i] = c.piece.empty() ? NestedTags(nBytes) : Repeat(c.piece, nBytes);
        }
        MeasureLargeCase(wnd.m_hWnd, hFont, markups, aMs, aFirstMs, bProfile);
        printf("%-22s %10.1f %10.1f %10.1f %10.1f %6s %6s %6.2f %6.2f\n", c.pszName, aMs[0], aFirstMs[0], aMs[1],
               aFirstMs[1], aMs[1] < 500 ? "met" : "MISSED", aFirstMs[1] < 500 ? "met" : "MISSED", aMs[1] / aMs[0],
               aFirstMs[1] / aFirstMs[0]);
    }

    if (bOnlyLarge)
    {
        ::DeleteObject(hFont);
        wnd.DestroyWindow();
        return 0;
    }

    int nLinks = 0;
    double dHover = MeasureHover(wnd.m_hWnd, hFont, Repeat("<a href=x>y</a>", 1000000), &nLinks);
    printf("\nhover (a mouse move and its cursor request) over %d links: %.3f ms (aim < 0.5 ms: %s)\n", nLinks, dHover,
           dHover < 0.5 ? "met" : "MISSED");

    wnd.ShowWindow(SW_HIDE);
    RunMoreFigures(more);
    RunScriptFigures(hFont, lpszRichEdit);

    ::DeleteObject(hFont);
    wnd.DestroyWindow();
    return 0;
}
