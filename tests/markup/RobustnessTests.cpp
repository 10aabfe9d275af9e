// RobustnessTests.cpp: random markup of any bytes paints, ends and leaks nothing
#include "MarkupTestUtil.h"
#include "MarkupFonts.h"
#include "DrawingCorpus.h"
#include "GdiCounting.h"
#include "Utf8Text.h"
#include <atomic>
#include <random>
#include <thread>

namespace
{
// A control of the size of the host's and a memory DC of that size to run its passes in.
struct CPassTarget
{
    CMarkupHost host;
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOldBitmap = NULL;

    CPassTarget()
    {
        host.m_ctl.SetMargins(10, 20);
        CClientDC dcWindow(&host.m_ctl);
        if (dc.CreateCompatibleDC(&dcWindow) && bitmap.CreateCompatibleBitmap(&dcWindow, 380, 150))
            pOldBitmap = dc.SelectObject(&bitmap);
    }
    ~CPassTarget()
    {
        if (pOldBitmap != NULL)
            dc.SelectObject(pOldBitmap);
    }
    bool IsReady() const { return pOldBitmap != NULL; }
};
}  // namespace

TEST(MarkupRobustness, RandomMarkupPaintsEndsAndLeaksNothing)
{
    CPassTarget target;
    ASSERT_TRUE(target.IsReady());
    CMarkupProbe& ctl = target.host.m_ctl;
    CDC& dc = target.dc;

    // A pass that does not end stops the program with the text that caused it.
    std::atomic<int> nDone(0);
    std::atomic<bool> bFinished(false);
    std::string strCurrent;
    std::thread watchdog([&] {
        int nLast = -1;
        DWORD dwLast = ::GetTickCount();
        while (!bFinished)
        {
            ::Sleep(200);
            if (nDone != nLast)
            {
                nLast = nDone;
                dwLast = ::GetTickCount();
            }
            else if (::GetTickCount() - dwLast > 30000)
            {
                fprintf(stderr, "paint of text %d did not end:", nLast);
                for (unsigned char ch : strCurrent.substr(0, 2000))
                    fprintf(stderr, ch >= 0x20 && ch < 0x7F ? "%c" : "\\x%02X", ch);
                fprintf(stderr, "\n");
                fflush(stderr);
                ::ExitProcess(3);
            }
        }
    });

    CGdiCounting counting;
    ASSERT_TRUE(counting.IsActive());
    std::mt19937 rng(20240611);
    ctl.SetRawText("<b>warm up</b> <a href=x>link</a>");
    ctl.PaintPass(&dc);
    // The thread's controls share at most MAX_HANDLES fonts, kept from one paint to the next.
    ctl.SetWindowText("");
    const int nObjectsBefore = CGdiCounting::Live();
    // Text is measured in one memory DC, the covering faces in one more.
    const int nDCsBefore = CGdiCounting::LiveDCs();
    // The count sees the control's own creations: a text with a rule makes a pen and fonts.
    int nCreatedBefore = CGdiCounting::Created();
    ctl.SetRawText("<hr><i>x</i>");
    ctl.PaintPass(&dc);
    ASSERT_GE(CGdiCounting::Created(), nCreatedBefore + 2);
    ASSERT_LE(CGdiCounting::Live(), nObjectsBefore + CMarkupFontCache::MAX_HANDLES);
    const int nTexts = 20000;
    for (int i = 0; i < nTexts; i++)
    {
        strCurrent = RandomMarkup(rng);
        ctl.SetRawText(strCurrent.c_str());
        ctl.PaintPass(&dc);
        for (int j = 0; j < ctl.GetLinkCount(); j++)
            ASSERT_NE(ctl.GetLink(j), nullptr);
        ASSERT_LE(CGdiCounting::Live(), nObjectsBefore + CMarkupFontCache::MAX_HANDLES) << "after text " << i;
        ASSERT_LE(CGdiCounting::LiveDCs(), nDCsBefore + 2) << "after text " << i;
        nDone = i + 1;
    }
    bFinished = true;
    watchdog.join();
    ctl.SetWindowText("");
    EXPECT_LE(CGdiCounting::Live(), nObjectsBefore + CMarkupFontCache::MAX_HANDLES);
    // The window's own paints of the last text work too.
    ctl.Invalidate();
    ctl.UpdateWindow();
}

TEST(MarkupRobustness, ExtremeSizesSaturateInsteadOfOverflowing)
{
    CMarkupHost host;
    CMarkupProbe& ctl = host.m_ctl;
    struct { const char* pszText; int nHeight; } heights[] = {
        { "<font size=\"+2147483647\"><big><big>x", INT_MIN },
        { "<font size=\"-2147483647\"><font size=\"-99\"><big>x", INT_MAX },
        { "<font size=\"99999999999999\"><small>x", INT_MIN + 1 },
    };
    for (const auto& c : heights)
    {
        ctl.SetRawText(c.pszText);
        CDrawing drawing = RecordPaint(ctl);
        ASSERT_EQ(drawing.texts.size(), 1u) << c.pszText;
        EXPECT_EQ(drawing.texts[0].lf.lfHeight, c.nHeight) << c.pszText;
    }
    struct { const char* pszText; int nY; } rules[] = {
        { "<hr size=2147483647>a<hr>b<hr>c", INT_MAX },
        { "<hr size=-2147483647>a<hr>b<hr>c", INT_MIN },
    };
    for (const auto& c : rules)
    {
        ctl.SetRawText(c.pszText);
        RecordPaint(ctl);
        ctl.Control().WindowLayout().LayOutAll();
        EXPECT_EQ(ctl.Control().WindowLayout().GetEndY(), c.nY) << c.pszText;
    }
}

