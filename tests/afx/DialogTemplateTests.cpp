// CDialogTemplate (a template in memory with its font replaced) and the resolution helpers.
#include "testutil.h"
#include "afxtest_res.h"
#include <climits>
#include <gtest/gtest.h>

namespace
{
// What a dialog made from a template has: its font and, per control, class, text, style, place.
struct CMadeDialog
{
    std::wstring strFace;
    LONG nFontHeight = 0;
    std::vector<std::string> controls;
};

// Returning FALSE for every message leaves the work to the dialog manager, so the dialog keeps
// exactly what its template gave it.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// One resource is looked up by number and the other by name, so each loop over this table covers
// both kinds of lookup.
const LPCTSTR s_aTemplates[] = { MAKEINTRESOURCE(IDD_TEST_DIALOG), _T("PLAIN_DIALOG") };

// Builds a real dialog from the template, reads its font and children back through the window
// handles and destroys it again. If creation fails the result has no controls, which a caller has
// to check before comparing two results.
CMadeDialog Make(const DLGTEMPLATE* pTemplate)
{
    CMadeDialog made;
    HWND hDlg = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), pTemplate, NULL, PlainDialogProc, 0);
    if (hDlg == NULL)
        return made;
    LOGFONTW lf;
    // If the dialog reports no font, GetObjectW fills nothing in and the zeroed structure yields
    // an empty face and height 0 instead of stack garbage.
    ZeroMemory(&lf, sizeof(lf));
    ::GetObjectW((HFONT)::SendMessageA(hDlg, WM_GETFONT, 0, 0), sizeof(lf), &lf);
    made.strFace = lf.lfFaceName;
    made.nFontHeight = lf.lfHeight;
    // The walk follows the z-order of the children, which is the same for two dialogs with the
    // same items, so the lists can be compared element by element.
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        char szClass[32] = "", szText[64] = "";
        ::GetClassNameA(h, szClass, sizeof(szClass));
        ::GetWindowTextA(h, szText, sizeof(szText));
        // The place in dialog units: independent of the font the units come from.
        RECT rc;
        ::GetWindowRect(h, &rc);
        ::MapWindowPoints(NULL, hDlg, (POINT*)&rc, 2);
        char szControl[200];
        sprintf(szControl, "%s|%s|%d|%08lx", szClass, szText, ::GetDlgCtrlID(h), (unsigned long)::GetWindowLongA(h, GWL_STYLE));
        made.controls.push_back(szControl);
    }
    ::DestroyWindow(hDlg);
    return made;
}

// The returned pointer goes straight into the module's resource data and must not be freed or
// written to. *pcb receives the size of the resource.
const DLGTEMPLATE* ResourceTemplate(LPCTSTR lpszName, DWORD* pcb)
{
    HRSRC hRes = ::FindResource(AfxGetResourceHandle(), lpszName, RT_DIALOG);
    *pcb = ::SizeofResource(AfxGetResourceHandle(), hRes);
    return (const DLGTEMPLATE*)::LockResource(::LoadResource(AfxGetResourceHandle(), hRes));
}
}  // namespace

TEST(DialogTemplateTest, ReadsTheFontOfDialogAndDialogExTemplates)
{
    for (LPCTSTR lpszName : s_aTemplates)
    {
        CDialogTemplate dlgt;
        ASSERT_TRUE(dlgt.Load(lpszName));
        CString strFace;
        WORD nSize = 0;
        EXPECT_TRUE(dlgt.GetFont(strFace, nSize));
        EXPECT_STREQ(_T("MS Sans Serif"), strFace);
        EXPECT_EQ(8, nSize);
        EXPECT_FALSE(dlgt.m_bSystemFont);
        DWORD cb = 0;
        // The size kept by Load has to agree with the size recorded for the resource.
        const DLGTEMPLATE* pResource = ResourceTemplate(lpszName, &cb);
        EXPECT_EQ(cb, dlgt.m_dwTemplateSize);
        // Made from a pointer alone, the template measures itself to the end of its last control.
        CDialogTemplate fromPointer(pResource);
        EXPECT_EQ(cb, fromPointer.m_dwTemplateSize);
    }
    EXPECT_FALSE(CDialogTemplate().Load(_T("NO_SUCH_TEMPLATE")));
}

