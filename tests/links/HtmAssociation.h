// HtmAssociation.h: CHtmAssociation and CUrlRecording, a ".htm" association that runs the recorder
//
// Tests of link clicks see what a web browser would have been given:
//
//     CUrlRecording recording;                    // the recorder writes into TestFolder()
//     CHtmAssociation assoc(CHtmAssociation::RecorderCommand(" \"%1\""));
//     ... click a link whose target the shell cannot open ...
//     ASSERT_TRUE(recording.Wait());
//     EXPECT_EQ(target, recording.ShellArgs().back());
//
// Link the test program with the CMake target `url_recording` (from tests/links): it brings this
// folder's include path, the path of the recorder program url_recorder.exe and the dependency on it.
#pragma once

#include "afxwin.h"
#include "testutil.h"
#include <shellapi.h>
#include <dde.h>
#include <functional>
#include <string>
#include <vector>

#ifndef URL_RECORDER_PATH
#error "link with the CMake target url_recording, which names the recorder program"
#endif

// Registers, in HKEY_CLASSES_ROOT, ".htm" as the file type PelorinTest.htmfile, whose
// shell\open\command is the given command line, for the lifetime of the object. The destructor
// removes the type and gives ".htm" back its previous default value (or removes ".htm" when the
// object created it). Test programs share the Wine prefix's registry, so one object at a time in all
// running programs holds the association: the constructor waits for a named mutex.
class CHtmAssociation
{
public:
    static LPCSTR TypeName() { return "PelorinTest.htmfile"; }

    // The recorder's path in quotation marks, followed by lpszArgs: RecorderCommand(" \"%1\"")
    // gives "C:\...\url_recorder.exe" "%1".
    static CStringA RecorderCommand(LPCSTR lpszArgs)
    {
        return "\"" + RecorderPath() + "\"" + lpszArgs;
    }

    // The recorder program as a Windows path (the build knows it as a host path).
    static CStringA RecorderPath()
    {
        typedef WCHAR* (CDECL * PFN_DOS_NAME)(LPCSTR);
        PFN_DOS_NAME pfnDosName = (PFN_DOS_NAME)(void*)::GetProcAddress(
            ::GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name");
        CStringA strPath(URL_RECORDER_PATH);
        if (pfnDosName != NULL)
        {
            if (WCHAR* pszWide = pfnDosName(URL_RECORDER_PATH))
            {
                char szPath[MAX_PATH] = "";
                ::WideCharToMultiByte(CP_ACP, 0, pszWide, -1, szPath, sizeof(szPath), NULL, NULL);
                ::HeapFree(::GetProcessHeap(), 0, pszWide);
                strPath = szPath;
            }
        }
        return strPath;
    }

    explicit CHtmAssociation(LPCSTR lpszCommand)
        : m_hMutex(NULL), m_bHadKey(FALSE), m_bHadDefault(FALSE), m_bRegistered(FALSE)
    {
        m_hMutex = ::CreateMutexA(NULL, FALSE, "PelorinTest.HtmAssociation");
        if (m_hMutex == NULL || ::WaitForSingleObject(m_hMutex, 120000) == WAIT_TIMEOUT)
            return;
        SaveHtm();
        m_bRegistered = SetCommand(lpszCommand) && SetHtmValue(TypeName());
    }

    ~CHtmAssociation()
    {
        if (m_hMutex == NULL)
            return;
        ::SHDeleteKeyA(HKEY_CLASSES_ROOT, TypeName());
        RestoreHtm();
        ::ReleaseMutex(m_hMutex);
        ::CloseHandle(m_hMutex);
    }

    BOOL IsRegistered() const { return m_bRegistered; }

    // Replaces the open command of the type.
    BOOL SetCommand(LPCSTR lpszCommand)
    {
        CStringA strKey = CStringA(TypeName()) + "\\shell\\open\\command";
        return SetDefault(strKey, lpszCommand);
    }

    // Replaces the default value of ".htm" itself (normally the type name).
    BOOL SetHtmValue(LPCSTR lpszValue) { return SetDefault(".htm", lpszValue); }

private:
    HANDLE m_hMutex;
    BOOL m_bHadKey;
    BOOL m_bHadDefault;
    CStringA m_strOldDefault;
    BOOL m_bRegistered;

    static BOOL SetDefault(LPCSTR lpszKey, LPCSTR lpszValue)
    {
        return WriteRegValue(HKEY_CLASSES_ROOT, lpszKey, NULL, REG_SZ, lpszValue, lstrlenA(lpszValue) + 1);
    }

    void SaveHtm()
    {
        if (!RegKeyExists(HKEY_CLASSES_ROOT, ".htm"))
            return;
        m_bHadKey = TRUE;
        CRegValue value = ReadRegValue(HKEY_CLASSES_ROOT, ".htm", NULL);
        if (value.IsString())
        {
            // Left behind by a test program that ended early: not worth restoring.
            m_bHadDefault = lstrcmpiA(value.String(), TypeName()) != 0;
            m_strOldDefault = value.String();
        }
    }

    void RestoreHtm()
    {
        if (!m_bHadKey)
        {
            ::SHDeleteKeyA(HKEY_CLASSES_ROOT, ".htm");
            return;
        }
        if (m_bHadDefault)
        {
            SetHtmValue(m_strOldDefault);
            return;
        }
        HKEY hKey = NULL;
        if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, KEY_SET_VALUE, &hKey) == ERROR_SUCCESS)
        {
            ::RegDeleteValueA(hKey, NULL);
            ::RegCloseKey(hKey);
        }
    }

    CHtmAssociation(const CHtmAssociation&) = delete;
    CHtmAssociation& operator=(const CHtmAssociation&) = delete;
};

