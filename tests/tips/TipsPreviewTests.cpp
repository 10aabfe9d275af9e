// TipsPreviewTests.cpp: the preview program on a fixture of five tips: five PNGs (read back through
// the platform's image decoder) whose pixels equal those of the tip dialog opened at each tip, a
// contact sheet naming each tip, its line and its findings, and bad input
#include "TipTestSupport.h"
#include <gtest/gtest.h>

#include <wincodec.h>
#include <algorithm>
#include <climits>

namespace
{
struct PICTURE
{
    int cx = 0, cy = 0;
    std::vector<DWORD> pixels;  // top row first, 0x00RRGGBB
};

// A PNG file decoded by the Windows Imaging Component.
PICTURE ReadPng(const CStringA& strPath)
{
    PICTURE picture;
    IWICImagingFactory* pFactory = NULL;
    IWICBitmapDecoder* pDecoder = NULL;
    IWICBitmapFrameDecode* pFrame = NULL;
    IWICBitmapSource* pConverted = NULL;
    std::wstring strWide(strPath.GetLength(), L'\0');
    strWide.resize(::MultiByteToWideChar(CP_ACP, 0, strPath, strPath.GetLength(), &strWide[0], (int)strWide.size()));
    if (SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory, (void**)&pFactory)) &&
        SUCCEEDED(pFactory->CreateDecoderFromFilename(strWide.c_str(), NULL, GENERIC_READ, WICDecodeMetadataCacheOnDemand, &pDecoder)) &&
        SUCCEEDED(pDecoder->GetFrame(0, &pFrame)) && SUCCEEDED(::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, pFrame, &pConverted)))
    {
        UINT cx = 0, cy = 0;
        pConverted->GetSize(&cx, &cy);
        picture.pixels.resize((size_t)cx * cy);
        if (SUCCEEDED(pConverted->CopyPixels(NULL, cx * 4, cx * cy * 4, (BYTE*)picture.pixels.data())))
            picture.cx = (int)cx, picture.cy = (int)cy;
    }
    for (IUnknown* p : { (IUnknown*)pConverted, (IUnknown*)pFrame, (IUnknown*)pDecoder, (IUnknown*)pFactory })
        if (p != NULL)
            p->Release();
    for (DWORD& dw : picture.pixels)
        dw &= 0xFFFFFF;
    return picture;
}

// A window as the screen shows it.
PICTURE ScreenOfWindow(HWND hWnd)
{
    PICTURE picture;
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    picture.cx = rc.right - rc.left;
    picture.cy = rc.bottom - rc.top;
    HDC hScreen = ::GetDC(NULL);
    HDC hMemory = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, picture.cx, picture.cy);
    HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
    ::BitBlt(hMemory, 0, 0, picture.cx, picture.cy, hScreen, rc.left, rc.top, SRCCOPY);
    ::SelectObject(hMemory, hOld);
    BITMAPINFO bmi;
    ZeroMemory(&bmi, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = picture.cx;
    bmi.bmiHeader.biHeight = -picture.cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    picture.pixels.resize((size_t)picture.cx * picture.cy);
    ::GetDIBits(hMemory, hBitmap, 0, picture.cy, picture.pixels.data(), &bmi, DIB_RGB_COLORS);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemory);
    ::ReleaseDC(NULL, hScreen);
    for (DWORD& dw : picture.pixels)
        dw &= 0xFFFFFF;
    return picture;
}

// The tip dialog of this process opened at a tip of the file, as a user meets it: the welcome tip
// for a new file, else the tip after the one shown last.
PICTURE DialogAtTip(const CExeFolderFile& file, int nTip)
{
    TipRegistry::Clear();
    TipRegistry::SetInt("StartUp", 1);
    if (nTip > 0)
    {
        TipRegistry::SetString("TimeStamp", FileStampText(file.Path()));
        TipRegistry::SetInt("TipNo", nTip - 1);
    }
    PICTURE picture;
    CTipDlgProbe dlg(file.Name());
    dlg.m_fnScript = [&](CTipDlgProbe& d) {
        PumpUntil([&] { return ::GetForegroundWindow() == d.m_hWnd; }, 2000);
        d.Repaint();
        picture = ScreenOfWindow(d.m_hWnd);
    };
    dlg.DoModal();
    TipRegistry::Clear();
    return picture;
}

// The preview program run with a command line (through the command interpreter when it redirects
// its output); its exit code.
int RunPreview(const CStringA& strArguments, BOOL bShell = FALSE)
{
    CStringA strCommand = "\"" + BuildPath(PREVIEW_TIPS_EXE) + "\" " + strArguments;
    if (bShell)
        strCommand = "cmd /c \"" + strCommand + "\"";
    return RunCommand(strCommand, 120000);
}

// The sheet's section about one tip.
std::string SectionOf(const std::string& html, int nTip)
{
    size_t nStart = html.find("id=\"tip-" + std::to_string(nTip) + "\"");
    size_t nEnd = html.find("id=\"tip-" + std::to_string(nTip + 1) + "\"");
    return nStart == std::string::npos ? std::string() : html.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
}
}  // namespace

