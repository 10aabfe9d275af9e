// afxctl.h: CStatic, CButton, CMenu
#pragma once

#include "afxwnd.h"

class CStatic : public CWnd
{
public:
    // A static control made without a template: a child window of pParentWnd (WS_CHILD is added)
    // of the system's STATIC class, subclassed once it exists, so that PreSubclassWindow sees the
    // whole window as it does for a control of a template.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessage(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0); }
    HICON GetIcon() const { return (HICON)::SendMessage(m_hWnd, STM_GETICON, 0, 0); }
};

class CButton : public CWnd
{
public:
    int GetCheck() const { return (int)::SendMessage(m_hWnd, BM_GETCHECK, 0, 0); }
    void SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, nCheck, 0); }
    UINT GetState() const { return (UINT)::SendMessage(m_hWnd, BM_GETSTATE, 0, 0); }
};

// A menu handle; the object does not own it.
class CMenu
{
public:
    HMENU m_hMenu;

    CMenu() : m_hMenu(NULL) {}
    static CMenu* FromHandle(HMENU hMenu) { return hMenu != NULL ? AfxTempFromHandle<CMenu, HMENU>(hMenu) : NULL; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    BOOL Attach(HMENU hMenu) { m_hMenu = hMenu; return hMenu != NULL; }
    HMENU Detach() { HMENU h = m_hMenu; m_hMenu = NULL; return h; }

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
        { return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem); }
    UINT GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

private:
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
};