// A URL scheme, registered in HKEY_CLASSES_ROOT for the lifetime of the object, whose open verb
// has a DDE command and a program that does not exist. The shell first looks for a DDE server: it
// broadcasts WM_DDE_INITIATE to every top-level window, those of this thread included, and so runs
// their handlers during the shell call. Then it fails, and the launcher falls back to ".htm".
class CDdeScheme
{
public:
    static LPCSTR Name() { return "pelorindde"; }

    CDdeScheme()
    {
        m_bRegistered = SetValue(Name(), NULL, "URL:Pelorin DDE test") && SetValue(Name(), "URL Protocol", "") &&
                        SetValue(CStringA(Name()) + "\\shell\\open\\command", NULL,
                                 "\"C:\\pelorin-no-such-folder\\nothing.exe\" \"%1\"") &&
                        SetValue(CStringA(Name()) + "\\shell\\open\\ddeexec", NULL, "[open(\"%1\")]") &&
                        SetValue(CStringA(Name()) + "\\shell\\open\\ddeexec\\application", NULL, "PelorinNoServer") &&
                        SetValue(CStringA(Name()) + "\\shell\\open\\ddeexec\\topic", NULL, "System");
    }
    ~CDdeScheme() { ::SHDeleteKeyA(HKEY_CLASSES_ROOT, Name()); }
    BOOL IsRegistered() const { return m_bRegistered; }

private:
    BOOL m_bRegistered;

    static BOOL SetValue(LPCSTR lpszKey, LPCSTR lpszName, LPCSTR lpszValue)
    {
        return WriteRegValue(HKEY_CLASSES_ROOT, lpszKey, lpszName, REG_SZ, lpszValue, lstrlenA(lpszValue) + 1);
    }
};

// A hidden top-level window that runs an action the first time the shell looks for a DDE server.
class CDdeInitiateWnd : public CRecorderWnd
{
public:
    std::function<void()> m_fnOnInitiate;

    CDdeInitiateWnd() { Create(FALSE); }
    int Initiates() const { return Count(WM_DDE_INITIATE); }

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DDE_INITIATE && m_fnOnInitiate)
        {
            std::function<void()> fn;
            fn.swap(m_fnOnInitiate);
            fn();
        }
        return CRecorderWnd::WindowProc(message, wParam, lParam);
    }
};

