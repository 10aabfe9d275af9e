// CTipDlg through real modal runs: the first tip, navigation, start-up choice, missing file,
// the tip font, the control colours and the state kept in the registry.
#include "TipTestSupport.h"
#include <gtest/gtest.h>

#include <climits>

namespace
{
// The index is the tip number the tests expect: entry 0 is the welcome tip, entries 1 to 5 are the
// tips the dialog goes round. Some entries carry markup, so a test sees whether the tags stay in
// the control's text.
const char* const s_aTips[] = {
    "Welcome!  This is the <b>welcome</b> tip.",
    "The <b>first</b> tip.",
    "The <i>second</i> tip.",
    "The third tip.",
    "The fourth tip.",
    "The fifth and last tip.",
};
// Must stay the highest index of s_aTips. The wrap-around cases build on it: after tip 5 comes tip
// 1, and before tip 1 comes tip 5.
const int LAST_TIP = 5;

// Comment lines and blank lines with CR LF line ends, as in the demo's sample.
std::string TipsText()
{
    std::string text = "; Tips of the tests\r\n; second comment line\r\n";
    // Each tip gets an empty line in front of it, so reading also has to skip blank lines between
    // tips, not only the comments at the top.
    for (const char* pszTip : s_aTips)
        text += std::string("\r\n") + pszTip + "\r\n";
    return text;
}

CStringA TipText(int nTip)
{
    // The control's text keeps the tags and ends in a single line feed, although the file has CR
    // LF: TipText(1) is "The <b>first</b> tip.\n". The index is not checked, so nTip must be 0 to
    // 5.
    return CStringA(s_aTips[nTip]) + "\n";
}

// The two titles are compared through ExpectedHeader, not directly. The welcome title goes with
// tip 0 and with a missing file, the other with the numbered tips.
const char* const WELCOME = "Welcome";
const char* const DID_YOU_KNOW = "Did you know...";

// What a script saw of the dialog before it closed it.
struct CSeen
{
    CStringA strTip;
    CStringA strHeader;
    // -1 is no check state, so a script that did not run cannot pass for a ticked or an unticked
    // box. The two flags below start as TRUE for the same reason: the missing file test expects
    // FALSE.
    int nCheck = -1;
    BOOL bNextEnabled = TRUE;
    BOOL bPrevEnabled = TRUE;
};

// Reads the live controls, so it has to be called from a script, before the click on IDOK ends the
// dialog.
void Look(CTipDlgProbe& dlg, CSeen& seen)
{
    seen.strTip = dlg.ItemText(IDC_TIPSTRING);
    seen.strHeader = dlg.ItemText(IDC_HEADER);
    seen.nCheck = (int)::SendMessageA(dlg.Item(IDC_SHOW_AT_STARTUP), BM_GETCHECK, 0, 0);
    seen.bNextEnabled = ::IsWindowEnabled(dlg.Item(IDC_TIP_NEXT));
    seen.bPrevEnabled = ::IsWindowEnabled(dlg.Item(IDC_TIP_PREV));
}

// One use of the dialog for a file: look at it, optionally act first, then "&Close".
CSeen RunOnce(LPCSTR lpszName, std::function<void(CTipDlgProbe&)> fnAct = nullptr, bool* pbShown = NULL)
{
    CSeen seen;
    CTipDlgProbe dlg(lpszName);
    // The lambda holds references to locals of this function. That works because DoModal returns
    // only after the dialog has ended, while seen and fnAct still exist.
    dlg.m_fnScript = [&](CTipDlgProbe& d) {
        if (fnAct)
            fnAct(d);
        // Taken after fnAct, so the result shows the state the clicks led to, and before IDOK,
        // while the controls still exist. What the dialog stores is checked by the callers after
        // this function has returned.
        Look(d, seen);
        d.Click(IDOK);
    };
    dlg.DoModal();
    // A caller that passes pbShown judges for itself whether the dialog appeared; for the others a
    // script that did not run is a failure. It is an EXPECT because the ASSERT macros cannot be
    // used in a function that returns a value.
    if (pbShown != NULL)
        *pbShown = dlg.m_bScriptRan;
    else
        EXPECT_TRUE(dlg.m_bScriptRan);
    return seen;
}

class TipDialog : public ::testing::Test
{
protected:
    // Written when the fixture is constructed, which is before SetUp, so its time stamp can be
    // stored from the first line of a test.
    CExeFolderFile m_file{TipsText()};

    // With no stored values the first run shows the welcome tip. Clearing at both ends keeps a
    // test independent of what an earlier one or an aborted run left behind.
    void SetUp() override { TipRegistry::Clear(); }
    void TearDown() override { TipRegistry::Clear(); }

