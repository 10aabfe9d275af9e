// MarkupTestUtil.cpp: the host window and the metafile reader
#include "MarkupTestUtil.h"
#include <map>


int CPassedOn::s_nTimer = 0;
int CPassedOn::s_nSetCursor = 0;

namespace
{
WNDPROC s_pfnStatic = NULL;
const char s_szClass[] = "MarkupTestStatic";

// The STATIC class's procedure, counting what reaches it.
LRESULT CALLBACK RecordingStaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
        CPassedOn::s_nTimer++;
    else if (message == WM_SETCURSOR)
        CPassedOn::s_nSetCursor++;
    return ::CallWindowProcA(s_pfnStatic, hWnd, message, wParam, lParam);
}

void RegisterRecordingStatic()
{
    if (s_pfnStatic != NULL)
        return;
    WNDCLASSA wc;
    ::GetClassInfoA(NULL, "STATIC", &wc);
    s_pfnStatic = wc.lpfnWndProc;
    wc.lpfnWndProc = RecordingStaticProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = s_szClass;
    ::RegisterClassA(&wc);
}
}  // namespace

HFONT MakeFont(LPCTSTR lpszFace, int nHeight, int nWeight)
{
    LOGFONTA lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, lpszFace, LF_FACESIZE);
    return ::CreateFontIndirectA(&lf);
}

CMarkupHost::CMarkupHost(int cx, int cy, DWORD dwStyle, LPCTSTR lpszFace, int nHeight)
{
    RegisterRecordingStatic();
    RECT rc = { 0, 0, cx + 40, cy + 40 };
    ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
    m_wndParent.Create(TRUE, 60, 60, rc.right - rc.left, rc.bottom - rc.top);
    m_hWndStatic = ::CreateWindowExA(0, s_szClass, "", WS_CHILD | WS_VISIBLE | dwStyle, 20, 20, cx, cy,
                                     m_wndParent.m_hWnd, (HMENU)(INT_PTR)ID_MARKUP, ::GetModuleHandleA(NULL), NULL);
    if (lpszFace != NULL)
    {
        m_font.Attach(MakeFont(lpszFace, nHeight));
        ::SendMessageA(m_hWndStatic, WM_SETFONT, (WPARAM)m_font.m_hObject, FALSE);
    }
    m_ctl.SubclassWindow(m_hWndStatic);
    ::SetForegroundWindow(m_wndParent.m_hWnd);
    PumpMessages(20);
}

CMarkupHost::~CMarkupHost()
{
    if (::IsWindow(m_wndParent.m_hWnd))
        m_wndParent.DestroyWindow();
    PumpMessages(0);
}

CRect CMarkupHost::ScreenRect() const
{
    CRect rc;
    ::GetClientRect(m_hWndStatic, &rc);
    ::ClientToScreen(m_hWndStatic, (LPPOINT)&rc);
    ::ClientToScreen(m_hWndStatic, ((LPPOINT)&rc) + 1);
    return rc;
}

CPoint CMarkupHost::ToScreen(int x, int y) const
{
    POINT pt = { x, y };
    ::ClientToScreen(m_hWndStatic, &pt);
    return pt;
}

std::string CDrawing::AllText() const
{
    std::string s;
    for (const CDrawnText& t : texts)
        s += t.text;
    return s;
}

namespace
{
// Follows the metafile's object table, colours and current position while its records are read.
struct CEmfReader
{
    CDrawing drawing;
    std::map<DWORD, LOGFONTA> fonts;  // an index of the object table holds a font or a pen
    std::map<DWORD, std::pair<int, COLORREF>> pens;
    LOGFONTA lfCurrent;
    std::pair<int, COLORREF> penCurrent = { 1, 0 };
    COLORREF crText = 0, crBk = RGB(255, 255, 255);
    POINT ptCurrent = { 0, 0 };

    CEmfReader() { ZeroMemory(&lfCurrent, sizeof(lfCurrent)); }

    static LOGFONTA ToAnsi(const LOGFONTW& lfw)
    {
        LOGFONTA lf;
        memcpy(&lf, &lfw, offsetof(LOGFONTA, lfFaceName));
        ::WideCharToMultiByte(CP_ACP, 0, lfw.lfFaceName, -1, lf.lfFaceName, LF_FACESIZE, NULL, NULL);
        return lf;
    }

    void AddText(const EMREXTTEXTOUTW* pRecord, BOOL bWide)
    {
        const EMRTEXT& emr = pRecord->emrtext;
        const BYTE* pBase = (const BYTE*)pRecord;
        std::string text;
        if (bWide)
        {
            const WCHAR* pch = (const WCHAR*)(pBase + emr.offString);
            if (emr.nChars > 0)
            {
                std::vector<char> buf(emr.nChars * 2 + 1);
                int n = ::WideCharToMultiByte(CP_ACP, 0, pch, emr.nChars, buf.data(), (int)buf.size(), NULL, NULL);
                text.assign(buf.data(), n);
            }
        }
        else
        {
            text.assign((const char*)(pBase + emr.offString), emr.nChars);
        }
        if (text.empty())
        {
            RECT rc = { emr.rcl.left, emr.rcl.top, emr.rcl.right, emr.rcl.bottom };
            drawing.fills.push_back(rc);
            return;
        }
        CDrawnText drawn = { emr.ptlReference.x, emr.ptlReference.y, text, crText, crBk, lfCurrent };
        drawing.texts.push_back(drawn);
    }