// The recorder's output: the object names a file in TestFolder() to programs started from now on
// (environment variable URL_RECORDER_FILE) and reads what the recorder wrote there.
class CUrlRecording
{
public:
    CUrlRecording()
    {
        m_strFile = TestFolder().File("url_recorder.out");
        ::SetEnvironmentVariableA("URL_RECORDER_FILE", m_strFile);
        Reset();
    }

    ~CUrlRecording()
    {
        ::SetEnvironmentVariableA("URL_RECORDER_FILE", NULL);
        Reset();
    }

    // Forgets the last recording, before the next launch.
    void Reset()
    {
        ::DeleteFileA(m_strFile);
        ::DeleteFileA(m_strFile + ".utf8");
    }

    BOOL Arrived() const { return ::GetFileAttributesA(m_strFile) != INVALID_FILE_ATTRIBUTES; }

    // Runs the messages until the recorder has written its file.
    BOOL Wait(DWORD nTimeout = 15000) const { return PumpUntil([this] { return Arrived() != FALSE; }, nTimeout); }

    // Lets the messages run for nMilliseconds and tells whether nothing was launched meanwhile.
    BOOL NothingArrives(DWORD nMilliseconds = 1500) const
    {
        PumpMessages(nMilliseconds);
        return !Arrived();
    }

    // The recorder's whole command line.
    std::string CommandLine() const
    {
        std::vector<std::string> parts = Parts();
        return parts.empty() ? std::string() : parts[0];
    }

    // The recorder's arguments as its C run-time parsed them, the program first.
    std::vector<std::string> CrtArgs() const
    {
        std::vector<std::string> parts = Parts();
        if (!parts.empty())
            parts.erase(parts.begin());
        return parts;
    }

    // The recorder's arguments as CommandLineToArgvW parses its command line, the program first.
    std::vector<std::string> ShellArgs() const
    {
        std::vector<std::string> args;
        std::string strLine = CommandLine();
        int nWide = ::MultiByteToWideChar(CP_ACP, 0, strLine.c_str(), -1, NULL, 0);
        std::vector<WCHAR> wide(nWide + 1);
        ::MultiByteToWideChar(CP_ACP, 0, strLine.c_str(), -1, wide.data(), nWide);
        int nArgs = 0;
        LPWSTR* ppArgs = ::CommandLineToArgvW(wide.data(), &nArgs);
        for (int i = 0; ppArgs != NULL && i < nArgs; ++i)
        {
            char szArg[2048] = "";
            ::WideCharToMultiByte(CP_ACP, 0, ppArgs[i], -1, szArg, sizeof(szArg), NULL, NULL);
            args.push_back(szArg);
        }
        ::LocalFree(ppArgs);
        return args;
    }

    // The recorder's arguments as CommandLineToArgvW parses its Unicode command line.
    std::vector<std::wstring> WideShellArgs() const
    {
        std::string strUtf8 = TestFolder().Read("url_recorder.out.utf8");
        int nWide = ::MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), (int)strUtf8.size(), NULL, 0);
        std::vector<WCHAR> wide(nWide + 1, L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), (int)strUtf8.size(), wide.data(), nWide);
        std::vector<std::wstring> args;
        int nArgs = 0;
        LPWSTR* ppArgs = nWide > 0 ? ::CommandLineToArgvW(wide.data(), &nArgs) : NULL;
        for (int i = 0; ppArgs != NULL && i < nArgs; ++i)
            args.push_back(ppArgs[i]);
        ::LocalFree(ppArgs);
        return args;
    }

private:
    CStringA m_strFile;

    std::vector<std::string> Parts() const
    {
        std::vector<std::string> parts;
        std::string bytes = TestFolder().Read("url_recorder.out");
        size_t nStart = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\0')
            {
                parts.push_back(bytes.substr(nStart, i - nStart));
                nStart = i + 1;
            }
        return parts;
    }
};
