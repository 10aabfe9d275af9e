// Reads dialog templates back from their resource bytes.
#include "DialogTemplate.h"

namespace
{
// Walks the template's words; every read past the end yields 0 and marks the reader as failed.
class CTemplateReader
{
public:
    explicit CTemplateReader(const std::string& bytes) : m_bytes(bytes), m_nPos(0), m_bFailed(FALSE) {}

    WORD Word()
    {
        if (m_nPos + 2 > m_bytes.size()) { m_bFailed = TRUE; m_nPos = m_bytes.size(); return 0; }
        // Little-endian: bytes 0x34 0x12 give 0x1234. The BYTE casts stop a char of 0x80 or more
        // from being sign-extended over the other byte.
        WORD w = (WORD)((BYTE)m_bytes[m_nPos] | (BYTE)m_bytes[m_nPos + 1] << 8);
        m_nPos += 2;
        return w;
    }
    // The low word is read in a statement of its own, since the order of two Word() calls within
    // one expression is not fixed.
    DWORD DWord() { DWORD lo = Word(); return lo | (DWORD)Word() << 16; }
    short Short() { return (short)Word(); }
    // A NUL-ended UTF-16 string, as ASCII.
    std::string String()
    {
        std::string str;
        for (WORD w = Word(); w != 0 && !m_bFailed; w = Word())
            str += (char)w;
        return str;
    }
    // An ordinal (0xFFFF and a word, returned as its value) or a string (returned in str, -1).
    int OrdinalOrString(std::string& str)
    {
        str.clear();
        WORD w = Word();
        if (w == 0xFFFF)
            return Word();
        for (; w != 0 && !m_bFailed; w = Word())
            str += (char)w;
        // A first word of 0 also ends here with str empty, which is how an absent menu or class is
        // told from a named one.
        return -1;
    }
    // Rounds up to a multiple of 4 counted from the template's start: 26 becomes 28, and 28 stays.
    void AlignDWord() { m_nPos = (m_nPos + 3) & ~(size_t)3; }
    // Does not check the end itself; the next Word() beyond it sets the failure.
    void Skip(size_t nBytes) { m_nPos += nBytes; }
    BOOL Failed() const { return m_bFailed; }

private:
    const std::string& m_bytes;
    size_t m_nPos;
    BOOL m_bFailed;
};
}  // namespace

BOOL CDialogTemplateInfo::Parse(const std::string& bytes)
{
    CTemplateReader r(bytes);
    WORD wFirst = r.Word(), wSecond = r.Word();
    bExtended = wFirst == 1 && wSecond == 0xFFFF;
    int nItems;
    if (bExtended)
    {
        r.DWord();  // help id
        dwExStyle = r.DWord();
        dwStyle = r.DWord();
    }
    else
    {
        // A classic template has no signature, so the two words already read are its style, low
        // word first.
        dwStyle = wFirst | (DWORD)wSecond << 16;
        dwExStyle = r.DWord();
    }
    nItems = r.Word();
    x = r.Short(); y = r.Short(); cx = r.Short(); cy = r.Short();
    std::string str;
    bHasMenu = r.OrdinalOrString(str) >= 0 || !str.empty();
    bHasClass = r.OrdinalOrString(str) >= 0 || !str.empty();
    strCaption = r.String();
    // The font fields are present only with this style bit; reading them without it would consume
    // the first item's bytes.
    if (dwStyle & DS_SETFONT)
    {
        nPointSize = r.Word();
        if (bExtended)
        {
            nWeight = r.Word();
            // One word holds two bytes: 0x0100 means not italic, character set 1.
            WORD w = r.Word();
            bItalic = LOBYTE(w);
            nCharSet = HIBYTE(w);
        }
        strFace = r.String();
    }
    // Stopping at the first failure keeps a bad count from adding up to 65535 empty items.
    for (int i = 0; i < nItems && !r.Failed(); ++i)
    {
        r.AlignDWord();
        Item item;
        if (bExtended)
        {
            r.DWord();  // help id
            item.dwExStyle = r.DWord();
            item.dwStyle = r.DWord();
        }
        else
        {
            item.dwStyle = r.DWord();
            item.dwExStyle = r.DWord();
        }
        item.x = r.Short(); item.y = r.Short(); item.cx = r.Short(); item.cy = r.Short();
        // The classic id is a signed 16-bit word, so 0xFFFF becomes -1, the same value an extended
        // id of 0xFFFFFFFF gives.
        item.nId = bExtended ? (int)r.DWord() : r.Short();
        int nClass = r.OrdinalOrString(item.strClass);
        item.nClassAtom = nClass >= 0 ? nClass : 0;
        item.nTextOrdinal = r.OrdinalOrString(item.strText);
        r.Skip(r.Word());  // creation data
        items.push_back(item);
    }
    return !r.Failed();
}
