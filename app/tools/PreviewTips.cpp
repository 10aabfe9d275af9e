// preview_tips: every tip of a tips file as the tip dialog shows it, one PNG a tip (the welcome
// tip included) and a contact sheet, index.html, with each picture beside its tip number, its
// source line and the checker's findings:
//   preview_tips FILE [OUTDIR]          (OUTDIR: tips-preview)
// Prints where the sheet is; a progress line on stderr for more than five tips. Exit code 1 when
// the file cannot be read, has no tip, or a picture cannot be made; 2 for a bad command line.
#include "afxwin.h"
#include "ContactSheet.h"
#include "TipPicture.h"
#include "Utf8Text.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <shlwapi.h>

class CPreviewApp : public CWinApp
{
public:
    CPreviewApp() : CWinApp(_T("preview_tips")) {}
};
CPreviewApp theApp;

namespace
{
const char s_szProfileKey[] = "Software\\PelorinPreview";

std::string Narrow(const std::wstring& str)
{
    return Utf16ToUtf8(str.data(), (int)str.size());
}

// The file's path relative to the executable's folder, where the dialog looks; empty when there
// is none (another drive) or the dialog's string type cannot spell it.
CString PathFromExecutable(const std::wstring& strFile)
{
    WCHAR szFull[MAX_PATH * 4], szExe[MAX_PATH * 4], szRelative[MAX_PATH * 4];
    if (::GetFullPathNameW(strFile.c_str(), MAX_PATH * 4, szFull, NULL) == 0 || ::GetModuleFileNameW(NULL, szExe, MAX_PATH * 4) == 0)
        return CString();
    ::PathRemoveFileSpecW(szExe);
    if (!::PathRelativePathToW(szRelative, szExe, FILE_ATTRIBUTE_DIRECTORY, szFull, 0))
        return CString();
    CString strRelative(szRelative);
    return CStringW(strRelative) == szRelative ? strRelative : CString();
}

std::wstring PictureName(int nRecord)
{
    WCHAR szName[32];
    wsprintfW(szName, L"tip-%03d.png", nRecord);
    return szName;
}

// One picture a record; the progress on stderr. FALSE when one could not be made.
BOOL MakePictures(const CString& strTipsFile, const std::wstring& strOutDir, int nRecords, std::vector<std::wstring>& astrPictures)
{
    BOOL bAll = TRUE;
    // The first window of a process comes up with an inactive caption here: a first dialog that
    // is not kept makes every picture show the dialog as it is once it has been activated.
    if (nRecords > 0)
    {
        CTipPictureDlg::PrepareProfile(AfxGetExecutableFolder() + _T("\\") + strTipsFile, 0);
        CTipPictureDlg dlg(strTipsFile, std::wstring());
        dlg.DoModal();
    }
    for (int nRecord = 0; nRecord < nRecords; nRecord++)
    {
        if (nRecords > 5)
            fprintf(stderr, "\rpreview: tip %d of %d", nRecord + 1, nRecords);
        CString strExe = AfxGetExecutableFolder() + _T("\\") + strTipsFile;
        CTipPictureDlg::PrepareProfile(strExe, nRecord);
        std::wstring strPicture = PictureName(nRecord);
        CTipPictureDlg dlg(strTipsFile, strOutDir + L"\\" + strPicture);
        dlg.DoModal();
        astrPictures.push_back(dlg.IsSaved() ? strPicture : std::wstring());
        bAll = bAll && dlg.IsSaved();
    }
    if (nRecords > 5)
        fprintf(stderr, "\n");
    return bAll;
}
}  // namespace

int main()
{
    _setmode(_fileno(stdout), _O_BINARY);
    int nArgs = 0;
    LPWSTR* apszArgs = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs);
    if (apszArgs == NULL || nArgs < 2 || nArgs > 3)
    {
        fprintf(stderr, "usage: preview_tips FILE [OUTDIR]\n");
        return 2;
    }
    std::wstring strFile = apszArgs[1];
    std::wstring strOutDir = nArgs > 2 ? apszArgs[2] : L"tips-preview";
    ::LocalFree(apszArgs);
    theApp.InitApplication(::GetModuleHandleA(NULL));
    theApp.SetRegistryKey(_T("PelorinPreview"));

    LOGFONTW lfBase;
    int nClientHeight = 0;
    CTipsChecker checker;
    if (CTipsChecker::ReadTipControl(lfBase, nClientHeight))
        checker.SetControl(lfBase, nClientHeight);
    // A file without a tip has nothing to show: its findings say why.
    BOOL bRead = checker.Check(strFile.c_str()) && !checker.m_aRecords.empty();
    for (const TIPS_FINDING& finding : checker.m_aFindings)
        if (!bRead)
            fprintf(stderr, "%s: error: %s [%s]\n", Narrow(strFile).c_str(), finding.strMessage.c_str(), finding.strCode.c_str());
    if (!bRead)
        return 1;
    // The dialog finds its file from the executable's folder; a file it cannot reach from there is
    // copied into it for the preview.
    CString strTipsFile = PathFromExecutable(strFile);
    CString strCopy;
    if (strTipsFile.IsEmpty())
    {
        strTipsFile.Format(_T("preview_tips-%lu.tip"), ::GetCurrentProcessId());
        strCopy = AfxGetExecutableFolder() + _T("\\") + strTipsFile;
        if (!::CopyFileW(strFile.c_str(), CStringW(strCopy), FALSE))
            strTipsFile.Empty();
    }
    ::CreateDirectoryW(strOutDir.c_str(), NULL);
    if (strTipsFile.IsEmpty() || ::GetFileAttributesW(strOutDir.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        fprintf(stderr, "%s: error: %s\n", Narrow(strFile).c_str(), strTipsFile.IsEmpty() ? "the file cannot be passed to the dialog"
                                                                                          : "the output folder cannot be made");
        return 1;
    }
    ::RegDeleteTreeA(HKEY_CURRENT_USER, s_szProfileKey);
    std::vector<std::wstring> astrPictures;
    BOOL bAll = MakePictures(strTipsFile, strOutDir, (int)checker.m_aRecords.size(), astrPictures);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, s_szProfileKey);
    if (!strCopy.IsEmpty())
        ::DeleteFile(strCopy);
    std::wstring strSheet = strOutDir + L"\\index.html";
    if (!WriteContactSheet(strSheet.c_str(), Narrow(strFile), checker, astrPictures))
    {
        fprintf(stderr, "%s: error: the contact sheet cannot be written\n", Narrow(strOutDir).c_str());
        return 1;
    }
    int nErrors = 0, nWarnings = 0;
    for (const TIPS_FINDING& finding : checker.m_aFindings)
        (finding.bError ? nErrors : nWarnings)++;
    // The sheet's path in the form the folder was named in (a Unix path from the script).
    const char* pszSeparator = strOutDir.find(L'\\') != std::wstring::npos && strOutDir.find(L'/') == std::wstring::npos ? "\\" : "/";
    printf("%d tips of %s, %d errors, %d warnings: %s%sindex.html\n", (int)checker.m_aRecords.size(), Narrow(strFile).c_str(),
           nErrors, nWarnings, Narrow(strOutDir).c_str(), pszSeparator);
    fflush(stdout);
    return bAll ? 0 : 1;
}
