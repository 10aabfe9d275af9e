// markup_paint: median time of one whole repaint (InvalidateRect + UpdateWindow) of a 380x150
// control showing a tip: the markup control, a plain STATIC with the same text without tags, and a
// RichEdit control with the same text as RTF, all measured in the same run with the same font.
// With --profile it then shows, per markup case, where the time of a repaint goes.
#include "afxwin.h"
#include "MarkupStatic.h"
#include "PaintProfile.h"
#include <richedit.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

CWinApp theApp("markup_paint");

namespace
{
const int CX = 380, CY = 150;
const int REPEATS = 300;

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

std::string Repeat(const std::string& s, size_t nBytes)
{
    std::string result;
    while (result.size() < nBytes)
        result += s;
    return result;
}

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

// The control with its entity replacement and word layout open to the profile.
class CMarkupProbe : public CMarkupStatic
{
public:
    using CMarkupStatic::ReplaceEntities;

    // Runs the word layout alone on lines that take each of its ways of measuring, so that the
    // profile knows its measurements from those of the link hot spots.
    void TeachWordLayout()
    {
        CClientDC dcWindow(this);
        CPaintProfile::LearnWordLayout(TRUE);
        RECT rc = { 0, 0, 60, 400 };
        m_nCurrentY = 0;
        DrawRun(dcWindow.m_hDC, "two words and a longer line of words that wraps", rc, 0);
        DrawRun(dcWindow.m_hDC, "   averyveryverylongword", rc, 20);  // leading spaces alone on a line
        CPaintProfile::LearnWordLayout(FALSE);
    }
};

class CHostWnd : public CWnd
{
public:
    BOOL Create()
    {
        LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        return CreateEx(0, lpszClass, "markup_paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                        40, 40, CX + 60, CY + 80, NULL, NULL);
    }
};

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Median of REPEATS whole repaints of the window, in milliseconds.
double MedianRepaint(HWND hWnd)
{
    LARGE_INTEGER freq, t0, t1;
    ::QueryPerformanceFrequency(&freq);
    std::vector<double> times;
    for (int i = 0; i < REPEATS + 10; i++)
    {
        ::QueryPerformanceCounter(&t0);
        ::InvalidateRect(hWnd, NULL, TRUE);
        ::UpdateWindow(hWnd);
        ::QueryPerformanceCounter(&t1);
        if (i >= 10)  // the first ones warm caches up
            times.push_back(1000.0 * (t1.QuadPart - t0.QuadPart) / freq.QuadPart);
        Pump();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

HWND CreateChild(HWND hParent, LPCTSTR lpszClass, DWORD dwStyle, HFONT hFont)
{
    HWND hWnd = ::CreateWindowExA(0, lpszClass, "", WS_CHILD | WS_VISIBLE | dwStyle, 20, 20, CX, CY, hParent,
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
        CMarkupProbe::ReplaceEntities(strMarkup);
    ::QueryPerformanceCounter(&t1);
    printf("  %-26s %29.1f\n", "of it ReplaceEntities", 1000.0 * Milliseconds(t0, t1) / REPEATS);
}

double MeasureMarkup(HWND hParent, HFONT hFont, const std::string& markup, bool bProfile)
{
    HWND hWnd = CreateChild(hParent, "STATIC", 0, hFont);
    CMarkupProbe ctl;
    ctl.SubclassWindow(hWnd);
    ctl.SetMargins(10, 20);
    ctl.SetWindowText(markup.c_str());
    double dMedian = MedianRepaint(hWnd);
    if (bProfile)
    {
        ctl.TeachWordLayout();
        ProfileMarkup(hWnd, markup);
    }
    ctl.DestroyWindow();
    return dMedian;
}

double MeasureStatic(HWND hParent, HFONT hFont, const std::string& text)
{
    HWND hWnd = CreateChild(hParent, "STATIC", SS_LEFT, hFont);
    ::SetWindowTextA(hWnd, text.c_str());
    double dMedian = MedianRepaint(hWnd);
    ::DestroyWindow(hWnd);
    return dMedian;
}

double MeasureRichEdit(HWND hParent, HFONT hFont, LPCTSTR lpszClass, const std::string& rtf)
{
    HWND hWnd = CreateChild(hParent, lpszClass, ES_MULTILINE | ES_READONLY, hFont);
    if (hWnd == NULL)
        return 0;
    SETTEXTEX st = { ST_DEFAULT, CP_ACP };
    ::SendMessageA(hWnd, EM_SETTEXTEX, (WPARAM)&st, (LPARAM)rtf.c_str());
    double dMedian = MedianRepaint(hWnd);
    ::DestroyWindow(hWnd);
    return dMedian;
}
}  // namespace

int main(int argc, char** argv)
{
    theApp.InitApplication(::GetModuleHandleA(NULL));
    bool bProfile = argc > 1 && strcmp(argv[1], "--profile") == 0;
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

    struct CASE
    {
        const char* pszName;
        std::string markup;
        bool bRichEdit;
    };
    const std::string strTenKB = Repeat(s_szEveryTag, 10 * 1024);
    const CASE cases[] = {
        { "(a) sample tip 1", s_szRecord1, true },
        { "(b) every tag, 10 KB", strTenKB, true },
        { "(c) every tag, 100 KB", Repeat(strTenKB, 100 * 1024), false },
    };

    printf("RichEdit class: %s; %d repaints per case, medians in ms\n", lpszRichEdit, REPEATS);
    printf("%-24s %8s %8s %8s %8s %12s %14s\n", "case", "bytes", "markup", "STATIC", "RichEdit", "markup/STATIC",
           "markup/RichEdit");
    double dMarkupB = 0;
    for (const CASE& c : cases)
    {
        if (bProfile)
            printf("%s: markup control, profiled\n", c.pszName);
        double dMarkup = MeasureMarkup(wnd.m_hWnd, hFont, c.markup, bProfile);
        double dStatic = MeasureStatic(wnd.m_hWnd, hFont, StripTags(c.markup));
        double dRich = c.bRichEdit ? MeasureRichEdit(wnd.m_hWnd, hFont, lpszRichEdit, ToRtf(c.markup)) : 0;
        if (c.markup.size() > 5000 && c.markup.size() < 50000)
            dMarkupB = dMarkup;
        char szRich[32] = "-", szRichRatio[32] = "-";
        if (dRich > 0)
        {
            sprintf(szRich, "%.3f", dRich);
            sprintf(szRichRatio, "%.2f", dMarkup / dRich);
        }
        printf("%-24s %8u %8.3f %8.3f %8s %12.2f %14s\n", c.pszName, (unsigned)c.markup.size(), dMarkup, dStatic,
               szRich, dMarkup / dStatic, szRichRatio);
        if (c.markup.size() >= 50000 && dMarkupB > 0)
            printf("%-24s %.2f\n", "growth (c)/(b)", dMarkup / dMarkupB);
    }
    ::DeleteObject(hFont);
    wnd.DestroyWindow();
    return 0;
}
