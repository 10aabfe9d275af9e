// afxmsg.h: AFX_MSGMAP_ENTRY, AFX_MSGMAP and the message-map macros
#pragma once

#include <windows.h>


class CCmdTarget;

// A handler thunk: cracks the message for its member function and calls it. It returns TRUE when
// the message counts as handled, and stores the message's result in *pResult.
typedef BOOL (*AFX_PMSG)(CCmdTarget* pTarget, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;  // window message, or WM_REFLECT_BASE + message for a reflected one
    UINT nCode;     // notification code for WM_COMMAND and WM_NOTIFY entries
    UINT nID;       // first control or command id (0 for reflected entries)
    UINT nLastID;   // last id of the range
    AFX_PMSG pfn;   // NULL ends the map
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Notifications that a parent offers to the child's own map first carry this offset.
#define WM_REFLECT_BASE 0xBC00
// One map message for all WM_CTLCOLORxxx messages; the handler gets the kind as nCtlColor.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

#define afx_msg

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const override; \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = \
        {

#define END_MESSAGE_MAP() \
            { 0, 0, 0, 0, NULL } \
        }; \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &_messageEntries[0] }; \
        return &messageMap; \
    }

#define AFX_THUNK(body) \
    [](CCmdTarget* pTarget, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> BOOL \
    { (void)message; (void)wParam; (void)lParam; (void)pResult; ThisClass* pThis = static_cast<ThisClass*>(pTarget); body }

// afx_msg void OnPaint();
#define ON_WM_PAINT() \
    { WM_PAINT, 0, 0, 0, AFX_THUNK(pThis->OnPaint(); return TRUE;) },
// afx_msg void OnTimer(UINT_PTR nIDEvent);
#define ON_WM_TIMER() \
    { WM_TIMER, 0, 0, 0, AFX_THUNK(pThis->OnTimer((UINT_PTR)wParam); return TRUE;) },
// afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
#define ON_WM_SETCURSOR() \
    { WM_SETCURSOR, 0, 0, 0, AFX_THUNK(*pResult = pThis->OnSetCursor(CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;) },
// afx_msg void OnDestroy();
#define ON_WM_DESTROY() \
    { WM_DESTROY, 0, 0, 0, AFX_THUNK(pThis->OnDestroy(); return TRUE;) },
// afx_msg void OnClose();
#define ON_WM_CLOSE() \
    { WM_CLOSE, 0, 0, 0, AFX_THUNK(pThis->OnClose(); return TRUE;) },
// afx_msg void OnMouseMove(UINT nFlags, CPoint point);
#define ON_WM_MOUSEMOVE() \
    { WM_MOUSEMOVE, 0, 0, 0, AFX_THUNK(pThis->OnMouseMove((UINT)wParam, CPoint(lParam)); return TRUE;) },
// afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
#define ON_WM_LBUTTONDOWN() \
    { WM_LBUTTONDOWN, 0, 0, 0, AFX_THUNK(pThis->OnLButtonDown((UINT)wParam, CPoint(lParam)); return TRUE;) },
// afx_msg BOOL OnEraseBkgnd(CDC* pDC);
#define ON_WM_ERASEBKGND() \
    { WM_ERASEBKGND, 0, 0, 0, AFX_THUNK(*pResult = pThis->OnEraseBkgnd(CDC::FromHandle((HDC)wParam)); return TRUE;) },
// afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
#define ON_WM_CTLCOLOR() \
    { WM_CTLCOLOR, 0, 0, 0, AFX_THUNK(*pResult = (LRESULT)pThis->OnCtlColor(CDC::FromHandle((HDC)wParam), \
        CWnd::FromHandle((HWND)lParam), message - WM_CTLCOLORMSGBOX); return TRUE;) },
// afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);   (reflected to the child; NULL: not handled)
#define ON_WM_CTLCOLOR_REFLECT() \
    { WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AFX_THUNK(HBRUSH hbr = pThis->CtlColor(CDC::FromHandle((HDC)wParam), \
        message - WM_CTLCOLORMSGBOX); *pResult = (LRESULT)hbr; return hbr != NULL;) },
// afx_msg void memberFxn();   (a WM_COMMAND notification reflected to the control that sent it)
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    { WM_REFLECT_BASE + WM_COMMAND, (UINT)(wNotifyCode), 0, 0, AFX_THUNK(pThis->memberFxn(); return TRUE;) },
// afx_msg void memberFxn(NMHDR* pNotifyStruct, LRESULT* pResult);   (a WM_NOTIFY reflected to its sender)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    { WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0, AFX_THUNK(pThis->memberFxn((NMHDR*)lParam, pResult); return TRUE;) },
// afx_msg void memberFxn();
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    { WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), AFX_THUNK(pThis->memberFxn(); return TRUE;) },
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
// afx_msg void memberFxn();   (menu or accelerator command, notification code 0)
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
// afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
#define ON_WM_WINDOWPOSCHANGING() \
    { WM_WINDOWPOSCHANGING, 0, 0, 0, AFX_THUNK(pThis->OnWindowPosChanging((WINDOWPOS*)lParam); return TRUE;) },
// afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
#define ON_WM_SYSCOMMAND() \
    { WM_SYSCOMMAND, 0, 0, 0, AFX_THUNK(pThis->OnSysCommand((UINT)wParam, lParam); return TRUE;) },
// afx_msg HCURSOR OnQueryDragIcon();
#define ON_WM_QUERYDRAGICON() \
    { WM_QUERYDRAGICON, 0, 0, 0, AFX_THUNK(*pResult = (LRESULT)pThis->OnQueryDragIcon(); return TRUE;) },
// afx_msg LRESULT memberFxn(WPARAM wParam, LPARAM lParam);
#define ON_MESSAGE(message, memberFxn) \
    { (UINT)(message), 0, 0, 0, AFX_THUNK(*pResult = pThis->memberFxn(wParam, lParam); return TRUE;) },
// afx_msg LRESULT memberFxn(WPARAM wParam, LPARAM lParam);   (message number held in a variable)
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    { 0xC000, 0, 0, 0, AFX_THUNK(if (message != nMessageVariable) return FALSE; \
        *pResult = pThis->memberFxn(wParam, lParam); return TRUE;) },
