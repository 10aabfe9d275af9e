// EmfDrawing.cpp: reading back what a paint recorded into an enhanced metafile
#include "EmfDrawing.h"
#include <map>
#include <vector>

// Turns painting recorded in an enhanced metafile back into lists of texts, lines and fills, with
// a string that keeps their order. A caller draws into the DC from CreateScreenMetafile, closes it
// and passes the handle to ReadMetafile, which runs each record through CEmfReader. The reader
// tracks the selected font, pen, colours and position, because a drawing record does not carry
// them all itself. The functions at the end ask GDI about the glyphs of a font such as the one
// noted with a drawn text.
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
    // A record names a font or pen by an index, and an index is used again after its object is
    // deleted. An index is therefore kept in at most one of the two maps.
    std::map<DWORD, LOGFONTW> fonts;  // an index of the object table holds a font or a pen
    std::map<DWORD, std::pair<int, COLORREF>> pens;
    LOGFONTW lfCurrent;
    // Width and colour. These values and those below are the defaults of a new DC, valid until a
    // record changes them.
    std::pair<int, COLORREF> penCurrent = { 1, 0 };
    COLORREF crText = 0, crBk = RGB(255, 255, 255);
    POINT ptCurrent = { 0, 0 };

    CEmfReader() { ZeroMemory(&lfCurrent, sizeof(lfCurrent)); }

    static LOGFONTA ToAnsi(const LOGFONTW& lfw)
    {
        LOGFONTA lf;
        // The two structures have the same layout up to the face name, so that part is copied as
        // it is and only the name is converted.
        memcpy(&lf, &lfw, offsetof(LOGFONTA, lfFaceName));
        ::WideCharToMultiByte(CP_ACP, 0, lfw.lfFaceName, -1, lf.lfFaceName, LF_FACESIZE, NULL, NULL);
        return lf;
    }

    // The ANSI and wide records have the same layout and differ only in how the string is stored,
    // which bWide tells.
    void AddText(const EMREXTTEXTOUTW* pRecord, BOOL bWide)
    {
        const EMRTEXT& emr = pRecord->emrtext;
        const BYTE* pBase = (const BYTE*)pRecord;
        std::wstring wtext;
        if (emr.nChars > 0 && bWide)
        {
            // Offsets in the record count from its start, and the string is taken by length, not
            // up to a null.
            wtext.assign((const WCHAR*)(pBase + emr.offString), emr.nChars);
        }
        else if (emr.nChars > 0)
        {
            std::vector<WCHAR> buf(emr.nChars + 1);
            int n = ::MultiByteToWideChar(CP_ACP, 0, (const char*)(pBase + emr.offString), emr.nChars, buf.data(), (int)buf.size());
            wtext.assign(buf.data(), n > 0 ? n : 0);
        }
        // A text record without characters is how a filled rectangle arrives when ExtTextOut is
        // used only for its opaque background. It is noted as a fill in the background colour.
        if (wtext.empty())
        {
            CDrawnFill fill = { { emr.rcl.left, emr.rcl.top, emr.rcl.right, emr.rcl.bottom }, crBk };
            drawing.fills.push_back(fill);
            drawing.order += 'f';
            return;
        }
        std::vector<char> buf(wtext.size() * 2 + 1);
        // When the conversion fails, the ANSI text stays empty, but the wide text is still
        // recorded.
        int n = ::WideCharToMultiByte(CP_ACP, 0, wtext.data(), (int)wtext.size(), buf.data(), (int)buf.size(), NULL, NULL);
        int nAdvance = 0;
        if (emr.offDx != 0)
        {
            // Adds up the spacing of the characters: 7, 6 and 7 give an advance of 20. Without a
            // spacing array the advance stays 0.
            const INT* pDx = (const INT*)(pBase + emr.offDx);
            for (DWORD i = 0; i < emr.nChars; i++)
                nAdvance += pDx[i];
        }
        // Colours and font are copied as they stand at this record, so later changes do not touch
        // texts already noted.
        CDrawnText drawn = { emr.ptlReference.x, emr.ptlReference.y, std::string(buf.data(), n > 0 ? n : 0), wtext,
                             crText, crBk, ToAnsi(lfCurrent), lfCurrent, nAdvance, emr.fOptions };
        drawing.texts.push_back(drawn);
        drawing.order += 't';
    }

    void Read(const ENHMETARECORD* pRecord)
    {
        switch (pRecord->iType)
        {
        case EMR_EXTCREATEFONTINDIRECTW:
        {
            const EMREXTCREATEFONTINDIRECTW* p = (const EMREXTCREATEFONTINDIRECTW*)pRecord;
            // The index may have belonged to a pen before. Clearing the other map keeps a later
            // selection from finding the old object.
            pens.erase(p->ihFont);
            fonts[p->ihFont] = p->elfw.elfLogFont;
            break;
        }
        case EMR_CREATEPEN:
        {
            const EMRCREATEPEN* p = (const EMRCREATEPEN*)pRecord;
            fonts.erase(p->ihPen);
            // A pen's width is in x alone; y of this point is not used.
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
            // An index in neither map, such as that of a brush or a stock object, leaves the
            // current font and pen as they were.
            if (fonts.count(ih))
                lfCurrent = fonts[ih];
            else if (pens.count(ih))
                penCurrent = pens[ih];
            break;
        }
        case EMR_DELETEOBJECT:
            // Frees the index in both maps, as the record does not say what kind of object it was.
            // The current font and pen are copies and stay valid.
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
            // A line starts where the last move or line ended. Moving to (0, 0), then drawing to
            // (10, 0) and (10, 5), gives two lines that meet at (10, 0).
            CDrawnLine line = { ptCurrent, pt, penCurrent.first, penCurrent.second };
            drawing.lines.push_back(line);
            drawing.order += 'l';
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
        // Any value but 0 keeps the enumeration going; 0 would end it at this record.
        return 1;
    }
};

}  // namespace

