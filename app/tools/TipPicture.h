// TipPicture.h: CTipPictureDlg, the tip dialog opened at one tip and saved as a picture
#pragma once

#include "TipDlg.h"

#include <string>

// The tip dialog as a user sees it when it opens at a tip of its file: the welcome tip when the
// file is met for the first time, else the tip after the one shown last. Its window, as the
// screen shows it, is written to a PNG file, and the dialog closes by itself.
class CTipPictureDlg : public CTipDlg
{
public:
    // lpszTipsFile: relative to the executable's folder, as CTipDlg takes it; an empty strPicture
    // shows the dialog without saving it.
    CTipPictureDlg(LPCTSTR lpszTipsFile, const std::wstring& strPicture);

    // Writes the profile so that the next dialog opens at nTip of the file at lpszPath (0: the welcome tip).
    static void PrepareProfile(LPCTSTR lpszPath, int nTip);
    BOOL IsSaved() const { return m_bSaved; }

protected:
    enum { PICTURE_TIMER = 0x7A12 };
    std::wstring m_strPicture;
    BOOL m_bSaved;
    int m_nTicks;

    virtual BOOL OnInitDialog() override;
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPictureTimer();
};

// The window as the screen shows it, written to a PNG file.
BOOL SaveWindowPicture(HWND hWnd, LPCWSTR lpszPath);
