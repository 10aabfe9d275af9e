// GDI wrappers.
#include "afxgdi.h"
#include "afxwnd.h"
#include "afxstate.h"

// Implements the wrapper methods that create, delete or draw with GDI handles. Creation passes the
// new handle to Attach, whose result becomes the method's own, and deletion takes it out through
// Detach, so the wrapper is already empty when GDI frees it. The two window DCs acquire in the
// constructor and release in the destructor.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return hObject != NULL ? AfxTempFromHandle<CGdiObject, HGDIOBJ>(hObject) : NULL;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    // The handle is forgotten whatever GDI returns, so select the object out of its DC before this
    // call.
    return ::DeleteObject(Detach());
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    return Attach(::LoadBitmap(hInst, lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC != NULL ? pDC->m_hDC : NULL, nWidth, nHeight));
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (!Attach(::CreateCompatibleDC(pDC != NULL ? pDC->m_hDC : NULL)))
        return FALSE;
    // Attach leaves m_bOwned alone; without this line the destructor would not delete the new DC.
    m_bOwned = TRUE;
    return TRUE;
}

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
    if (!Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODE*)lpInitData)))
        return FALSE;
    m_bOwned = TRUE;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == NULL)
        return FALSE;
    return ::DeleteDC(Detach());
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
    return size;
}

// With no characters to draw, ETO_OPAQUE just paints the rectangle in the background colour, so no
// brush is needed.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, clr);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT point = { 0, 0 };
    ::MoveToEx(m_hDC, x, y, &point);
    return point;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

// A null pWnd gives the DC of the whole screen, and m_hWnd stays NULL for the matching ReleaseDC.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != NULL ? pWnd->m_hWnd : NULL)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
