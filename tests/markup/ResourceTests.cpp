// ResourceTests.cpp: what markup controls hold: GDI objects and DCs, and memory after a long text
#include "MarkupTestUtil.h"
#include "MarkupFonts.h"
#include "DrawingCorpus.h"
#include "EveryTagTip.h"
#include "GdiCounting.h"
#include "Utf8Text.h"
#include <memory>

namespace
{
// Bytes allocated on every heap of the process now.
long long AllocatedBytes()
{
    HANDLE ahHeaps[64];
    DWORD nHeaps = ::GetProcessHeaps(64, ahHeaps);
    long long nBytes = 0;
    for (DWORD i = 0; i < nHeaps && i < 64; i++)
    {
        if (!::HeapLock(ahHeaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry;
        entry.lpData = NULL;
        while (::HeapWalk(ahHeaps[i], &entry))
        {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                nBytes += entry.cbData;
        }
        ::HeapUnlock(ahHeaps[i]);
    }
    return nBytes;
}

std::string Repeat(const std::string& s, size_t nBytes)
{
    std::string result;
    while (result.size() < nBytes)
        result += s;
    return result;
}

// A Greek and Polish paragraph (UTF-8): letters the window's font may lack, drawn in covering faces.
const char s_szGreekPolish[] =
    "\xCE\x9F\xCE\xB9 \xCF\x83\xCF\x85\xCE\xBC\xCE\xB2\xCE\xBF\xCF\x85\xCE\xBB\xCE\xAD\xCF\x82 <b>\xCE\xAD\xCE\xBD\xCF\x84\xCE\xBF\xCE\xBD\xCE\xB5\xCF\x82</b>, "
    "<i>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84</i> <a href=\"app:x\">\xCE\xBB\xCE\xAF\xCE\xBD\xCE\xBA</a>";
}  // namespace

// 100 controls with the sample tips, a 10 KB text with every tag and a Greek and Polish text hold
// a bounded number of GDI objects and DCs between paints (the fonts of the thread's shared cache
// among them), and every one of them is gone with the controls.
TEST(MarkupResources, AHundredControlsHoldFewGdiObjectsAndLeaveNoneBehind)
{
    CGdiCounting counting;
    ASSERT_TRUE(counting.IsActive());
    const int nObjectsBefore = CGdiCounting::Live();
    const int nDCsBefore = CGdiCounting::LiveDCs();
    const int nControls = 100;
    {
        CRecorderWnd wndParent;
        wndParent.Create(TRUE, 0, 0, 1200, 900);
        CFont font;
        font.Attach(MakeFont("Tahoma", -13));
        std::vector<std::string> texts;
        std::string tips = ResourceBytes("SAMPLE_TIPS");
        for (size_t nStart = 0; nStart < tips.size();)
        {
            size_t nEnd = tips.find('\n', nStart);
            std::string line = tips.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
            nStart = nEnd == std::string::npos ? tips.size() : nEnd + 1;
            if (!line.empty() && line[0] != ';' && line[0] != ' ')
                texts.push_back(line);
        }
        ASSERT_GE(texts.size(), 3u);
        texts.push_back(Repeat(g_szEveryTagTip, 10000));
        std::vector<std::unique_ptr<CMarkupStatic>> controls;
        for (int i = 0; i < nControls; i++)
        {
            HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, (i % 10) * 118, (i / 10) * 88, 116, 86,
                                          wndParent.m_hWnd, NULL, ::GetModuleHandleA(NULL), NULL);
            ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)font.m_hObject, FALSE);
            controls.emplace_back(new CMarkupStatic());
            controls.back()->SubclassWindow(hWnd);
            if (i % 10 == 9)
                controls.back()->SetWindowTextW(Utf8ToUtf16(s_szGreekPolish, (int)strlen(s_szGreekPolish)).c_str());
            else
                controls.back()->SetWindowText(texts[i % texts.size()].c_str());
        }
        wndParent.UpdateWindow();
        PumpMessages(50);
        int nObjects = CGdiCounting::Live() - nObjectsBefore;
        int nDCs = CGdiCounting::LiveDCs() - nDCsBefore;
        printf("100 markup controls hold %d GDI objects and %d memory DCs (%.2f per control; the shared fonts: %d of at most %d)\n",
               nObjects, nDCs, (nObjects + nDCs) / (double)nControls, CMarkupFontCache::ForThread().GetHandleCount(),
               (int)CMarkupFontCache::MAX_HANDLES);
        EXPECT_LE(nObjects + nDCs, 40 * nControls);
        EXPECT_LE(CMarkupFontCache::ForThread().GetHandleCount(), (int)CMarkupFontCache::MAX_HANDLES);
        EXPECT_LE(nObjects, (int)CMarkupFontCache::MAX_HANDLES);
        EXPECT_LE(nDCs, 2);
        controls.clear();
        wndParent.DestroyWindow();
    }
    PumpMessages(20);
    EXPECT_EQ(CGdiCounting::Live(), nObjectsBefore);
    EXPECT_EQ(CGdiCounting::LiveDCs(), nDCsBefore);
}

