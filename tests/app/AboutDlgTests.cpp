// CAboutDlg run in this process: the e-mail link's place and size, its hover look, and a new box
// starting with an unvisited link.
#include "AboutDlg.h"
#include "resource.h"
#include "testutil.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <functional>

namespace
{
const COLORREF LINK_COLOUR = RGB(0, 0, 238);
const COLORREF VISITED_COLOUR = RGB(85, 26, 139);
const COLORREF HOVER_COLOUR = RGB(255, 0, 0);

// Runs an About box modally and calls the probe once the box is on the screen; the probe's end
// (or a time-out) closes the box.
class CAboutBoxRun
{
public:
    explicit CAboutBoxRun(std::function<void(HWND)> probe) : m_probe(probe) {}

    // FALSE when the box never showed.
    BOOL Run()
    {
        s_pRun = this;
        m_bProbed = FALSE;
        m_nTicks = 0;
        UINT_PTR nTimer = ::SetTimer(NULL, 0, 50, OnTick);
        CAboutDlg dlg;
        dlg.DoModal();
        ::KillTimer(NULL, nTimer);
        s_pRun = NULL;
        return m_bProbed;
    }

private:
    std::function<void(HWND)> m_probe;
    BOOL m_bProbed = FALSE;
    int m_nTicks = 0;
    static CAboutBoxRun* s_pRun;

    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD)
    {
        CAboutBoxRun* pRun = s_pRun;
        if (pRun == NULL || pRun->m_bProbed)
            return;
        HWND hDlg = FindProcessWindow(::GetCurrentProcessId(), "About Pelorin", FALSE);
        if (hDlg == NULL)
            return;
        ++pRun->m_nTicks;
        if (::IsWindowVisible(hDlg) && pRun->m_nTicks > 4)
        {
            pRun->m_bProbed = TRUE;  // before the probe, which may pump messages
            pRun->m_probe(hDlg);
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        }
        else if (pRun->m_nTicks > 100)
        {
            ::PostMessageA(hDlg, WM_CLOSE, 0, 0);  // never shown: give up rather than hang
        }
    }
};
CAboutBoxRun* CAboutBoxRun::s_pRun = NULL;

// The link's rectangle in the dialog's client area, and where the template puts the control.
void GetLinkRects(HWND hDlg, CRect& rcLink, CRect& rcTemplate)
{
    HWND hLink = ::GetDlgItem(hDlg, IDC_EMAIL_LINK);
    ::GetWindowRect(hLink, &rcLink);
    ::MapWindowPoints(NULL, hDlg, (LPPOINT)&rcLink, 2);
    rcTemplate.SetRect(90, 113, 90 + 90, 113 + 8);
    ::MapDialogRect(hDlg, &rcTemplate);
}

CSize LinkTextExtent(HWND hLink)
{
    char szText[256] = "";
    ::GetWindowTextA(hLink, szText, sizeof(szText));
    HDC hdc = ::GetDC(hLink);
    HGDIOBJ hOld = ::SelectObject(hdc, (HFONT)::SendMessageA(hLink, WM_GETFONT, 0, 0));
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32A(hdc, szText, lstrlenA(szText), &size);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hLink, hdc);
    return CSize(size.cx, size.cy);
}

TEST(AboutBox, LinkSitsAtTheTemplateLeftFittedAndCentredVertically)
{
    CRect rcLink, rcTemplate;
    CSize sizeText;
    BOOL bShown = CAboutBoxRun([&](HWND hDlg) {
        GetLinkRects(hDlg, rcLink, rcTemplate);
        sizeText = LinkTextExtent(::GetDlgItem(hDlg, IDC_EMAIL_LINK));
    }).Run();
    ASSERT_TRUE(bShown);
    EXPECT_EQ(rcTemplate.left, rcLink.left);
    EXPECT_EQ(sizeText.cx, rcLink.Width());
    int d = (rcTemplate.Height() - sizeText.cy) / 2;
    EXPECT_EQ(rcTemplate.top + d, rcLink.top);
    EXPECT_EQ(rcTemplate.bottom - d, rcLink.bottom);
    EXPECT_LT(sizeText.cx, rcTemplate.Width());  // the author's name fits the template's room
}

