// DrawingCorpus.cpp: the corpus's texts and configurations, painting a case and dumping it
#include "DrawingCorpus.h"
#include "EveryTagTip.h"
#include <cstdarg>
#include <cstdio>

namespace
{
// The sample tips file of the program, compiled into the test program as it is.
std::string SampleTipsBytes()
{
    return ResourceBytes("SAMPLE_TIPS");
}

// The records of a tips file as the tip dialog reads them: lines that do not begin with ';', a
// line feed, space or tab, each with its line feed.
std::vector<std::string> TipRecords(const std::string& bytes)
{
    // Splits the bytes at each line feed. With ";note\r\n\r\nTip one\r\n" the first line is a
    // comment, the second is empty once its CR is gone, and the result is the single record "Tip
    // one\n".
    std::vector<std::string> records;
    size_t nStart = 0;
    while (nStart < bytes.size())
    {
        size_t nEnd = bytes.find('\n', nStart);
        std::string line = bytes.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
        // A last line without a line feed moves nStart to the end of the bytes, which ends the
        // loop after that line is handled.
        nStart = nEnd == std::string::npos ? bytes.size() : nEnd + 1;
        // The CR goes before the tests below, so that a blank line ending in CR LF counts as
        // empty, and each record ends in a bare line feed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == ' ' || line[0] == '\t')
            continue;
        records.push_back(line + "\n");
    }
    return records;
}

// The tip with every tag and entity, then other spellings of the tags and edge cases.
const char* const s_apszEveryTag[] = {
    g_szEveryTagTip,
    "<B>B</B><I>I</I><U>U</U><STRIKE>S</STRIKE><BIG>G</BIG><SMALL>M</SMALL><SUB>b</SUB><SUP>p</SUP>"
    "<FONT COLOR=\"Navy\" FACE=\"Courier New\">f</FONT><CODE>c</CODE><A HREF=\"http://example.com/x\">a</A><HR><BR>end",
    "&amp;amp; &amp;lt; &AMP; &amp &lt &#65 &#x41 &#; &#x; &; & ; &nbsp;&nbsp;x &euro;&trade;&bull;&copy;&reg;&para;&pound;&iquest;",
    "<font size=\"+10\">large <font size=\"-4\">nested</font> after</font> below<br><font size=\"-3\">small</font> text",
    "<a href=\"http://example.com/a\">first link that is long enough to wrap across two lines of the control</a> "
    "and <a href=\"APP:cmd\">second</a><a href=x>third</a>",
    "<hr size=0><hr size=-3>x<hr size=12>y<hr><hr>z<font color=\"green\"><hr size=4></font>w",
    "one\r\ntwo\nthree\rfour\r\n\r\nfive<br><br>six <br> seven",
    "<sub>sub <sub>deeper</sub></sub><sup>sup <sup>higher</sup></sup> <sub>a</sub><sup>b</sup>"
    "<sub>wrapping subscript text that goes on and on across the width</sub>",
    "<font bgcolor=\"yellow\" color=\"#0000ff\">fore and back</font> <font color=\"255,0,0\" bgcolor=\"0,0,0\">inverted</font>"
    "<font face=\"Tahoma\" size=\"+1\">tahoma</font><font face=\"Times New Roman\">times</font>",
    "   leading spaces   and   inner   spaces   <b>   bold spaces   </b>   ",
};

std::string HighBytes()
{
    std::string text;
    // The counter is an int so that it can pass 0xFF and end the loop; an unsigned char would wrap
    // to 0.
    for (int ch = 0x80; ch <= 0xFF; ch++)
    {
        text += (char)ch;
        // A space follows 0x87, 0x8F and so on, which makes sixteen words of eight bytes that can
        // wrap.
        if (ch % 8 == 7)
            text += ' ';
    }
    return text;
}

std::string LongWords()
{
    // Runs of one repeated letter stay short in the dump: 120 times W in one output is written as
    // W*120.
    return "short " + std::string(120, 'W') + " words " + std::string(40, 'i') + " <b>" + std::string(80, 'm') + "</b> end";
}

// The tip dialog's header for both titles, as it formats it.
std::string Header(const char* pszTitle)
{
    // The title goes in as markup, so a '<' or '&' in it would be read by the control and not
    // simply shown.
    return std::string("<br><b><font size=\"+8\" face=\"Times New Roman\">") + pszTitle +
           "</font></b><br><font color=\"128,128,128\"><hr size=1></font>";
}

// RandomMarkup picks from this table by a random number modulo its size. Adding, removing or
// moving a piece therefore changes the random cases, and the recorded fixture no longer matches
// them.
const char* const s_apszPieces[] = {
    "<b>", "</b>", "<I>", "</i>", "<u>", "</U>", "<strike>", "</strike>", "<big>", "</big>", "<small>",
    "</small>", "<sub>", "</sub>", "<sup>", "</sup>", "</font>", "<code>", "</code>", "</a>", "<br>", "<BR>",
    "<hr>", "<hr size=", "<HR SIZE=\"", "<font", "<FONT ", "<a href=", "<A HREF=\"app:x\">", "color=", "bgcolor=",
    "face=", "size=", "\"", "\"+", "\"-", "'", "=", ">", "<", "</", " ", "  ", "\r\n", "\n", "\r", "&amp;",
    "&lt;", "&gt;", "&nbsp;", "&bull;", "&trade;", "&", ";", "&amp", "#ff9900", "red", "255,0,0", "Courier New",
    "word", "longer words ", "99999999999", "-2147483648", "2147483647", "+40", "0",
};

// These values index the rows of CorpusConfigs(), so both must keep the same order.
enum { CONFIG_TAHOMA, CONFIG_DIALOG, CONFIG_HEADER };
// A fixed seed gives each run the same engine sequence, which comparing against a recorded dump
// depends on.
const int RANDOM_SEED = 20240611;
const int RANDOM_TAHOMA = 2500, RANDOM_DIALOG = 500;

void AppendF(std::string& s, const char* pszFormat, ...)
{
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    // vsnprintf cuts the output at 511 characters and the terminator. Text of unknown length, such
    // as a drawn string or a link target, is therefore appended with += and not passed through
    // here.
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    s += sz;
}

std::string DescribeFont(const LOGFONTW& lf)
{
    std::string s;
    // Italic, underline and strikeout become three digits of 0 or 1, whatever non-zero value the
    // flag holds: italic with strikeout gives 101.
    AppendF(s, "font=(%ld,%ld,%ld,%d%d%d,%d,", lf.lfHeight, lf.lfWidth, lf.lfWeight, lf.lfItalic != 0,
            lf.lfUnderline != 0, lf.lfStrikeOut != 0, lf.lfCharSet);
    // The bounded length keeps the read inside lfFaceName even when the name fills the array with
    // no terminator.
    std::wstring face(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
    return s + "\"" + EscapeUnits(face) + "\")";
}
}  // namespace

std::string RandomMarkup(std::mt19937& rng)
{
    // Joins 0 to 39 pieces, so an empty text is possible. Every draw advances the caller's engine:
    // one call more or less here changes the rest of this text and all texts after it.
    std::string text;
    int nPieces = (int)(rng() % 40);
    for (int i = 0; i < nPieces; i++)
    {
        // Three of the six values choose a markup piece, so about half of the pieces come from the
        // table.
        switch (rng() % 6)
        {
        case 0:
        case 1:
        case 2:
            text += s_apszPieces[rng() % (sizeof(s_apszPieces) / sizeof(s_apszPieces[0]))];
            break;
        case 3:
            // The range is 1 to 255. Zero is left out because Dump passes the text on as a C
            // string, which would end there.
            text += (char)(1 + rng() % 255);
            break;
        case 4:
            text += std::string(1 + rng() % 12, (char)('a' + rng() % 26)) + " ";
            break;
        case 5:
            // One in twenty of these draws gives 500 to 3499 copies of one byte; the others give a
            // number from -50 to 149.
            if (rng() % 20 == 0)
                text += std::string(500 + rng() % 3000, (char)(1 + rng() % 255));  // a very long word or line
            else
                text += std::to_string((int)(rng() % 200) - 50);
            break;
        }
    }
    return text;
}

const std::vector<CORPUS_CONFIG>& CorpusConfigs()
{
    // The tip dialog's controls are about 342 x 140 (tip) and 342 x 54 (header) pixels, in its
    // bitmap font made two pixels taller for the tip.
    static const std::vector<CORPUS_CONFIG> s_configs = {
        { "tahoma", 380, 150, "Tahoma", -13, 10, 20, 0 },
        { "dialog", 342, 140, "MS Sans Serif", -11, 10, 20, -13 },
        { "header", 342, 54, "MS Sans Serif", -11, 10, 10, 0 },
    };
    return s_configs;
}

std::vector<CORPUS_CASE> DrawingCorpusCases()
{
    // The position in this list is the number in the dump's "case N" line. Each fixed text takes
    // two neighbouring numbers, Tahoma then dialog, and anything inserted shifts the numbers of
    // all cases after it.
    std::vector<CORPUS_CASE> cases;
    std::vector<std::string> fixed = TipRecords(SampleTipsBytes());
    for (const char* psz : s_apszEveryTag)
        fixed.push_back(psz);
    fixed.push_back(HighBytes());
    fixed.push_back(LongWords());
    for (const std::string& text : fixed)
    {
        cases.push_back({ CONFIG_TAHOMA, text });
        cases.push_back({ CONFIG_DIALOG, text });
    }
    cases.push_back({ CONFIG_HEADER, Header("Did you know...") });
    cases.push_back({ CONFIG_HEADER, Header("Welcome") });

    // One engine runs through all random cases, so a single case can be made again only by
    // generating those before it.
    std::mt19937 rng(RANDOM_SEED);
    // Indexes 0 to 2499 use the Tahoma configuration and 2500 to 2999 the dialog one.
    for (int i = 0; i < RANDOM_TAHOMA + RANDOM_DIALOG; i++)
        cases.push_back({ i < RANDOM_TAHOMA ? CONFIG_TAHOMA : CONFIG_DIALOG, RandomMarkup(rng) });
    return cases;
}

std::string EscapeUnits(const std::wstring& text)
{
    std::string s;
    for (size_t i = 0; i < text.size();)
    {
        WCHAR ch = text[i];
        size_t nRun = 1;
        while (i + nRun < text.size() && text[i + nRun] == ch)
            nRun++;
        // Seven equal units are written out in full; eight are written once and followed by *8.
        size_t nWritten = nRun >= 8 ? 1 : nRun;
        for (size_t j = 0; j < nWritten; j++)
        {
            if (ch == '\\' || ch == '"')
                AppendF(s, "\\%c", (char)ch);
            else if (ch >= 0x20 && ch < 0x7F)
                s += (char)ch;
            else
                AppendF(s, "\\u%04X", ch);
        }
        if (nRun >= 8)
            AppendF(s, "*%u", (unsigned)nRun);
        // Moves past the whole run even when only one unit of it was written.
        i += nRun;
    }
    return s;
}

std::string EscapeBytes(const std::string& text)
{
    std::wstring units;
    for (unsigned char ch : text)
        units += (WCHAR)ch;
    return EscapeUnits(units);
}

CMarkupHost& CCorpusPainter::Host(int nConfig)
{
    // Growing the vector moves only the pointers; the hosts stay where they are, and references
    // returned earlier remain valid.
    if (m_hosts.size() <= (size_t)nConfig)
        m_hosts.resize(nConfig + 1);
    if (!m_hosts[nConfig])
    {
        const CORPUS_CONFIG& config = CorpusConfigs()[nConfig];
        m_hosts[nConfig].reset(new CMarkupHost(config.cx, config.cy, 0, config.pszFace, config.nHeight));
        CMarkupProbe& ctl = m_hosts[nConfig]->m_ctl;
        ctl.SetMargins(config.nLeftMargin, config.nRightMargin);
        // Margins and log font are set once, when the host is made, and hold for all later cases
        // of the configuration. The log font is the window's own font with only its height
        // replaced.
        if (config.nLogFontHeight != 0)
        {
            LOGFONT lf;
            ::GetObject(m_hosts[nConfig]->m_font.m_hObject, sizeof(lf), &lf);
            lf.lfHeight = config.nLogFontHeight;
            ctl.SetLogFont(&lf);
        }
    }
    return *m_hosts[nConfig];
}

namespace
{
// Outputs that cannot paint a pixel of the client area are left out: the DC clips them away, and
// the control need not make them. A text starting at or right of the right edge or at or below
// the bottom; a rule whose pen (half its width to either side, and a pixel of rounding) stays
// above or below the client area.
bool IsTextOutside(const CDrawnText& text, const CORPUS_CONFIG& config)
{
    // Pixels run from 0 to cx - 1, so at a width of 342 a text at x 341 is kept and one at 342
    // dropped. Negative positions are kept, since such a text may reach into view.
    return text.x >= config.cx || text.y >= config.cy;
}

bool IsRuleOutside(const CDrawnLine& line, const CORPUS_CONFIG& config)
{
    // Computed in 64 bits because random markup can ask for sizes at the limits of int. A width of
    // 5 reaches 4 pixels: at a height of 150, a rule at y 153 is kept and one at 154 dropped.
    long long nReach = (line.nWidth < 0 ? -(long long)line.nWidth : line.nWidth) / 2 + 2;
    return (long long)line.ptFrom.y - nReach >= config.cy || (long long)line.ptFrom.y + nReach < 0;
}
}  // namespace

std::string CCorpusPainter::Dump(int nIndex, const CORPUS_CASE& c)
{
    const CORPUS_CONFIG& config = CorpusConfigs()[c.nConfig];
    CMarkupProbe& ctl = Host(c.nConfig).m_ctl;
    ctl.SetRawText(c.strText.c_str());
    CDrawing drawing = RecordPaint(ctl);

    std::string s;
    AppendF(s, "case %d %s\n", nIndex, CorpusConfigs()[c.nConfig].pszName);
    // The order string has one letter per output, while each kind has its own list. These cursors
    // step even for outputs that are then left out; otherwise later letters would be paired with
    // the wrong entries.
    size_t nFill = 0, nText = 0, nLine = 0;
    for (char chKind : drawing.order)
    {
        if (chKind == 'f')
        {
            const CDrawnFill& fill = drawing.fills[nFill++];
            AppendF(s, "fill %ld,%ld,%ld,%ld bk=%06lX\n", fill.rc.left, fill.rc.top, fill.rc.right, fill.rc.bottom,
                    fill.crBk);
        }
        else if (chKind == 't')
        {
            const CDrawnText& text = drawing.texts[nText++];
            if (IsTextOutside(text, config))
                continue;
            AppendF(s, "text %d,%d adv=%d opt=%X fg=%06lX bk=%06lX ", text.x, text.y, text.nAdvance, text.fuOptions,
                    text.crText, text.crBk);
            s += DescribeFont(text.lfw) + " \"" + EscapeUnits(text.wtext) + "\"\n";
        }
        else
        {
            const CDrawnLine& line = drawing.lines[nLine++];
            if (IsRuleOutside(line, config))
                continue;
            AppendF(s, "rule %ld,%ld-%ld,%ld w=%d c=%06lX\n", line.ptFrom.x, line.ptFrom.y, line.ptTo.x, line.ptTo.y,
                    line.nWidth, line.crColor);
        }
    }
    for (const CMarkupProbe::SPOT& spot : ctl.Spots())
    {
        AppendF(s, "spot %ld,%ld,%ld,%ld \"", spot.rc.left, spot.rc.top, spot.rc.right, spot.rc.bottom);
        s += EscapeUnits(ctl.LinkTarget(spot.nLink)) + "\"\n";
    }
    return s;
}

std::string DumpDrawingCorpus(const std::vector<CORPUS_CASE>& cases)
{
    // One painter serves all cases, so a control is reused from case to case, as in the fixture
    // test.
    CCorpusPainter painter;
    std::string s;
    for (size_t i = 0; i < cases.size(); i++)
        s += painter.Dump((int)i, cases[i]);
    return s;
}

std::string ResourceBytes(const char* pszName)
{
    HMODULE hModule = ::GetModuleHandleA(NULL);
    HRSRC hRes = ::FindResourceA(hModule, pszName, MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (hRes == NULL)
        return std::string();
    // The length comes from SizeofResource because resource data has no terminator; zero bytes
    // inside it are kept.
    return std::string((const char*)::LockResource(::LoadResource(hModule, hRes)), ::SizeofResource(hModule, hRes));
}
