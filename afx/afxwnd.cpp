// CCmdTarget and CWnd: the handle map, subclassing, message dispatch and reflection.
#include "afxwnd.h"
#include "afxctl.h"
#include "afxapp.h"

#include <unordered_map>

// ---------------------------------------------------------------------------------------------
// CCmdTarget

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map holds only the terminating entry, whose NULL pfn ends a search, and its NULL
    // base link ends the walk up the classes.
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, NULL } };
    static const AFX_MSGMAP messageMap = { NULL, &entries[0] };
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// These messages carry a notification code, which must match as well as the message number.
static bool IsCommandLike(UINT message)
{
    return message == WM_COMMAND || message == WM_REFLECT_BASE + WM_COMMAND || message == WM_REFLECT_BASE + WM_NOTIFY;
}

// Searches the map of the object's own class first and then each base, so a derived class's entry
// hides a base's for the same message. Within one map the first match wins.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL;
         pMap = pMap->pfnGetBaseMap != NULL ? pMap->pfnGetBaseMap() : NULL)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn != NULL; ++pEntry)
        {
            if (pEntry->nMessage != message)
                continue;
            if (IsCommandLike(message) && pEntry->nCode != nCode)
                continue;
            // Only plain commands are matched by ID, against an inclusive range: an entry from 100
            // to 105 takes 100 and 105 but not 106. Reflected messages skip this test, which is
            // why their callers can pass 0 as the ID.
            if (message == WM_COMMAND && (nID < pEntry->nID || nID > pEntry->nLastID))
                continue;
            return pEntry;
        }
    }
    return NULL;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode)
{
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(WM_COMMAND, (UINT)nCode, nID);
    if (pEntry == NULL)
        return FALSE;
    LRESULT lResult = 0;
    // The handler's return value tells whether the command was taken; lResult is dropped. The
    // lParam of 0 is that of a menu or accelerator command.
    return pEntry->pfn(this, WM_COMMAND, MAKEWPARAM(nID, nCode), 0, &lResult);
}

// ---------------------------------------------------------------------------------------------
// Handle maps and the current message

static std::unordered_map<HWND, CWnd*>& PermanentMap()
{
    static std::unordered_map<HWND, CWnd*> s_map;
    return s_map;
}

// The message being dispatched, saved and restored by AfxCallWndProc and read by CWnd::Default.
static MSG s_msgCurrent;

const MSG* AfxGetCurrentMessage()
{
    return &s_msgCurrent;
}

// Finds only objects that were attached to the window, and gives NULL for the rest without
// creating a wrapper.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    std::unordered_map<HWND, CWnd*>::iterator it = PermanentMap().find(hWnd);
    return it != PermanentMap().end() ? it->second : NULL;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    // An attached object takes precedence over a temporary one made earlier for the same handle.
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    static std::unordered_map<HWND, CWnd*> s_temps;
    std::unordered_map<HWND, CWnd*>::iterator it = s_temps.find(hWnd);
    if (it != s_temps.end())
        return it->second;
    // The handle is set directly instead of through Attach, so the wrapper stays out of the
    // permanent map. It gets no messages, and the window can still be attached to a real object.
    // The pointer is valid until the temporary objects are deleted, so callers must not keep it.
    CWnd* pWnd = new CWnd;
    pWnd->m_hWnd = hWnd;
    s_temps[hWnd] = pWnd;
    AfxAddTempObject(pWnd, hWnd, [](void* p, void* h) {
        s_temps.erase((HWND)h);
        CWnd* pTemp = static_cast<CWnd*>(p);
        // With no handle, the destructor has no window to destroy; the real one must outlive its
        // wrapper.
        pTemp->m_hWnd = NULL;
        delete pTemp;
    });
    return pWnd;
}

// ---------------------------------------------------------------------------------------------
// The window procedure

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler can send messages that come back through here before it returns. Saving the outer
    // message and restoring it at the end keeps Default right for the outer handler after such a
    // nested call.
    MSG msgSaved = s_msgCurrent;
    s_msgCurrent.hwnd = hWnd;
    s_msgCurrent.message = message;
    s_msgCurrent.wParam = wParam;
    s_msgCurrent.lParam = lParam;

    LRESULT lResult = pWnd->WindowProc(message, wParam, lParam);

    // Checked after WindowProc, so that the handlers of this last message still find the object
    // attached.
    if (message == WM_NCDESTROY && pWnd->m_hWnd == hWnd)
    {
        // The window is gone: give it back its own procedure and drop the object from the map.
        if (pWnd->m_pfnSuper != NULL && (WNDPROC)::GetWindowLongPtr(hWnd, GWLP_WNDPROC) == AfxWndProc)
            ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)pWnd->m_pfnSuper);
        pWnd->Detach();
        pWnd->m_pfnSuper = NULL;
        // Comes last, once the object is out of the map and has no handle. Nothing below uses
        // pWnd.
        pWnd->PostNcDestroy();
    }

    s_msgCurrent = msgSaved;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window can have this procedure without an object, for example after Detach; its messages
    // then get the default handling.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// CWnd

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL)
{
}

