// LinkLabelAccessTests.cpp: CLinkLabel from the keyboard in a dialog, and as a screen reader in
// another process reads it (oleacc)
#include "LinkLabel.h"
#include "HtmAssociation.h"
#include "a11yutil.h"
#include <oleacc.h>
#include <gtest/gtest.h>

namespace
{
enum { ID_BEFORE = 101, ID_LABEL = 102 };

// The template gives the static control no WS_TABSTOP, so the tab stop between the two buttons has
// to come from the label itself.
class LinkLabelAccess : public ::testing::Test
{
protected:
    CTestDialog m_dlg;
    CLinkLabel m_label;
    // As a member this exists before the test body runs, so URL_RECORDER_FILE is already in this
    // process's environment when a launch passes that environment on to the recorder.
    CUrlRecording m_recording;
    CStringA m_strURL = TestFolder().File("access.htm");

    void SetUp() override
    {
        ::SetCursorPos(1, 1);
        // The URL is a plain file path, so the file must exist for the shell to open it through
        // the ".htm" association.
        TestFolder().Write("access.htm", "<html></html>");
        ASSERT_TRUE(m_dlg.Create({
            { "Button", "Before", BS_PUSHBUTTON | WS_TABSTOP, ID_BEFORE, 4, 4, 50, 14 },
            { "Static", "Write to us", SS_LEFT, ID_LABEL, 4, 24, 80, 10 },
            { "Button", "After", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 4, 40, 50, 14 },
        }, 120, 60));
        ASSERT_TRUE(m_label.SubclassWindow(Item(ID_LABEL)));
        m_label.SetURL(m_strURL);
        ASSERT_TRUE(ActivateWithFocus(m_dlg.m_hWnd, Item(ID_BEFORE)));
    }
    void TearDown() override
    {
        // CallsAfterTheLabelIsGoneFailCleanly destroys the dialog itself, so the window may
        // already be gone here.
        if (::IsWindow(m_dlg.m_hWnd))
            m_dlg.DestroyWindow();
        PumpMessages(0);
    }
    HWND Item(int nID) const { return ::GetDlgItem(m_dlg.m_hWnd, nID); }
    void FollowWithKey(WORD wKey);
};

}  // namespace

// Tab from the button before reaches the label; the key opens its URL once, and the dialog's
// default button is not pressed; the next Tab goes on to it.
void LinkLabelAccess::FollowWithKey(WORD wKey)
{
    // The shell puts the target in place of %1, which makes the URL the recorder's last argument;
    // hence the ShellArgs().back() below.
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    EXPECT_NE(m_label.GetStyle() & WS_TABSTOP, 0u);
    PressKey(VK_TAB);
    ASSERT_EQ(::GetFocus(), m_label.m_hWnd);
    PressKey(wKey);
    ASSERT_TRUE(m_recording.Wait());
    EXPECT_STREQ(m_strURL, m_recording.ShellArgs().back().c_str());
    EXPECT_TRUE(m_label.IsVisited());
    // In a dialog Enter normally presses the default button, here IDOK; a count of 0 shows that
    // the label kept the key for itself.
    EXPECT_EQ(m_dlg.Commands(IDOK), 0);
    PressKey(VK_TAB);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDOK);
    PumpMessages(500);
    // NothingArrives judges by the presence of the file, so the first recording must be deleted
    // before it is asked.
    m_recording.Reset();
    EXPECT_TRUE(m_recording.NothingArrives());
}

TEST_F(LinkLabelAccess, TabReachesTheLabelAndEnterOpensItsURL)
{
    FollowWithKey(VK_RETURN);
}

TEST_F(LinkLabelAccess, TabReachesTheLabelAndSpaceOpensItsURL)
{
    FollowWithKey(VK_SPACE);
}

TEST_F(LinkLabelAccess, FocusRectangleOutlinesTheLabelWhileItHasTheFocus)
{
    // Pending paints must be finished before the snapshot, or they would count as changes made by
    // the focus.
    PumpMessages(50);
    CScreenPixels unfocused(m_label.m_hWnd);
    PressKey(VK_TAB);
    ASSERT_EQ(::GetFocus(), m_label.m_hWnd);
    PumpMessages(50);
    CRect rcBox;
    EXPECT_GT(ChangedPixels(CScreenPixels(m_label.m_hWnd), unfocused, &rcBox), 0);
    CRect rcClient;
    m_label.GetClientRect(&rcClient);
    // The box around all changed pixels must start in the corner and end at the far edges. One
    // pixel of tolerance there allows for a dotted outline whose last dot falls just short.
    EXPECT_EQ(rcBox.left, 0);
    EXPECT_EQ(rcBox.top, 0);
    EXPECT_NEAR(rcBox.right, rcClient.right, 1);
    EXPECT_NEAR(rcBox.bottom, rcClient.bottom, 1);
    PressKey(VK_TAB);
    PumpMessages(50);
    // With the focus gone the label must look exactly as in the first snapshot, so no part of the
    // outline may remain.
    EXPECT_EQ(ChangedPixels(CScreenPixels(m_label.m_hWnd), unfocused, &rcBox), 0);
}

