// RobustnessTests.cpp: random markup of any bytes paints, ends and leaks nothing
#include "MarkupTestUtil.h"
#include <atomic>
#include <random>
#include <thread>

namespace
{
const char* const s_apszPieces[] = {
    "<b>", "</b>", "<I>", "</i>", "<u>", "</U>", "<strike>", "</strike>", "<big>", "</big>", "<small>",
    "</small>", "<sub>", "</sub>", "<sup>", "</sup>", "</font>", "<code>", "</code>", "</a>", "<br>", "<BR>",
    "<hr>", "<hr size=", "<HR SIZE=\"", "<font", "<FONT ", "<a href=", "<A HREF=\"app:x\">", "color=", "bgcolor=",
    "face=", "size=", "\"", "\"+", "\"-", "'", "=", ">", "<", "</", " ", "  ", "\r\n", "\n", "\r", "&amp;",
    "&lt;", "&gt;", "&nbsp;", "&bull;", "&trade;", "&", ";", "&amp", "#ff9900", "red", "255,0,0", "Courier New",
    "word", "longer words ", "99999999999", "-2147483648", "2147483647", "+40", "0",
};

// One random text: pieces of markup, attribute values, entities, raw bytes and long words.
std::string RandomMarkup(std::mt19937& rng)
{
    std::string text;
    int nPieces = (int)(rng() % 40);
    for (int i = 0; i < nPieces; i++)
    {
        switch (rng() % 6)
        {
        case 0:
        case 1:
        case 2:
            text += s_apszPieces[rng() % (sizeof(s_apszPieces) / sizeof(s_apszPieces[0]))];
            break;
        case 3:
            text += (char)(1 + rng() % 255);
            break;
        case 4:
            text += std::string(1 + rng() % 12, (char)('a' + rng() % 26)) + " ";
            break;
        case 5:
            if (rng() % 20 == 0)
                text += std::string(500 + rng() % 3000, (char)(1 + rng() % 255));  // a very long word or line
            else
                text += std::to_string((int)(rng() % 200) - 50);
            break;
        }
    }
    return text;
}

DWORD GdiObjects()
{
    return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
}
}  // namespace

TEST(MarkupRobustness, RandomMarkupPaintsEndsAndLeaksNothing)
{
    CMarkupHost host;
    CMarkupProbe& ctl = host.m_ctl;
    ctl.SetMargins(10, 20);

    CClientDC dcWindow(&ctl);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&dcWindow));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dcWindow, 380, 150));
    CBitmap* pOldBitmap = dc.SelectObject(&bitmap);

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

    std::mt19937 rng(20240611);
    ctl.SetRawText("<b>warm up</b> <a href=x>link</a>");
    ctl.PaintPass(&dc);
    const DWORD dwObjectsBefore = GdiObjects();
    const int nTexts = 20000;
    for (int i = 0; i < nTexts; i++)
    {
        strCurrent = RandomMarkup(rng);
        ctl.SetRawText(strCurrent.c_str());
        ctl.PaintPass(&dc);
        ASSERT_EQ(ctl.m_aLinkRects.GetSize(), ctl.m_aLinkURLs.GetSize()) << i;
        for (int j = 0; j < ctl.m_aLinkRects.GetSize(); j++)
            ASSERT_NE(ctl.m_aLinkRects[j], nullptr);
        EXPECT_FALSE(ctl.m_bLineBreakRun);
        EXPECT_EQ(ctl.m_nHorizontalRules, 0);
        nDone = i + 1;
        if (i % 1000 == 999)
        {
            ASSERT_LE(GdiObjects(), dwObjectsBefore + 2) << "after " << i + 1 << " texts";
        }
    }
    bFinished = true;
    watchdog.join();
    EXPECT_LE(GdiObjects(), dwObjectsBefore + 2);
    // The window's own paints of the last text work too.
    ctl.Invalidate();
    ctl.UpdateWindow();
    dc.SelectObject(pOldBitmap);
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
        EXPECT_EQ(ctl.m_nCurrentY, c.nY) << c.pszText;
    }
}