    void Read(const ENHMETARECORD* pRecord)
    {
        switch (pRecord->iType)
        {
        case EMR_EXTCREATEFONTINDIRECTW:
        {
            const EMREXTCREATEFONTINDIRECTW* p = (const EMREXTCREATEFONTINDIRECTW*)pRecord;
            pens.erase(p->ihFont);
            fonts[p->ihFont] = ToAnsi(p->elfw.elfLogFont);
            break;
        }
        case EMR_CREATEPEN:
        {
            const EMRCREATEPEN* p = (const EMRCREATEPEN*)pRecord;
            fonts.erase(p->ihPen);
            pens[p->ihPen] = std::make_pair((int)p->lopn.lopnWidth.x, p->lopn.lopnColor);
            break;
        }
        case EMR_EXTCREATEPEN:
        {
            const EMREXTCREATEPEN* p = (const EMREXTCREATEPEN*)pRecord;
            fonts.erase(p->ihPen);
            pens[p->ihPen] = std::make_pair((int)p->elp.elpWidth, p->elp.elpColor);
            break;
        }
        case EMR_SELECTOBJECT:
        {
            DWORD ih = ((const EMRSELECTOBJECT*)pRecord)->ihObject;
            if (fonts.count(ih))
                lfCurrent = fonts[ih];
            else if (pens.count(ih))
                penCurrent = pens[ih];
            break;
        }
        case EMR_DELETEOBJECT:
            fonts.erase(((const EMRDELETEOBJECT*)pRecord)->ihObject);
            pens.erase(((const EMRDELETEOBJECT*)pRecord)->ihObject);
            break;
        case EMR_SETTEXTCOLOR:
            crText = ((const EMRSETTEXTCOLOR*)pRecord)->crColor;
            break;
        case EMR_SETBKCOLOR:
            crBk = ((const EMRSETBKCOLOR*)pRecord)->crColor;
            break;
        case EMR_MOVETOEX:
            ptCurrent.x = ((const EMRMOVETOEX*)pRecord)->ptl.x;
            ptCurrent.y = ((const EMRMOVETOEX*)pRecord)->ptl.y;
            break;
        case EMR_LINETO:
        {
            POINT pt = { ((const EMRLINETO*)pRecord)->ptl.x, ((const EMRLINETO*)pRecord)->ptl.y };
            CDrawnLine line = { ptCurrent, pt, penCurrent.first, penCurrent.second };
            drawing.lines.push_back(line);
            ptCurrent = pt;
            break;
        }
        case EMR_EXTTEXTOUTW:
            AddText((const EMREXTTEXTOUTW*)pRecord, TRUE);
            break;
        case EMR_EXTTEXTOUTA:
            AddText((const EMREXTTEXTOUTW*)pRecord, FALSE);
            break;
        }
    }

    static int CALLBACK Proc(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
    {
        ((CEmfReader*)lParam)->Read(pRecord);
        return 1;
    }
};

CDrawing ReadMetafile(HENHMETAFILE hEmf)
{
    CEmfReader reader;
    ::EnumEnhMetaFile(NULL, hEmf, CEmfReader::Proc, &reader, NULL);
    ::DeleteEnhMetaFile(hEmf);
    return reader.drawing;
}

HDC CreateScreenMetafile()
{
    HDC hdcScreen = ::GetDC(NULL);
    HDC hdc = ::CreateEnhMetaFileA(hdcScreen, NULL, NULL, NULL);
    ::ReleaseDC(NULL, hdcScreen);
    return hdc;
}
}  // namespace

CDrawing RecordPaint(CMarkupProbe& ctl)
{
    CDC dc;
    dc.Attach(CreateScreenMetafile());
    ctl.PaintPass(&dc);
    return ReadMetafile(::CloseEnhMetaFile(dc.Detach()));
}

CDrawing RecordRun(CMarkupProbe& ctl, HFONT hFont, LPCTSTR lpszRun, RECT& rc, int x, int* pnResult)
{
    HDC hdc = CreateScreenMetafile();
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    int nResult = ctl.DrawRun(hdc, lpszRun, rc, x);
    if (pnResult != NULL)
        *pnResult = nResult;
    ::SelectObject(hdc, hOld);
    return ReadMetafile(::CloseEnhMetaFile(hdc));
}

TEXTMETRICA Metrics(HFONT hFont)
{
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    TEXTMETRICA tm;
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(NULL, hdc);
    return tm;
}
