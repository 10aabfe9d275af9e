// check_tips: checks tips files as the tip dialog reads them and the markup control draws them,
// and prints one line per finding in the form compilers use:
//   check_tips FILE...        FILE:LINE:COLUMN: warning|error: message [code]
// The column counts characters. Exit code 1 when a file has an error or cannot be read, 2 for a
// bad command line, else 0.
#include "afxwin.h"
#include "TipsCheck.h"
#include "Utf8Text.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

class CCheckApp : public CWinApp
{
public:
    CCheckApp() : CWinApp(_T("check_tips")) {}
};
CCheckApp theApp;

namespace
{
void PrintFinding(const std::string& strFile, const TIPS_FINDING& finding)
{
    std::string strPlace = strFile;
    if (finding.nLine > 0)
        strPlace += ":" + std::to_string(finding.nLine) + ":" + std::to_string(finding.nColumn);
    printf("%s: %s: %s [%s]\n", strPlace.c_str(), finding.bError ? "error" : "warning", finding.strMessage.c_str(),
           finding.strCode.c_str());
}
}  // namespace

int main()
{
    // The messages are UTF-8, line feeds as they are.
    _setmode(_fileno(stdout), _O_BINARY);
    int nArgs = 0;
    LPWSTR* apszArgs = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs);
    if (apszArgs == NULL || nArgs < 2)
    {
        fprintf(stderr, "usage: check_tips FILE...\n");
        return 2;
    }
    theApp.InitApplication(::GetModuleHandleA(NULL));
    LOGFONTW lfBase;
    int nClientHeight = 0;
    BOOL bControl = CTipsChecker::ReadTipControl(lfBase, nClientHeight);
    int nExit = 0;
    for (int i = 1; i < nArgs; i++)
    {
        CTipsChecker checker;
        if (bControl)
            checker.SetControl(lfBase, nClientHeight);
        BOOL bRead = checker.Check(apszArgs[i]);
        std::string strFile = Utf16ToUtf8(apszArgs[i], lstrlenW(apszArgs[i]));
        for (const TIPS_FINDING& finding : checker.m_aFindings)
            PrintFinding(strFile, finding);
        if (!bRead || checker.HasErrors())
            nExit = 1;
    }
    ::LocalFree(apszArgs);
    fflush(stdout);
    return nExit;
}
