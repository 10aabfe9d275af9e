// afxapp.h: CWinApp and the application-wide functions (the module state is in afxstate.h)
#pragma once

#include "afxwnd.h"
#include "afxstate.h"

// The one application object. Its profile functions keep values under
// HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>.
class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    virtual ~CWinApp();

    LPCTSTR m_pszAppName;       // given to the constructor, else the executable's base name
    LPCTSTR m_pszExeName;       // the executable's base name
    LPCTSTR m_pszRegistryKey;   // set by SetRegistryKey; NULL until then
    LPCTSTR m_pszProfileName;   // the application name again, as the profile's key
    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL OnIdle(LONG lCount);

    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = NULL);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // A NULL value deletes the entry; a NULL entry deletes the whole section.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

    // The key HKEY_CURRENT_USER\Software\<registry key>\<application name>[\<section>], created when
    // missing; NULL without a registry key. The caller closes it.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);

    BOOL Enable3dControls() { return TRUE; }
    afx_msg void OnHelp() {}

    // Sets the instance and the names; the entry point calls it before InitInstance.
    void InitApplication(HINSTANCE hInstance);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strAppName;
    CString m_strExeName;
    CString m_strRegistryKey;
};

// Offers a message to PreTranslateMessage of its window's object and of each parent up to the top-level window.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// Entry point work: initialises the application object, runs InitInstance and, when that returns TRUE, the pump.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// A window class whose procedure is DefWindowProc, for windows that the framework subclasses.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = NULL, HBRUSH hbrBackground = NULL, HICON hIcon = NULL);
