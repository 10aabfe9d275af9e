// afxgdi.h: CGdiObject, CFont, CPen, CBrush, CBitmap, CDC, CPaintDC, CClientDC
#pragma once

#include <windows.h>
#include "afxstr.h"
#include "afxtypes.h"
#include "afxtemp.h"

// Wraps GDI objects and device contexts in classes that hold one handle each and forward to the
// Win32 calls. Objects own what they hold, while a DC deletes its handle on destruction only when
// m_bOwned is set. Drawing code usually selects an object into a CDC, keeps the returned wrapper
// of the previous one, draws, and selects that one back before its own object is destroyed. The
// FromHandle methods give wrappers for bare handles and turn a null handle into a null pointer.
class CWnd;

// Owns its GDI handle: the destructor deletes it. Attach/Detach move ownership in and out.
class CGdiObject
{
public:
    HGDIOBJ m_hObject;

    CGdiObject() : m_hObject(NULL) {}
    // Virtual, so deleting through a base pointer is well defined; the derived classes add no
    // cleanup of their own.
    virtual ~CGdiObject() { DeleteObject(); }

    static CGdiObject* FromHandle(HGDIOBJ hObject);
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    // NULL is refused and the held handle stays, so a failed creation comes back as FALSE. A
    // handle already held is overwritten without being deleted: call DeleteObject or Detach before
    // attaching another.
    BOOL Attach(HGDIOBJ hObject) { if (hObject == NULL) return FALSE; m_hObject = hObject; return TRUE; }
    HGDIOBJ Detach() { HGDIOBJ h = m_hObject; m_hObject = NULL; return h; }
    BOOL DeleteObject();

    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
    // The destructor will pass the stock handle to DeleteObject too, which Windows documents as
    // harmless.
    BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

private:
    // A copy would hold the same handle, and both destructors would delete it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
};

// The handle of a possibly null wrapper.
inline HGDIOBJ AfxGdiHandle(const CGdiObject* pObject) { return pObject != NULL ? pObject->m_hObject : NULL; }

class CFont : public CGdiObject
{
public:
    static CFont* FromHandle(HFONT hFont) { return hFont != NULL ? AfxTempFromHandle<CFont, HGDIOBJ>(hFont) : NULL; }
    operator HFONT() const { return (HFONT)m_hObject; }
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
    int GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }
};

class CPen : public CGdiObject
{
public:
    CPen() {}
    // A constructor returns no result, so a failed creation shows only as a NULL m_hObject.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    static CPen* FromHandle(HPEN hPen) { return hPen != NULL ? AfxTempFromHandle<CPen, HGDIOBJ>(hPen) : NULL; }
    operator HPEN() const { return (HPEN)m_hObject; }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
};

class CBrush : public CGdiObject
{
public:
    CBrush() {}
    // Explicit, so that a plain COLORREF is not silently turned into a brush where one is
    // expected.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    static CBrush* FromHandle(HBRUSH hBrush) { return hBrush != NULL ? AfxTempFromHandle<CBrush, HGDIOBJ>(hBrush) : NULL; }
    operator HBRUSH() const { return (HBRUSH)m_hObject; }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
};

class CBitmap : public CGdiObject
{
public:
    static CBitmap* FromHandle(HBITMAP hBitmap) { return hBitmap != NULL ? AfxTempFromHandle<CBitmap, HGDIOBJ>(hBitmap) : NULL; }
    operator HBITMAP() const { return (HBITMAP)m_hObject; }
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    // Pass a window or screen DC for a colour bitmap: a new memory DC holds a monochrome one, and
    // the result would match it.
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
};

// A device context. The base class owns nothing: CPaintDC and CClientDC release theirs by scope,
// and a DC made with CreateCompatibleDC is deleted by DeleteDC or the destructor.
class CDC
{
public:
    HDC m_hDC;

    CDC() : m_hDC(NULL), m_bOwned(FALSE) {}
    virtual ~CDC() { if (m_bOwned) DeleteDC(); }

    static CDC* FromHandle(HDC hDC) { return hDC != NULL ? AfxTempFromHandle<CDC, HDC>(hDC) : NULL; }
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // Unlike CGdiObject::Attach, this stores NULL as well. It does not take ownership: m_bOwned
    // keeps its value, FALSE in a new object.
    BOOL Attach(HDC hDC) { m_hDC = hDC; return hDC != NULL; }
    // Ownership is cleared with the handle, so a borrowed DC attached later is not deleted by the
    // destructor.
    HDC Detach() { HDC h = m_hDC; m_hDC = NULL; m_bOwned = FALSE; return h; }
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData);
    BOOL DeleteDC();

    // Selection returns the object that was selected before, as a temporary wrapper.
    CFont* SelectObject(CFont* pFont) { return CFont::FromHandle((HFONT)::SelectObject(m_hDC, AfxGdiHandle(pFont))); }
    CPen* SelectObject(CPen* pPen) { return CPen::FromHandle((HPEN)::SelectObject(m_hDC, AfxGdiHandle(pPen))); }
    CBrush* SelectObject(CBrush* pBrush) { return CBrush::FromHandle((HBRUSH)::SelectObject(m_hDC, AfxGdiHandle(pBrush))); }
    // GDI selects bitmaps into memory DCs only, and one bitmap into one DC at a time.
    CBitmap* SelectObject(CBitmap* pBitmap) { return CBitmap::FromHandle((HBITMAP)::SelectObject(m_hDC, AfxGdiHandle(pBitmap))); }
    CGdiObject* SelectObject(CGdiObject* pObject) { return CGdiObject::FromHandle(::SelectObject(m_hDC, AfxGdiHandle(pObject))); }
    CGdiObject* SelectStockObject(int nIndex) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex))); }

    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    // Spreads nBreakExtra over nBreakCount break characters in later text output: 12 over 3 spaces
    // widens each by 4. Call it with 0, 0 afterwards to end the effect.
    int SetTextJustification(int nBreakExtra, int nBreakCount) { return ::SetTextJustification(m_hDC, nBreakExtra, nBreakCount); }
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    // An nCount of -1 takes the text up to its terminating null. With DT_CALCRECT nothing is drawn
    // and lpRect receives the size needed.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) { return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat); }

    // Like the class library's: leaves the background colour set to clr.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    // Takes a size, not a corner: x 10 and cx 20 give a right edge of 30, which is itself not
    // painted.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)AfxGdiHandle(pBrush)); }
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    CPoint MoveTo(int x, int y);
    // Draws from the current position, which MoveTo sets, and leaves out the end point: from 0,0
    // to 5,0 a one-pixel pen covers x 0 to 4.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    // A null pSrcDC suits raster operations that use no source, such as PATCOPY.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
        { return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != NULL ? pSrcDC->m_hDC : NULL, xSrc, ySrc, dwRop); }
    BOOL ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType) { return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

protected:
    // TRUE only after CreateCompatibleDC or CreateDC succeeds; Detach, and so DeleteDC, resets it.
    BOOL m_bOwned;

private:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC
{
public:
    // pWnd must not be null, and the object belongs in a WM_PAINT handler, since BeginPaint also
    // validates the update region.
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    // Filled by BeginPaint and handed back to EndPaint, so leave it unchanged; rcPaint is the area
    // to redraw.
    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// GetDC in the constructor, ReleaseDC in the destructor.
class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC();

protected:
    // Kept because ReleaseDC must get the same window that GetDC was given.
    HWND m_hWnd;
};