TEST_F(LinkLabelAccess, AScreenReaderReadsTheLabelAsALinkAndFollowsIt)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    CAccProbe probe;
    ASSERT_TRUE(probe.Open(m_label.m_hWnd));
    // The 0 in the keys and in "do 0" is CHILDID_SELF, the label itself and not a child of it.
    CAccProbe::ANSWER a = probe.Command("dump");
    EXPECT_EQ(a["0.role"], "i4:" + std::to_string(ROLE_SYSTEM_LINK));
    EXPECT_EQ(a["0.name"], "Write to us");
    EXPECT_EQ(a["0.value"], ProbeText(m_strURL));
    EXPECT_EQ(a["0.action"], "Jump");
    // The probe gives the state as hexadecimal text, so it is parsed in base 16 before its bits
    // are tested.
    long nState = strtol(a["0.state"].c_str(), NULL, 16);
    EXPECT_NE(nState & STATE_SYSTEM_LINKED, 0);
    EXPECT_NE(nState & STATE_SYSTEM_FOCUSABLE, 0);
    EXPECT_EQ(nState & STATE_SYSTEM_TRAVERSED, 0);

    // Eight hexadecimal digits of an HRESULT: zero is S_OK.
    EXPECT_EQ(probe.Command("do 0")["do"], "00000000");
    ASSERT_TRUE(m_recording.Wait());
    EXPECT_STREQ(m_strURL, m_recording.ShellArgs().back().c_str());
    // The answer in a is a snapshot from before the action, so the visited bit needs a second
    // dump.
    EXPECT_NE(strtol(probe.Command("dump")["0.state"].c_str(), NULL, 16) & STATE_SYSTEM_TRAVERSED, 0);
}

// A Unicode text and URL are read back exactly, and the reader's action opens that very URL.
TEST_F(LinkLabelAccess, AScreenReaderReadsAUnicodeLabelExactly)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    // The last character is a surrogate pair, two WCHARs for one code point, and must survive both
    // the text and the URL without being split.
    const std::wstring text = L"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u0141\u00F3d\u017A \xD83D\xDE00";
    const std::wstring url = L"pelorintest:\u017C\u00F3\u0142w/\u03B6\u03C9\u03AE/\u20AC/\xD83D\xDE00";
    m_label.SetLabelTextW(text.c_str());
    m_label.SetURL(url.c_str());
    CAccProbe probe;
    ASSERT_TRUE(probe.Open(m_label.m_hWnd));
    CAccProbe::ANSWER a = probe.Command("dump");
    EXPECT_EQ(a["0.name"], ProbeText(text));
    EXPECT_EQ(a["0.value"], ProbeText(url));
    EXPECT_EQ(probe.Command("do 0")["do"], "00000000");
    ASSERT_TRUE(m_recording.Wait());
    // Calling back() on an empty vector is undefined, so a missing wide recording has to end the
    // test here.
    ASSERT_FALSE(m_recording.WideShellArgs().empty());
    EXPECT_EQ(m_recording.WideShellArgs().back(), url);
}

TEST_F(LinkLabelAccess, CallsAfterTheLabelIsGoneFailCleanly)
{
    CAccProbe probe;
    ASSERT_TRUE(probe.Open(m_label.m_hWnd));
    // The probe still holds its accessible object from the other process when the window goes; its
    // later calls must come back with an error and not hang or crash it.
    m_dlg.DestroyWindow();
    PumpMessages(20);
    CAccProbe::ANSWER a = probe.Command("calls");
    ASSERT_FALSE(a.empty());
    // The two accepted results are CO_E_OBJNOTCONNECTED (800401fd) and E_FAIL (80004005); a
    // success code from a call on the vanished label would fail the test.
    for (const auto& entry : a)
        EXPECT_TRUE(entry.second == "800401fd" || entry.second == "80004005") << entry.first << "=" << entry.second;
    EXPECT_TRUE(probe.IsRunning());
}
