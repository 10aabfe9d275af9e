// FontCoverage.cpp: CFontCoverage, faces by the characters their fonts have, checked once a thread
#include "FontCoverage.h"
#include "FontFallback.h"
#include "CharProperties.h"
#include <usp10.h>
#include <algorithm>
#include <set>
#include <unordered_map>

namespace
{

// The usual faces of a script: Windows's first, then those other systems install.
const WCHAR* const JAPANESE_FACES[] = { L"Yu Gothic", L"Meiryo", L"MS Gothic", L"MS UI Gothic",
    L"Noto Sans CJK JP", L"IPAGothic", L"WenQuanYi Micro Hei", NULL };
const WCHAR* const IDEOGRAPH_FACES[] = { L"Microsoft YaHei", L"SimSun", L"Yu Gothic", L"Meiryo", L"MS Gothic",
    L"Noto Sans CJK SC", L"WenQuanYi Micro Hei", L"WenQuanYi Zen Hei", L"AR PL UMing CN", NULL };
const WCHAR* const KOREAN_FACES[] = { L"Malgun Gothic", L"Gulim", L"Noto Sans CJK KR", L"NanumGothic",
    L"UnDotum", L"WenQuanYi Micro Hei", NULL };
const WCHAR* const THAI_FACES[] = { L"Leelawadee UI", L"Tahoma", L"Loma", L"Garuda", L"Noto Sans Thai", NULL };
const WCHAR* const LAO_FACES[] = { L"Leelawadee UI", L"Lao UI", L"DokChampa", L"Noto Sans Lao", L"Phetsarath OT", NULL };
const WCHAR* const DEVANAGARI_FACES[] = { L"Nirmala UI", L"Mangal", L"Lohit Devanagari", L"Noto Sans Devanagari", NULL };
const WCHAR* const INDIC_FACES[] = { L"Nirmala UI", L"Vrinda", L"Latha", L"Gautami", L"Noto Sans", NULL };
const WCHAR* const MIDDLE_EASTERN_FACES[] = { L"Segoe UI", L"Tahoma", L"Arial", L"DejaVu Sans", L"Noto Sans Arabic",
    L"Noto Sans Hebrew", NULL };
const WCHAR* const EMOJI_FACES[] = { L"Segoe UI Emoji", L"Segoe UI Symbol", L"Symbola", L"DejaVu Sans", NULL };
const WCHAR* const SYMBOL_FACES[] = { L"Segoe UI Symbol", L"Segoe UI Emoji", L"Symbola", L"DejaVu Sans", NULL };
const WCHAR* const NO_FACES[] = { NULL };

struct SCRIPT_FACES
{
    DWORD dwFirst, dwLast;
    const WCHAR* const* ppszFaces;
};
// Ranges of code points and the faces of their script, sorted.
const SCRIPT_FACES s_aScriptFaces[] = {
    { 0x0590, 0x06FF, MIDDLE_EASTERN_FACES }, { 0x0750, 0x077F, MIDDLE_EASTERN_FACES },
    { 0x08A0, 0x08FF, MIDDLE_EASTERN_FACES }, { 0x0900, 0x097F, DEVANAGARI_FACES },
    { 0x0980, 0x0DFF, INDIC_FACES }, { 0x0E00, 0x0E7F, THAI_FACES }, { 0x0E80, 0x0EFF, LAO_FACES },
    { 0x1100, 0x11FF, KOREAN_FACES }, { 0x2000, 0x2BFF, SYMBOL_FACES }, { 0x2E80, 0x2FDF, IDEOGRAPH_FACES },
    { 0x3000, 0x303F, IDEOGRAPH_FACES }, { 0x3040, 0x30FF, JAPANESE_FACES }, { 0x3100, 0x312F, IDEOGRAPH_FACES },
    { 0x3130, 0x318F, KOREAN_FACES }, { 0x31F0, 0x31FF, JAPANESE_FACES }, { 0x3200, 0x33FF, IDEOGRAPH_FACES },
    { 0x3400, 0x4DBF, IDEOGRAPH_FACES }, { 0x4E00, 0x9FFF, IDEOGRAPH_FACES }, { 0xA8E0, 0xA8FF, DEVANAGARI_FACES },
    { 0xA960, 0xA97F, KOREAN_FACES }, { 0xAC00, 0xD7FF, KOREAN_FACES }, { 0xF900, 0xFAFF, IDEOGRAPH_FACES },
    { 0xFB1D, 0xFDFF, MIDDLE_EASTERN_FACES }, { 0xFE70, 0xFEFF, MIDDLE_EASTERN_FACES },
    { 0xFF00, 0xFF65, IDEOGRAPH_FACES }, { 0xFF66, 0xFF9F, JAPANESE_FACES }, { 0xFFA0, 0xFFDF, KOREAN_FACES },
    { 0x1F000, 0x1FAFF, EMOJI_FACES }, { 0x20000, 0x3FFFF, IDEOGRAPH_FACES },
};

const WCHAR* const* ScriptFaces(DWORD dwCode)
{
    const SCRIPT_FACES* pEnd = s_aScriptFaces + sizeof(s_aScriptFaces) / sizeof(s_aScriptFaces[0]);
    const SCRIPT_FACES* p = std::upper_bound(s_aScriptFaces, pEnd, dwCode,
                                             [](DWORD dw, const SCRIPT_FACES& s) { return dw < s.dwFirst; });
    if (p != s_aScriptFaces && dwCode <= p[-1].dwLast)
        return p[-1].ppszFaces;
    return (CharProperties(dwCode) & CHAR_PICTOGRAPHIC) ? EMOJI_FACES : NO_FACES;
}

// Joiners and variation selectors: they draw nothing, so no face needs them.
bool DrawsNothing(DWORD dwCode)
{
    return dwCode == 0x200C || dwCode == 0x200D || (dwCode >= 0xFE00 && dwCode <= 0xFE0F) ||
           (dwCode >= 0xE0100 && dwCode <= 0xE01EF);
}

std::wstring Folded(const WCHAR* psz)
{
    std::wstring s(psz);
    for (WCHAR& ch : s)
        ch = (WCHAR)(UINT_PTR)::CharLowerW((LPWSTR)(UINT_PTR)ch);
    return s;
}

// A memory DC with the font made for one face name selected, for as long as it lives.
class CFaceDC
{
public:
    explicit CFaceDC(const std::wstring& strFace);
    ~CFaceDC();
    HDC Handle() const { return m_hFont != NULL ? m_hDC : NULL; }

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld = NULL;
};

CFaceDC::CFaceDC(const std::wstring& strFace)
{
    m_hDC = ::CreateCompatibleDC(NULL);
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, strFace.c_str(), LF_FACESIZE);
    m_hFont = m_hDC != NULL ? ::CreateFontIndirectW(&lf) : NULL;
    if (m_hFont != NULL)
        m_hOld = ::SelectObject(m_hDC, m_hFont);
}