    // Makes the file count as unchanged. It takes the stamp the file has at the moment of the
    // call, so a test that alters the file time has to call it before doing so.
    void StoreEqualStamp() { TipRegistry::SetString("TimeStamp", FileStampText(m_file.Path())); }
};
}

// ---- Which tip is shown first ----------------------------------------------------------------

TEST_F(TipDialog, FirstTipFollowsTheStoredState)
{
    enum EStamp { NO_STAMP, EMPTY_STAMP, OTHER_STAMP, EQUAL_STAMP };
    enum ETipNo { NO_TIPNO, DWORD_TIPNO, STRING_TIPNO, QWORD_TIPNO };
    // The stamp decides first, and TipNo matters only when the stamp equals the file's. Without a
    // stamp a stored 3 still gives tip 0, with another stamp tip 1. With an equal stamp 2 gives 3,
    // while 5 would give 6, which does not exist, and so starts again at 1. Negative and huge
    // numbers also end at 1. dwTipNo is used only with DWORD_TIPNO.
    struct { const char* pszCase; EStamp eStamp; ETipNo eKind; DWORD dwTipNo; int nTip; const char* pszTitle; } cases[] = {
        {"no time stamp", NO_STAMP, DWORD_TIPNO, 3, 0, WELCOME},
        {"empty time stamp", EMPTY_STAMP, DWORD_TIPNO, 3, 0, WELCOME},
        {"changed file", OTHER_STAMP, DWORD_TIPNO, 3, 1, DID_YOU_KNOW},
        {"unchanged, after tip 2", EQUAL_STAMP, DWORD_TIPNO, 2, 3, DID_YOU_KNOW},
        {"unchanged, after the last", EQUAL_STAMP, DWORD_TIPNO, LAST_TIP, 1, DID_YOU_KNOW},
        {"unchanged, no TipNo", EQUAL_STAMP, NO_TIPNO, 0, 1, DID_YOU_KNOW},
        {"unchanged, TipNo 0", EQUAL_STAMP, DWORD_TIPNO, 0, 1, DID_YOU_KNOW},
        {"unchanged, TipNo -3", EQUAL_STAMP, DWORD_TIPNO, (DWORD)-3, 1, DID_YOU_KNOW},
        {"unchanged, TipNo INT_MAX", EQUAL_STAMP, DWORD_TIPNO, (DWORD)INT_MAX, 1, DID_YOU_KNOW},
        {"unchanged, TipNo INT_MIN", EQUAL_STAMP, DWORD_TIPNO, (DWORD)INT_MIN, 1, DID_YOU_KNOW},
        {"unchanged, TipNo 0xFFFFFFFE", EQUAL_STAMP, DWORD_TIPNO, 0xFFFFFFFE, 1, DID_YOU_KNOW},
        {"unchanged, TipNo a string", EQUAL_STAMP, STRING_TIPNO, 0, 1, DID_YOU_KNOW},
        {"unchanged, TipNo eight bytes", EQUAL_STAMP, QWORD_TIPNO, 0, 1, DID_YOU_KNOW},
    };
    for (const auto& c : cases)
    {
        // The previous case left a stamp equal to the file's. Without clearing, "no time stamp"
        // would run as an unchanged file.
        TipRegistry::Clear();
        if (c.eStamp == EMPTY_STAMP)
            TipRegistry::SetString("TimeStamp", "");
        else if (c.eStamp == OTHER_STAMP)
            TipRegistry::SetString("TimeStamp", "Mon Jan  1 00:00:00 2001");
        else if (c.eStamp == EQUAL_STAMP)
            StoreEqualStamp();
        // NO_TIPNO matches no branch and leaves the value absent. The string "4" and the
        // eight-byte 2 would lead to tips 5 and 3 if they were taken as numbers; the table expects
        // tip 1, as for no value.
        if (c.eKind == DWORD_TIPNO)
            TipRegistry::SetInt("TipNo", c.dwTipNo);
        else if (c.eKind == STRING_TIPNO)
            TipRegistry::SetString("TipNo", "4");
        else if (c.eKind == QWORD_TIPNO)
        {
            ULONGLONG qwTipNo = 2;
            TipRegistry::SetRaw("TipNo", REG_QWORD, &qwTipNo, sizeof(qwTipNo));
        }

        CSeen seen = RunOnce(m_file.Name());
        EXPECT_EQ(TipText(c.nTip), seen.strTip) << c.pszCase;
        EXPECT_EQ(ExpectedHeader(c.pszTitle), seen.strHeader) << c.pszCase;
        EXPECT_EQ(BST_CHECKED, seen.nCheck) << c.pszCase;
        // The number stored is that of the tip shown, not of the next one; the step forward
        // happens when the dialog is next used.
        EXPECT_EQ((DWORD)c.nTip, TipRegistry::GetInt("TipNo")) << c.pszCase;
        EXPECT_EQ(1u, TipRegistry::GetInt("StartUp")) << c.pszCase;
        EXPECT_EQ(FileStampText(m_file.Path()), TipRegistry::GetString("TimeStamp")) << c.pszCase;
    }
}

