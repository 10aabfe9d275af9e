// MarkupFonts.cpp: CMarkupFontCache, font handles and metrics kept by description for a thread
#include "MarkupFonts.h"
#include "FontFallback.h"
#include <cstring>

BOOL IsSameLogFont(const LOGFONTW& a, const LOGFONTW& b)
{
    if (memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName)) != 0)
        return FALSE;
    return wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

size_t CMarkupFontCache::KEY_HASH::operator()(const LOGFONTW& lf) const
{
    // FNV-1a over the numeric fields and the face name up to its terminator.
    size_t h = 2166136261u;
    const BYTE* p = (const BYTE*)&lf;
    for (size_t i = 0; i < offsetof(LOGFONTW, lfFaceName); i++)
        h = (h ^ p[i]) * 16777619u;
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i] != 0; i++)
        h = (h ^ lf.lfFaceName[i]) * 16777619u;
    return h;
}

bool CMarkupFontCache::KEY_EQUAL::operator()(const LOGFONTW& a, const LOGFONTW& b) const
{
    return IsSameLogFont(a, b) != FALSE;
}

namespace
{
// One per thread: fonts and DCs may be used from the thread that made them only. The pointers are
// plain: with mingw-w64's run-time a thread_local object with a destructor corrupts the heap when
// a second thread ends. A cache still there when its thread ends is deleted by a fiber-local
// slot's callback.
thread_local CMarkupFontCache* t_pCache = NULL;
thread_local int t_nUsers = 0;

void WINAPI DeleteCache(void* pCache)
{
    delete (CMarkupFontCache*)pCache;
}

DWORD CacheSlot()
{
    static const DWORD s_dwSlot = ::FlsAlloc(DeleteCache);
    return s_dwSlot;
}

void SetCache(CMarkupFontCache* pCache)
{
    t_pCache = pCache;
    if (CacheSlot() != FLS_OUT_OF_INDEXES)
        ::FlsSetValue(CacheSlot(), pCache);
}
}  // namespace

CMarkupFontCache& CMarkupFontCache::ForThread()
{
    if (t_pCache == NULL)
        SetCache(new CMarkupFontCache());
    return *t_pCache;
}

void CMarkupFontCache::AddUser()
{
    t_nUsers++;
}

void CMarkupFontCache::RemoveUser()
{
    if (--t_nUsers <= 0)
    {
        t_nUsers = 0;
        CMarkupFontCache* pCache = t_pCache;
        SetCache(NULL);
        delete pCache;
    }
}

CMarkupFontCache::CMarkupFontCache() : m_nHandles(0), m_hMeasureFont(NULL), m_hPinned(NULL)
{
    m_hMeasureDC = ::CreateCompatibleDC(NULL);
    m_pFallback.reset(new CFontFallback(*this));
}

CMarkupFontCache::~CMarkupFontCache()
{
    m_pFallback.reset();
    ReleaseHandles();
    if (m_hMeasureDC != NULL)
        ::DeleteDC(m_hMeasureDC);
}

void CMarkupFontCache::ReleaseHandles()
{
    for (FONT& font : m_fonts)
        LetGo(font);
}

void CMarkupFontCache::Touch(FONT_LIST::iterator it)
{
    if (it != m_fonts.begin())
        m_fonts.splice(m_fonts.begin(), m_fonts, it);
}

// Deletes a font handle; one selected into the measuring DC is taken out of it first.
void CMarkupFontCache::LetGo(FONT& font)
{
    if (font.hFont == NULL)
        return;
    if (font.hFont == m_hMeasureFont)
    {
        ::SelectObject(m_hMeasureDC, ::GetStockObject(SYSTEM_FONT));
        m_hMeasureFont = NULL;
    }
    ::DeleteObject(font.hFont);
    font.hFont = NULL;
    m_nHandles--;
}

// With MAX_HANDLES fonts made, the least recently used one goes, unless a DC has it selected.
void CMarkupFontCache::MakeRoomForHandle()
{
    if (m_nHandles < MAX_HANDLES)
        return;
    for (auto it = m_fonts.rbegin(); it != m_fonts.rend(); ++it)
    {
        if (it->hFont != NULL && it->hFont != m_hMeasureFont && it->hFont != m_hPinned)
        {
            LetGo(*it);
            return;
        }
    }
}

// With MAX_DESCRIPTIONS met, the least recently used ones are forgotten, so that no text can make
// the cache grow without end.
void CMarkupFontCache::ForgetOldDescriptions()
{
    while ((int)m_fonts.size() >= MAX_DESCRIPTIONS)
    {
        FONT& font = m_fonts.back();
        if (font.hFont != NULL && (font.hFont == m_hMeasureFont || font.hFont == m_hPinned))
        {
            Touch(std::prev(m_fonts.end()));
            continue;
        }
        LetGo(font);
        m_index.erase(font.lf);
        m_fonts.pop_back();
    }
}

CMarkupFontCache::FONT& CMarkupFontCache::Find(const LOGFONTW& lf)
{
    auto found = m_index.find(lf);
    if (found != m_index.end())
    {
        Touch(found->second);
        return *found->second;
    }
    ForgetOldDescriptions();
    m_fonts.push_front(FONT());
    FONT& font = m_fonts.front();
    font.lf = lf;
    font.hFont = NULL;
    font.bMade = FALSE;
    m_index[font.lf] = m_fonts.begin();
    // The metrics are read in the measuring DC, which keeps the font it had selected: a caller
    // may be measuring in it.
    HFONT hFont = Handle(font);
    HGDIOBJ hOld = ::SelectObject(m_hMeasureDC, hFont != NULL ? (HGDIOBJ)hFont : ::GetStockObject(SYSTEM_FONT));
    font.bMade = hFont != NULL && ::GetTextMetricsW(m_hMeasureDC, &font.tm);
    if (!font.bMade)
    {
        ::SelectObject(m_hMeasureDC, ::GetStockObject(SYSTEM_FONT));
        ::GetTextMetricsW(m_hMeasureDC, &font.tm);
    }
    ::SelectObject(m_hMeasureDC, hOld);
    return font;
}

HFONT CMarkupFontCache::Handle(FONT& font)
{
    if (font.hFont != NULL)
        return font.hFont;
    MakeRoomForHandle();
    // A width with a cell height of a pixel or two makes this platform's metrics of some faces
    // divide by zero (inside a paint the fault is swallowed with the GDI lock held, and the next
    // GDI call waits for ever): such a font is made without its width. It shows nothing legible
    // at that size either way.
    LOGFONTW lf = font.lf;
    if (lf.lfWidth != 0 && lf.lfHeight != 0 && lf.lfHeight > -MIN_WIDTHED_SIZE && lf.lfHeight < MIN_WIDTHED_SIZE)
        lf.lfWidth = 0;
    font.hFont = ::CreateFontIndirectW(&lf);
    if (font.hFont != NULL)
        m_nHandles++;
    return font.hFont;
}

HDC CMarkupFontCache::MeasureDC(FONT& font)
{
    HFONT hFont = Handle(font);
    if (hFont != NULL && hFont != m_hMeasureFont)
    {
        ::SelectObject(m_hMeasureDC, hFont);
        m_hMeasureFont = hFont;
    }
    return m_hMeasureDC;
}