// Takes over the metafile and deletes it, so a handle can be read only once and must not be used
// afterwards.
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
    // Without a file name the metafile is kept in memory. The screen DC only serves as the
    // reference for its resolution and can be released at once. The caller gets the metafile's
    // handle by closing the returned DC.
    HDC hdc = ::CreateEnhMetaFileA(hdcScreen, NULL, NULL, NULL);
    ::ReleaseDC(NULL, hdcScreen);
    return hdc;
}

// The font mapper picks a substitute for a face that is not installed, and the answer then holds
// for that substitute.
bool FaceHasEveryGlyph(const LOGFONTW& lfDrawn, const std::wstring& text)
{
    HFONT hFont = ::CreateFontIndirectW(&lfDrawn);
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    std::vector<WORD> glyphs(text.size());
    // With this flag a character the font lacks is marked 0xFFFF instead of getting the default
    // glyph.
    DWORD n = ::GetGlyphIndicesW(hdc, text.data(), (int)text.size(), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(NULL, hdc);
    ::DeleteObject(hFont);
    // A failed call returns GDI_ERROR, which differs from the length and so counts as missing
    // glyphs.
    if (n != text.size())
        return false;
    for (size_t i = 0; i < text.size(); i++)
    {
        // Spaces and surrogate halves are not looked up one by one.
        if (glyphs[i] == 0xFFFF && text[i] != L' ' && (text[i] < 0xD800 || text[i] > 0xDFFF))
            return false;
    }
    return true;
}

WORD FaceGlyph(const LOGFONTW& lfDrawn, WCHAR ch)
{
    HFONT hFont = ::CreateFontIndirectW(&lfDrawn);
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    // Stays 0xFFFF if the call fails. Without the marking flag, a missing character gives the
    // font's default glyph instead.
    WORD wGlyph = 0xFFFF;
    ::GetGlyphIndicesW(hdc, &ch, 1, &wGlyph, 0);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(NULL, hdc);
    ::DeleteObject(hFont);
    return wGlyph;
}

// The glyph is an index as FaceGlyph returns it and has a meaning only within the same font.
int GlyphAdvance(const LOGFONTW& lfDrawn, WORD wGlyph)
{
    HFONT hFont = ::CreateFontIndirectW(&lfDrawn);
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    // A failed call leaves -1, which cannot be taken for a real width.
    SIZE size = { -1, -1 };
    ::GetTextExtentPointI(hdc, &wGlyph, 1, &size);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(NULL, hdc);
    ::DeleteObject(hFont);
    return size.cx;
}
