// ScriptFigures.cpp: RunScriptFigures. Texts without spaces (Japanese), right to left and joined
// (Arabic) and shaped (Hindi), each with a bold word and a link in every paragraph, through the
// markup control's public API; RichEdit shows the same text as RTF with the same formatting.
#include "afxwin.h"
#include "MarkupDocument.h"
#include "ScriptFigures.h"
#include "BenchUtil.h"
#include "Utf8Text.h"
#include <richedit.h>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Size of one control in pixels. CreateHost and CreateChild both place controls in slots of CX +
// 20, so the two stay side by side only while they use the same formula.
const int CX = 380, CY = 150;
// Per script this gives 15 * 6 = 90 repaint samples and 15 text-setting samples for each control.
const int ROUNDS = 15, REPEATS = 6, WARM_UP = 1;

struct SCRIPT_CASE
{
    const char* pszName;
    const char* pszFace;       // the face RichEdit is given for the script: it picks none by itself
    const char* pszParagraph;  // UTF-8 markup: text, <b> and a link
};

// The tags here must be spelled exactly as in the table in ToRtf; one it does not list would reach
// RichEdit as visible text.
const SCRIPT_CASE s_aCases[] = {
    { "Japanese, 10 KB", "WenQuanYi Micro Hei",
      "今日のヒント：この<b>プログラム</b>は日本語のテキストを正しく折り返すことができます。"
      "<a href=\"app:x\">詳しくはこちら</a>をご覧ください。句読点の前では改行しません。<br>" },
    { "Arabic, 10 KB", "DejaVu Sans",
      "مرحبا بك في <b>برنامج</b> النصائح اليومية. اضغط على <a href=\"app:x\">هذا الرابط</a> "
      "لتعرف المزيد عن هذا البرنامج الصغير. <br>" },
    { "Hindi, 10 KB", "Lohit Devanagari",
      "नमस्ते, यह <b>दिन</b> की युक्ति है। हिन्दी पाठ को सही ढंग से आकार दिया जाना चाहिए और "
      "<a href=\"app:x\">यहाँ क्लिक करें</a> पंक्तियाँ सही जगह टूटनी चाहिए। <br>" },
};

double NowMs()
{
    LARGE_INTEGER freq, t;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&t);
    // The multiplication is done in double, so a large counter value cannot overflow before the
    // division.
    return 1000.0 * (double)t.QuadPart / (double)freq.QuadPart;
}

// The markup's text and formatting as RTF in the script's face, non-ASCII characters as \u escapes.
std::string ToRtf(const std::wstring& markup, const char* pszFace)
{
    // \fs counts half points, so \fs20 is 10 points.
    std::string rtf = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 ") + pszFace + ";}}\\f0\\fs20 ";
    // No increment here: a matched tag advances i by its length, anything else by one character.
    for (size_t i = 0; i < markup.size();)
    {
        // The space ending each control word is its delimiter, which RTF swallows, so no extra
        // blank appears in the text.
        static const struct { const wchar_t* pszTag; const char* pszRtf; } s_aTags[] = {
            { L"<b>", "\\b " }, { L"</b>", "\\b0 " }, { L"<br>", "\\line " }, { L"<a href=\"app:x\">", "\\ul " },
            { L"</a>", "\\ulnone " },
        };
        bool bTag = false;
        for (const auto& tag : s_aTags)
        {
            size_t n = wcslen(tag.pszTag);
            if (markup.compare(i, n, tag.pszTag) == 0)
            {
                rtf += tag.pszRtf;
                i += n;
                bTag = true;
                break;
            }
        }
        if (bTag)
            continue;
        wchar_t ch = markup[i++];
        char sz[16];
        // ASCII goes through unescaped, so the markup must hold no backslash or brace, which RTF
        // reads as syntax.
        if (ch < 0x80)
            rtf += (char)ch;
        else
        {
            sprintf(sz, "\\u%d?", (int)(short)ch);
            rtf += sz;
        }
    }
    return rtf + "}";
}

HWND CreateHost()
{
    LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    HWND hHost = ::CreateWindowExA(0, lpszClass, "script figures", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                   40, 40, 2 * (CX + 20) + 40, CY + 80, NULL, NULL, ::GetModuleHandleA(NULL), NULL);
    Pump();
    return hHost;
}

// Slot 0 starts at x = 20 and slot 1 at 20 + 400 = 420. Returns NULL if the window cannot be
// created.
HWND CreateChild(HWND hHost, LPCSTR lpszClass, DWORD dwStyle, HFONT hFont, int nSlot)
{
    HWND hWnd = ::CreateWindowExA(0, lpszClass, "", WS_CHILD | WS_VISIBLE | dwStyle, 20 + nSlot * (CX + 20), 20, CX, CY,
                                  hHost, NULL, ::GetModuleHandleA(NULL), NULL);
    if (hWnd != NULL)
        ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)hFont, FALSE);
    return hWnd;
}