CFaceDC::~CFaceDC()
{
    if (m_hOld != NULL)
        ::SelectObject(m_hDC, m_hOld);
    if (m_hFont != NULL)
        ::DeleteObject(m_hFont);
    if (m_hDC != NULL)
        ::DeleteDC(m_hDC);
}

// The BMP ranges of the font selected into hDC. Wine lists the ranges above U+FFFF too, cut to
// 16 bits, after the BMP's: the list ends where a range starts below the end of the one before.
void ReadRanges(HDC hDC, std::vector<std::pair<WCHAR, WCHAR>>& ranges)
{
    DWORD cb = ::GetFontUnicodeRanges(hDC, NULL);
    if (cb < sizeof(GLYPHSET))
        return;
    std::vector<BYTE> abSet(cb);
    GLYPHSET* pSet = (GLYPHSET*)abSet.data();
    pSet->cbThis = cb;
    if (::GetFontUnicodeRanges(hDC, pSet) == 0)
        return;
    DWORD dwNext = 0;
    for (DWORD i = 0; i < pSet->cRanges && dwNext <= 0xFFFF; ++i)
    {
        DWORD dwLow = pSet->ranges[i].wcLow, dwHigh = dwLow + pSet->ranges[i].cGlyphs - 1;
        if (pSet->ranges[i].cGlyphs == 0 || dwLow < dwNext)
            break;
        ranges.push_back({ (WCHAR)dwLow, (WCHAR)std::min<DWORD>(dwHigh, 0xFFFF) });
        dwNext = dwHigh + 1;
    }
}

