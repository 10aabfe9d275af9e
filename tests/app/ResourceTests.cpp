// The resources of Pelorin.exe as built: dialog templates, the About item's text, the icon, the
// manifest and the version block.
#include "AppTestUtil.h"
#include "DialogTemplate.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace
{
// Checks the resources of the built module against literal expected values, so a change to the
// resource script has to be matched here. Each dialog test parses its template with LoadTemplate,
// compares the header fields, then hands a table of controls to ExpectItems. The icon and manifest
// tests work on the raw bytes from ModuleResourceBytes. The version test instead reads the file at
// PelorinBuildPath through the version API, with VersionString fetching the text values. The tests
// share no state and can run in any order.
const DWORD CHILD = WS_CHILD | WS_VISIBLE;
const int STATIC_CLASS = 0x0082;
const int BUTTON_CLASS = 0x0080;

// Uses EXPECT rather than ASSERT because a fatal assertion returns without a value, which does not
// compile in a function that returns one. After a failure the caller still gets an info object and
// goes on checking it.
CDialogTemplateInfo LoadTemplate(UINT nId)
{
    CDialogTemplateInfo info;
    std::string bytes = ModuleResourceBytes(PelorinResources(), MAKEINTRESOURCEA(nId), RT_DIALOG);
    EXPECT_FALSE(bytes.empty()) << "template " << nId;
    EXPECT_TRUE(info.Parse(bytes)) << "template " << nId;
    return info;
}

// The tables below fill this by position, so the order of the fields must not change. A control
// whose text is a resource ordinal has that number in nTextOrdinal and "" as its text; the rows
// with ordinary text have -1.
struct ExpectedItem
{
    int nId;
    int nClassAtom;
    const char* pszText;     // NULL: the text is checked by the test itself
    int nTextOrdinal;
    int x, y, cx, cy;
    DWORD dwStyle;
};

void ExpectItems(const CDialogTemplateInfo& info, const ExpectedItem* pExpected, size_t nExpected)
{
    // The fatal check keeps the loop from indexing past the parsed items. It leaves this function
    // only: the calling test carries on afterwards.
    ASSERT_EQ(nExpected, info.items.size());
    for (size_t i = 0; i < nExpected; ++i)
    {
        const ExpectedItem& e = pExpected[i];
        const CDialogTemplateInfo::Item& item = info.items[i];
        // Several controls share the id IDC_STATIC, so the index is what tells them apart in a
        // failure message.
        SCOPED_TRACE(testing::Message() << "control " << i << " (id " << e.nId << ")");
        EXPECT_EQ(e.nId, item.nId);
        // The class by atom, or by its name as some resource compilers write it.
        EXPECT_TRUE(item.nClassAtom == e.nClassAtom
                    || lstrcmpiA(item.strClass.c_str(), e.nClassAtom == STATIC_CLASS ? "Static" : "Button") == 0)
            << item.nClassAtom << " " << item.strClass;
        if (e.pszText != NULL)
        {
            EXPECT_EQ(e.pszText, item.strText);
        }
        EXPECT_EQ(e.nTextOrdinal, item.nTextOrdinal);
        EXPECT_EQ(e.x, item.x);
        EXPECT_EQ(e.y, item.y);
        EXPECT_EQ(e.cx, item.cx);
        EXPECT_EQ(e.cy, item.cy);
        // The message repeats the actual style in hex, where single style bits can be read off.
        EXPECT_EQ(e.dwStyle, item.dwStyle) << std::hex << item.dwStyle;
        EXPECT_EQ(0u, item.dwExStyle);
    }
}

TEST(Resources, AboutBoxTemplate)
{
    CDialogTemplateInfo info = LoadTemplate(IDD_ABOUTBOX);
    EXPECT_FALSE(info.bExtended);
    EXPECT_EQ("About Pelorin", info.strCaption);
    // The whole style word is compared, so an extra bit fails the test just as a lost one does.
    // DS_SETFONT is what makes a template carry the point size and face name checked below.
    EXPECT_EQ((DWORD)(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT), info.dwStyle);
    EXPECT_EQ(0u, info.dwExStyle);
    EXPECT_EQ(0, info.x);
    EXPECT_EQ(0, info.y);
    // Sizes and positions in a template are in dialog units, which depend on the dialog font, not
    // in pixels.
    EXPECT_EQ(270, info.cx);
    EXPECT_EQ(131, info.cy);
    EXPECT_FALSE(info.bHasMenu);
    EXPECT_FALSE(info.bHasClass);
    EXPECT_EQ(8, info.nPointSize);
    EXPECT_EQ("MS Sans Serif", info.strFace);

    // The Windows headers also define TEXT as a macro with an argument. That one expands only
    // before an opening parenthesis, so the constant works as long as no parenthesis follows its
    // name.
    const DWORD TEXT = CHILD | WS_GROUP | SS_LEFT;
    // The rows follow the order of the controls in the template, because ExpectItems pairs them by
    // index. The first row is the icon, named by the ordinal IDR_MAINFRAME instead of a string. A
    // NULL text marks rows whose wording is checked after the table or only has to be present.
    const ExpectedItem expected[] = {
        { IDC_STATIC, STATIC_CLASS, "", IDR_MAINFRAME, 11, 14, 20, 20, CHILD | WS_BORDER | SS_ICON | SS_CENTERIMAGE },
        { IDC_STATIC, STATIC_CLASS, "Pelorin Version 1.0", -1, 40, 13, 119, 8, TEXT | SS_NOPREFIX },
        { IDC_STATIC, STATIC_CLASS, NULL, -1, 40, 27, 165, 8, TEXT },
        { IDC_STATIC, STATIC_CLASS, NULL, -1, 40, 71, 165, 32, TEXT },
        { IDC_EMAIL_LINK, STATIC_CLASS, NULL, -1, 90, 113, 90, 8, TEXT | SS_CENTERIMAGE },
        { IDOK, BUTTON_CLASS, "OK", -1, 209, 9, 50, 14, CHILD | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON },
        { IDC_STATIC, STATIC_CLASS, NULL, -1, 40, 41, 165, 24, TEXT },
    };
    ExpectItems(info, expected, sizeof(expected) / sizeof(expected[0]));
    // A wrong count in ExpectItems does not end this test, so the size is tested again before
    // items are indexed.
    if (info.items.size() == 7)
    {
        // A find result of 0 means the text begins with the prefix. The next check wants more than
        // its 14 characters, so that something follows it.
        EXPECT_EQ(0u, info.items[4].strText.find("Send email to ")) << info.items[4].strText;
        EXPECT_GT(info.items[4].strText.size(), strlen("Send email to "));
        // These are the other rows with a NULL text; their wording is free, but it may not be
        // empty.
        for (int i : { 2, 3, 6 })
            EXPECT_FALSE(info.items[i].strText.empty()) << "control " << i;
    }
}

TEST(Resources, TestDialogTemplate)
{
    CDialogTemplateInfo info = LoadTemplate(IDD_DEMO_DIALOG);
    // This template is in the extended format, which adds the weight, italic flag and character
    // set checked below to the font data.
    EXPECT_TRUE(info.bExtended);
    EXPECT_EQ("Pelorin", info.strCaption);
    EXPECT_EQ((DWORD)(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT), info.dwStyle);
    EXPECT_EQ((DWORD)WS_EX_APPWINDOW, info.dwExStyle);
    EXPECT_EQ(0, info.x);
    EXPECT_EQ(0, info.y);
    EXPECT_EQ(280, info.cx);
    EXPECT_EQ(158, info.cy);
    EXPECT_FALSE(info.bHasMenu);
    EXPECT_FALSE(info.bHasClass);
    EXPECT_EQ(8, info.nPointSize);
    EXPECT_EQ(0, info.nWeight);
    EXPECT_EQ(0, info.bItalic);
    EXPECT_EQ(DEFAULT_CHARSET, info.nCharSet);
    EXPECT_EQ("MS Sans Serif", info.strFace);

    const DWORD BUTTON = CHILD | WS_TABSTOP | BS_PUSHBUTTON;
    // The three buttons have one size and one left edge and are 45 units apart: y is 20, 65 and
    // 110.
    const ExpectedItem expected[] = {
        { IDC_TEST_AGAIN, BUTTON_CLASS, "Test Again", -1, 77, 20, 125, 30, BUTTON },
        { IDC_TEST_FORCE_DISPLAY, BUTTON_CLASS, "Test Again - Force Display", -1, 77, 65, 125, 30, BUTTON },
        { IDC_TEST_WELCOME, BUTTON_CLASS, "Test Again - Start at Welcome tip", -1, 77, 110, 125, 30, BUTTON },
    };
    ExpectItems(info, expected, sizeof(expected) / sizeof(expected[0]));
}

TEST(Resources, AboutItemText)
{
    char szText[64] = "";
    // LoadString returns the length without the terminating null. The ampersand counts: 1 for it,
    // 5 for "About", 1 for the space, 7 for "Pelorin" and 3 for the dots make 17.
    EXPECT_EQ(17, ::LoadStringA(PelorinResources(), IDS_ABOUTBOX, szText, sizeof(szText)));
    EXPECT_STREQ("&About Pelorin...", szText);
}

TEST(Resources, IconIsOne32By32ImageOf16Colours)
{
    std::string group = ModuleResourceBytes(PelorinResources(), MAKEINTRESOURCEA(IDR_MAINFRAME), RT_GROUP_ICON);
    // Fatal, because the checks below read fixed offsets up to byte 19 of these 20.
    ASSERT_EQ(6u + 14u, group.size());                // header and one entry
    // The numbers are little-endian. The casts to BYTE stop a char above 127 from being
    // sign-extended, which would spoil the combined value.
    EXPECT_EQ(1, (BYTE)group[4] | (BYTE)group[5] << 8);   // image count
    EXPECT_EQ(32, (BYTE)group[6]);                    // width
    EXPECT_EQ(32, (BYTE)group[7]);                    // height
    EXPECT_EQ(16, (BYTE)group[8]);                    // colours
    EXPECT_EQ(4, (BYTE)group[12] | (BYTE)group[13] << 8); // bits per pixel
    // The last two bytes of the entry, at 6 + 12, are the id under which the image is stored as a
    // resource of its own.
    int nImageId = (BYTE)group[18] | (BYTE)group[19] << 8;
    std::string image = ModuleResourceBytes(PelorinResources(), MAKEINTRESOURCEA(nImageId), RT_ICON);
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    // Copied out because the bytes of a string need not be aligned for the structure.
    memcpy(&header, image.data(), sizeof(header));
    EXPECT_EQ(32, header.biWidth);
    // An icon image states the height of both bitmaps together: 32 colour rows and 32 mask rows.
    EXPECT_EQ(64, header.biHeight);   // colour and mask rows
    EXPECT_EQ(4, header.biBitCount);
    // 40 bytes of header, 16 palette entries of 4 bytes, 32 colour rows of 16 bytes (32 pixels of
    // 4 bits) and 32 mask rows of 4 bytes (1 bit a pixel): 40 + 64 + 512 + 128 = 744.
    EXPECT_EQ(sizeof(header) + 16 * 4 + 32 * 16 + 32 * 4, image.size());

    // Loads the icon as a program would, through the group. LoadIcon returns a shared icon, so it
    // is not destroyed here.
    HICON hIcon = ::LoadIconA(PelorinResources(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    EXPECT_TRUE(hIcon != NULL);
}

TEST(Resources, ManifestAsksForCommonControls6OnX86)
{
    // Type 24 is RT_MANIFEST, and 1 is the id under which Windows looks for a program's own
    // manifest.
    std::string manifest = ModuleResourceBytes(PelorinResources(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_FALSE(manifest.empty());
    // Each piece is searched for by itself, so their order in the manifest is free, but the
    // spacing and attribute order inside a piece are not.
    const char* needles[] = {
        "<assemblyIdentity version=\"1.0.0.0\" processorArchitecture=\"X86\"",
        "type=\"win32\"",
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "language=\"*\"",
    };
    for (const char* pszNeedle : needles)
        EXPECT_NE(std::string::npos, manifest.find(pszNeedle)) << pszNeedle;
    // The program's own identity also names X86. Searching from the dependency onwards makes sure
    // that the common controls entry names it too.
    size_t nDependency = manifest.find("<dependentAssembly>");
    ASSERT_NE(std::string::npos, nDependency);
    EXPECT_NE(std::string::npos, manifest.find("processorArchitecture=\"X86\"", nDependency));
}

// Windows scales the program as a bitmap unless it says it draws for each monitor's resolution
// itself: per-monitor v2, with the older per-monitor value for systems before it.
TEST(Resources, ManifestDeclaresPerMonitorDpiAwareness)
{
    std::string manifest = ModuleResourceBytes(PelorinResources(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_FALSE(manifest.empty());
    // Both DPI elements are searched for from here, so they count only when they come after the
    // opening of the settings element.
    size_t nSettings = manifest.find("<windowsSettings>");
    ASSERT_NE(std::string::npos, nSettings);
    // Searched from the start, because the application element encloses the settings and so opens
    // before them.
    EXPECT_NE(std::string::npos, manifest.find("<application xmlns=\"urn:schemas-microsoft-com:asm.v3\">"));
    EXPECT_NE(std::string::npos,
              manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>", nSettings));
    EXPECT_NE(std::string::npos,
              manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>", nSettings));
}

// Looks up a string of the version block in the first language listed there. A missing translation
// table or name gives an empty string, which then fails the caller's comparison.
CString VersionString(const std::vector<char>& info, LPCTSTR lpszName)
{
    struct LANGANDCODEPAGE { WORD wLanguage; WORD wCodePage; }* pTranslate = NULL;
    UINT nSize = 0;
    // The size is in bytes: one language and code page pair takes 4.
    if (!::VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", (LPVOID*)&pTranslate, &nSize) || nSize < 4)
        return CString();
    CString strBlock;
    // The block is named by both numbers as four hex digits each. Language 0x0409 with code page
    // 0x04b0 would give "\StringFileInfo\040904b0\FileVersion".
    strBlock.Format("\\StringFileInfo\\%04x%04x\\%s", pTranslate->wLanguage, pTranslate->wCodePage, lpszName);
    LPSTR pszValue = NULL;
    if (!::VerQueryValueA(info.data(), strBlock, (LPVOID*)&pszValue, &nSize))
        return CString();
    // The value points into the caller's buffer; the conversion to CString copies it.
    return pszValue;
}

TEST(Resources, VersionBlock)
{
    CString strPath = PelorinBuildPath();
    DWORD dwHandle = 0;
    DWORD dwSize = ::GetFileVersionInfoSizeA(strPath, &dwHandle);
    ASSERT_GT(dwSize, 0u);
    // The pointers that VerQueryValue hands out lead into this buffer, so it has to outlive their
    // use.
    std::vector<char> info(dwSize);
    ASSERT_TRUE(::GetFileVersionInfoA(strPath, 0, dwSize, info.data()));

    VS_FIXEDFILEINFO* pFixed = NULL;
    UINT nSize = 0;
    ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", (LPVOID*)&pFixed, &nSize));
    // MAKELONG takes the low word first: (0, 1) is major 1, minor 0, and (1, 0) in the lower half
    // is 0 and 1, together 1.0.0.1.
    EXPECT_EQ(MAKELONG(0, 1), (LONG)pFixed->dwFileVersionMS);
    EXPECT_EQ(MAKELONG(1, 0), (LONG)pFixed->dwFileVersionLS);
    EXPECT_EQ(MAKELONG(0, 1), (LONG)pFixed->dwProductVersionMS);
    EXPECT_EQ(MAKELONG(1, 0), (LONG)pFixed->dwProductVersionLS);
    EXPECT_EQ((DWORD)VFT_APP, pFixed->dwFileType);

    // The strings are stored apart from the binary numbers above, so both have to be changed for a
    // new version.
    EXPECT_STREQ("1, 0, 0, 1", VersionString(info, "FileVersion"));
    EXPECT_STREQ("1, 0, 0, 1", VersionString(info, "ProductVersion"));
    EXPECT_STREQ("Pelorin.exe", VersionString(info, "FileDescription"));
    EXPECT_STREQ("Pelorin", VersionString(info, "ProductName"));
}
}  // namespace