TEST_F(TipDialog, SuccessiveUsesWalkThroughTheTips)
{
    // The registry is not cleared between the uses, so each run continues from what the last one
    // stored. The first finds no stamp and shows tip 0, the second finds an equal stamp and 0 and
    // shows tip 1. After tip 5 comes 1, not the welcome tip.
    int aExpected[] = {0, 1, 2, 3, 4, 5, 1};
    for (int nUse = 0; nUse < (int)(sizeof(aExpected) / sizeof(aExpected[0])); ++nUse)
    {
        CSeen seen = RunOnce(m_file.Name());
        EXPECT_EQ(TipText(aExpected[nUse]), seen.strTip) << "use " << nUse;
        EXPECT_EQ((DWORD)aExpected[nUse], TipRegistry::GetInt("TipNo")) << "use " << nUse;
    }
}

TEST_F(TipDialog, NewModificationTimeStartsAgainAtTipOne)
{
    // Stores the stamp of the file as it is now; with TipNo 3 an unchanged file would go on to tip
    // 4.
    StoreEqualStamp();
    TipRegistry::SetInt("TipNo", 3);
    // Two days earlier than now, so that the stamp text surely differs.
    HANDLE hFile = ::CreateFileA(m_file.Path(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER t = { { ft.dwLowDateTime, ft.dwHighDateTime } };
    // A FILETIME counts units of 100 nanoseconds, 10,000,000 to the second, so two days are
    // 172,800 seconds or 1,728,000,000,000 units. Subtracting from the 64-bit value carries the
    // borrow between the two halves.
    t.QuadPart -= 2ULL * 24 * 3600 * 10000000;
    ft.dwLowDateTime = t.LowPart;
    ft.dwHighDateTime = t.HighPart;
    ASSERT_TRUE(::SetFileTime(hFile, NULL, NULL, &ft));
    ::CloseHandle(hFile);
    // The handle was opened with share mode 0, which keeps others from opening the file, so it had
    // to be closed before the dialog reads it.
    CStringA strNewStamp = FileStampText(m_file.Path());
    // The precondition of the test: with equal texts the run below would be the unchanged case and
    // show tip 4 instead of 1.
    ASSERT_NE(TipRegistry::GetString("TimeStamp"), strNewStamp);

    CSeen seen = RunOnce(m_file.Name());
    EXPECT_EQ(TipText(1), seen.strTip);
    EXPECT_EQ(ExpectedHeader(DID_YOU_KNOW), seen.strHeader);
    EXPECT_EQ(strNewStamp, TipRegistry::GetString("TimeStamp"));
}

// ---- Navigation ------------------------------------------------------------------------------

TEST_F(TipDialog, GlyphButtonsStepThroughTheTipsAndWrap)
{
    // Each string is a series of clicks from the welcome tip. ">><<<" goes 1, 2, 1, 5, 4: stepping
    // back from 1 leads to the last tip, not to the welcome tip. "<" goes from 0 straight to 5,
    // and ">>>>>>" passes 5 and ends at 1.
    struct { const char* pszClicks; int nTip; } cases[] = {
        {"", 0}, {">", 1}, {"<", LAST_TIP}, {">>>>>", 5}, {">>>>>>", 1}, {"><", LAST_TIP},
        {">>>>><", 4}, {"<>", 1}, {"<<", 4}, {">><<", LAST_TIP}, {">><<<", 4},
    };
    for (const auto& c : cases)
    {
        TipRegistry::Clear();  // every run starts at the welcome tip
        std::vector<CStringA> headers;
        CSeen seen = RunOnce(m_file.Name(), [&](CTipDlgProbe& d) {
            for (const char* p = c.pszClicks; *p != '\0'; ++p)
            {
                d.Click(*p == '>' ? IDC_TIP_NEXT : IDC_TIP_PREV);
                // Collected after every click, because the header read at the end would not show a
                // wrong title on the way. The checks follow after the dialog has closed.
                headers.push_back(d.ItemText(IDC_HEADER));
            }
        });
        EXPECT_EQ(TipText(c.nTip), seen.strTip) << c.pszClicks;
        for (const CStringA& strHeader : headers)
            EXPECT_EQ(ExpectedHeader(DID_YOU_KNOW), strHeader) << c.pszClicks;
        EXPECT_EQ(ExpectedHeader(*c.pszClicks != '\0' ? DID_YOU_KNOW : WELCOME), seen.strHeader) << c.pszClicks;
        EXPECT_EQ((DWORD)c.nTip, TipRegistry::GetInt("TipNo")) << c.pszClicks;
    }
}

TEST_F(TipDialog, GlyphButtonsShowWingdingsArrows)
{
    CStringA strPrev, strNext;
    LOGFONT lfNext;
    ZeroMemory(&lfNext, sizeof(lfNext));
    RunOnce(m_file.Name(), [&](CTipDlgProbe& d) {
        strPrev = d.ItemText(IDC_TIP_PREV);
        strNext = d.ItemText(IDC_TIP_NEXT);
        ::GetObject((HFONT)::SendMessageA(d.Item(IDC_TIP_NEXT), WM_GETFONT, 0, 0), sizeof(lfNext), &lfNext);
    });
    // Each caption is a single byte above 0x7F that stands for an arrow only in the symbol face,
    // which is why the face name is checked along with the text.
    EXPECT_EQ(CStringA("\xEF"), strPrev);
    EXPECT_EQ(CStringA("\xF0"), strNext);
    EXPECT_STREQ(_T("Wingdings"), lfNext.lfFaceName);
}

TEST_F(TipDialog, AnEmptyTipKeepsTheTextShown)
{
    // The file has a tip 0 but no tip 1. The click still counts as a step: the title changes and
    // TipNo becomes 1, while the text of the welcome tip stays in the control.
    CExeFolderFile fileWelcomeOnly(std::string("only the welcome tip\r\n"));
    CSeen seen = RunOnce(fileWelcomeOnly.Name(), [](CTipDlgProbe& d) { d.Click(IDC_TIP_NEXT); });
    EXPECT_EQ(CStringA("only the welcome tip\n"), seen.strTip);
    EXPECT_EQ(ExpectedHeader(DID_YOU_KNOW), seen.strHeader);
    EXPECT_EQ(1u, TipRegistry::GetInt("TipNo"));
}

// ---- The start-up choice ---------------------------------------------------------------------

TEST_F(TipDialog, UntickingTheBoxStoresStartUpZero)
{
    // With no stored StartUp the box starts ticked, so one click unticks it. The 0 is stored when
    // RunOnce closes the dialog with IDOK.
    RunOnce(m_file.Name(), [](CTipDlgProbe& d) { d.Click(IDC_SHOW_AT_STARTUP); });
    EXPECT_EQ(0u, TipRegistry::GetInt("StartUp"));
}

TEST_F(TipDialog, WithTipsOffTheDialogClosesBeforeItIsEverVisible)
{
    // The tip number moves on even though nothing is shown: 2 becomes 3, 5 wraps to 1, and a
    // changed file starts at 1.
    struct { const char* pszCase; bool bEqualStamp; DWORD dwTipNo; DWORD dwStored; } cases[] = {
        {"unchanged file", true, 2, 3},
        {"unchanged file, after the last tip", true, LAST_TIP, 1},
        {"changed file", false, 2, 1},
    };
    for (const auto& c : cases)
    {
        TipRegistry::Clear();
        TipRegistry::SetInt("StartUp", 0);
        TipRegistry::SetInt("TipNo", c.dwTipNo);
        if (c.bEqualStamp)
            StoreEqualStamp();
        else
            TipRegistry::SetString("TimeStamp", "an older stamp");

        CTipDlgProbe dlg(m_file.Name());
        DWORD dwStart = ::GetTickCount();
        dlg.DoModal();
        // The dialog has to end by itself, since no script is there to close it. The unsigned
        // difference stays right even if the tick count wraps during the run.
        EXPECT_LT(::GetTickCount() - dwStart, 3000u) << c.pszCase;
        EXPECT_FALSE(dlg.m_bEverVisible) << c.pszCase;
        EXPECT_FALSE(dlg.m_bScriptRan) << c.pszCase;
        EXPECT_FALSE(dlg.ShowWindowFlag()) << c.pszCase;
        EXPECT_EQ(c.dwStored, TipRegistry::GetInt("TipNo")) << c.pszCase;
        EXPECT_EQ(0u, TipRegistry::GetInt("StartUp")) << c.pszCase;
        EXPECT_EQ(FileStampText(m_file.Path()), TipRegistry::GetString("TimeStamp")) << c.pszCase;
    }
}

TEST_F(TipDialog, OwnerCanForceTheDialogVisible)
{
    TipRegistry::SetInt("StartUp", 0);
    StoreEqualStamp();
    TipRegistry::SetInt("TipNo", 1);
    CSeen seen;
    CTipDlgProbe dlg(m_file.Name());
    // The flag is already FALSE after construction, so the registry has to be prepared before the
    // probe is created, and an owner's choice belongs between the constructor and DoModal.
    EXPECT_FALSE(dlg.m_bShowAtStartup);
    dlg.m_bShowAtStartup = TRUE;
    dlg.m_fnScript = [&](CTipDlgProbe& d) { Look(d, seen); d.Click(IDOK); };
    dlg.DoModal();
    EXPECT_TRUE(dlg.m_bScriptRan);
    EXPECT_EQ(BST_CHECKED, seen.nCheck);
    EXPECT_EQ(TipText(2), seen.strTip);
    // The forced choice lasts: the box was ticked when the dialog closed, so the stored 0 has
    // become 1. The tip moved from 1 to 2 as in any other run.
    EXPECT_EQ(1u, TipRegistry::GetInt("StartUp"));
}

// Any stored "StartUp" but 0 shows the dialog with the box ticked, never in a third state.
TEST_F(TipDialog, StoredStartUpOfAnyValueGivesAValidCheckBox)
{
    // Only a REG_DWORD of 0 turns the tips off. The string "0" and the two zero bytes have another
    // type and therefore count as on. After the run every case has been replaced by a plain 1.
    struct { const char* pszCase; DWORD dwType; DWORD dwValue; } cases[] = {
        {"2", REG_DWORD, 2}, {"0xFFFFFFFF", REG_DWORD, 0xFFFFFFFF}, {"0x80000000", REG_DWORD, 0x80000000},
        {"a string", REG_SZ, 0}, {"binary", REG_BINARY, 0},
    };
    for (const auto& c : cases)
    {
        TipRegistry::Clear();
        if (c.dwType == REG_DWORD)
            TipRegistry::SetInt("StartUp", c.dwValue);
        else if (c.dwType == REG_SZ)
            TipRegistry::SetString("StartUp", "0");
        else
            TipRegistry::SetRaw("StartUp", REG_BINARY, "\0\0", 2);
        CSeen seen = RunOnce(m_file.Name());
        EXPECT_EQ(BST_CHECKED, seen.nCheck) << c.pszCase;
        EXPECT_EQ(1u, TipRegistry::GetInt("StartUp")) << c.pszCase;
    }
}

// ---- Missing file ----------------------------------------------------------------------------

TEST_F(TipDialog, MissingFileShowsItsShortenedPathAndChangesNothing)
{
    // Whether the short name fits depends on how deep the build folder is; the long one never fits.
    struct { const char* pszCase; CStringA strName; bool bTooWide; } cases[] = {
        {"short name", "nofile.tip", false},
        {"long name", CStringA('m', 150) + "\\nofile.tip", true},
    };
    for (const auto& c : cases)
    {
        CExeFolderFile missing(c.strName);
        TipRegistry::Clear();
        // Values that a normal run would change: the stamp would be replaced by the file's and the
        // tip number with it. That makes them fit to show that nothing was stored.
        TipRegistry::SetInt("TipNo", 3);
        TipRegistry::SetInt("StartUp", 1);
        TipRegistry::SetString("TimeStamp", "kept stamp");

        CStringA strPath = missing.Path();
        strPath.MakeUpper();
        CStringA strExpectedPath;
        int nPathWidth = 0, nFullWidth = 0, nAvailable = 0;
        CSeen seen = RunOnce(missing.Name(), [&](CTipDlgProbe& d) {
            // The path as the platform shortens it in the dialog's plain client DC.
            HDC hDC = ::GetDC(d.m_hWnd);
            RECT rcTip;
            ::GetClientRect(d.Item(IDC_TIPSTRING), &rcTip);
            nAvailable = rcTip.right - 4;
            // PathCompactPath shortens in place and needs a buffer of at least MAX_PATH
            // characters, so it works on a copy and strPath stays whole for the comparison below.
            char szPath[MAX_PATH * 2] = "";
            lstrcpynA(szPath, strPath, sizeof(szPath));
            SIZE sizeFull;
            ::GetTextExtentPoint32A(hDC, szPath, lstrlenA(szPath), &sizeFull);
            // Measured before the next call overwrites the text; the full width decides further
            // down whether a shortened path is expected at all.
            nFullWidth = sizeFull.cx;
            ::PathCompactPathA(hDC, szPath, nAvailable);
            strExpectedPath = szPath;
            SIZE size;
            ::GetTextExtentPoint32A(hDC, szPath, lstrlenA(szPath), &size);
            nPathWidth = size.cx;
            ::ReleaseDC(d.m_hWnd, hDC);
            // StartUp was stored as 1 and must still be 1 after this click.
            d.Click(IDC_SHOW_AT_STARTUP);  // the box state is not stored either
        });
        EXPECT_EQ(CStringA("Tips file missing:\r\n\r\n") + strExpectedPath, seen.strTip) << c.pszCase;
        if (c.bTooWide)
        {
            EXPECT_GT(nFullWidth, nAvailable) << c.pszCase;
        }
        // The expectation follows the measured width, not the case name. A path that is too wide
        // must contain "..." and fit; one that fits must be shown unchanged.
        if (nFullWidth > nAvailable)
        {
            EXPECT_NE(-1, strExpectedPath.Find("...")) << c.pszCase;
            EXPECT_LE(nPathWidth, nAvailable) << c.pszCase << ": " << (LPCSTR)strExpectedPath;
        }
        else
        {
            EXPECT_EQ(strPath, strExpectedPath) << c.pszCase;
        }
        // The welcome title appears although TipNo is 3, and both arrows are disabled because
        // there are no tips to step through.
        EXPECT_EQ(ExpectedHeader(WELCOME), seen.strHeader) << c.pszCase;
        EXPECT_FALSE(seen.bNextEnabled) << c.pszCase;
        EXPECT_FALSE(seen.bPrevEnabled) << c.pszCase;
        EXPECT_EQ(3u, TipRegistry::GetInt("TipNo")) << c.pszCase;
        EXPECT_EQ(1u, TipRegistry::GetInt("StartUp")) << c.pszCase;
        EXPECT_EQ(CStringA("kept stamp"), TipRegistry::GetString("TimeStamp")) << c.pszCase;
    }
}

TEST_F(TipDialog, MissingFileWithAPathBeyondMaxPathShowsACleanShortenedPath)
{
    for (int nFolder : { 300, 1000, 5000 })
    {
        CExeFolderFile missing(CStringA('d', nFolder) + "\\nofile.tip");
        CStringA strPath = missing.Path();
        strPath.MakeUpper();
        // The folder name alone is longer than MAX_PATH, which is 260; this makes sure that the
        // whole path is too.
        ASSERT_GE(strPath.GetLength(), MAX_PATH);
        int nAvailable = 0, nWidth = 0;
        CStringA strShown;
        CSeen seen = RunOnce(missing.Name(), [&](CTipDlgProbe& d) {
            RECT rcTip;
            ::GetClientRect(d.Item(IDC_TIPSTRING), &rcTip);
            nAvailable = rcTip.right - 4;
        });
        const CStringA strIntro("Tips file missing:\r\n\r\n");
        // An ASSERT, because cutting off the introduction below makes sense only if the text
        // begins with it.
        ASSERT_EQ(0, seen.strTip.Find(strIntro)) << nFolder;
        strShown = seen.strTip.Mid(strIntro.GetLength());
        // Measured in the system font, as in the dialog's plain client DC.
        HDC hDC = ::GetDC(NULL);
        SIZE size;
        ::GetTextExtentPoint32A(hDC, strShown, strShown.GetLength(), &size);
        ::ReleaseDC(NULL, hDC);
        nWidth = size.cx;
        // Every byte has to be printable ASCII, so a stray control character or leftover bytes in
        // the shortened text are caught with their position.
        for (int i = 0; i < strShown.GetLength(); i++)
            ASSERT_TRUE(strShown[i] >= ' ' && (BYTE)strShown[i] < 0x7F) << nFolder << ": byte " << i;
        EXPECT_EQ(strPath.Left(3), strShown.Left(3)) << (LPCSTR)strShown;
        EXPECT_NE(-1, strShown.Find("...")) << (LPCSTR)strShown;
        // The file name with its backslash has 11 characters, so in a text of 40 it must start at
        // 29. As Find returns the first match, the name must stand at the end and appear just
        // once.
        EXPECT_EQ(strShown.GetLength() - 11, strShown.Find("\\NOFILE.TIP")) << (LPCSTR)strShown;
        EXPECT_LE(nWidth, nAvailable) << (LPCSTR)strShown;
        EXPECT_LT(strShown.GetLength(), MAX_PATH) << (LPCSTR)strShown;
    }
}

TEST_F(TipDialog, EmptyNameSelectsTipsTxtNextToTheExecutable)
{
    CExeFolderFile tipsTxt("Tips.txt");
    tipsTxt.Write("the welcome tip of Tips.txt\n");
    for (LPCSTR lpszName : {(LPCSTR)NULL, ""})
    {
        // Both NULL and the empty name must show the welcome tip. Without clearing, the second run
        // would find an equal stamp and go on to tip 1, which this file does not have.
        TipRegistry::Clear();
        CSeen seen = RunOnce(lpszName);
        EXPECT_EQ(CStringA("the welcome tip of Tips.txt\n"), seen.strTip);
    }
}

// ---- Fonts, colours and app commands ---------------------------------------------------------

TEST_F(TipDialog, TipFontIsTheDialogFontTwoPixelsLarger)
{
    LOGFONT lfSystem;
    ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(lfSystem), &lfSystem);
    // Marks the case without a font, where hFont stays NULL. It cannot be 0, because a height of 0
    // is a case of its own.
    const int NO_FONT = 0x7FFF;
    // The two pixels are added away from zero, since a negative height gives the character height:
    // -11 becomes -13, 8 becomes 10. Zero counts as positive and becomes 2. Without a dialog font
    // the tip takes the system font's face and height, enlarged by the same rule.
    struct { int nDialogHeight; int nTipHeight; LPCTSTR pszFace; } cases[] = {
        {-11, -13, _T("MS Sans Serif")}, {8, 10, _T("MS Sans Serif")}, {0, 2, _T("MS Sans Serif")},
        {NO_FONT, lfSystem.lfHeight + (lfSystem.lfHeight >= 0 ? 2 : -2), lfSystem.lfFaceName},
    };
    for (const auto& c : cases)
    {
        HFONT hFont = NULL;
        if (c.nDialogHeight != NO_FONT)
            hFont = ::CreateFontA(c.nDialogHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        LOGFONT lfTip;
        ZeroMemory(&lfTip, sizeof(lfTip));
        BOOL bUsesLogFont = FALSE;
        CTipDlgProbe dlg(m_file.Name());
        // A flag apart from the handle, so that a NULL font can be handed over as a case too.
        dlg.m_bOverrideFont = true;
        dlg.m_hDialogFont = hFont;
        dlg.m_fnScript = [&](CTipDlgProbe& d) {
            lfTip = CMarkupPeek::LogFont(d.TipControl());
            bUsesLogFont = CMarkupPeek::UsesLogFont(d.TipControl());
        };
        dlg.DoModal();
        // Only after DoModal has returned, because the dialog uses the font while it runs.
        if (hFont != NULL)
            ::DeleteObject(hFont);
        EXPECT_TRUE(bUsesLogFont);
        EXPECT_EQ(c.nTipHeight, lfTip.lfHeight) << c.nDialogHeight;
        EXPECT_STREQ(c.pszFace, lfTip.lfFaceName) << c.nDialogHeight;
    }
}

TEST_F(TipDialog, TemplateFontGivesTheTipControlItsFontTwoPixelsLarger)
{
    LOGFONT lfDialog, lfTip;
    ZeroMemory(&lfDialog, sizeof(lfDialog));
    ZeroMemory(&lfTip, sizeof(lfTip));
    RunOnce(m_file.Name(), [&](CTipDlgProbe& d) {
        ::GetObject((HFONT)d.SendMessage(WM_GETFONT), sizeof(lfDialog), &lfDialog);
        lfTip = CMarkupPeek::LogFont(d.TipControl());
    });
    // The check below subtracts 2, which enlarges the font only if its height is negative.
    ASSERT_LT(lfDialog.lfHeight, 0);
    EXPECT_EQ(lfDialog.lfHeight - 2, lfTip.lfHeight);
}

TEST_F(TipDialog, CtlColorGivesWhiteForTipAndHeaderAndNullForTheSide)
{
    struct CResult { const char* pszCase; HBRUSH hbr; HBRUSH hbrExpected; };
    std::vector<CResult> results;
    COLORREF crText = 0, crBack = 0, crTextAfter = 1, crBackAfter = 1;
    RunOnce(m_file.Name(), [&](CTipDlgProbe& d) {
        HDC hDC = ::GetDC(d.m_hWnd);
        // Unusual colours serve as markers: if handling the tip, header or side changed the text
        // or background colour, the values read back would differ.
        crText = ::SetTextColor(hDC, RGB(1, 2, 3));
        crBack = ::SetBkColor(hDC, RGB(4, 5, 6));
        auto send = [&](UINT message, HWND hWndControl) {
            return (HBRUSH)d.SendMessage(message, (WPARAM)hDC, (LPARAM)hWndControl);
        };
        results.push_back({"tip", send(WM_CTLCOLORSTATIC, d.Item(IDC_TIPSTRING)), (HBRUSH)::GetStockObject(WHITE_BRUSH)});
        results.push_back({"header", send(WM_CTLCOLORSTATIC, d.Item(IDC_HEADER)), (HBRUSH)::GetStockObject(WHITE_BRUSH)});
        results.push_back({"side", send(WM_CTLCOLORSTATIC, d.Item(IDC_SIDE)), (HBRUSH)::GetStockObject(NULL_BRUSH)});
        // Read before the default processing is called below, as that may set the colours of the
        // DC itself.
        crTextAfter = ::GetTextColor(hDC);
        crBackAfter = ::GetBkColor(hDC);
        // Everything else gets what the dialog's default processing gives.
        HWND hWndCheck = d.Item(IDC_SHOW_AT_STARTUP);
        // Calls the default procedure directly, past the dialog's own handling, to get the brush
        // the dialog should pass on.
        HBRUSH hbrDefault = (HBRUSH)::DefDlgProcA(d.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)hWndCheck);
        results.push_back({"check box", send(WM_CTLCOLORSTATIC, hWndCheck), hbrDefault});
        // A window created and destroyed at once gives a handle that no longer names a window; the
        // message must then still get the default answer.
        HWND hWndGone = ::CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 1, 1, d.m_hWnd, NULL, NULL, NULL);
        ::DestroyWindow(hWndGone);
        hbrDefault = (HBRUSH)::DefDlgProcA(d.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)hWndGone);
        results.push_back({"no window", send(WM_CTLCOLORSTATIC, hWndGone), hbrDefault});
        ::ReleaseDC(d.m_hWnd, hDC);
    });
    ASSERT_EQ(5u, results.size());
    for (const CResult& r : results)
        EXPECT_EQ(r.hbrExpected, r.hbr) << r.pszCase;
    // Entry 3 is the check box. If the default brush were the white one, its comparison could not
    // tell default handling from that of the tip.
    EXPECT_NE((HBRUSH)::GetStockObject(WHITE_BRUSH), results[3].hbr);
    EXPECT_EQ(RGB(1, 2, 3), crTextAfter);
    EXPECT_EQ(RGB(4, 5, 6), crBackAfter);
}