// Above U+FFFF: shaping the character in the DC's font gives one real glyph (a font without
// glyph tables has nothing there).
bool ShapesToGlyph(HDC hDC, DWORD dwCode)
{
    TEXTMETRICW tm;
    if (!::GetTextMetricsW(hDC, &tm) || !(tm.tmPitchAndFamily & TMPF_TRUETYPE))
        return false;
    WCHAR szUnits[2] = { (WCHAR)(0xD800 + ((dwCode - 0x10000) >> 10)), (WCHAR)(0xDC00 + ((dwCode - 0x10000) & 0x3FF)) };
    SCRIPT_ITEM aItems[3];
    int nItems = 0;
    if (FAILED(::ScriptItemize(szUnits, 2, 2, NULL, NULL, aItems, &nItems)) || nItems < 1)
        return false;
    SCRIPT_CACHE cache = NULL;
    WORD aGlyphs[4], aClusters[2];
    SCRIPT_VISATTR aAttrs[4];
    int nGlyphs = 0;
    HRESULT hr = ::ScriptShape(hDC, &cache, szUnits, 2, 4, &aItems[0].a, aGlyphs, aClusters, aAttrs, &nGlyphs);
    SCRIPT_FONTPROPERTIES props;
    props.cBytes = sizeof(props);
    bool bProps = SUCCEEDED(hr) && SUCCEEDED(::ScriptGetFontProperties(hDC, &cache, &props));
    ::ScriptFreeCache(&cache);
    return bProps && nGlyphs == 1 && aGlyphs[0] != props.wgDefault && aGlyphs[0] != 0;
}

// What is known of the font made for one face name.
struct FACE_INFO
{
    std::wstring strName;                         // as asked for
    bool bReal = false;                           // the font made has that face name
    bool bTables = false;                         // it has glyph tables (TrueType or OpenType)
    std::vector<std::pair<WCHAR, WCHAR>> ranges;  // the BMP characters it has, first and last of each range
    std::unordered_map<DWORD, bool> asked;        // characters it was asked for one by one (see Has)
};

// One thread's answers.
class CCoverage
{
public:
    const WCHAR* FindFace(DWORD dwCode, const WCHAR* pszRunFace);
    const WCHAR* FindClusterFace(const WCHAR* psz, int n, const WCHAR* pszRunFace);
    bool FaceHas(const WCHAR* pszFace, DWORD dwCode) { return Has(Face(pszFace), dwCode); }
    const std::vector<std::wstring>& Installed();

private:
    FACE_INFO& Face(const WCHAR* pszFace);
    bool Has(FACE_INFO& face, DWORD dwCode);
    bool IsCandidate(FACE_INFO& face, const WCHAR* pszFirst, int n, bool bTablesOnly);
    const WCHAR* FirstCovering(const WCHAR* psz, int n);

    std::unordered_map<std::wstring, FACE_INFO> m_faces;  // by folded name
    std::unordered_map<DWORD, const WCHAR*> m_choices;     // code point -> first face that has it
    std::vector<std::wstring> m_installed;
    bool m_bEnumerated = false;
};

// Each thread's answers, made at its first question and deleted when the thread ends, by a
// fiber-local slot's callback: with mingw-w64's run-time a thread_local object with a destructor
// corrupted memory when a second thread ended. Without a slot the answers stay until the process ends.
void WINAPI DeleteCoverage(void* pCoverage)
{
    delete (CCoverage*)pCoverage;
}