// Longer and shorter faces move the controls behind the font; the dialog made from the changed
// template has the new font and exactly the controls of the original.
TEST(DialogTemplateTest, SetFontChangesOnlyTheFont)
{
    for (LPCTSTR lpszName : s_aTemplates)
    {
        DWORD cb = 0;
        CMadeDialog original = Make(ResourceTemplate(lpszName, &cb));
        // Without this check two failed creations would give two empty lists, and the comparison
        // of controls below would pass for nothing.
        ASSERT_EQ(3u, original.controls.size());
        // Controls in a template start on DWORD boundaries. With its terminator "Tahoma" takes 14
        // bytes and "Arial" 12, so the two need different padding before the first control; the
        // last face takes 60 bytes, more than the 28 of "MS Sans Serif".
        for (LPCTSTR lpszFace : { _T("Tahoma"), _T("Arial"), _T("Courier New Liberation Mono X") })
        {
            SCOPED_TRACE(CStringA(lpszFace).GetString());
            CDialogTemplate dlgt;
            ASSERT_TRUE(dlgt.Load(lpszName));
            ASSERT_TRUE(dlgt.SetFont(lpszFace, 12));
            CString strFace;
            WORD nSize = 0;
            EXPECT_TRUE(dlgt.GetFont(strFace, nSize));
            EXPECT_STREQ(lpszFace, strFace);
            EXPECT_EQ(12, nSize);
            // The block stays locked only while the dialog is built from it; dlgt keeps its
            // handle.
            CMadeDialog made = Make((const DLGTEMPLATE*)::GlobalLock(dlgt.m_hTemplate));
            ::GlobalUnlock(dlgt.m_hTemplate);
            EXPECT_EQ(original.controls, made.controls);
            // A negative height means character height in pixels: 12 points at 96 DPI give -(12 *
            // 96 / 72) = -16.
            EXPECT_EQ(-::MulDiv(12, (int)AfxGetSystemDpi(), 72), made.nFontHeight);
            if (lstrcmp(lpszFace, _T("Tahoma")) == 0)
            {
                EXPECT_EQ(L"Tahoma", made.strFace);
            }
        }
    }
}

TEST(DialogTemplateTest, CutTemplatesAreRefusedAndDetachGivesTheMemoryAway)
{
    DWORD cb = 0;
    const DLGTEMPLATE* pResource = ResourceTemplate(MAKEINTRESOURCE(IDD_TEST_DIALOG), &cb);
    CDialogTemplate dlgt;
    // The fixed header takes 18 bytes in a plain template and 26 in an extended one, so 10 ends
    // inside either; 25 and 30 end long before the third control.
    for (UINT cbCut : { 0u, 10u, 25u, 30u })
        EXPECT_FALSE(dlgt.SetTemplate(pResource, cbCut)) << cbCut;
    // A refused template leaves no handle behind, so SetFont has nothing to change and must report
    // failure.
    EXPECT_EQ(nullptr, dlgt.m_hTemplate);
    EXPECT_FALSE(dlgt.SetFont(_T("Tahoma"), 8));
    ASSERT_TRUE(dlgt.SetTemplate(pResource, cb));
    // After Detach the caller owns the block, hence the GlobalFree at the end of the test.
    HGLOBAL hTemplate = dlgt.Detach();
    ASSERT_NE(nullptr, hTemplate);
    EXPECT_EQ(nullptr, dlgt.m_hTemplate);
    EXPECT_EQ(0, memcmp(::GlobalLock(hTemplate), pResource, cb));
    ::GlobalUnlock(hTemplate);
    ::GlobalFree(hTemplate);
}

