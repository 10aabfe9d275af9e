// CDemoDlg run in this process: its system menu and its drag icon, read once the dialog shows.
#include "AppTestUtil.h"
#include "DemoDlg.h"
#include "TipDlg.h"
#include "resource.h"
#include "testutil.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{
struct CDemoProbe
{
    std::vector<std::pair<UINT, CString>> items;  // id and text of each system-menu item
    HICON hDragIcon = NULL;
    BOOL bProbed = FALSE;
    int nTicks = 0;
};
CDemoProbe* s_pProbe = NULL;

// A window of this process; Pelorin processes of other tests may have one with the same caption.
HWND FindOwnWindow(LPCTSTR lpszCaption)
{
    return FindProcessWindow(::GetCurrentProcessId(), lpszCaption, FALSE);
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD)
{
    CDemoProbe* pProbe = s_pProbe;
    if (pProbe == NULL || pProbe->bProbed)
        return;
    HWND hDlg = FindOwnWindow("Pelorin");
    if (hDlg == NULL || !::IsWindowVisible(hDlg))
    {
        if (++pProbe->nTicks > 200)
        {
            // Never shown: close whatever is open rather than hang.
            for (LPCTSTR lpszCaption : { "Tip of the Day", "Pelorin" })
                if (HWND hWnd = FindOwnWindow(lpszCaption))
                    ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        }
        return;
    }
    pProbe->bProbed = TRUE;
    CMenu* pMenu = CMenu::FromHandle(::GetSystemMenu(hDlg, FALSE));
    for (UINT i = 0; pMenu != NULL && i < pMenu->GetMenuItemCount(); ++i)
    {
        CString strText;
        pMenu->GetMenuString(i, strText, MF_BYPOSITION);
        pProbe->items.push_back(std::make_pair(pMenu->GetMenuItemID(i), strText));
    }
    pProbe->hDragIcon = (HICON)::SendMessageA(hDlg, WM_QUERYDRAGICON, 0, 0);
    ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
}

CString ExecutableFolderFile(LPCTSTR lpszName)
{
    return AfxGetExecutableFolder() + "\\" + lpszName;
}
}  // namespace

TEST(DemoDlgTest, SystemMenuEndsWithSeparatorAndAboutItemAndDragIconIsTheAppIcon)
{
    // Tips off at start-up: the start-up tip dialog closes itself before it is ever shown.
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt(CTipDlg::PROFILE_SECTION, CTipDlg::PROFILE_START_UP, 0);

    CDemoProbe probe;
    s_pProbe = &probe;
    UINT_PTR nTimer = ::SetTimer(NULL, 0, 50, OnTick);
    {
        CDemoDlg dlg;
        dlg.DoModal();
    }
    ::KillTimer(NULL, nTimer);
    s_pProbe = NULL;
    ::DeleteFileA(ExecutableFolderFile("Tips.tip"));
    pApp->WriteProfileString(CTipDlg::PROFILE_SECTION, NULL, NULL);

    ASSERT_TRUE(probe.bProbed) << "the test dialog was never shown";
    ASSERT_GE(probe.items.size(), 3u);
    // The standard items (Close among them) come first; the two new items follow them.
    const auto& separator = probe.items[probe.items.size() - 2];
    const auto& about = probe.items.back();
    bool bCloseBefore = false;
    for (size_t i = 0; i + 2 < probe.items.size(); ++i)
        bCloseBefore |= probe.items[i].first == SC_CLOSE;
    EXPECT_TRUE(bCloseBefore);
    EXPECT_EQ(0u, separator.first);
    EXPECT_STREQ("", separator.second);
    EXPECT_EQ((UINT)IDM_ABOUTBOX, about.first);
    EXPECT_STREQ("&About Pelorin...", about.second);

    HICON hAppIcon = ::LoadIconA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_MAINFRAME));
    EXPECT_NE(nullptr, hAppIcon);
    EXPECT_EQ(hAppIcon, probe.hDragIcon);
}