CCoverage& Coverage()
{
    static const DWORD s_dwSlot = ::FlsAlloc(DeleteCoverage);
    static thread_local CCoverage* t_pCoverage = NULL;
    if (t_pCoverage == NULL)
    {
        t_pCoverage = new CCoverage;
        if (s_dwSlot != FLS_OUT_OF_INDEXES)
            ::FlsSetValue(s_dwSlot, t_pCoverage);
    }
    return *t_pCoverage;
}

FACE_INFO& CCoverage::Face(const WCHAR* pszFace)
{
    std::wstring strKey = Folded(pszFace);
    auto found = m_faces.find(strKey);
    if (found != m_faces.end())
        return found->second;
    FACE_INFO& face = m_faces[strKey];
    face.strName = pszFace;
    CFaceDC dc(face.strName);
    HDC hDC = dc.Handle();
    if (hDC == NULL)
        return face;
    WCHAR szActual[LF_FACESIZE] = L"";
    ::GetTextFaceW(hDC, LF_FACESIZE, szActual);
    face.bReal = Folded(szActual) == strKey;
    TEXTMETRICW tm;
    face.bTables = ::GetTextMetricsW(hDC, &tm) && (tm.tmPitchAndFamily & TMPF_TRUETYPE);
    ReadRanges(hDC, face.ranges);
    return face;
}

// From the font's ranges; a font without them (a bitmap font) and a character above U+FFFF are
// asked one character at a time, once.
bool CCoverage::Has(FACE_INFO& face, DWORD dwCode)
{
    if (dwCode < 0x10000 && !face.ranges.empty())
    {
        auto p = std::upper_bound(face.ranges.begin(), face.ranges.end(), std::make_pair((WCHAR)dwCode, (WCHAR)0xFFFF));
        return p != face.ranges.begin() && dwCode <= p[-1].second;
    }
    if (dwCode >= 0x10000 && !face.bTables)
        return false;
    auto found = face.asked.find(dwCode);
    if (found != face.asked.end())
        return found->second;
    CFaceDC dc(face.strName);
    HDC hDC = dc.Handle();
    bool bHas = hDC != NULL && CFontCoverage::SelectedFontHasGlyph(hDC, dwCode);
    face.asked[dwCode] = bHas;
    return bHas;
}

// Collects the families' names (into a std::set<std::wstring>), without the vertical '@' faces.
int CALLBACK AddFamily(const LOGFONTW* plf, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    if (plf->lfFaceName[0] != L'@')
        ((std::set<std::wstring>*)lParam)->insert(plf->lfFaceName);
    return 1;
}

const std::vector<std::wstring>& CCoverage::Installed()
{
    if (m_bEnumerated)
        return m_installed;
    m_bEnumerated = true;
    HDC hDC = ::CreateCompatibleDC(NULL);
    if (hDC == NULL)
        return m_installed;
    LOGFONTW lf;
    ZeroMemory(&lf, sizeof(lf));
    lf.lfCharSet = DEFAULT_CHARSET;
    std::set<std::wstring> names;
    ::EnumFontFamiliesExW(hDC, &lf, AddFamily, (LPARAM)&names, 0);
    ::DeleteDC(hDC);
    m_installed.assign(names.begin(), names.end());
    return m_installed;
}

// A face that may draw the characters psz[0, n): its own name, and every one of them (of the
// first MAX_CLUSTER_CHARACTERS: a longer cluster is a hostile one).
const int MAX_CLUSTER_CHARACTERS = 32;
bool CCoverage::IsCandidate(FACE_INFO& face, const WCHAR* psz, int n, bool bTablesOnly)
{
    if (!face.bReal || (bTablesOnly && !face.bTables))
        return false;
    int nUnits;
    for (int i = 0, k = 0; i < n && k < MAX_CLUSTER_CHARACTERS; i += nUnits, ++k)
    {
        DWORD dwCode = CodePointAt(psz, i, n, &nUnits);
        if (!DrawsNothing(dwCode) && !Has(face, dwCode))
            return false;
    }
    return true;
}