void SetRichText(HWND hRich, const std::string& rtf)
{
    // ST_DEFAULT replaces the whole content, so each round starts from the same text instead of
    // appending. The final UpdateWindow brings the paint into the caller's timing, as the markup
    // control paints within its setter.
    SETTEXTEX st = { ST_DEFAULT, CP_ACP };
    ::SendMessageA(hRich, EM_SETTEXTEX, (WPARAM)&st, (LPARAM)rtf.c_str());
    ::UpdateWindow(hRich);
}

// UpdateWindow sends WM_PAINT directly and returns after it is handled, so the interval covers the
// whole paint. It does nothing without an invalid region, so InvalidateRect has to come first.
double TimeRepaint(HWND hWnd)
{
    double t0 = NowMs();
    ::InvalidateRect(hWnd, NULL, TRUE);
    ::UpdateWindow(hWnd);
    return NowMs() - t0;
}

struct FIGURES
{
    std::vector<double> aRepaint[2], aSet[2];  // markup, RichEdit
};

// The two controls take turns round by round, so that both see the same load on the machine.
FIGURES Measure(HWND hHost, HFONT hFont, LPCSTR lpszRichEdit, const std::wstring& markup, const char* pszFace)
{
    FIGURES figures;
    // Converted once, ahead of the rounds, so that building the RTF is in none of the timings.
    const std::string rtf = ToRtf(markup, pszFace);
    CMarkupStatic ctl;
    ctl.SubclassWindow(CreateChild(hHost, "STATIC", 0, hFont, 0));
    ctl.SetMargins(10, 20);
    HWND hRich = CreateChild(hHost, lpszRichEdit, ES_MULTILINE | ES_READONLY, hFont, 1);
    for (int nRound = 0; nRound < ROUNDS; nRound++)
    {
        double t0 = NowMs();
        ctl.SetWindowTextW(markup.c_str());  // paints at once
        figures.aSet[0].push_back(NowMs() - t0);
        // Messages are pumped between the timed sections, never inside one.
        Pump();
        t0 = NowMs();
        SetRichText(hRich, rtf);
        figures.aSet[1].push_back(NowMs() - t0);
        Pump();
        // The first of the seven passes follows the text change and is dropped; the other six are
        // kept.
        for (int i = 0; i < WARM_UP + REPEATS; i++)
        {
            double dMarkup = TimeRepaint(ctl.m_hWnd);
            Pump();
            double dRich = TimeRepaint(hRich);
            Pump();
            if (i >= WARM_UP)
            {
                figures.aRepaint[0].push_back(dMarkup);
                figures.aRepaint[1].push_back(dRich);
            }
        }
    }
    ::DestroyWindow(hRich);
    // Destroyed while ctl still exists, since the window is subclassed to it; this also frees slot
    // 0 for the next script.
    ctl.DestroyWindow();
    return figures;
}

const char* MetOrMissed(bool bMet)
{
    return bMet ? "met" : "MISSED";
}
}  // namespace

void RunScriptFigures(HFONT hFont, LPCSTR lpszRichEdit)
{
    HWND hHost = CreateHost();
    printf("\nscripts against %s, medians in ms         markup  RichEdit  ratio   aim\n", lpszRichEdit);
    for (const SCRIPT_CASE& c : s_aCases)
    {
        std::string strParagraph(c.pszParagraph);
        // The 10 KB are UTF-8 bytes. Japanese characters take three bytes each, so that text has
        // far fewer characters than its size suggests.
        std::string strText = Repeat(strParagraph, 10 * 1024);
        std::wstring markup = Utf8ToUtf16(strText.data(), (int)strText.size());
        FIGURES f = Measure(hHost, hFont, lpszRichEdit, markup, c.pszFace);
        double dRepaint = Median(f.aRepaint[0]), dRichRepaint = Median(f.aRepaint[1]);
        double dSet = Median(f.aSet[0]), dRichSet = Median(f.aSet[1]);
        // The ratio is markup time over RichEdit time, so lower is better: 1.7 ms against 2.0 ms
        // gives 0.85 and meets the aim of 0.9.
        printf("%-16s repaint                    %8.3f %8.3f %6.2f  <= 0.9: %s\n", c.pszName, dRepaint, dRichRepaint,
               dRepaint / dRichRepaint, MetOrMissed(dRepaint <= 0.9 * dRichRepaint));
        printf("%-16s paint that sets the text   %8.3f %8.3f %6.2f  <= 1.5: %s\n", "", dSet, dRichSet, dSet / dRichSet,
               MetOrMissed(dSet <= 1.5 * dRichSet));
    }
    ::DestroyWindow(hHost);
}
