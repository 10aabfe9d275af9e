// CDialogTemplate: a dialog template copied into memory, its font read and replaced.
#include "afxdlgt.h"
#include "afxapp.h"
#include <vector>

namespace
{
// Where the parts of a template's header are, in bytes from its start.
struct TEMPLATE_LAYOUT
{
    BOOL bEx;            // DIALOGEX
    UINT nStyle;         // offset of the style
    UINT nFont;          // where the font begins (or would begin): just after the title
    UINT nFontEnd;       // just after the face name (nFont when there is no font)
    UINT nFace;          // offset of the face name (0 without a font)
    UINT nItems;         // the first item: nFontEnd rounded up to a DWORD
    BOOL bHasFont;
};

WORD ReadWord(const BYTE* p, UINT nOffset)
{
    return (WORD)(p[nOffset] | (p[nOffset + 1] << 8));
}

// Skips a NUL-terminated UTF-16 string at nOffset; FALSE when it runs past cb.
BOOL SkipString(const BYTE* p, UINT cb, UINT& nOffset)
{
    for (;;)
    {
        if (nOffset + 2 > cb)
            return FALSE;
        WORD w = ReadWord(p, nOffset);
        nOffset += 2;
        if (w == 0)
            return TRUE;
    }
}

// A menu or class field: 0x0000 (none), 0xFFFF and an ordinal, or a string.
BOOL SkipNameOrOrdinal(const BYTE* p, UINT cb, UINT& nOffset)
{
    if (nOffset + 2 > cb)
        return FALSE;
    WORD w = ReadWord(p, nOffset);
    if (w == 0x0000)
    {
        nOffset += 2;
        return TRUE;
    }
    if (w == 0xFFFF)
    {
        nOffset += 4;
        return nOffset <= cb;
    }
    return SkipString(p, cb, nOffset);
}

BOOL ReadLayout(const BYTE* p, UINT cb, TEMPLATE_LAYOUT& layout)
{
    ZeroMemory(&layout, sizeof(layout));
    if (p == NULL || cb < 18)
        return FALSE;
    layout.bEx = ReadWord(p, 0) == 1 && ReadWord(p, 2) == 0xFFFF;
    if (layout.bEx && cb < 26)
        return FALSE;
    layout.nStyle = layout.bEx ? 12 : 0;
    UINT nOffset = layout.bEx ? 26 : 18;
    if (!SkipNameOrOrdinal(p, cb, nOffset) || !SkipNameOrOrdinal(p, cb, nOffset) || !SkipString(p, cb, nOffset))
        return FALSE;
    layout.nFont = layout.nFontEnd = nOffset;
    DWORD dwStyle;
    memcpy(&dwStyle, p + layout.nStyle, sizeof(dwStyle));
    layout.bHasFont = (dwStyle & DS_SETFONT) != 0;
    if (layout.bHasFont)
    {
        layout.nFace = nOffset + (layout.bEx ? 6 : 2);
        nOffset = layout.nFace;
        if (nOffset > cb || !SkipString(p, cb, nOffset))
            return FALSE;
        layout.nFontEnd = nOffset;
    }
    layout.nItems = (layout.nFontEnd + 3) & ~3u;
    return TRUE;
}

// The size of a template whose size nobody gave: its header and every item it counts.
UINT MeasureTemplate(const BYTE* p)
{
    const UINT cbAny = 0x7FFFFFFF;
    TEMPLATE_LAYOUT layout;
    if (!ReadLayout(p, cbAny, layout))
        return 0;
    WORD nItems = ReadWord(p, layout.bEx ? 16 : 8);
    UINT nOffset = layout.nItems;
    for (WORD i = 0; i < nItems; i++)
    {
        nOffset = (nOffset + 3) & ~3u;
        nOffset += layout.bEx ? 24 : 18;
        SkipNameOrOrdinal(p, cbAny, nOffset);  // class
        SkipNameOrOrdinal(p, cbAny, nOffset);  // title
        nOffset += 2 + ReadWord(p, nOffset);   // creation data
    }
    return nOffset;
}
}  // namespace

CDialogTemplate::CDialogTemplate(const DLGTEMPLATE* pTemplate)
    : m_hTemplate(NULL), m_dwTemplateSize(0), m_bSystemFont(FALSE)
{
    if (pTemplate != NULL)
        SetTemplate(pTemplate, MeasureTemplate((const BYTE*)pTemplate));
}

CDialogTemplate::~CDialogTemplate()
{
    if (m_hTemplate != NULL)
        ::GlobalFree(m_hTemplate);
}

BOOL CDialogTemplate::Load(LPCTSTR lpDialogTemplateID)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpDialogTemplateID, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, lpDialogTemplateID, RT_DIALOG);
    HGLOBAL hResData = hResource != NULL ? ::LoadResource(hInst, hResource) : NULL;
    const DLGTEMPLATE* pTemplate = hResData != NULL ? (const DLGTEMPLATE*)::LockResource(hResData) : NULL;
    if (pTemplate == NULL)
        return FALSE;
    return SetTemplate(pTemplate, ::SizeofResource(hInst, hResource));
}