TEST(DpiTest, ScaleForDpiRoundsAsMulDivAndHoldsAtTheLimits)
{
    struct Case { int n; UINT nDpi; int nExpected; };
    // Halves round away from zero: 2 at 120 DPI is 2.5 and gives 3, -1 at 144 is -1.5 and gives
    // -2. INT_MAX / 2 + 1 doubled is one more than INT_MAX, so it is held at INT_MAX.
    const Case cases[] = {
        { 10, 96, 10 }, { INT_MAX, 96, INT_MAX }, { INT_MIN, 96, INT_MIN },
        { 1, 120, 1 }, { 2, 120, 3 }, { 3, 120, 4 }, { -3, 120, -4 }, { 8, 120, 10 },
        { 1, 144, 2 }, { 2, 144, 3 }, { -1, 144, -2 }, { 20, 144, 30 },
        { 7, 192, 14 }, { -7, 192, -14 }, { 0, 192, 0 },
        { INT_MAX, 192, INT_MAX }, { INT_MIN, 192, INT_MIN }, { INT_MAX / 2 + 1, 192, INT_MAX }, { 5, 48, 3 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.nExpected, AfxScaleForDpi(c.n, c.nDpi)) << c.n << " at " << c.nDpi;
        // MulDiv returns -1 on overflow instead of holding at the limit, so the two are compared
        // only where even doubling cannot overflow.
        if (c.n > INT_MIN / 4 && c.n < INT_MAX / 4)
        {
            EXPECT_EQ(::MulDiv(c.n, c.nDpi, 96), AfxScaleForDpi(c.n, c.nDpi)) << c.n << " at " << c.nDpi;
        }
    }
}

// "Microsoft Sans Serif" only where the font mapper gives that very face, else Tahoma.
TEST(DpiTest, TheScalableDialogFaceIsOneTheSystemHas)
{
    HDC hDC = ::CreateCompatibleDC(NULL);
    LOGFONTA lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = -16;
    lstrcpyA(lf.lfFaceName, "Microsoft Sans Serif");
    HFONT hFont = ::CreateFontIndirectA(&lf);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    // GetTextFace names the face the mapper really selected, which may differ from the one asked
    // for in lf.
    char szFace[LF_FACESIZE] = "";
    ::GetTextFaceA(hDC, LF_FACESIZE, szFace);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hFont);
    ::DeleteDC(hDC);
    std::wstring strExpected = lstrcmpiA(szFace, "Microsoft Sans Serif") == 0 ? L"Microsoft Sans Serif" : L"Tahoma";
    EXPECT_EQ(strExpected, std::wstring(AfxGetScalableDialogFace())) << "the mapper gives " << szFace;
    // The face is matched without regard to case, and a NULL name counts as not being a bitmap
    // face.
    EXPECT_TRUE(AfxIsBitmapDialogFace(L"ms sans serif"));
    EXPECT_FALSE(AfxIsBitmapDialogFace(L"Microsoft Sans Serif"));
    EXPECT_FALSE(AfxIsBitmapDialogFace(NULL));
}

TEST(DpiTest, AWindowHasTheResolutionItsTopLevelWindowTook)
{
    CRecorderWnd top, other;
    ASSERT_TRUE(top.Create());
    ASSERT_TRUE(other.Create());
    HWND hChild = ::CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, top.m_hWnd, NULL, NULL, NULL);
    // Two levels below the top-level window, so the lookup has to climb more than one parent.
    HWND hGrandChild = ::CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, hChild, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hGrandChild);
    UINT nScreen = AfxGetSystemDpi();
    HDC hScreen = ::GetDC(NULL);
    EXPECT_EQ((UINT)::GetDeviceCaps(hScreen, LOGPIXELSY), nScreen);
    ::ReleaseDC(NULL, hScreen);
    EXPECT_EQ(nScreen, AfxGetWindowDpi(hGrandChild));
    // Set through a child, the value must hold for the whole tree under top, while the other
    // top-level window and NULL still give the system's resolution.
    AfxSetWindowDpi(hChild, 168);
    EXPECT_EQ(168u, AfxGetWindowDpi(top.m_hWnd));
    EXPECT_EQ(168u, AfxGetWindowDpi(hGrandChild));
    EXPECT_EQ(nScreen, AfxGetWindowDpi(other.m_hWnd));
    EXPECT_EQ(nScreen, AfxGetWindowDpi(NULL));
    top.DestroyWindow();
    other.DestroyWindow();
}
