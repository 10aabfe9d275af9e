// TipPicture.cpp: CTipPictureDlg and SaveWindowPicture
#include "TipPicture.h"
#include "PngWriter.h"
#include "TipsFileReader.h"

#include <vector>

CTipPictureDlg::CTipPictureDlg(LPCTSTR lpszTipsFile, const std::wstring& strPicture)
    : CTipDlg(lpszTipsFile), m_strPicture(strPicture), m_bSaved(FALSE), m_nTicks(0)
{
}

void CTipPictureDlg::PrepareProfile(LPCTSTR lpszPath, int nTip)
{
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt(PROFILE_SECTION, PROFILE_START_UP, 1);
    if (nTip <= 0)
    {
        // A file met for the first time opens at its welcome tip.
        pApp->WriteProfileString(PROFILE_SECTION, PROFILE_TIME_STAMP, _T(""));
        pApp->WriteProfileInt(PROFILE_SECTION, PROFILE_TIP_NO, 0);
        return;
    }
    CString strStamp;
    FILE* pFile = _tfopen(lpszPath, _T("r"));
    if (pFile != NULL)
    {
        CTipsFileReader::GetTimeStampText(pFile, strStamp);
        fclose(pFile);
    }
    pApp->WriteProfileString(PROFILE_SECTION, PROFILE_TIME_STAMP, strStamp);
    pApp->WriteProfileInt(PROFILE_SECTION, PROFILE_TIP_NO, nTip - 1);
}

BOOL CTipPictureDlg::OnInitDialog()
{
    BOOL bResult = CTipDlg::OnInitDialog();
    SetTimer(PICTURE_TIMER, 50, NULL);
    return bResult;
}

LRESULT CTipPictureDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == PICTURE_TIMER)
    {
        OnPictureTimer();
        return 0;
    }
    return CTipDlg::WindowProc(message, wParam, lParam);
}

// Once the dialog is visible and active (its caption drawn as the user sees it) it is painted in
// full, saved and closed; one that never shows is given up after five seconds, and one that is
// never activated is taken after one.
void CTipPictureDlg::OnPictureTimer()
{
    ++m_nTicks;
    if (!::IsWindowVisible(m_hWnd))
    {
        if (m_nTicks > 100)
            EndDialog(IDABORT);
        return;
    }
    if (::GetForegroundWindow() != m_hWnd && m_nTicks < 20)
    {
        ::SetForegroundWindow(m_hWnd);
        return;
    }
    KillTimer(PICTURE_TIMER);
    ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::GdiFlush();
    ::Sleep(50);
    m_bSaved = !m_strPicture.empty() && SaveWindowPicture(m_hWnd, m_strPicture.c_str());
    EndDialog(IDCANCEL);
}

BOOL SaveWindowPicture(HWND hWnd, LPCWSTR lpszPath)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    int nWidth = rc.right - rc.left, nHeight = rc.bottom - rc.top;
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    BITMAPINFO bmi;
    ZeroMemory(&bmi, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight;  // top row first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pvBits = NULL;
    HDC hScreen = ::GetDC(NULL);
    HDC hMemory = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pvBits, NULL, 0);
    BOOL bSaved = FALSE;
    if (hMemory != NULL && hBitmap != NULL)
    {
        HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
        ::BitBlt(hMemory, 0, 0, nWidth, nHeight, hScreen, rc.left, rc.top, SRCCOPY);
        ::GdiFlush();
        bSaved = WritePng(lpszPath, nWidth, nHeight, (const BYTE*)pvBits);
        ::SelectObject(hMemory, hOld);
    }
    if (hBitmap != NULL)
        ::DeleteObject(hBitmap);
    if (hMemory != NULL)
        ::DeleteDC(hMemory);
    ::ReleaseDC(NULL, hScreen);
    return bSaved;
}
