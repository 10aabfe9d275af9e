// markup_showcase: a window with the sample tips and a tip that uses every tag, for looking at
// them as a user would (screenshots). It closes itself after the number of seconds given (10).
// With a second argument, a UTF-8 file, it shows the file's first eight lines instead.
#include "afxwin.h"
#include "MarkupStatic.h"
#include "EveryTagTip.h"
#include "Utf8Text.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Lays out a two-column grid of STATIC child windows in one top-level window and attaches a
// CMarkupStatic to each. The texts come from the built-in ANSI array or, as UTF-16, from
// ReadLines; an empty list from ReadLines means the built-in array is used. No application run
// loop is entered: main pumps messages itself until its deadline, then tears the window down.
CWinApp theApp(_T("markup_showcase"));

namespace
{
// main takes the tile count from this array's size, so a new entry gets a tile by itself. The
// window is sized for four rows of two, so a ninth entry would land below its client area.
const char* const s_apszTips[] = {
    "Welcome to the Vellmar Notes demo! This is the first tip in the tips file.  This is the welcome tip, and will only be shown once. <br><br>"
    "<b><font size=\"+6\" color=\"blue\">m_nTipNo = 0</font></b><br><br>"
    "<font size=\"+2\" color=\"#ff9900\"><b><u><a href=\"app:WM_APP_COMMAND\">Click here to see who wrote this</a></u></b></font>\n",
    "This is the second tip in the tips file.<br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 1</font></b><br><br><br><br>"
    "<font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">More information</a></u></font>\n",
    "This is the third tip in the tips file.  <br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 2</font></b><br><br><br><br>"
    "<font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">More about Vellmar Tools</a></u></font>\n",
    "This is the fourth tip in the tips file.  <br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 3</font></b><br><br><br><br>"
    "<font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">See the help topic</a></u></font>\n",
    "This is the fifth tip in the tips file.  <br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 4</font></b><br><br><br><br>"
    "<font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">Vote for your favorite tip</a></u></font>\n",
    "This is the sixth and last tip in the tips file.  <br><br><b><font size=\"+6\" color=\"blue\">m_nTipNo = 5</font></b><br><br><br><br>"
    "<font color=\"navy\"><u><a href=\"app:WM_APP_COMMAND\">More about the Vellmar Partner Circle</a></u></font>\n",
    g_szEveryTagTip,
};
const int kCX = 380, kCY = 150;

// A file that cannot be opened gives an empty list. The limit of eight matches the grid's two
// columns and four rows.
std::vector<std::wstring> ReadLines(const char* pszPath)
{
    std::vector<std::wstring> aLines;
    FILE* pFile = fopen(pszPath, "rb");
    // fgets stores at most 16383 bytes a call, so a longer line comes back in pieces, each counted
    // as an entry.
    char szLine[16384];
    while (pFile != NULL && aLines.size() < 8 && fgets(szLine, sizeof(szLine), pFile) != NULL)
    {
        std::string strLine(szLine);
        // Drops a UTF-8 byte order mark, which would otherwise become part of the first tip's
        // text.
        if (strLine.compare(0, 3, "\xEF\xBB\xBF") == 0)
            strLine.erase(0, 3);
        aLines.push_back(Utf8ToUtf16(strLine.data(), (int)strLine.size()));
    }
    if (pFile != NULL)
        fclose(pFile);
    return aLines;
}
}  // namespace

int main(int argc, char** argv)
{
    theApp.InitApplication(::GetModuleHandleA(NULL));
    // Text that is not a number gives 0, and the window then closes at once.
    int nSeconds = argc > 1 ? atoi(argv[1]) : 10;
    CWnd wnd;
    LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    std::vector<std::wstring> aFileTips = argc > 2 ? ReadLines(argv[2]) : std::vector<std::wstring>();
    const int nTips = aFileTips.empty() ? (int)(sizeof(s_apszTips) / sizeof(s_apszTips[0])) : (int)aFileTips.size();
    wnd.CreateEx(0, lpszClass, _T("Markup control: sample tips and every tag"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                 10, 10, 2 * (kCX + 10) + 30, 4 * (kCY + 10) + 50, NULL, NULL);
    LOGFONTA lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = -13;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    HFONT hFont = ::CreateFontIndirectA(&lf);
    // Sized once up front, so that no control moves in memory after it is attached to its window.
    std::vector<CMarkupStatic> aControls(nTips);
    for (int i = 0; i < nTips; i++)
    {
        // Column is i % 2 and row is i / 2: tile 5 goes to x = 10 + 390 = 400, y = 10 + 2 * 160 =
        // 330.
        HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10 + (i % 2) * (kCX + 10),
                                      10 + (i / 2) * (kCY + 10), kCX, kCY, wnd.m_hWnd, NULL, ::GetModuleHandleA(NULL), NULL);
        ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)hFont, FALSE);
        aControls[i].SubclassWindow(hWnd);
        aControls[i].SetMargins(10, 20);
        if (aFileTips.empty())
            aControls[i].SetWindowText(s_apszTips[i]);
        else
            aControls[i].SetWindowTextW(aFileTips[i].c_str());
    }
    DWORD dwEnd = ::GetTickCount() + nSeconds * 1000;
    MSG msg;
    while (::GetTickCount() < dwEnd)
    {
        // Empties the queue before each short sleep, so the controls keep painting; only the
        // deadline ends the outer loop.
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
    // The child windows go with their parent, so the font they were given is deleted only after
    // its last user is gone.
    wnd.DestroyWindow();
    ::DeleteObject(hFont);
    return 0;
}
