// GotoURL, OpenURL and GetRegKey against the registry and the shell of the Wine prefix. The shell
// cannot open a target of an unknown scheme, so such targets go to the command registered for
// ".htm" files; a ".htm" file in the test folder is opened by the shell through that association.
#include "GotoURL.h"
#include "HtmAssociation.h"
#include <gtest/gtest.h>

namespace {

// A scheme that nothing handles: the shell refuses it and the fallback runs.
const char* const kUnknownScheme = "pelorintest:";

std::string Unknown(const std::string& rest)
{
    return kUnknownScheme + rest;
}

// What the shell itself answers for a target, to compare the fallback's early exits with.
int ShellCode(const std::string& target, LPCSTR lpszVerb = "open")
{
    return (int)(INT_PTR)::ShellExecuteA(NULL, lpszVerb, target.c_str(), NULL, NULL, SW_SHOW);
}

class GotoURLTest : public ::testing::Test
{
protected:
    CUrlRecording m_recording;

    // A page in the test folder that the shell opens through the ".htm" association.
    static std::string HtmFile()
    {
        TestFolder().Write("page.htm", "<html></html>");
        return std::string(TestFolder().File("page.htm"));
    }
};

TEST_F(GotoURLTest, UnknownSchemeIsRefusedByTheShell)
{
    // The premise of the fallback tests.
    int nCode = ShellCode(Unknown("x"));
    EXPECT_LE(nCode, 32);
    EXPECT_GE(nCode, 0);
}

TEST_F(GotoURLTest, EmptyOrMissingTargetGives36AndLaunchesNothing)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    EXPECT_EQ(36, GotoURL(CString(""), SW_SHOW, FALSE));
    EXPECT_EQ(36, GotoURL(NULL, SW_SHOW, TRUE));
    EXPECT_TRUE(m_recording.NothingArrives());
}

TEST_F(GotoURLTest, ShellOpensHtmFileWithTheRegisteredCommand)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\" -by-shell"));
    ASSERT_TRUE(assoc.IsRegistered());
    std::string file = HtmFile();

    EXPECT_GT(GotoURL(CString(file.c_str()), SW_SHOW, FALSE), 32);
    ASSERT_TRUE(m_recording.Wait());
    std::vector<std::string> args = m_recording.ShellArgs();
    ASSERT_EQ(3u, args.size()) << m_recording.CommandLine();
    EXPECT_EQ(file, args[1]);
    // The shell substitutes the placeholder and keeps what follows it.
    EXPECT_EQ("-by-shell", args[2]);
}

TEST_F(GotoURLTest, NewWindowVerbFallsBackToTheHtmCommand)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\" -by-shell"));
    ASSERT_TRUE(assoc.IsRegistered());
    std::string file = HtmFile();
    // The type has no verb "new", so the shell refuses it.
    ASSERT_LE(ShellCode(file, "new"), 32);

    EXPECT_GT(GotoURL(CString(file.c_str()), SW_SHOW, TRUE), 32);
    ASSERT_TRUE(m_recording.Wait());
    // The fallback dropped the placeholder and what followed it, and appended the target.
    EXPECT_EQ("\"" + std::string(CHtmAssociation::RecorderPath()) + "\"  \"" + file + "\"", m_recording.CommandLine());
}

