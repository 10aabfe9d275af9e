// TipDlgAccessTests.cpp: the tip dialog from the keyboard (tab order, the tip's links) and the
// glyph buttons as a screen reader in another process reads them
#include "TipTestSupport.h"
#include "a11yutil.h"
#include <oleacc.h>
#include <gtest/gtest.h>

namespace
{
const UINT WM_TIP_COMMAND = WM_APP + 0x65;

// The welcome tip has no link; the first tip has two, the second none.
std::string LinkTips()
{
    return "; tips\r\n"
           "Welcome, without a link.\r\n"
           "See <a href=\"app:ONE\">the first</a> or <b><a href=\"app:TWO\">the second</a></b> link.\r\n"
           "The second tip.\r\n";
}

class TipDialogKeyboard : public ::testing::Test
{
protected:
    CExeFolderFile m_file{LinkTips()};
    CRecorderWnd m_target;
    APP_COMMAND m_aCommands[2];

    void SetUp() override
    {
        TipRegistry::Clear();
        ASSERT_TRUE(m_target.Create());
        m_aCommands[0] = { m_target.m_hWnd, WM_TIP_COMMAND, 1, _T("ONE") };
        m_aCommands[1] = { m_target.m_hWnd, WM_TIP_COMMAND, 2, _T("TWO") };
    }
    void TearDown() override
    {
        m_target.DestroyWindow();
        TipRegistry::Clear();
    }
    // Runs the dialog on the welcome tip with the script, in the foreground.
    void Run(std::function<void(CTipDlgProbe&)> fnScript)
    {
        CTipDlgProbe dlg(m_file.Name());
        dlg.SetAppCommands(m_aCommands, 2);
        dlg.m_fnScript = [&](CTipDlgProbe& d) {
            ::SetForegroundWindow(d.m_hWnd);
            PumpUntil([&] { return ::GetForegroundWindow() == d.m_hWnd; }, 3000);
            fnScript(d);
            d.Click(IDOK);
        };
        dlg.DoModal();
        EXPECT_TRUE(dlg.m_bScriptRan);
    }
    // Control id of the focus, with the focused link for the tip control ("tip0", "tip1").
    static std::string Where(CTipDlgProbe& d)
    {
        HWND hWnd = ::GetFocus();
        if (hWnd == d.Item(IDC_TIPSTRING))
            return "tip" + std::to_string(d.TipControl().GetFocusLink());
        return std::to_string(::GetDlgCtrlID(hWnd));
    }
};

const std::string CLOSE = std::to_string(IDOK), CHECK = std::to_string(IDC_SHOW_AT_STARTUP),
                  PREV = std::to_string(IDC_TIP_PREV), NEXT = std::to_string(IDC_TIP_NEXT);
}  // namespace

// The welcome tip has no link, so the tip control is skipped; after ">>" its links follow the
// arrows at once, and Enter on one runs its command without closing the dialog.
TEST_F(TipDialogKeyboard, TabGoesCloseCheckBoxArrowsThenTheTipsLinks)
{
    std::vector<std::string> before, after, back;
    int nCommandsBeforeClose = -1;
    BOOL bStillOpen = FALSE;
    Run([&](CTipDlgProbe& d) {
        before.push_back(Where(d));
        for (int i = 0; i < 4; i++)
        {
            PressKey(VK_TAB);
            before.push_back(Where(d));
        }
        // On to the next tip with the keyboard: the arrow has the focus, Space presses it.
        while (Where(d) != NEXT && before.size() < 20)
        {
            PressKey(VK_TAB);
            before.push_back(Where(d));
        }
        PressKey(VK_SPACE);
        for (int i = 0; i < 3; i++)
        {
            PressKey(VK_TAB);
            after.push_back(Where(d));
        }
        for (int i = 0; i < 3; i++)
        {
            PressKey(VK_TAB, true);
            back.push_back(Where(d));
        }
        // Enter on the second link.
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        PressKey(VK_RETURN);
        PumpUntil([&] { return m_target.Count(WM_TIP_COMMAND) > 0; }, 3000);
        nCommandsBeforeClose = m_target.Count(WM_TIP_COMMAND);
        bStillOpen = ::IsWindowVisible(d.m_hWnd);
    });
    std::vector<std::string> expectedBefore = { CLOSE, CHECK, PREV, NEXT, CLOSE, CHECK, PREV, NEXT };
    EXPECT_EQ(before, expectedBefore);
    std::vector<std::string> expectedAfter = { "tip0", "tip1", CLOSE };
    EXPECT_EQ(after, expectedAfter);
    std::vector<std::string> expectedBack = { "tip1", "tip0", NEXT };
    EXPECT_EQ(back, expectedBack);
    EXPECT_EQ(nCommandsBeforeClose, 1);
    ASSERT_NE(m_target.Last(WM_TIP_COMMAND), nullptr);
    EXPECT_EQ(m_target.Last(WM_TIP_COMMAND)->wParam, 2u);
    EXPECT_TRUE(bStillOpen);
}