// A link "app:..." in a tip sends the message of the table the owner installed.
TEST_F(TipDialog, AppCommandTableReachesTheTipControl)
{
    CExeFolderFile fileLink(std::string("<font color=\"red\"><a href=\"app:SHOW_ABOUT\">About this program</a></font>\r\n"));
    CRecorderWnd wndTarget;
    ASSERT_TRUE(wndTarget.Create());
    // Declared before the dialog and passed by address, so the table exists for the whole modal
    // run.
    APP_COMMAND command = { wndTarget.m_hWnd, WM_APP + 0x64, 42, _T("SHOW_ABOUT") };
    CTipDlgProbe dlg(fileLink.Name());
    dlg.SetAppCommands(&command, 1);
    CRect rcInk;
    dlg.m_fnScript = [&](CTipDlgProbe& d) {
        HWND hWndTip = d.Item(IDC_TIPSTRING);
        // The tip consists of nothing but the link, so the middle of the drawn pixels lies on it,
        // wherever the control places the text.
        rcInk = CScreenPixels(hWndTip).Ink(::GetSysColor(COLOR_WINDOW));
        // Without ink there is nothing to click. The script just leaves, and the ASSERT after
        // DoModal reports it.
        if (rcInk.IsRectEmpty())
            return;
        POINT pt = rcInk.CenterPoint();
        ::ClientToScreen(hWndTip, &pt);
        ::SetCursorPos(pt.x, pt.y);
        // Lets the mouse messages caused by moving the cursor be handled before the click is sent.
        PumpMessages(200);
        ::ScreenToClient(hWndTip, &pt);
        ::SendMessageA(hWndTip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::SendMessageA(hWndTip, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        PumpMessages(50);
    };
    dlg.DoModal();
    ASSERT_FALSE(rcInk.IsRectEmpty());
    // Exactly one message for one click; its wParam must be the 42 from the table entry.
    ASSERT_EQ(1, wndTarget.Count(WM_APP + 0x64));
    ASSERT_RECORDED(wndTarget, WM_APP + 0x64);
    EXPECT_EQ(42u, wndTarget.Last(WM_APP + 0x64)->wParam);
    wndTarget.DestroyWindow();
}