TEST_F(GotoURLTest, FallbackCutsTheCommandAtItsPlaceholder)
{
    struct Case { const char* args; const char* expectedTail; };
    const Case cases[] = {
        // The quoted placeholder goes with its quotation marks: two spaces stand before the target.
        { " \"%1\"", "  \"pelorintest:page\"" },
        { " %1", "  \"pelorintest:page\"" },
        // Arguments after the placeholder are dropped.
        { " -first \"%1\" -after %2", " -first  \"pelorintest:page\"" },
        { " -first %1 -after", " -first  \"pelorintest:page\"" },
        // The quoted form is looked for first, wherever it stands.
        { " %1 \"%1\"", " %1  \"pelorintest:page\"" },
        // Without a placeholder the target is appended after one space.
        { "", " \"pelorintest:page\"" },
        { " -only", " -only \"pelorintest:page\"" },
    };
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(""));
    ASSERT_TRUE(assoc.IsRegistered());
    for (const Case& c : cases)
    {
        ASSERT_TRUE(assoc.SetCommand(CHtmAssociation::RecorderCommand(c.args)));
        m_recording.Reset();
        EXPECT_GT(GotoURL(CString(Unknown("page").c_str()), SW_SHOW, FALSE), 32) << c.args;
        ASSERT_TRUE(m_recording.Wait()) << c.args;
        EXPECT_EQ("\"" + std::string(CHtmAssociation::RecorderPath()) + "\"" + c.expectedTail, m_recording.CommandLine())
            << c.args;
    }
}

TEST_F(GotoURLTest, TargetReachesTheProgramAsExactlyOneArgument)
{
    const std::string targets[] = {
        Unknown("plain"),
        Unknown("with some spaces"),
        Unknown("say \"hi\""),
        Unknown("a\" -injected \"b"),
        Unknown("back\\\\slashes\\ \\\"quoted\\\\\""),
        Unknown("ends with backslashes\\\\"),
        Unknown("\t tab and %1 and %PATH% and ^&|<>"),
        Unknown(""),
    };
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    for (const std::string& target : targets)
    {
        m_recording.Reset();
        EXPECT_GT(GotoURL(CString(target.c_str()), SW_SHOW, FALSE), 32) << target;
        ASSERT_TRUE(m_recording.Wait()) << target;
        std::vector<std::string> shellArgs = m_recording.ShellArgs();
        std::vector<std::string> crtArgs = m_recording.CrtArgs();
        ASSERT_EQ(2u, shellArgs.size()) << m_recording.CommandLine();
        ASSERT_EQ(2u, crtArgs.size()) << m_recording.CommandLine();
        EXPECT_EQ(target, shellArgs[1]);
        EXPECT_EQ(target, crtArgs[1]);
    }
}

TEST_F(GotoURLTest, CommandLineMayFillExactly520BytesWithItsZero)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" %1"));
    ASSERT_TRUE(assoc.IsRegistered());
    // What stays of the command, one space, the target in quotation marks, and the zero.
    int nKept = (int)CHtmAssociation::RecorderCommand(" ").GetLength();
    int nFitting = 520 - nKept - 1 - 2 - 1;
    std::string fitting = Unknown(std::string(nFitting - lstrlenA(kUnknownScheme), 'a'));
    ASSERT_EQ((size_t)nFitting, fitting.size());

    EXPECT_GT(GotoURL(CString(fitting.c_str()), SW_SHOW, FALSE), 32);
    ASSERT_TRUE(m_recording.Wait());
    EXPECT_EQ(519u, m_recording.CommandLine().size());
    ASSERT_NOT_EMPTY(m_recording.ShellArgs());
    EXPECT_EQ(fitting, m_recording.ShellArgs().back());

    m_recording.Reset();
    std::string tooLong = fitting + "a";
    EXPECT_EQ(ShellCode(tooLong), GotoURL(CString(tooLong.c_str()), SW_SHOW, FALSE));
    EXPECT_TRUE(m_recording.NothingArrives());
}

TEST_F(GotoURLTest, EscapesCountTowardsTheLimit)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" %1"));
    ASSERT_TRUE(assoc.IsRegistered());
    int nKept = (int)CHtmAssociation::RecorderCommand(" ").GetLength();
    // Short enough unquoted, but each quotation mark takes a backslash more.
    int nRoom = 520 - nKept - 1 - 2 - 1 - lstrlenA(kUnknownScheme);
    std::string target = Unknown(std::string(nRoom - 2, 'a') + "\"\"");
    EXPECT_EQ(ShellCode(target), GotoURL(CString(target.c_str()), SW_SHOW, FALSE));
    EXPECT_TRUE(m_recording.NothingArrives());
}