BOOL CDialogTemplate::SetTemplate(const DLGTEMPLATE* pTemplate, UINT cb)
{
    TEMPLATE_LAYOUT layout;
    if (!ReadLayout((const BYTE*)pTemplate, cb, layout))
        return FALSE;
    HGLOBAL hNew = ::GlobalAlloc(GPTR, cb);
    if (hNew == NULL)
        return FALSE;
    memcpy(::GlobalLock(hNew), pTemplate, cb);
    ::GlobalUnlock(hNew);
    if (m_hTemplate != NULL)
        ::GlobalFree(m_hTemplate);
    m_hTemplate = hNew;
    m_dwTemplateSize = cb;
    m_bSystemFont = !layout.bHasFont;
    return TRUE;
}

BOOL CDialogTemplate::SetFont(LPCTSTR lpFaceName, WORD nFontSize)
{
    if (lpFaceName == NULL)
        return FALSE;
#ifdef _UNICODE
    return SetFontW(lpFaceName, nFontSize);
#else
    int nLength = ::MultiByteToWideChar(CP_ACP, 0, lpFaceName, -1, NULL, 0);
    std::wstring strFace(nLength > 0 ? nLength : 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, lpFaceName, -1, &strFace[0], (int)strFace.size());
    return SetFontW(strFace.c_str(), nFontSize);
#endif
}

// The header up to the font, the new font, and the items from the next DWORD on.
BOOL CDialogTemplate::SetFontW(LPCWSTR lpFaceName, WORD nFontSize)
{
    if (m_hTemplate == NULL || lpFaceName == NULL)
        return FALSE;
    const BYTE* pOld = (const BYTE*)::GlobalLock(m_hTemplate);
    TEMPLATE_LAYOUT layout;
    if (!ReadLayout(pOld, m_dwTemplateSize, layout))
    {
        ::GlobalUnlock(m_hTemplate);
        return FALSE;
    }
    std::vector<BYTE> data(pOld, pOld + layout.nFont);
    data.push_back(LOBYTE(nFontSize));
    data.push_back(HIBYTE(nFontSize));
    if (layout.bEx)
    {
        // Weight, italic and character set: kept, or a normal upright font of the default set.
        static const BYTE s_abPlain[4] = { LOBYTE(FW_NORMAL), HIBYTE(FW_NORMAL), FALSE, DEFAULT_CHARSET };
        const BYTE* pExtra = layout.bHasFont ? pOld + layout.nFont + 2 : s_abPlain;
        data.insert(data.end(), pExtra, pExtra + 4);
    }
    const BYTE* pFace = (const BYTE*)lpFaceName;
    data.insert(data.end(), pFace, pFace + (lstrlenW(lpFaceName) + 1) * sizeof(WCHAR));
    data.resize((data.size() + 3) & ~(size_t)3, 0);
    if (layout.nItems < m_dwTemplateSize)
        data.insert(data.end(), pOld + layout.nItems, pOld + m_dwTemplateSize);
    ::GlobalUnlock(m_hTemplate);

    DWORD dwStyle;
    memcpy(&dwStyle, data.data() + layout.nStyle, sizeof(dwStyle));
    dwStyle |= DS_SETFONT;
    memcpy(data.data() + layout.nStyle, &dwStyle, sizeof(dwStyle));
    return SetTemplate((const DLGTEMPLATE*)data.data(), (UINT)data.size());
}

BOOL CDialogTemplate::GetFontW(std::wstring& strFaceName, WORD& nFontSize) const
{
    strFaceName.clear();
    nFontSize = 0;
    if (m_hTemplate == NULL)
        return FALSE;
    const BYTE* p = (const BYTE*)::GlobalLock(m_hTemplate);
    TEMPLATE_LAYOUT layout;
    BOOL bFont = ReadLayout(p, m_dwTemplateSize, layout) && layout.bHasFont;
    if (bFont)
    {
        nFontSize = ReadWord(p, layout.nFont);
        strFaceName.assign((LPCWSTR)(p + layout.nFace), (layout.nFontEnd - layout.nFace) / sizeof(WCHAR) - 1);
    }
    ::GlobalUnlock(m_hTemplate);
    return bFont;
}

BOOL CDialogTemplate::GetFont(CString& strFaceName, WORD& nFontSize) const
{
    std::wstring strFace;
    BOOL bFont = GetFontW(strFace, nFontSize);
#ifdef _UNICODE
    strFaceName = strFace.c_str();
#else
    int nLength = ::WideCharToMultiByte(CP_ACP, 0, strFace.c_str(), (int)strFace.size(), NULL, 0, NULL, NULL);
    std::string str(nLength > 0 ? nLength : 0, '\0');
    if (nLength > 0)
        ::WideCharToMultiByte(CP_ACP, 0, strFace.c_str(), (int)strFace.size(), &str[0], nLength, NULL, NULL);
    strFaceName = CString(str.data(), (int)str.size());
#endif
    return bFont;
}

BOOL CDialogTemplate::GetFont(const DLGTEMPLATE* pTemplate, CString& strFaceName, WORD& nFontSize)
{
    CDialogTemplate dlgt(pTemplate);
    return dlgt.GetFont(strFaceName, nFontSize);
}

HGLOBAL CDialogTemplate::Detach()
{
    HGLOBAL hTemplate = m_hTemplate;
    m_hTemplate = NULL;
    m_dwTemplateSize = 0;
    m_bSystemFont = FALSE;
    return hTemplate;
}
