// MarkupTestUtil.h: CMarkupProbe, CMarkupHost, recording a paint pass (EmfDrawing.h)
#pragma once

#include "testutil.h"
#include "MarkupControl.h"
#include "MarkupEntities.h"
#include "EmfDrawing.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The control with its state open to the tests, counting the paints and the messages it passes on.
class CMarkupProbe : public CMarkupStatic
{
public:
    // The state behind the control's interface.
    CMarkupControl& Control() { return CMarkupControl::Of(*this); }

    int m_nPaints = 0;
    // The text drawn into pDC from the window's layout, as a paint draws it (no focus rectangle).
    void PaintPass(CDC* pDC)
    {
        CRect rc;
        GetClientRect(&rc);
        Control().DrawLayout(pDC, Control().WindowLayout(), rc);
    }
    // Every link line (the link's hot spots), link by link, with the link's target.
    struct SPOT
    {
        RECT rc;
        int nLink;
    };
    std::vector<SPOT> Spots();
    std::wstring LinkTarget(int nLink);
    // Sets the text without the reset and the repaint of CMarkupStatic::SetWindowText.
    void SetRawText(LPCSTR lpsz) { CWnd::SetWindowText(CString(lpsz)); }
    // The same for Unicode text, kept exactly as the wide setter keeps it.
    void SetRawTextW(LPCWSTR lpsz)
    {
        AfxUseUnicodeText(m_hWnd);
        ::SetWindowTextW(m_hWnd, lpsz);
    }

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            m_nPaints++;
        return CMarkupStatic::WindowProc(message, wParam, lParam);
    }
};

// Messages that reached the static control's own procedure, i.e. that the markup control passed on.
struct CPassedOn
{
    static int s_nTimer;
    static int s_nSetCursor;
    static void Clear() { s_nTimer = s_nSetCursor = 0; }
};

// A visible top-level window holding one markup control (class "STATIC" behind a recording
// procedure) of the given client size, with a known font.
class CMarkupHost
{
public:
    CRecorderWnd m_wndParent;
    CMarkupProbe m_ctl;
    CFont m_font;
    HWND m_hWndStatic = NULL;
    enum { ID_MARKUP = 1200 };

    explicit CMarkupHost(int cx = 380, int cy = 150, DWORD dwStyle = 0, LPCSTR lpszFace = "Tahoma", int nHeight = -13);
    ~CMarkupHost();
    // The control's client rectangle in screen coordinates.
    CRect ScreenRect() const;
    // Client point of the control in screen coordinates.
    CPoint ToScreen(int x, int y) const;
};


// Records a complete paint pass of the control into a metafile made for the screen.
CDrawing RecordPaint(CMarkupProbe& ctl);

// Index of the first of the spots (in their order) that holds the point, or -1.
int FirstSpotHolding(const std::vector<RECT>& spots, POINT pt);

TEXTMETRICA Metrics(HFONT hFont);
// A font of the given face and height.
HFONT MakeFont(LPCSTR lpszFace, int nHeight, int nWeight = FW_NORMAL);