TEST_F(GotoURLTest, TargetsOfAnyLengthReturnAResult)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" %1"));
    ASSERT_TRUE(assoc.IsRegistered());
    // Up to the limit the shell answers (it finds no such file); beyond it nothing is launched.
    std::string missing = "C:\\pelorin-no-such-folder\\";
    std::string atLimit = missing + std::string(GOTOURL_MAX_TARGET - missing.size(), 'a');
    EXPECT_EQ(ShellCode(atLimit), GotoURL(CString(atLimit.c_str()), SW_SHOW, FALSE));
    EXPECT_FALSE(OpenURL(CString(atLimit.c_str()), SW_SHOW));

    const size_t lengths[] = { GOTOURL_MAX_TARGET + 1, 1000, 2083, 2084, 5000, 100000 };
    for (size_t nLength : lengths)
    {
        for (const std::string& prefix : { std::string(kUnknownScheme), missing, std::string("http://example.invalid/") })
        {
            std::string target = prefix + std::string(nLength - prefix.size(), 'a');
            m_recording.Reset();
            EXPECT_EQ(SE_ERR_FNF, GotoURL(CString(target.c_str()), SW_SHOW, FALSE)) << prefix << nLength;
            EXPECT_EQ(SE_ERR_FNF, GotoURL(CString(target.c_str()), SW_SHOW, TRUE)) << prefix << nLength;
            EXPECT_FALSE(OpenURL(CString(target.c_str()), SW_SHOW)) << prefix << nLength;
            EXPECT_TRUE(m_recording.NothingArrives(100)) << prefix << nLength;
        }
    }
}

TEST_F(GotoURLTest, FallbackStopsWithTheShellsCodeWhenTheRegistryHasNoCommand)
{
    struct Case { const char* what; const char* htmValue; };
    const Case cases[] = {
        { "type without an open command", "PelorinTest.nosuchtype" },
        { "type name too long to read", nullptr },
    };
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" %1"));
    ASSERT_TRUE(assoc.IsRegistered());
    std::string longName(300, 'x');
    for (const Case& c : cases)
    {
        ASSERT_TRUE(assoc.SetHtmValue(c.htmValue != nullptr ? c.htmValue : longName.c_str()));
        m_recording.Reset();
        std::string target = Unknown("nothing");
        EXPECT_EQ(ShellCode(target), GotoURL(CString(target.c_str()), SW_SHOW, FALSE)) << c.what;
        EXPECT_TRUE(m_recording.NothingArrives(500)) << c.what;
    }
}

TEST_F(GotoURLTest, FailingWinExecGivesItsOwnCode)
{
    const char* pszMissing = "\"C:\\pelorin-no-such-folder\\nothing.exe\"";
    CHtmAssociation assoc(CStringA(pszMissing) + " \"%1\"");
    ASSERT_TRUE(assoc.IsRegistered());
    std::string target = Unknown("x");
    int nExpected = (int)::WinExec((std::string(pszMissing) + "  \"" + target + "\"").c_str(), SW_SHOW);
    ASSERT_LE(nExpected, 32);
    ASSERT_NE(ShellCode(target), nExpected) << "the two failures must be told apart";

    EXPECT_EQ(nExpected, GotoURL(CString(target.c_str()), SW_SHOW, FALSE));
    EXPECT_FALSE(OpenURL(CString(target.c_str()), SW_SHOW));
}

TEST_F(GotoURLTest, OpenURLUsesTheOpenVerbAndReportsABoolean)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\" -by-shell"));
    ASSERT_TRUE(assoc.IsRegistered());
    std::string file = HtmFile();
    EXPECT_TRUE(OpenURL(CString(file.c_str()), SW_SHOW));
    ASSERT_TRUE(m_recording.Wait());
    ASSERT_NOT_EMPTY(m_recording.ShellArgs());
    EXPECT_EQ("-by-shell", m_recording.ShellArgs().back());

    m_recording.Reset();
    EXPECT_TRUE(OpenURL(CString(Unknown("by fallback").c_str()), SW_SHOW));
    ASSERT_TRUE(m_recording.Wait());
    ASSERT_NOT_EMPTY(m_recording.ShellArgs());
    EXPECT_EQ(Unknown("by fallback"), m_recording.ShellArgs().back());
}

