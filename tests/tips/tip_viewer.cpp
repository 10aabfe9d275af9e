// tip_viewer: shows the tip dialog on a tips file of its own folder, for the end-to-end tests and
// for looking at tips (screenshots):  tip_viewer <file name> [tip number]
// Without a number the dialog meets the file for the first time and shows its welcome tip; with
// one it shows that tip, as after a use that showed the tip before it. The dialog's state lives in
// HKEY_CURRENT_USER\Software\PelorinTests\tip_viewer, removed again at the end.
#include "afxwin.h"
#include "TipDlg.h"
#include "TipsFileReader.h"

#include <cstdio>
#include <cstdlib>

class CViewerApp : public CWinApp
{
public:
    CViewerApp() : CWinApp(_T("tip_viewer")) {}
};
CViewerApp theApp;

// The dialog's time stamp text of the file, as the dialog takes it.
class CStampReader : public CTipsFileReader
{
public:
    static CString Stamp(LPCSTR lpszPath)
    {
        CString strStamp;
        FILE* pFile = fopen(lpszPath, "r");
        if (pFile != NULL)
        {
            GetTimeStampText(pFile, strStamp);
            fclose(pFile);
        }
        return strStamp;
    }
};

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: tip_viewer <file name> [tip number]\n");
        return 2;
    }
    theApp.InitApplication(::GetModuleHandleA(NULL));
    theApp.SetRegistryKey(_T("PelorinTests"));
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\PelorinTests\\tip_viewer");
    if (argc > 2)
    {
        char szPath[MAX_PATH] = "";
        ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
        char* pszSlash = strrchr(szPath, '\\');
        if (pszSlash != NULL)
            pszSlash[1] = '\0';
        lstrcatA(szPath, argv[1]);
        theApp.WriteProfileString(CTipDlg::PROFILE_SECTION, CTipDlg::PROFILE_TIME_STAMP, CStampReader::Stamp(szPath));
        theApp.WriteProfileInt(CTipDlg::PROFILE_SECTION, CTipDlg::PROFILE_TIP_NO, atoi(argv[2]) - 1);
    }
    CString strFile(argv[1]);
    CTipDlg dlg(strFile);
    dlg.DoModal();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\PelorinTests\\tip_viewer");
    return 0;
}
