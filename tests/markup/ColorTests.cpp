// ColorTests.cpp: colour texts (decimal, hexadecimal, the 140 names) and the text colour setters
#include "MarkupTestUtil.h"
#include "ColorText.h"

namespace
{
// The colour keywords of CSS Color Module Level 3 with the values that standard gives them,
// as this program spells them (Gray only, LightGrey the one grey with an "e").
struct NAMED
{
    // Spelled in the table's own mixed case; the tests derive the upper-case form from it with
    // Upper.
    const char* pszName;
    // Needs the leading '#' and exactly six digits, red first, because FromHex skips one character
    // and splits the rest by fixed shifts.
    const char* pszHex;
};
// Aqua and Cyan share one value, as do Fuchsia and Magenta, so a colour cannot be mapped back to a
// single name.
const NAMED s_aStandard[] =
{
    { "AliceBlue", "#F0F8FF" },
    { "AntiqueWhite", "#FAEBD7" },
    { "Aqua", "#00FFFF" },
    { "Aquamarine", "#7FFFD4" },
    { "Azure", "#F0FFFF" },
    { "Beige", "#F5F5DC" },
    { "Bisque", "#FFE4C4" },
    { "Black", "#000000" },
    { "BlanchedAlmond", "#FFEBCD" },
    { "Blue", "#0000FF" },
    { "BlueViolet", "#8A2BE2" },
    { "Brown", "#A52A2A" },
    { "Burlywood", "#DEB887" },
    { "CadetBlue", "#5F9EA0" },
    { "Chartreuse", "#7FFF00" },
    { "Chocolate", "#D2691E" },
    { "Coral", "#FF7F50" },
    { "CornflowerBlue", "#6495ED" },
    { "Cornsilk", "#FFF8DC" },
    { "Crimson", "#DC143C" },
    { "Cyan", "#00FFFF" },
    { "DarkBlue", "#00008B" },
    { "DarkCyan", "#008B8B" },
    { "DarkGoldenRod", "#B8860B" },
    { "DarkGray", "#A9A9A9" },
    { "DarkGreen", "#006400" },
    { "DarkKhaki", "#BDB76B" },
    { "DarkMagenta", "#8B008B" },
    { "DarkOliveGreen", "#556B2F" },
    { "DarkOrange", "#FF8C00" },
    { "DarkOrchid", "#9932CC" },
    { "DarkRed", "#8B0000" },
    { "DarkSalmon", "#E9967A" },
    { "DarkSeaGreen", "#8FBC8F" },
    { "DarkSlateBlue", "#483D8B" },
    { "DarkSlateGray", "#2F4F4F" },
    { "DarkTurquoise", "#00CED1" },
    { "DarkViolet", "#9400D3" },
    { "DeepPink", "#FF1493" },
    { "DeepSkyBlue", "#00BFFF" },
    { "DimGray", "#696969" },
    { "DodgerBlue", "#1E90FF" },
    { "FireBrick", "#B22222" },
    { "FloralWhite", "#FFFAF0" },
    { "ForestGreen", "#228B22" },
    { "Fuchsia", "#FF00FF" },
    { "Gainsboro", "#DCDCDC" },
    { "GhostWhite", "#F8F8FF" },
    { "Gold", "#FFD700" },
    { "GoldenRod", "#DAA520" },
    { "Gray", "#808080" },
    { "Green", "#008000" },
    { "GreenYellow", "#ADFF2F" },
    { "HoneyDew", "#F0FFF0" },
    { "HotPink", "#FF69B4" },
    { "IndianRed", "#CD5C5C" },
    { "Indigo", "#4B0082" },
    { "Ivory", "#FFFFF0" },
    { "Khaki", "#F0E68C" },
    { "Lavender", "#E6E6FA" },
    { "LavenderBlush", "#FFF0F5" },
    { "Lawngreen", "#7CFC00" },
    { "LemonChiffon", "#FFFACD" },
    { "LightBlue", "#ADD8E6" },
    { "LightCoral", "#F08080" },
    { "LightCyan", "#E0FFFF" },
    { "LightGoldenRodYellow", "#FAFAD2" },
    { "LightGreen", "#90EE90" },
    { "LightGrey", "#D3D3D3" },
    { "LightPink", "#FFB6C1" },
    { "LightSalmon", "#FFA07A" },
    { "LightSeaGreen", "#20B2AA" },
    { "LightSkyBlue", "#87CEFA" },
    { "LightSlateGray", "#778899" },
    { "LightSteelBlue", "#B0C4DE" },
    { "LightYellow", "#FFFFE0" },
    { "Lime", "#00FF00" },
    { "LimeGreen", "#32CD32" },
    { "Linen", "#FAF0E6" },
    { "Magenta", "#FF00FF" },
    { "Maroon", "#800000" },
    { "MediumAquamarine", "#66CDAA" },
    { "MediumBlue", "#0000CD" },
    { "MediumOrchid", "#BA55D3" },
    { "MediumPurple", "#9370DB" },
    { "MediumSeaGreen", "#3CB371" },
    { "MediumSlateBlue", "#7B68EE" },
    { "MediumSpringGreen", "#00FA9A" },
    { "MediumTurquoise", "#48D1CC" },
    { "MediumVioletRed", "#C71585" },
    { "MidnightBlue", "#191970" },
    { "MintCream", "#F5FFFA" },
    { "MistyRose", "#FFE4E1" },
    { "Moccasin", "#FFE4B5" },
    { "NavajoWhite", "#FFDEAD" },
    { "Navy", "#000080" },
    { "OldLace", "#FDF5E6" },
    { "Olive", "#808000" },
    { "OliveDrab", "#6B8E23" },
    { "Orange", "#FFA500" },
    { "OrangeRed", "#FF4500" },
    { "Orchid", "#DA70D6" },
    { "PaleGoldenRod", "#EEE8AA" },
    { "PaleGreen", "#98FB98" },
    { "PaleTurquoise", "#AFEEEE" },
    { "PaleVioletRed", "#DB7093" },
    { "PapayaWhip", "#FFEFD5" },
    { "PeachPuff", "#FFDAB9" },
    { "Peru", "#CD853F" },
    { "Pink", "#FFC0CB" },
    { "Plum", "#DDA0DD" },
    { "PowderBlue", "#B0E0E6" },
    { "Purple", "#800080" },
    { "Red", "#FF0000" },
    { "RosyBrown", "#BC8F8F" },
    { "RoyalBlue", "#4169E1" },
    { "SaddleBrown", "#8B4513" },
    { "Salmon", "#FA8072" },
    { "SandyBrown", "#F4A460" },
    { "SeaGreen", "#2E8B57" },
    { "SeaShell", "#FFF5EE" },
    { "Sienna", "#A0522D" },
    { "Silver", "#C0C0C0" },
    { "SkyBlue", "#87CEEB" },
    { "SlateBlue", "#6A5ACD" },
    { "SlateGray", "#708090" },
    { "Snow", "#FFFAFA" },
    { "SpringGreen", "#00FF7F" },
    { "SteelBlue", "#4682B4" },
    { "Tan", "#D2B48C" },
    { "Teal", "#008080" },
    { "Thistle", "#D8BFD8" },
    { "Tomato", "#FF6347" },
    { "Turquoise", "#40E0D0" },
    { "Violet", "#EE82EE" },
    { "Wheat", "#F5DEB3" },
    { "White", "#FFFFFF" },
    { "WhiteSmoke", "#F5F5F5" },
    { "Yellow", "#FFFF00" },
    { "YellowGreen", "#9ACD32" },
};

// Works out the expected colour without CColorSpec, so a fault in the converter cannot hide by
// appearing on both sides of a comparison.
COLORREF FromHex(const char* pszHex)
{
    // The + 1 steps over the '#', at which strtoul would otherwise stop and return 0.
    unsigned long n = strtoul(pszHex + 1, NULL, 16);
    // The text has red in its highest byte while a COLORREF has it in the lowest, so the number
    // cannot be used as it is: "#FF7F50" gives n = 0xFF7F50, split into 255, 127 and 80, which RGB
    // packs as 0x00507FFF.
    return RGB((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
}

// Builds a new CColorSpec for each text, so no result depends on the text converted before it.
COLORREF Convert(const char* psz)
{
    return CColorSpec(psz).GetColor();
}

std::string Upper(std::string s)
{
    // Works on the by-value copy, so the caller's string stays as it was. The cast to unsigned
    // char matters because toupper is undefined for negative values other than EOF.
    for (char& ch : s)
        ch = (char)toupper((unsigned char)ch);
    return s;
}
}  // namespace

TEST(ColorSpec, AllNamesGiveTheirStandardValuesInAnyCase)
{
    // The loop below checks only the rows that are there, so a row lost from the table would go
    // unnoticed without this count.
    ASSERT_EQ(sizeof(s_aStandard) / sizeof(s_aStandard[0]), 140u);
    for (const NAMED& named : s_aStandard)
    {
        EXPECT_EQ(Convert(named.pszName), FromHex(named.pszHex)) << named.pszName;
        // The temporary string from Upper lives until the end of the full expression, so the
        // pointer from c_str() stays valid while Convert reads it.
        EXPECT_EQ(Convert(Upper(named.pszName).c_str()), FromHex(named.pszHex)) << named.pszName;
        // The hex form of the same colour reads the same.
        EXPECT_EQ(Convert(named.pszHex), FromHex(named.pszHex)) << named.pszHex;
    }
}

// Black is also what the name "Black" gives, so a caller cannot tell an unknown name from that one
// by the colour alone.
TEST(ColorSpec, NamesOutsideTheTableGiveBlack)
{
    // Near misses of listed names: the other grey/gray spelling, a space before or after, one
    // letter too many. They show that a name must match over its whole length and that spaces are
    // not trimmed.
    const char* apszNames[] = { "Grey", "LightGray", "DarkGrey", "SlateGrey", "RebeccaPurple", "blue ", " blue",
                                "", "bluee", "transparent" };
    for (const char* pszName : apszNames)
        EXPECT_EQ(Convert(pszName), RGB(0, 0, 0)) << "'" << pszName << "'";
    // Names that do match, close to the rejected ones; without them a converter that gave black
    // for everything would pass this test. 211 is 0xD3 from the table.
    EXPECT_EQ(Convert("LightGrey"), RGB(211, 211, 211));
    EXPECT_EQ(Convert("blue"), RGB(0, 0, 255));
    EXPECT_EQ(Convert("Blue"), RGB(0, 0, 255));
    EXPECT_EQ(Convert("BLUE"), RGB(0, 0, 255));
}

// Each part is read up to its first non-digit, so "12x" is 12 and "zz" is 0. Missing parts count
// as 0 and a fourth is ignored. Values are not clamped but keep their low eight bits: 300 - 256 =
// 44, 256 becomes 0 and -1 becomes 255.
TEST(ColorSpec, DecimalForm)
{
    struct { const char* psz; COLORREF cr; } cases[] = {
        { "255,128,0", RGB(255, 128, 0) },
        { "255,128", RGB(255, 128, 0) },
        { "300,0,0", RGB(44, 0, 0) },
        { "256,0,0", RGB(0, 0, 0) },
        { "-1,0,0", RGB(255, 0, 0) },
        { " 1, 2, 3", RGB(1, 2, 3) },
        { "1,2,3,4", RGB(1, 2, 3) },
        { "12x,3y,zz", RGB(12, 3, 0) },
        { ",", RGB(0, 0, 0) },
        { "#ff,0,0", RGB(0, 0, 0) },
        { "red,0,0", RGB(0, 0, 0) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Convert(c.psz), c.cr) << c.psz;
}

// The cases fit a text of seven characters in total with a '#' somewhere in it, the digits being
// read in pairs after the '#'. "ab#cdef" has seven, so it gives CD, EF and 0 for the missing pair,
// while "#ff990" with six and "#ff99000" with eight give black. Within a pair reading stops at the
// first bad character, so "1g" is 1 and "zz" is 0; a space or sign is accepted, so "# 1-1+1"
// splits into " 1", "-1" and "+1", giving 1, 0xFF and 1.
TEST(ColorSpec, HexForm)
{
    struct { const char* psz; COLORREF cr; } cases[] = {
        { "#ff9900", RGB(255, 153, 0) },
        { "#FF9900", RGB(255, 153, 0) },
        { "#ff990", RGB(0, 0, 0) },
        { "#ff99000", RGB(0, 0, 0) },
        { "#", RGB(0, 0, 0) },
        { "#zz9900", RGB(0, 153, 0) },
        { "#1g2h3i", RGB(1, 2, 3) },
        { "ab#cdef", RGB(0xCD, 0xEF, 0) },
        { "abcdef#", RGB(0, 0, 0) },
        { "# 1-1+1", RGB(1, 0xFF, 1) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Convert(c.psz), c.cr) << c.psz;
}

TEST(ColorSpec, ParseStartsAgainFromBlack)
{
    // Starts from red so that black after the next Parse shows the old channels were cleared and
    // not merely left at zero.
    CColorSpec color("red");
    EXPECT_EQ(color.GetColor(), RGB(255, 0, 0));
    color.Parse("nothing");
    EXPECT_EQ(color.GetColor(), RGB(0, 0, 0));
    // NULL is a permitted argument and gives black, like a text that names no colour.
    color.Parse(NULL);
    EXPECT_EQ(color.GetColor(), RGB(0, 0, 0));
}

// The calls form a chain: each return value is compared with what the previous call on the same
// setter stored, so reordering or removing one changes what the next must return.
TEST(MarkupColors, TextSettersReturnThePreviousColourAndSetTheConverted)
{
    CMarkupProbe ctl;
    // Before the first call the control holds the system's window text colour, which is read at
    // run time because it depends on the user's settings.
    EXPECT_EQ(ctl.SetTextColor(_T("navy")), ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ctl.Control().m_crText, RGB(0, 0, 128));
    // A text that cannot be converted does not leave the old colour in place: navy is returned and
    // black is stored.
    EXPECT_EQ(ctl.SetTextColor(_T("not a colour")), RGB(0, 0, 128));
    EXPECT_EQ(ctl.Control().m_crText, RGB(0, 0, 0));
    // Still the system's window colour here, which shows that the two text colour calls above did
    // not touch the background.
    EXPECT_EQ(ctl.SetBkColor(_T("#ff9900")), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ctl.Control().m_crBackground, RGB(255, 153, 0));
    // Uses the decimal form; with the names and the hex text above, the three forms all pass
    // through the setters.
    EXPECT_EQ(ctl.SetBkColor(_T("1,2,3")), RGB(255, 153, 0));
    EXPECT_EQ(ctl.Control().m_crBackground, RGB(1, 2, 3));
}
