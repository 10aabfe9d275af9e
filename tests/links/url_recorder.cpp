// url_recorder: stands in for a web browser in the tests. It writes its command line and then each
// argument as its run-time library parsed it, every text ended by a zero byte, to the file that the
// environment variable URL_RECORDER_FILE names, and exits. Its Unicode command line goes first, in
// UTF-8, to that name with ".utf8" added.
#include <windows.h>
#include <stdlib.h>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char szFile[MAX_PATH] = "";
    DWORD nLength = ::GetEnvironmentVariableA("URL_RECORDER_FILE", szFile, sizeof(szFile));
    if (nLength == 0 || nLength >= sizeof(szFile))
        return 1;

    std::string bytes(::GetCommandLineA());
    bytes.push_back('\0');
    for (int i = 0; i < __argc; ++i)
    {
        bytes += __argv[i];
        bytes.push_back('\0');
    }

    const WCHAR* pszWide = ::GetCommandLineW();
    int nUtf8 = ::WideCharToMultiByte(CP_UTF8, 0, pszWide, -1, NULL, 0, NULL, NULL);
    std::string strUtf8(nUtf8 > 0 ? nUtf8 : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, pszWide, -1, &strUtf8[0], nUtf8, NULL, NULL);
    HANDLE hWide = ::CreateFileA((std::string(szFile) + ".utf8").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
    if (hWide == INVALID_HANDLE_VALUE)
        return 4;
    DWORD nWideWritten = 0;
    ::WriteFile(hWide, strUtf8.data(), (DWORD)strUtf8.size() - 1, &nWideWritten, NULL);
    ::CloseHandle(hWide);

    // Written beside the output and renamed, so that a reader never sees half a record.
    std::string strPart = std::string(szFile) + ".part";
    HANDLE hFile = ::CreateFileA(strPart.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return 2;
    DWORD nWritten = 0;
    BOOL bWritten = ::WriteFile(hFile, bytes.data(), (DWORD)bytes.size(), &nWritten, NULL);
    ::CloseHandle(hFile);
    if (!bWritten || !::MoveFileExA(strPart.c_str(), szFile, MOVEFILE_REPLACE_EXISTING))
        return 3;
    return 0;
}
