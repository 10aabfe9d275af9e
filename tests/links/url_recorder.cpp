// url_recorder: stands in for a web browser in the tests. It writes its command line and then each
// argument as its run-time library parsed it, every text ended by a zero byte, to the file that the
// environment variable URL_RECORDER_FILE names, and exits.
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