// The first face, in the order of the first character's script, that has all of psz[0, n).
const WCHAR* CCoverage::FirstCovering(const WCHAR* psz, int n)
{
    int nUnits;
    DWORD dwFirst = CodePointAt(psz, 0, n, &nUnits);
    for (const WCHAR* const* pp = ScriptFaces(dwFirst); *pp != NULL; ++pp)
        if (IsCandidate(Face(*pp), psz, n, false))
            return Face(*pp).strName.c_str();
    for (const WCHAR* const* pp = CFontFallback::m_apszFaces; *pp != NULL; ++pp)
        if (IsCandidate(Face(*pp), psz, n, false))
            return Face(*pp).strName.c_str();
    // Faces with glyph tables before bitmap faces, which draw only a few sizes.
    for (int nPass = 0; nPass < 2; ++nPass)
        for (const std::wstring& strFace : Installed())
            if (IsCandidate(Face(strFace.c_str()), psz, n, nPass == 0))
                return Face(strFace.c_str()).strName.c_str();
    return NULL;
}

const WCHAR* CCoverage::FindFace(DWORD dwCode, const WCHAR* pszRunFace)
{
    if (dwCode > 0x10FFFF || (dwCode >= 0xD800 && dwCode < 0xE000))
        return NULL;
    if (pszRunFace != NULL && Has(Face(pszRunFace), dwCode))
        return NULL;
    auto found = m_choices.find(dwCode);
    if (found != m_choices.end())
        return found->second;
    std::wstring strUnits;
    if (dwCode >= 0x10000)
    {
        strUnits += (WCHAR)(0xD800 + ((dwCode - 0x10000) >> 10));
        strUnits += (WCHAR)(0xDC00 + ((dwCode - 0x10000) & 0x3FF));
    }
    else
        strUnits += (WCHAR)dwCode;
    const WCHAR* pszFace = FirstCovering(strUnits.c_str(), (int)strUnits.size());
    m_choices[dwCode] = pszFace;
    return pszFace;
}

const WCHAR* CCoverage::FindClusterFace(const WCHAR* psz, int n, const WCHAR* pszRunFace)
{
    if (n <= 0)
        return NULL;
    int nUnits;
    DWORD dwFirst = CodePointAt(psz, 0, n, &nUnits);
    if (nUnits == n)
        return FindFace(dwFirst, pszRunFace);
    if (pszRunFace != NULL)
    {
        FACE_INFO& run = Face(pszRunFace);
        bool bRunHasAll = true;
        for (int i = 0, k = 0; i < n && k < MAX_CLUSTER_CHARACTERS && bRunHasAll; i += nUnits, ++k)
        {
            DWORD dwCode = CodePointAt(psz, i, n, &nUnits);
            bRunHasAll = DrawsNothing(dwCode) || Has(run, dwCode);
        }
        if (bRunHasAll)
            return NULL;
    }
    const WCHAR* pszFace = FirstCovering(psz, n);
    return pszFace != NULL ? pszFace : FindFace(dwFirst, NULL);
}

} // namespace

const WCHAR* CFontCoverage::FindFace(DWORD dwCode, const WCHAR* pszRunFace)
{
    return Coverage().FindFace(dwCode, pszRunFace);
}

const WCHAR* CFontCoverage::FindClusterFace(const WCHAR* psz, int n, const WCHAR* pszRunFace)
{
    return Coverage().FindClusterFace(psz, n, pszRunFace);
}

BOOL CFontCoverage::FaceHasGlyph(const WCHAR* pszFace, DWORD dwCode)
{
    if (pszFace == NULL || dwCode > 0x10FFFF)
        return FALSE;
    return Coverage().FaceHas(pszFace, dwCode);
}

BOOL CFontCoverage::SelectedFontHasGlyph(HDC hDC, DWORD dwCode)
{
    if (dwCode > 0x10FFFF)
        return FALSE;
    if (dwCode >= 0x10000)
        return ShapesToGlyph(hDC, dwCode);
    WCHAR ch = (WCHAR)dwCode;
    WORD wGlyph = 0xFFFF;
    return ::GetGlyphIndicesW(hDC, &ch, 1, &wGlyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && wGlyph != 0xFFFF;
}

const std::vector<std::wstring>& CFontCoverage::InstalledFaces()
{
    return Coverage().Installed();
}
