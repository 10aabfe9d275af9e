// bench_startup: median time from process start to the first tip painted, for Pelorin.exe, and to
// the dialog text painted, for a minimal dialog program built the same way; both and their ratio.
#include <windows.h>
#include <shlwapi.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
const int RUNS = 9;

std::string WinePath(const char* pszUnixPath)
{
    std::string path = std::string("Z:") + pszUnixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

struct Target
{
    const char* pszName;
    std::string strExe;      // the copy that is started
    const char* pszCaption;  // the window that shows what is measured
    int nControl;            // the control whose painted text ends the measurement
    COLORREF crText;         // a colour of that text
};

// TRUE when some pixel of the control on the screen has the colour cr.
BOOL ControlShows(HWND hCtrl, COLORREF cr)
{
    RECT rc;
    if (hCtrl == NULL || !::GetWindowRect(hCtrl, &rc))
        return FALSE;
    HDC hdc = ::GetDC(NULL);
    BOOL bFound = FALSE;
    for (LONG y = rc.top; y < rc.bottom && !bFound; y += 1)
        for (LONG x = rc.left; x < rc.right && !bFound; x += 1)
            bFound = ::GetPixel(hdc, x, y) == cr;
    ::ReleaseDC(NULL, hdc);
    return bFound;
}

HWND FindProcessWindow(DWORD dwProcessId, const char* pszCaption)
{
    for (HWND hWnd = ::FindWindowExA(NULL, NULL, NULL, pszCaption); hWnd != NULL;
         hWnd = ::FindWindowExA(NULL, hWnd, NULL, pszCaption))
    {
        DWORD dwId = 0;
        ::GetWindowThreadProcessId(hWnd, &dwId);
        if (dwId == dwProcessId && ::IsWindowVisible(hWnd))
            return hWnd;
    }
    return NULL;
}

// Milliseconds from CreateProcess to the painted text; negative when it did not show in 30 s.
double MeasureOnce(const Target& target)
{
    LARGE_INTEGER freq, start, now;
    ::QueryPerformanceFrequency(&freq);
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    std::string cmd = "\"" + target.strExe + "\"";
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessA(target.strExe.c_str(), &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -1;
    double ms = -1;
    for (;;)
    {
        HWND hWnd = FindProcessWindow(pi.dwProcessId, target.pszCaption);
        ::QueryPerformanceCounter(&now);
        double elapsed = (now.QuadPart - start.QuadPart) * 1000.0 / freq.QuadPart;
        if (hWnd != NULL && ControlShows(::GetDlgItem(hWnd, target.nControl), target.crText))
        {
            ms = elapsed;
            break;
        }
        if (elapsed > 30000 || ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0)
            break;
        ::Sleep(1);
    }
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 5000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
}  // namespace

int main()
{
    // Copies under their own names in a folder of the benchmark: the tips file lands there, and
    // the copy's profile key (HKCU\Software\Harvindel\PelorinBench) is the benchmark's own.
    char szTemp[MAX_PATH];
    ::GetTempPathA(sizeof(szTemp), szTemp);
    std::string folder = std::string(szTemp) + "pelorin-bench";
    ::CreateDirectoryA(folder.c_str(), NULL);
    Target targets[] = {
        { "Pelorin.exe (first tip)", folder + "\\PelorinBench.exe", "Tip of the Day", 1008, RGB(0, 0, 255) },
        { "minimal dialog", folder + "\\startup_minimal.exe", "Minimal", 1000, RGB(0, 0, 0) },
    };
    ::CopyFileA(WinePath(PELORIN_EXE).c_str(), targets[0].strExe.c_str(), FALSE);
    ::CopyFileA(WinePath(MINIMAL_EXE).c_str(), targets[1].strExe.c_str(), FALSE);
    ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Harvindel\\PelorinBench");

    std::vector<double> times[2];
    MeasureOnce(targets[0]);  // warm-up: file cache and the first-start welcome tip
    MeasureOnce(targets[1]);
    for (int i = 0; i < RUNS; ++i)
        for (int t = 0; t < 2; ++t)
            times[t].push_back(MeasureOnce(targets[t]));

    int nResult = 0;
    for (int t = 0; t < 2; ++t)
    {
        if (std::count_if(times[t].begin(), times[t].end(), [](double v) { return v < 0; }) > 0)
        {
            printf("%s: did not show within 30 s\n", targets[t].pszName);
            nResult = 1;
        }
        printf("%-26s median %8.1f ms over %d runs\n", targets[t].pszName, Median(times[t]), RUNS);
    }
    double ratio = Median(times[0]) / Median(times[1]);
    printf("ratio Pelorin / minimal    %8.2f\n", ratio);

    ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Harvindel\\PelorinBench");
    ::DeleteFileA(targets[0].strExe.c_str());
    ::DeleteFileA(targets[1].strExe.c_str());
    ::DeleteFileA((folder + "\\Tips.tip").c_str());
    ::RemoveDirectoryA(folder.c_str());
    return nResult;
}
