// RobustnessTests.cpp: random markup of any bytes paints, ends and leaks nothing
#include "MarkupTestUtil.h"
#include "DrawingCorpus.h"
#include "Utf8Text.h"
#include <atomic>
#include <random>
#include <set>
#include <thread>

namespace
{
// The platform here does not count a process's GDI objects (GetGuiResources gives 0), so the
// program counts its own: the fonts and pens it creates and has not deleted, through its imports.
std::set<HGDIOBJ> s_liveObjects;
int s_nCreated = 0;
HFONT(WINAPI* s_pfnCreateFontIndirectW)(const LOGFONTW*) = NULL;
HPEN(WINAPI* s_pfnCreatePen)(int, int, COLORREF) = NULL;
BOOL(WINAPI* s_pfnDeleteObject)(HGDIOBJ) = NULL;

HFONT WINAPI CountingCreateFontIndirectW(const LOGFONTW* plf)
{
    HFONT h = s_pfnCreateFontIndirectW(plf);
    if (h != NULL)
        s_liveObjects.insert(h);
    s_nCreated++;
    return h;
}
HPEN WINAPI CountingCreatePen(int nStyle, int nWidth, COLORREF cr)
{
    HPEN h = s_pfnCreatePen(nStyle, nWidth, cr);
    if (h != NULL)
        s_liveObjects.insert(h);
    s_nCreated++;
    return h;
}
BOOL WINAPI CountingDeleteObject(HGDIOBJ h)
{
    s_liveObjects.erase(h);
    return s_pfnDeleteObject(h);
}

// Points the program's import of gdi32's pszName, now at pfnCurrent (NULL: at gdi32's own
// function), at pfnNew; returns the address it pointed at, or NULL when there is no such import.
void* PatchImport(const char* pszName, void* pfnNew, void* pfnCurrent = NULL)
{
    BYTE* pBase = (BYTE*)::GetModuleHandleA(NULL);
    IMAGE_NT_HEADERS* pNt = (IMAGE_NT_HEADERS*)(pBase + ((IMAGE_DOS_HEADER*)pBase)->e_lfanew);
    IMAGE_DATA_DIRECTORY& dir = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    void* pfnTarget = pfnCurrent != NULL ? pfnCurrent : (void*)::GetProcAddress(::GetModuleHandleA("gdi32.dll"), pszName);
    for (IMAGE_IMPORT_DESCRIPTOR* pDesc = (IMAGE_IMPORT_DESCRIPTOR*)(pBase + dir.VirtualAddress); pDesc->Name; pDesc++)
    {
        for (IMAGE_THUNK_DATA* pThunk = (IMAGE_THUNK_DATA*)(pBase + pDesc->FirstThunk); pThunk->u1.Function; pThunk++)
        {
            if ((void*)pThunk->u1.Function != pfnTarget)
                continue;
            DWORD dwOld;
            ::VirtualProtect(&pThunk->u1.Function, sizeof(void*), PAGE_READWRITE, &dwOld);
            pThunk->u1.Function = (DWORD_PTR)pfnNew;
            ::VirtualProtect(&pThunk->u1.Function, sizeof(void*), dwOld, &dwOld);
            return pfnTarget;
        }
    }
    return NULL;
}

class CObjectCounting
{
public:
    CObjectCounting()
    {
        s_pfnCreateFontIndirectW = (decltype(s_pfnCreateFontIndirectW))PatchImport("CreateFontIndirectW", (void*)CountingCreateFontIndirectW);
        s_pfnCreatePen = (decltype(s_pfnCreatePen))PatchImport("CreatePen", (void*)CountingCreatePen);
        s_pfnDeleteObject = (decltype(s_pfnDeleteObject))PatchImport("DeleteObject", (void*)CountingDeleteObject);
    }
    ~CObjectCounting()
    {
        PatchImport("CreateFontIndirectW", (void*)s_pfnCreateFontIndirectW, (void*)CountingCreateFontIndirectW);
        PatchImport("CreatePen", (void*)s_pfnCreatePen, (void*)CountingCreatePen);
        PatchImport("DeleteObject", (void*)s_pfnDeleteObject, (void*)CountingDeleteObject);
    }
    BOOL IsActive() const { return s_pfnCreateFontIndirectW && s_pfnCreatePen && s_pfnDeleteObject; }
};

DWORD GdiObjects()
{
    return (DWORD)s_liveObjects.size();
}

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

    CObjectCounting counting;
    ASSERT_TRUE(counting.IsActive());
    std::mt19937 rng(20240611);
    ctl.SetRawText("<b>warm up</b> <a href=x>link</a>");
    ctl.PaintPass(&dc);
    const DWORD dwObjectsBefore = GdiObjects();
    // The count sees the control's own creations: a text with a rule makes a pen and fonts.
    int nCreatedBefore = s_nCreated;
    ctl.SetRawText("<hr><b>x</b>");
    ctl.PaintPass(&dc);
    ASSERT_GE(s_nCreated, nCreatedBefore + 2);
    ASSERT_EQ(GdiObjects(), dwObjectsBefore);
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
            ASSERT_EQ(GdiObjects(), dwObjectsBefore) << "after " << i + 1 << " texts";
        }
    }
    bFinished = true;
    watchdog.join();
    EXPECT_EQ(GdiObjects(), dwObjectsBefore);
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
        EXPECT_EQ(ctl.m_nCurrentY, c.nY) << c.pszText;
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
    CObjectCounting counting;
    ASSERT_TRUE(counting.IsActive());
    const DWORD dwObjectsBefore = GdiObjects();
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
            const CString& strRead = ctl.GetReadText();
            std::wstring read = Utf8ToUtf16(strRead, strRead.GetLength());
            ASSERT_EQ(Utf16ToUtf8(read.data(), (int)read.size()), std::string(strRead, strRead.GetLength())) << i;
            ASSERT_EQ(ctl.m_aLinkRects.GetSize(), ctl.m_aLinkURLs.GetSize()) << i;
        }
    }
    EXPECT_EQ(GdiObjects(), dwObjectsBefore);
}