CWnd::~CWnd()
{
    // Only an object that the map holds for this handle owns its window. After Detach, or for a
    // temporary wrapper, the window is left alone.
    if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this)
        CWnd::DestroyWindow();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // A window has at most one object, so a handle that is already in the map is refused and this
    // object stays unchanged.
    if (hWndNew == NULL || FromHandlePermanent(hWndNew) != NULL)
        return FALSE;
    m_hWnd = hWndNew;
    PermanentMap()[hWndNew] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    // Erases the entry only if it is this object's own, so a temporary wrapper cannot remove the
    // real object for the same window. The window itself and its procedure are not touched.
    if (hWnd != NULL && FromHandlePermanent(hWnd) == this)
        PermanentMap().erase(hWnd);
    m_hWnd = NULL;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attached before the procedure is replaced, as AfxWndProc finds the object through the map.
    // PreSubclassWindow therefore runs with m_hWnd set but the old procedure still in place.
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    // If the window already had AfxWndProc, storing it would make DefWindowProc call back into
    // AfxWndProc without end.
    if (pfnOld != AfxWndProc)
        m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, nID);
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    // The procedure is put back while m_hWnd is still known, as Detach clears it.
    if (m_pfnSuper != NULL)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    return Detach();
}

// Window creation attaches the object in a CBT hook, so that it sees WM_NCCREATE and WM_CREATE.
static CWnd* s_pWndInit = NULL;
static HHOOK s_hHookCbt = NULL;

// At HCBT_CREATEWND, wParam is the new window, which has not yet had its first message. The
// pending object is cleared before subclassing, so that windows created from inside this one's
// creation, such as its children, are not given to the same object.
LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && s_pWndInit != NULL)
    {
        CWnd* pWnd = s_pWndInit;
        s_pWndInit = NULL;
        pWnd->SubclassWindow((HWND)wParam);
    }
    return ::CallNextHookEx(s_hHookCbt, nCode, wParam, lParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd != NULL)
        return FALSE;
    s_pWndInit = this;
    s_hHookCbt = ::SetWindowsHookEx(WH_CBT, AfxCbtFilterHook, NULL, ::GetCurrentThreadId());
    HWND hWnd = ::CreateWindowEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                                  hWndParent, nIDorHMenu, AfxGetInstanceHandle(), lpParam);
    ::UnhookWindowsHookEx(s_hHookCbt);
    s_hHookCbt = NULL;
    // Creation can fail before the hook is called, for example for an unknown class; the object
    // must not stay pending for some later window.
    s_pWndInit = NULL;
    // Creation can also fail after the hook attached the object. Detaching leaves m_hWnd NULL, so
    // CreateEx can be called again.
    if (hWnd == NULL && m_hWnd != NULL)
        Detach();
    return hWnd != NULL;
}