TEST(AboutBox, LinkKeepsItsTextAndGetsTheMailtoUrlAsTooltip)
{
    char szText[256] = "";
    CString strTip;
    BOOL bShown = CAboutBoxRun([&](HWND hDlg) {
        HWND hLink = ::GetDlgItem(hDlg, IDC_EMAIL_LINK);
        ::GetWindowTextA(hLink, szText, sizeof(szText));
        // The label's tooltip: the one tooltip window of this thread that names the link as a tool.
        for (HWND hTip = ::FindWindowExA(NULL, NULL, TOOLTIPS_CLASSA, NULL); hTip != NULL;
             hTip = ::FindWindowExA(NULL, hTip, TOOLTIPS_CLASSA, NULL))
        {
            char szTip[256] = "";
            TOOLINFOA ti;
            ZeroMemory(&ti, sizeof(ti));
            ti.cbSize = sizeof(ti);
            ti.lpszText = szTip;
            if (::SendMessageA(hTip, TTM_ENUMTOOLSA, 0, (LPARAM)&ti) && ti.hwnd == hLink)
            {
                ::SendMessageA(hTip, TTM_GETTEXTA, 0, (LPARAM)&ti);
                strTip = szTip;
            }
        }
    }).Run();
    ASSERT_TRUE(bShown);
    EXPECT_EQ(0, strncmp(szText, "Send email to ", 14)) << szText;
    EXPECT_EQ(0, strTip.Find("mailto:")) << (LPCTSTR)strTip;
    EXPECT_GT(strTip.Find('@'), 7) << (LPCTSTR)strTip;
}

int CountLinkPixels(HWND hDlg, COLORREF cr)
{
    HWND hLink = ::GetDlgItem(hDlg, IDC_EMAIL_LINK);
    ::RedrawWindow(hLink, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CScreenPixels pixels(hLink);
    return pixels.Count(CRect(0, 0, pixels.Width(), pixels.Height()), cr);
}

TEST(AboutBox, ANewBoxStartsWithAnUnvisitedLink)
{
    int nVisitedFirst = 0, nLinkSecond = 0, nVisitedSecond = 0;
    ASSERT_TRUE(CAboutBoxRun([&](HWND hDlg) {
        CWnd* pLink = CWnd::FromHandlePermanent(::GetDlgItem(hDlg, IDC_EMAIL_LINK));
        ASSERT_TRUE(pLink != NULL);
        static_cast<CLinkLabel*>(pLink)->SetVisited(TRUE);
        PumpMessages(100);
        nVisitedFirst = CountLinkPixels(hDlg, VISITED_COLOUR);
    }).Run());
    ASSERT_TRUE(CAboutBoxRun([&](HWND hDlg) {
        PumpMessages(100);
        nLinkSecond = CountLinkPixels(hDlg, LINK_COLOUR);
        nVisitedSecond = CountLinkPixels(hDlg, VISITED_COLOUR);
    }).Run());
    EXPECT_GT(nVisitedFirst, 20);
    EXPECT_GT(nLinkSecond, 20);
    EXPECT_EQ(0, nVisitedSecond);
}

TEST(AboutBox, HoveringTheLinkShowsTheHoverColourAndAnUnderline)
{
    int nHover = 0, nBefore = 0;
    int nUnderlineRow = -1;
    POINT ptSaved;
    ::GetCursorPos(&ptSaved);
    ASSERT_TRUE(CAboutBoxRun([&](HWND hDlg) {
        HWND hLink = ::GetDlgItem(hDlg, IDC_EMAIL_LINK);
        ::SetCursorPos(0, 0);
        PumpMessages(300);
        nBefore = CountLinkPixels(hDlg, HOVER_COLOUR);
        CRect rc;
        ::GetWindowRect(hLink, &rc);
        ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
        PumpMessages(400);
        CScreenPixels pixels(hLink);
        nHover = pixels.Count(CRect(0, 0, pixels.Width(), pixels.Height()), HOVER_COLOUR);
        // An underline is a row of the hover colour across most of the text.
        for (int y = pixels.Height() - 1; y >= 0 && nUnderlineRow < 0; --y)
            if (pixels.Count(CRect(0, y, pixels.Width(), y + 1), HOVER_COLOUR) > pixels.Width() * 3 / 4)
                nUnderlineRow = y;
        ::SetCursorPos(0, 0);
        PumpMessages(300);
    }).Run());
    ::SetCursorPos(ptSaved.x, ptSaved.y);
    EXPECT_EQ(0, nBefore);
    EXPECT_GT(nHover, 20);
    EXPECT_GE(nUnderlineRow, 0);
}
}  // namespace
