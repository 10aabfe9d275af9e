// LinkLabelState.h: CLinkLabelState, what a CLinkLabel keeps and the helpers that work on it. Not
// installed: the label's header shows only its API.
#pragma once

#include "LinkLabel.h"
#include "afxcmn.h"
#include "OwnClick.h"
#include <string>

class CAccessibleControl;

// The label's running state; its settings are CLinkLabel's own protected members.
class CLinkLabelState
{
public:
    explicit CLinkLabelState(CLinkLabel& label);
    ~CLinkLabelState();
    CLinkLabelState(const CLinkLabelState&) = delete;
    CLinkLabelState& operator=(const CLinkLabelState&) = delete;

    // The state of a label (for the tests, which look into it).
    static CLinkLabelState& Of(CLinkLabel& label) { return *label.m_pState; }

    CLinkLabel& m_label;        // the label this is the state of
    BOOL m_bOverControl;
    BOOL m_bVisited;
    int m_nUnderline;
    CString m_strURL;           // the URL; in an ANSI build in the ANSI code page when it was set as Unicode
    std::wstring m_strURLW;     // the URL as set, when m_bUnicodeURL
    BOOL m_bUnicodeURL;
    CFont m_fontUnderline;
    CFont m_fontStandard;
    HCURSOR m_hLinkCursor;      // owned by the label
    CToolTipCtrl m_wndToolTip;
    COwnClick m_click;          // the label's own button press, told to the parent first
    CAccessibleControl* m_pAccessible;  // made at the first WM_GETOBJECT; disconnected at WM_DESTROY

    void FitWindowToText();
    // The standard and the underlined font, from hFont.
    void MakeFonts(HFONT hFont);
    void LoadLinkCursor();
    // Called after a failed open with the launcher's result; nothing beyond the beep is shown.
    void ReportOpenError(int nError);
    void NotifyParent();

    // The label's IAccessible (LinkLabelAccessible.cpp).
    static CAccessibleControl* CreateAccessible(HWND hWnd, void* pLabel);
};