TEST(TipsPreview, FivePicturesEqualTheDialogAndTheSheetNamesEachTip)
{
    ::CoInitialize(NULL);
    std::string bytes = FileBytes(BuildPath(PREVIEW_FIXTURE));
    ASSERT_FALSE(bytes.empty());
    TestFolder().Write("preview.tip", bytes);
    CStringA strOut = TestFolder().File("preview-out");
    ASSERT_EQ(0, RunPreview("\"" + TestFolder().File("preview.tip") + "\" \"" + strOut + "\""));

    CExeFolderFile file(bytes);
    // The first window of a process comes up with an inactive caption here (the preview does the
    // same before its pictures): the dialogs compared are never a process's first.
    DialogAtTip(file, 0);
    for (int nTip = 0; nTip < 5; nTip++)
    {
        CStringA strName;
        strName.Format("\\tip-%03d.png", nTip);
        PICTURE png = ReadPng(strOut + strName);
        ASSERT_GT(png.cx, 100) << "tip " << nTip;
        PICTURE shown = DialogAtTip(file, nTip);
        ASSERT_EQ(shown.cx, png.cx) << "tip " << nTip;
        ASSERT_EQ(shown.cy, png.cy) << "tip " << nTip;
        size_t nDiffer = 0;
        CRect rcDiffer(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (size_t i = 0; i < png.pixels.size(); i++)
        {
            if (png.pixels[i] == shown.pixels[i])
                continue;
            nDiffer++;
            int x = (int)(i % png.cx), y = (int)(i / png.cx);
            rcDiffer.SetRect(std::min<int>(rcDiffer.left, x), std::min<int>(rcDiffer.top, y), std::max<int>(rcDiffer.right, x + 1),
                             std::max<int>(rcDiffer.bottom, y + 1));
        }
        EXPECT_EQ(0u, nDiffer) << "tip " << nTip << ": pixels that differ, within (" << rcDiffer.left << ", " << rcDiffer.top
                               << ") - (" << rcDiffer.right << ", " << rcDiffer.bottom << ")";
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(strOut + "\\tip-005.png"));

    std::string html = FileBytes(strOut + "\\index.html");
    EXPECT_NE(std::string::npos, html.find("Tip 0 (the welcome tip)"));
    const char* const apszLines[] = { "Line 2<", "Line 3<", "Line 4<", "Line 5<", "Line 6<" };
    for (int nTip = 0; nTip < 5; nTip++)
    {
        std::string section = SectionOf(html, nTip);
        EXPECT_NE(std::string::npos, section.find("<img src=\"tip-00" + std::to_string(nTip) + ".png\"")) << nTip;
        EXPECT_NE(std::string::npos, section.find("<h2>Tip " + std::to_string(nTip))) << nTip;
        EXPECT_NE(std::string::npos, section.find(apszLines[nTip])) << nTip;
    }
    // The findings beside their tips, the clean tips said to be clean.
    EXPECT_NE(std::string::npos, SectionOf(html, 2).find("unknown tag `&lt;bold&gt;` is drawn as text; did you mean `&lt;b&gt;`? <span class=\"code\">[unknown-tag]"));
    EXPECT_NE(std::string::npos, SectionOf(html, 3).find("`gren` is not a colour"));
    EXPECT_NE(std::string::npos, SectionOf(html, 3).find("[unknown-entity]"));
    EXPECT_NE(std::string::npos, SectionOf(html, 3).find("[open-at-end]"));
    for (int nTip : { 0, 1, 4 })
        EXPECT_NE(std::string::npos, SectionOf(html, nTip).find("No findings.")) << nTip;
    ::CoUninitialize();
}

// The program says where the sheet is on its output, and for more than five tips it shows its
// progress on stderr.
TEST(TipsPreview, ItSaysWhereTheSheetIsAndShowsItsProgress)
{
    std::string bytes = "Welcome\r\n";
    for (int i = 1; i <= 6; i++)
        bytes += "Tip " + std::to_string(i) + "\r\n";
    TestFolder().Write("seven.tip", bytes);
    CStringA strOut = TestFolder().File("seven-out");
    CStringA strLog = TestFolder().File("seven-log.txt"), strErrors = TestFolder().File("seven-errors.txt");
    ASSERT_EQ(0, RunPreview("\"" + TestFolder().File("seven.tip") + "\" \"" + strOut + "\" > \"" + strLog + "\" 2> \"" + strErrors + "\"",
                            TRUE));
    EXPECT_EQ("7 tips of " + std::string((LPCSTR)TestFolder().File("seven.tip")) + ", 0 errors, 0 warnings: " +
                  std::string((LPCSTR)strOut) + "\\index.html\n",
              FileBytes(strLog));
    std::string errors = FileBytes(strErrors);
    for (int i = 1; i <= 7; i++)
        EXPECT_NE(std::string::npos, errors.find("preview: tip " + std::to_string(i) + " of 7")) << errors;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(strOut + "\\tip-006.png"));
}

// A missing file, a folder and an empty file make no pictures and no sheet, and end with exit code 1.
TEST(TipsPreview, BadInputEndsWithAnErrorAndNoSheet)
{
    TestFolder().Write("empty-preview.tip", "");
    ::CreateDirectoryA(TestFolder().File("folder-preview.tip"), NULL);
    const char* const apszFiles[] = { "missing-preview.tip", "folder-preview.tip", "empty-preview.tip" };
    for (const char* pszFile : apszFiles)
    {
        CStringA strOut = TestFolder().File(CStringA("out-") + pszFile);
        EXPECT_EQ(1, RunPreview("\"" + TestFolder().File(pszFile) + "\" \"" + strOut + "\"")) << pszFile;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(strOut + "\\index.html")) << pszFile;
    }
    EXPECT_EQ(2, RunPreview(""));
}
