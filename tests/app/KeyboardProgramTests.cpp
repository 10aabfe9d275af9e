// Pelorin.exe from the keyboard and through a screen reader's eyes: this test program is the
// second process, sending keys with SendInput and reading the program's windows through oleacc.
#include "AppTestUtil.h"
#include "ProgramFixture.h"
#include "resource.h"
#include "testutil.h"
#include "a11yutil.h"

#include <oleacc.h>
#include <gtest/gtest.h>

namespace
{
const char TIP_CAPTION[] = "Tip of the Day";
const char ABOUT_CAPTION[] = "About Pelorin";

// The window with the keyboard focus in the thread of hWnd's window.
HWND FocusOf(HWND hWnd)
{
    GUITHREADINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hWnd, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

bool BringToFront(HWND hWnd)
{
    ::SetForegroundWindow(hWnd);
    return PumpUntil([hWnd] { return ::GetForegroundWindow() == hWnd; }, 5000);
}

// A property of the client object of a window of the other process, through oleacc.
class CAccObject
{
public:
    explicit CAccObject(HWND hWnd)
    {
        ::AccessibleObjectFromWindow(hWnd, OBJID_CLIENT, IID_IAccessible, (void**)&m_pAcc);
    }
    ~CAccObject()
    {
        if (m_pAcc != NULL)
            m_pAcc->Release();
    }
    bool IsValid() const { return m_pAcc != NULL; }
    std::string Name(long nChild = CHILDID_SELF) { return Text(&IAccessible::get_accName, nChild); }
    std::string Value(long nChild = CHILDID_SELF) { return Text(&IAccessible::get_accValue, nChild); }
    long Role(long nChild = CHILDID_SELF)
    {
        VARIANT r;
        ::VariantInit(&r);
        if (m_pAcc == NULL || FAILED(m_pAcc->get_accRole(Child(nChild), &r)) || r.vt != VT_I4)
            return -1;
        return r.lVal;
    }
    // The focused child id; -1 when nothing inside has the focus.
    long Focus()
    {
        VARIANT r;
        ::VariantInit(&r);
        if (m_pAcc == NULL || m_pAcc->get_accFocus(&r) != S_OK || r.vt != VT_I4)
            return -1;
        return r.lVal;
    }

private:
    IAccessible* m_pAcc = NULL;

    static VARIANT Child(long nChild)
    {
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = nChild;
        return v;
    }
    std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*pfn)(VARIANT, BSTR*), long nChild)
    {
        BSTR bstr = NULL;
        if (m_pAcc == NULL || (m_pAcc->*pfn)(Child(nChild), &bstr) != S_OK || bstr == NULL)
            return "<none>";
        char sz[1024] = "";
        ::WideCharToMultiByte(CP_ACP, 0, bstr, -1, sz, sizeof(sz) - 1, NULL, NULL);
        ::SysFreeString(bstr);
        return sz;
    }
};

// With COM for the accessible objects read from the program's windows.
class ProgramKeyboardTest : public CProgramFixture
{
protected:
    static void SetUpTestSuite()
    {
        CProgramFixture::SetUpTestSuite();
        ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    }
    static void TearDownTestSuite()
    {
        ::CoUninitialize();
        CProgramFixture::TearDownTestSuite();
    }
};
}  // namespace

// The welcome tip's link is four Tabs from Close (check box and both arrows between); Enter on
// it opens the About box and leaves the tip dialog open; in the About box Tab goes from OK to the
// e-mail link.
TEST_F(ProgramKeyboardTest, TheStartUpTipsLinkAndTheAboutBoxsLinkAreReachedByTab)
{
    ASSERT_TRUE(m_process.Start());
    HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    ASSERT_TRUE(BringToFront(hTip));
    HWND hTipString = ::GetDlgItem(hTip, IDC_TIPSTRING);
    EXPECT_EQ(FocusOf(hTip), ::GetDlgItem(hTip, IDOK));

    const int aOrder[] = { IDC_SHOW_AT_STARTUP, IDC_TIP_PREV, IDC_TIP_NEXT, IDC_TIPSTRING };
    for (int nID : aOrder)
    {
        PressKey(VK_TAB);
        PumpUntil([&] { return FocusOf(hTip) == ::GetDlgItem(hTip, nID); }, 3000);
        ASSERT_EQ(FocusOf(hTip), ::GetDlgItem(hTip, nID)) << nID;
    }
    CAccObject tip(hTipString);
    ASSERT_TRUE(tip.IsValid());
    EXPECT_EQ(tip.Focus(), 1);
    EXPECT_EQ(tip.Name(1), "Click here to see who wrote this");
    EXPECT_EQ(tip.Value(1), "app:WM_APP_COMMAND");

    PressKey(VK_RETURN);
    HWND hAbout = m_process.WaitForWindow(ABOUT_CAPTION, 10000);
    ASSERT_TRUE(hAbout != NULL);
    EXPECT_TRUE(::IsWindowVisible(hTip));
    ASSERT_TRUE(BringToFront(hAbout));
    EXPECT_EQ(FocusOf(hAbout), ::GetDlgItem(hAbout, IDOK));
    PressKey(VK_TAB);
    HWND hLink = ::GetDlgItem(hAbout, IDC_EMAIL_LINK);
    PumpUntil([&] { return FocusOf(hAbout) == hLink; }, 3000);
    EXPECT_EQ(FocusOf(hAbout), hLink);
    CAccObject link(hLink);
    EXPECT_EQ(link.Role(), ROLE_SYSTEM_LINK);
    EXPECT_EQ(link.Name(), "Send email to Ilse Marrow");
    EXPECT_EQ(link.Value(), "mailto:ilse@marrow.example");

    ::PostMessageA(hAbout, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_process.WaitForNoWindow(ABOUT_CAPTION));
    ::PostMessageA(hTip, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(m_process.WaitForNoWindow(TIP_CAPTION));
}

TEST_F(ProgramKeyboardTest, TheArrowButtonsReadNextTipAndPreviousTip)
{
    ASSERT_TRUE(m_process.Start());
    HWND hTip = m_process.WaitForWindow(TIP_CAPTION);
    ASSERT_TRUE(hTip != NULL);
    CAccObject next(::GetDlgItem(hTip, IDC_TIP_NEXT));
    CAccObject prev(::GetDlgItem(hTip, IDC_TIP_PREV));
    EXPECT_EQ(next.Name(), "Next tip");
    EXPECT_EQ(prev.Name(), "Previous tip");
    EXPECT_EQ(next.Role(), ROLE_SYSTEM_PUSHBUTTON);
    ::PostMessageA(hTip, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(m_process.WaitForNoWindow(TIP_CAPTION));
}