TEST_F(GotoURLTest, OpenURLHasNoEmptyTargetCheck)
{
    // The empty target goes to the shell and, refused there, to the program as an empty argument.
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    ASSERT_LE(ShellCode(""), 32);
    EXPECT_TRUE(OpenURL(CString(""), SW_SHOW));
    ASSERT_TRUE(m_recording.Wait());
    std::vector<std::string> args = m_recording.ShellArgs();
    ASSERT_EQ(2u, args.size());
    EXPECT_EQ("", args[1]);
}

// ---------------------------------------------------------------------------------------------
// GetRegKey, on keys below the test program's own profile

class GetRegKeyTest : public ::testing::Test
{
protected:
    CStringA m_strBase;

    void SetUp() override
    {
        m_strBase = static_cast<CTestApp*>(AfxGetApp())->ProfileKeyPath() + "\\GetRegKey";
    }
    void TearDown() override
    {
        ::SHDeleteKeyA(HKEY_CURRENT_USER, m_strBase);
    }

    CStringA Key(LPCSTR lpszName) const { return m_strBase + "\\" + lpszName; }
    // The key as GetRegKey takes it, in the build's text.
    CString KeyT(LPCSTR lpszName) const { return CString(Key(lpszName)); }

    void SetDefault(LPCSTR lpszName, DWORD dwType, const void* pData, DWORD cbData)
    {
        HKEY hKey = NULL;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, Key(lpszName), 0, NULL, 0, KEY_SET_VALUE, NULL, &hKey, NULL));
        LONG lResult = pData != NULL ? ::RegSetValueExA(hKey, NULL, 0, dwType, (const BYTE*)pData, cbData) : ERROR_SUCCESS;
        ::RegCloseKey(hKey);
        ASSERT_EQ(ERROR_SUCCESS, lResult);
    }
    void SetDefault(LPCSTR lpszName, const std::string& value)
    {
        SetDefault(lpszName, REG_SZ, value.c_str(), (DWORD)value.size() + 1);
    }
};

TEST_F(GetRegKeyTest, ReadsTheDefaultValueAlsoIntoTheSubKeyBuffer)
{
    SetDefault("type", "Some.Type");
    TCHAR szBuffer[MAX_PATH] = _T("");
    EXPECT_EQ(ERROR_SUCCESS, GetRegKey(HKEY_CURRENT_USER, KeyT("type"), szBuffer));
    EXPECT_STREQ(_T("Some.Type"), szBuffer);

    lstrcpy(szBuffer, KeyT("type"));
    EXPECT_EQ(ERROR_SUCCESS, GetRegKey(HKEY_CURRENT_USER, szBuffer, szBuffer));
    EXPECT_STREQ(_T("Some.Type"), szBuffer);
}

TEST_F(GetRegKeyTest, MissingKeyGivesTheOpenErrorAndAnEmptyOutput)
{
    TCHAR szBuffer[MAX_PATH] = _T("left over");
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetRegKey(HKEY_CURRENT_USER, KeyT("missing"), szBuffer));
    EXPECT_STREQ(_T(""), szBuffer);
}

TEST_F(GetRegKeyTest, ValueOf259CharactersIsTheLongestThatReads)
{
    std::string longest(259, 'v');
    SetDefault("longest", longest);
    TCHAR szBuffer[MAX_PATH] = _T("");
    EXPECT_EQ(ERROR_SUCCESS, GetRegKey(HKEY_CURRENT_USER, KeyT("longest"), szBuffer));
    EXPECT_EQ(CString(longest.c_str()), CString(szBuffer));

    // The key opens, but its value does not fit: the read's error, and nothing in the output.
    SetDefault("too long", std::string(260, 'w'));
    lstrcpy(szBuffer, _T("left over"));
    EXPECT_EQ(ERROR_MORE_DATA, GetRegKey(HKEY_CURRENT_USER, KeyT("too long"), szBuffer));
    EXPECT_STREQ(_T(""), szBuffer);
}

