// CMenu and CToolTipCtrl.
#include "afxcmn.h"

// Creates static controls and tooltips and reads menu text through the Win32 calls. Both Create
// functions make the system window first and subclass it afterwards, so the object does not see
// the creation messages. A tooltip knows a tool by its window and id together, so later calls must
// pass the same pWnd and nIDTool as AddTool did.
BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd != NULL || pParentWnd == NULL || pParentWnd->m_hWnd == NULL)
        return FALSE;
    HWND hWnd = ::CreateWindowEx(0, _T("STATIC"), lpszText, dwStyle | WS_CHILD, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, pParentWnd->m_hWnd,
                                 (HMENU)(UINT_PTR)nID, AfxGetInstanceHandle(), NULL);
    if (hWnd == NULL)
        return FALSE;
    // A window that could not be subclassed would be left with no object to manage it, so it is
    // destroyed.
    if (SubclassWindow(hWnd))
        return TRUE;
    ::DestroyWindow(hWnd);
    return FALSE;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call returns the length without the NUL, hence the + 1 below. For a missing item
    // it is 0, and rString ends up empty.
    int nLength = ::GetMenuString(m_hMenu, nIDItem, NULL, 0, nFlags);
    int nResult = ::GetMenuString(m_hMenu, nIDItem, rString.GetBuffer(nLength + 1), nLength + 1, nFlags);
    rString.ReleaseBuffer();
    return nResult;
}

static void InitToolInfo(TOOLINFO& ti, HWND hWnd, UINT_PTR nIDTool)
{
    // Leaves uFlags at 0: uId is a plain number, not a window handle, and the control does not
    // watch the tool's window itself, so mouse messages must come through RelayEvent.
    ZeroMemory(&ti, sizeof(ti));
    // The version 2 size is understood by every comctl32 that has tooltips.
#ifdef UNICODE
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
#else
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
#endif
    ti.hwnd = hWnd;
    ti.uId = nIDTool;
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // Registers the tooltip class, which must exist before CreateWindowEx names it.
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_WIN95_CLASSES };
    ::InitCommonControlsEx(&icc);
    HWND hWnd = ::CreateWindowEx(0, TOOLTIPS_CLASS, NULL, WS_POPUP | dwStyle,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  pParentWnd != NULL ? pParentWnd->m_hWnd : NULL, NULL, AfxGetInstanceHandle(), NULL);
    // Subclassed, so that the object lets go when the owner destroys the tooltip with itself.
    return hWnd != NULL && SubclassWindow(hWnd);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    InitToolInfo(ti, pWnd->m_hWnd, nIDTool);
    // Without a rectangle the tool covers the client area as it is now; after a resize SetToolRect
    // must be called.
    if (lpRectTool != NULL)
        ti.rect = *lpRectTool;
    else
        ::GetClientRect(pWnd->m_hWnd, &ti.rect);
    // Used when lpszText is a string resource id made with MAKEINTRESOURCE.
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = (LPTSTR)lpszText;
    return (BOOL)::SendMessage(m_hWnd, TTM_ADDTOOL, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    InitToolInfo(ti, pWnd->m_hWnd, nIDTool);
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = (LPTSTR)lpszText;
    ::SendMessage(m_hWnd, TTM_UPDATETIPTEXT, 0, (LPARAM)&ti);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    if (m_hWnd == NULL || pWnd == NULL || lpRect == NULL)
        return;
    TOOLINFO ti;
    InitToolInfo(ti, pWnd->m_hWnd, nIDTool);
    ti.rect = *lpRect;
    ::SendMessage(m_hWnd, TTM_NEWTOOLRECT, 0, (LPARAM)&ti);
}

#ifndef UNICODE
void CToolTipCtrl::UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    // InitToolInfo fills the ANSI structure in this build, so the wide one is set up by hand.
    TOOLINFOW ti;
    ZeroMemory(&ti, sizeof(ti));
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = pWnd->m_hWnd;
    ti.uId = nIDTool;
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = (LPWSTR)lpszText;
    ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
}
#endif

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // TTM_GETTEXT has no size argument; 1024 characters is what the control itself keeps at most.
    TOOLINFO ti;
    InitToolInfo(ti, pWnd->m_hWnd, nIDTool);
    ti.lpszText = str.GetBuffer(1024);
    // If the control writes nothing, as for an unknown tool, the result is an empty string.
    ti.lpszText[0] = '\0';
    ::SendMessage(m_hWnd, TTM_GETTEXT, 0, (LPARAM)&ti);
    str.ReleaseBuffer();
}