namespace
{
// What a window keeps (in bytes) after a 1 MB text it was given is replaced by a short one, more
// than the same window that only ever had the short text; pfnSet sets a text.
template <class SET>
long long HeldAfterALongText(const std::string& longText, const std::string& shortText, SET fnSet, long long* pnLong)
{
    long long nFresh, nAfter;
    {
        CMarkupHost host;
        fnSet(host, shortText);
        PumpMessages(20);
        nFresh = AllocatedBytes();
    }
    PumpMessages(20);
    {
        CMarkupHost host;
        fnSet(host, longText);
        *pnLong = AllocatedBytes() - nFresh;
        fnSet(host, shortText);
        PumpMessages(20);
        nAfter = AllocatedBytes();
    }
    return nAfter - nFresh;
}
}  // namespace

// After a 1 MB text with a link every 15 bytes is replaced by a short one, the control holds
// within a few KB of what a control that never had the long text holds.
TEST(MarkupResources, ALongTextGivesItsMemoryBackWhenReplaced)
{
    const std::string shortText = "<b>short</b> text with <a href=\"app:x\">a link</a>";
    const std::string longText = Repeat("<a href=x>y</a> ", 1000000);
    CMarkupHost other;  // keeps the thread's font cache alive across the measurements
    other.m_ctl.SetWindowText(shortText.c_str());
    long long nLong = 0;
    long long nHeld = HeldAfterALongText(longText, shortText, [](CMarkupHost& host, const std::string& text) {
        host.m_ctl.SetWindowText(text.c_str());
        host.m_ctl.GetLink(host.m_ctl.GetLinkCount() - 1);
        host.m_ctl.HitTestLink({ 2, 2 });
    }, &nLong);
    printf("with the long text the control took %.1f MB; after the short one it keeps %lld bytes more than a "
           "control that never had it\n", nLong / 1e6, nHeld);
    EXPECT_GT(nLong, 1000000);  // the long text did take memory
    EXPECT_LE(nHeld, 8 * 1024);
}

namespace
{
// A thread of its own with a markup control: made, painted with text in every path (plain, the
// covering faces, shaped and right to left), destroyed while another one lives, and the thread
// ends with the second one's font cache still in use.
DWORD WINAPI PaintOnAThreadOfItsOwn(void* pResult)
{
    CMarkupHost first(200, 80);
    CMarkupHost second(200, 80);
    first.m_ctl.SetWindowTextW(L"<b>plain</b> \u4ECA\u65E5 \u0645\u0631\u062D\u0628\u0627 \u0928\u092E\u0938\u094D\u0924\u0947");
    second.m_ctl.SetWindowTextW(L"\u05E9\u05DC\u05D5\u05DD <i>again</i>");
    first.m_ctl.UpdateWindow();
    second.m_ctl.UpdateWindow();
    *(int*)pResult = first.m_ctl.GetLinkCount() == 0 && second.m_ctl.GetReadText().GetLength() > 0 ? 1 : 2;
    first.m_wndParent.DestroyWindow();
    return 0;
}
}  // namespace

// Threads that used markup controls end, one after another, with their font caches: the process
// goes on with an intact heap, and a control of this thread still draws.
TEST(MarkupResources, AThreadWithMarkupControlsEndsCleanly)
{
    for (int i = 0; i < 3; i++)
    {
        int nResult = 0;
        HANDLE hThread = ::CreateThread(NULL, 0, PaintOnAThreadOfItsOwn, &nResult, 0, NULL);
        ASSERT_NE(nullptr, hThread);
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 30000));
        ::CloseHandle(hThread);
        EXPECT_EQ(1, nResult);
        EXPECT_TRUE(::HeapValidate(::GetProcessHeap(), 0, NULL));
    }
    CMarkupHost host(200, 80);
    host.m_ctl.SetWindowTextW(L"still \u05E9\u05DC\u05D5\u05DD");
    EXPECT_FALSE(RecordPaint(host.m_ctl).texts.empty());
}