BOOL CWnd::DestroyWindow()
{
    // Kept in a local because WM_NCDESTROY, sent during ::DestroyWindow, clears m_hWnd.
    HWND hWnd = m_hWnd;
    if (hWnd == NULL)
        return FALSE;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A window that was only attached, not subclassed, sends its WM_NCDESTROY past the framework.
    if (m_hWnd == hWnd)
        Detach();
    return bResult;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // A TRUE from OnWndMsg means that a handler took the message and set lResult; otherwise the
    // default procedure supplies the result.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window goes on to the procedure it had before, which is what keeps a standard
    // control working.
    if (m_pfnSuper != NULL)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Passes on the message as it arrived, so changes a handler made to its own parameters have no
    // effect here.
    const MSG& msg = s_msgCurrent;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// The colour messages have consecutive numbers from WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC, and
// the maps treat them all as one WM_CTLCOLOR.
static BOOL IsCtlColorMessage(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// Runs on the child's object with a message that its parent received. The message is looked up
// under its number plus WM_REFLECT_BASE, which keeps it apart from the child's own messages, but
// the handler gets the original number. FALSE lets the parent look in its own map.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const AFX_MSGMAP_ENTRY* pEntry = NULL;
    if (message == WM_COMMAND)
        pEntry = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    else if (message == WM_NOTIFY)
        pEntry = FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, ((NMHDR*)lParam)->code, 0);
    else if (IsCtlColorMessage(message))
        pEntry = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
    return pEntry != NULL && pEntry->pfn(this, message, wParam, lParam, pResult);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Notifications from a child that has an object of its own go to the child's map first.
    HWND hWndChild = NULL;
    // For WM_COMMAND, lParam is the control's handle, and 0 for a menu or accelerator, so those
    // skip the child.
    if (message == WM_COMMAND || IsCtlColorMessage(message))
        hWndChild = (HWND)lParam;
    else if (message == WM_NOTIFY && lParam != 0)
        hWndChild = ((NMHDR*)lParam)->hwndFrom;
    // A window that sends itself a notification is not its own child, so the message goes straight
    // to the normal search.
    if (hWndChild != NULL && hWndChild != m_hWnd)
    {
        CWnd* pChild = FromHandlePermanent(hWndChild);
        if (pChild != NULL && pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }

    const AFX_MSGMAP_ENTRY* pEntry = NULL;
    if (message == WM_COMMAND)
    {
        // The high word is the notification code and the low word the ID. A menu command has code
        // 0 and an accelerator 1.
        pEntry = FindMessageEntry(WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
        // Menu and accelerator commands that no window takes go to the application.
        if (pEntry == NULL && lParam == 0 && AfxGetApp() != NULL && AfxGetApp()->OnCmdMsg(LOWORD(wParam), HIWORD(wParam)))
            return TRUE;
    }
    else if (IsCtlColorMessage(message))
        pEntry = FindMessageEntry(WM_CTLCOLOR, 0, 0);
    else if (message >= 0xC000 && message <= 0xFFFF)
    {
        // Registered messages: each entry's thunk compares the number it holds.
        for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL;
             pMap = pMap->pfnGetBaseMap != NULL ? pMap->pfnGetBaseMap() : NULL)
            for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->pfn != NULL; ++p)
                if (p->nMessage == 0xC000 && p->pfn(this, message, wParam, lParam, pResult))
                    return TRUE;
        // An entry whose thunk returned FALSE did not end the search, so this is reached only when
        // none in the whole chain took the message.
        return FALSE;
    }
    else if (message != WM_NOTIFY)
        pEntry = FindMessageEntry(message, 0, 0);

    // pEntry is still NULL for a WM_NOTIFY that the child did not take, so it goes to the default
    // procedure.
    return pEntry != NULL && pEntry->pfn(this, message, wParam, lParam, pResult);
}

void CWnd::GetWindowText(CString& rString) const
{
    // The extra character is for the NUL. For "OK" the length is 2 and the buffer 3, and
    // ReleaseBuffer cuts the string back to 2. It also corrects a length that Windows reported too
    // high.
    int nLength = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBuffer(nLength + 1), nLength + 1);
    rString.ReleaseBuffer();
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = GetStyle();
    // Removing comes before adding, so a bit given in both ends up set.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, (LONG)dwNewStyle);
    // Windows caches parts of the frame, so some style changes show only after a SetWindowPos call
    // with SWP_FRAMECHANGED in nFlags. Size, position and order stay as they are.
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    // Over the owner when it is visible and not minimised, else in the work area of the monitor.
    HWND hWndCenter = pAlternateOwner != NULL ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndCenter != NULL && (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter)))
        hWndCenter = NULL;

    // The first member must hold the structure's size, or GetMonitorInfo fails.
    MONITORINFO mi = { sizeof(mi), {0, 0, 0, 0}, {0, 0, 0, 0}, 0 };
    ::GetMonitorInfo(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    CRect rcArea(mi.rcWork);
    CRect rcCenter = rcArea;
    if (hWndCenter != NULL)
        ::GetWindowRect(hWndCenter, &rcCenter);

    CRect rcDlg;
    ::GetWindowRect(m_hWnd, &rcDlg);
    // Half the window's width left of the centre: an owner from 100 to 500 has its centre at 300,
    // so a window 200 wide starts at 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    // The right edge is corrected before the left, and the bottom before the top. A window larger
    // than the work area thus keeps its top left corner, with the caption, in view.
    if (x + rcDlg.Width() > rcArea.right) x = rcArea.right - rcDlg.Width();
    if (x < rcArea.left) x = rcArea.left;
    if (y + rcDlg.Height() > rcArea.bottom) y = rcArea.bottom - rcDlg.Height();
    if (y < rcArea.top) y = rcArea.top;
    ::SetWindowPos(m_hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    // A nonzero bRevert makes Windows restore the default system menu, and the handle is then
    // NULL.
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}