namespace
{
// Random markup of the random texts above, with characters of any plane, lone surrogates and
// character references of every kind put in at random places.
std::wstring RandomUnicodeMarkup(std::mt19937& rng)
{
    static const wchar_t* const s_apszInserts[] = {
        L"\u03B1\u03B2\u03B3 ", L"\u0416\u0451", L"\u017C\u00F3\u0142w", L"\u4E2D\u6587", L"\u05E9\u05DC\u05D5\u05DD",
        L"\xD83D\xDE00", L"\xD834\xDD1E", L"\xD835\xDC00", L"\xD800", L"\xDC00", L"\xDBFF\xDBFF", L"\uFFFD", L"\uFFFF",
        L"&#x1F600;", L"&#128512;", L"&#xD800;", L"&#65;", L"&#10;", L"&#60;b&#62;", L"&#x10FFFF;", L"&#x110000;",
        L"&#;", L"&#x;", L"&#", L"<font face=\"\u0108e\u0125a\">", L"<a href=\u20AC\u03B1>", L"\u0301\u0301",
    };
    std::string ansi = RandomMarkup(rng);
    std::wstring text(ansi.size() + 1, L'\0');
    text.resize(::MultiByteToWideChar(CP_ACP, 0, ansi.data(), (int)ansi.size(), &text[0], (int)text.size()));
    int nInserts = (int)(rng() % 12);
    for (int i = 0; i < nInserts; i++)
    {
        size_t nAt = text.empty() ? 0 : rng() % (text.size() + 1);
        text.insert(nAt, s_apszInserts[rng() % (sizeof(s_apszInserts) / sizeof(s_apszInserts[0]))]);
    }
    return text;
}
}  // namespace

// The same for Unicode text through the wide setter: every pass ends, the text read for a screen
// reader is whole UTF-8, and the faces made for missing characters go with the control.
TEST(MarkupRobustness, RandomUnicodeMarkupPaintsEndsAndLeaksNothing)
{
    CGdiCounting counting;
    ASSERT_TRUE(counting.IsActive());
    const int nObjectsBefore = CGdiCounting::Live();
    const int nDCsBefore = CGdiCounting::LiveDCs();
    {
        CPassTarget target;
        ASSERT_TRUE(target.IsReady());
        CMarkupProbe& ctl = target.host.m_ctl;
        std::mt19937 rng(20261222);
        for (int i = 0; i < 2000; i++)
        {
            std::wstring text = RandomUnicodeMarkup(rng);
            ctl.SetRawTextW(text.c_str());
            ctl.PaintPass(&target.dc);
            const CStringA& strRead = ctl.GetReadText();
            std::wstring read = Utf8ToUtf16(strRead, strRead.GetLength());
            ASSERT_EQ(Utf16ToUtf8(read.data(), (int)read.size()), std::string(strRead, strRead.GetLength())) << i;
            for (int j = 0; j < ctl.GetLinkCount(); j++)
                ASSERT_NE(ctl.GetLink(j), nullptr) << i;
        }
    }
    EXPECT_EQ(CGdiCounting::Live(), nObjectsBefore);
    EXPECT_EQ(CGdiCounting::LiveDCs(), nDCsBefore);
}

// A font of a pixel or two with a width makes this platform's metrics of some faces divide by
// zero; inside a paint that would leave the GDI lock held and the next call waiting for ever. The
// control never asks for such a font: texts that come to such sizes paint and the program goes on.
TEST(MarkupRobustness, TinyFontsWithAWidthPaintAndTheProgramGoesOn)
{
    std::atomic<bool> bFinished(false);
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !bFinished; i++)
            ::Sleep(100);
        if (!bFinished)
        {
            fprintf(stderr, "a paint of a tiny font did not end\n");
            fflush(stderr);
            ::ExitProcess(3);
        }
    });
    CMarkupHost host;
    LOGFONT lf;
    host.m_font.GetLogFont(&lf);
    lf.lfWidth = 5;
    host.m_ctl.SetLogFont(&lf);
    const char* const apszTexts[] = {
        "<font face=\"DejaVu Math TeX Gyre\" size=\"-14\">x</font>",
        "<font face=\"DejaVu Math TeX Gyre\" size=\"-15\">xx</font><font size=\"-16\">y</font>",
        "<font size=\"-14\">x&#x222B;&#x2A0C;y</font> <font size=\"-15\">&#x1D400;</font>",
    };
    for (const char* pszText : apszTexts)
    {
        host.m_ctl.SetWindowText(pszText);
        host.m_ctl.UpdateWindow();
        RecordPaint(host.m_ctl);
    }
    // The next GDI calls of the thread still answer.
    HDC hDC = ::CreateCompatibleDC(NULL);
    TEXTMETRICA tm;
    EXPECT_TRUE(::GetTextMetricsA(hDC, &tm));
    ::DeleteDC(hDC);
    bFinished = true;
    watchdog.join();
}