TEST_F(TipDialogKeyboard, ArrowButtonsAreReadAsNextTipAndPreviousTip)
{
    std::map<int, std::string> names, roles, actions;
    std::string strTip;
    int nTipAfterPress = -1;
    Run([&](CTipDlgProbe& d) {
        d.Click(IDC_TIP_NEXT);
        CAccProbe probe;
        for (int nID : { IDC_TIP_NEXT, IDC_TIP_PREV, IDOK })
        {
            if (!probe.Open(d.Item(nID)))
                continue;
            CAccProbe::ANSWER a = probe.Command("dump");
            names[nID] = a["0.name"];
            roles[nID] = a["0.role"];
            actions[nID] = a["0.action"];
        }
        // Pressing "Previous tip" from the screen reader: before tip 1 comes the last tip, 2.
        if (probe.Open(d.Item(IDC_TIP_PREV)) && probe.Command("do 0")["do"] == "00000000")
        {
            PumpUntil([&] { return d.TipNo() != 1; }, 3000);
            nTipAfterPress = d.TipNo();
            d.Click(IDC_TIP_NEXT);
        }
        if (probe.Open(d.Item(IDC_TIPSTRING)))
            strTip = probe.Command("dump")["0.name"];
    });
    EXPECT_EQ(names[IDC_TIP_NEXT], "Next tip");
    EXPECT_EQ(names[IDC_TIP_PREV], "Previous tip");
    EXPECT_EQ(names[IDOK], "Close");
    for (int nID : { IDC_TIP_NEXT, IDC_TIP_PREV })
    {
        EXPECT_EQ(roles[nID], "i4:" + std::to_string(ROLE_SYSTEM_PUSHBUTTON)) << nID;
        EXPECT_EQ(actions[nID], "Press") << nID;
    }
    EXPECT_EQ(nTipAfterPress, 2);
    EXPECT_EQ(strTip, "See the first or the second link.\\n");
}

// A glyph button without a name given is read as any button: by its caption.
TEST(SymbolButtonName, TheOwnersNameReplacesTheGlyphCaption)
{
    CRecorderWnd wndParent;
    ASSERT_TRUE(wndParent.Create());
    HWND hWnd = ::CreateWindowA("BUTTON", ">>", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 30, 30,
                                wndParent.m_hWnd, (HMENU)1006, AfxGetInstanceHandle(), NULL);
    CSymbolButton button;
    ASSERT_TRUE(button.SubclassWindow(hWnd));
    CAccProbe probe;
    ASSERT_TRUE(probe.Open(hWnd));
    EXPECT_EQ(probe.Command("dump")["0.name"], ProbeText(std::string(1, (char)180).c_str()));
    button.SetAccessibleName(_T("Forward"));
    EXPECT_EQ(probe.Command("dump")["0.name"], "Forward");
    wndParent.DestroyWindow();
    PumpMessages(10);
    CAccProbe::ANSWER a = probe.Command("calls");
    EXPECT_TRUE(a["name"] == "800401fd" || a["name"] == "80004005") << a["name"];
    EXPECT_TRUE(probe.IsRunning());
}