#ifndef UNICODE
// The bytes of values that are no texts, read as ANSI characters (in a Unicode build they are read
// as UTF-16 units, another reading of the same bytes).
TEST_F(GetRegKeyTest, ValuesThatAreNoTextsStillGiveATerminatedOutput)
{
    struct Case { const char* name; DWORD dwType; std::string data; };
    const Case cases[] = {
        { "binary without zero", REG_BINARY, std::string(260, 'b') },
        { "text without zero", REG_SZ, std::string(260, 's') },
        { "short binary", REG_BINARY, std::string("ab") },
        { "number", REG_DWORD, std::string("\x01\x02\x03\x04", 4) },
    };
    for (const Case& c : cases)
    {
        SetDefault(c.name, c.dwType, c.data.data(), (DWORD)c.data.size());
        char szBuffer[MAX_PATH + 16];
        memset(szBuffer, 'X', sizeof(szBuffer));
        LONG lResult = GetRegKey(HKEY_CURRENT_USER, KeyT(c.name), szBuffer);
        size_t nLength = strnlen(szBuffer, MAX_PATH);
        EXPECT_LT(nLength, (size_t)MAX_PATH) << c.name;
        if (lResult == ERROR_SUCCESS)
        {
            EXPECT_EQ(0, c.data.compare(0, nLength, szBuffer, nLength)) << c.name;
        }
        else
        {
            EXPECT_EQ(0u, nLength) << c.name;
        }
    }
}
#endif

TEST_F(GetRegKeyTest, KeyWithoutDefaultValueReadsAsEmpty)
{
    SetDefault("no value", REG_SZ, NULL, 0);
    TCHAR szBuffer[MAX_PATH] = _T("left over");
    EXPECT_EQ(ERROR_SUCCESS, GetRegKey(HKEY_CURRENT_USER, KeyT("no value"), szBuffer));
    EXPECT_STREQ(_T(""), szBuffer);
}

}  // namespace

// A Unicode target: ASCII takes the ANSI path; anything else reaches the fallback command exactly,
// as one quoted argument, and a long one is refused like an ANSI one.
TEST_F(GotoURLTest, UnicodeTargetsReachTheFallbackExactly)
{
    CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
    ASSERT_TRUE(assoc.IsRegistered());
    const std::wstring targets[] = {
        L"pelorintest:ascii",
        L"pelorintest:\u0141\u00F3d\u017A/\u0395\u03BB\u03BB\u03AC\u03B4\u03B1",
        L"pelorintest:\xD83D\xDE00 \"quoted\" back\\\\",
    };
    for (const std::wstring& target : targets)
    {
        m_recording.Reset();
        EXPECT_GT(GotoURLW(target.c_str(), SW_SHOW, FALSE), 32);
        ASSERT_TRUE(m_recording.Wait());
        std::vector<std::wstring> args = m_recording.WideShellArgs();
        ASSERT_EQ(2u, args.size());
        EXPECT_EQ(target, args[1]);
        m_recording.Reset();
        EXPECT_TRUE(OpenURLW(target.c_str(), SW_SHOW));
        ASSERT_TRUE(m_recording.Wait());
        ASSERT_NOT_EMPTY(m_recording.WideShellArgs());
        EXPECT_EQ(target, m_recording.WideShellArgs().back());
    }
    m_recording.Reset();
    EXPECT_EQ(36, GotoURLW(L"", SW_SHOW, FALSE));
    EXPECT_EQ(36, GotoURLW(NULL, SW_SHOW, FALSE));
    std::wstring longTarget = L"pelorintest:\u00FC" + std::wstring(GOTOURL_MAX_TARGET, L'x');
    EXPECT_LE(GotoURLW(longTarget.c_str(), SW_SHOW, FALSE), 32);
    EXPECT_TRUE(m_recording.NothingArrives());
}
