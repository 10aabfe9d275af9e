// AccessibleTests.cpp: the markup control as a screen reader in another process reads it (oleacc)
#include "MarkupTestUtil.h"
#include "a11yutil.h"
#include "Utf8Text.h"
#include <oleacc.h>

namespace
{
// Lies in the WM_APP range, so it cannot be mistaken for a system message when the recorder counts
// it.
const UINT WM_APP_COMMAND = WM_APP + 100;
// Read as plain text this is "Go first link & second.", with the links as children 1 and 2. The
// second link changes font inside its text, so it is drawn as two runs.
const char s_szTwoLinks[] =
    "Go <a href=\"http://example.com/a\">first link</a> &amp; <a href=\"app:two\"><b>sec</b>ond</a>.";

// Builds the form in which the probe reports an integer VARIANT, so I4(2) is "i4:2".
std::string I4(long n) { return "i4:" + std::to_string(n); }
long State(const std::string& strHex) { return strtol(strHex.c_str(), NULL, 16); }

// Each test gets a fresh control, a recorder window for the app command and a probe that reads the
// control from outside. A test sends the probe one command and compares the answer, a map from
// keys such as "2.name" to text. The number in a key is the child id: 0 is the control itself and
// links count from 1.
class MarkupAccessible : public ::testing::Test
{
protected:
    CMarkupHost m_host;
    // Refers into m_host, so m_host has to be declared, and thereby constructed, before it.
    CMarkupProbe& m_ctl = m_host.m_ctl;
    CAccProbe m_probe;
    CRecorderWnd m_target;
    // Ties the link target "app:two" to a message with wParam 7. The window handle stays NULL
    // until SetUp has created the recorder.
    APP_COMMAND m_command = { NULL, WM_APP_COMMAND, 7, _T("two") };

    void SetUp() override
    {
        ASSERT_TRUE(m_probe.IsRunning());
        // The recorder comes first because its handle goes into the command that the control is
        // then given.
        m_target.Create(FALSE);
        m_command.hWnd = m_target.m_hWnd;
        m_ctl.SetAppCommands(&m_command, 1);
        m_ctl.SetWindowText(s_szTwoLinks);
        ASSERT_TRUE(m_probe.Open(m_ctl.m_hWnd));
    }
    // Width of a text in the control's normal font. The width of what precedes a link is the
    // link's x offset: W("Go ") for the first one.
    int W(const std::string& s) { return Extent((HFONT)m_host.m_font.m_hObject, s).cx; }
};
}  // namespace

TEST_F(MarkupAccessible, ReadsTheTextAsTheObjectAndEachLinkAsAChild)
{
    CAccProbe::ANSWER a = m_probe.Command("dump");
    EXPECT_EQ(a["0.role"], I4(ROLE_SYSTEM_STATICTEXT));
    EXPECT_EQ(a["0.name"], "Go first link & second.");
    EXPECT_EQ(a["count"], "2");
    // An answer starts with the HRESULT in eight hex digits, here S_OK, followed by the value,
    // here two children.
    EXPECT_EQ(a["children"], "00000000 2");
    CRect rcControl = m_host.ScreenRect();
    EXPECT_EQ(a["0.loc"], std::to_string(rcControl.left) + "," + std::to_string(rcControl.top) + "," +
                              std::to_string(rcControl.Width()) + "," + std::to_string(rcControl.Height()));

    int h = Extent((HFONT)m_host.m_font.m_hObject, "Xy").cy;
    // x is the offset from the control's left edge. The entity counts as the single character it
    // draws, so the text before the second link is "Go first link & ".
    struct { const char* pszName; const char* pszValue; int x; } links[] = {
        { "first link", "http://example.com/a", W("Go ") },
        { "second", "app:two", W("Go first link & ") },
    };
    for (int i = 0; i < 2; i++)
    {
        std::string p = std::to_string(i + 1) + ".";
        EXPECT_EQ(a[p + "role"], I4(ROLE_SYSTEM_LINK)) << i;
        EXPECT_EQ(a[p + "name"], links[i].pszName) << i;
        EXPECT_EQ(a[p + "value"], links[i].pszValue) << i;
        EXPECT_EQ(a[p + "action"], "Jump") << i;
        long nState = State(a[p + "state"]);
        EXPECT_EQ(nState & (STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE), STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE) << i;
        EXPECT_EQ(nState & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_TRAVERSED), 0) << i;
        // Checked with count because operator[] would add an empty entry, and sscanf would then
        // leave all four numbers at 0.
        ASSERT_NE(a.count(p + "loc"), 0u) << i;
        int x = 0, y = 0, cx = 0, cy = 0;
        sscanf(a[p + "loc"].c_str(), "%d,%d,%d,%d", &x, &y, &cx, &cy);
        EXPECT_EQ(x, rcControl.left + links[i].x) << i;
        EXPECT_EQ(y, rcControl.top) << i;
        EXPECT_EQ(cy, h) << i;
        EXPECT_GT(cx, 0) << i;
    }
    // The second link is two runs, one child whose width covers both.
    CFont bold;
    bold.Attach(MakeFont("Tahoma", -13, FW_BOLD));
    // The expected width adds the bold part, measured in the bold font, to the rest in the normal
    // font.
    int cxSecond = Extent((HFONT)bold.m_hObject, "sec").cx + W("ond");
    // The inner rfind finds the last comma and the outer one the comma before it, which leaves
    // width and height: "10,20,45,13" gives "45,13".
    EXPECT_EQ(a["2.loc"].substr(a["2.loc"].rfind(',', a["2.loc"].rfind(',') - 1) + 1),
              std::to_string(cxSecond) + "," + std::to_string(h));
}

// What a reader reads: the text drawn, without the tags, entities as their characters, line
// breaks as new lines; what the control draws as text (an unknown tag, a lone '<') stays.
TEST_F(MarkupAccessible, TheNameIsThePlainText)
{
    // Entities are decoded once only, so "&amp;lt;" reads as "&lt;" and not as "<". A rule and a
    // CR LF pair each count as one new line. The \x escapes are the Windows-1252 codes of the
    // symbols.
    struct { const char* pszMarkup; const char* pszRead; } cases[] = {
        { "<b>bold</b> <i>it</i> <u>u</u> <strike>s</strike> <big>B</big> <small>m</small> H<sub>2</sub>O x<sup>2</sup> "
          "<font color=\"red\" bgcolor=\"#ffffff\" size=\"+2\" face=\"Arial\">f</font> <code>c</code> "
          "<a href=\"x\">a</a><br>next<hr size=2>rule<HR>end",
          "bold it u s B m H2O x2 f c a\nnext\nrule\nend" },
        { "&amp; &lt;b&gt; &quot;q&quot; &copy;&reg;&trade;&euro;&pound;&bull;&para;&iquest;&nbsp;x",
          "& <b> \"q\" \xA9\xAE\x99\x80\xA3\x95\xB6\xBF x" },
        { "&amp;lt; stays &amp;lt; and &unknown; stays", "&lt; stays &lt; and &unknown; stays" },
        { "<p>unknown</p> a < b <font no end", "<p>unknown</p> a < b <font no end" },
        { "line one\r\nline two\r\n", "line one\nline two\n" },
        { "", "" },
    };
    // The probe was opened once, in SetUp, so each dump has to fetch the current text and not the
    // one present at opening.
    for (const auto& c : cases)
    {
        m_ctl.SetWindowText(c.pszMarkup);
        EXPECT_EQ(m_probe.Command("dump")["0.name"], ProbeText(c.pszRead)) << c.pszMarkup;
    }
}

// Unicode text (set with the wide setter) is read back exactly: the name of the control and the
// name and value of each link, with entities and character references as their characters.
TEST_F(MarkupAccessible, UnicodeTextAndTargetsAreReadExactly)
{
    const std::wstring greek = L"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1";
    const std::wstring linkText = L"\u0141\u00F3d\u017A & \u03B3\u03BB\u03CE\u03C3\u03C3\u03B1";
    const std::wstring target = L"http://example.com/\u03B6/\u20AC/\u017C\u00F3\u0142w";
    const std::wstring target2 = L"pelorintest:\xD83D\xDE00";
    // The same character comes once as a surrogate pair and once as &#128512;, which is U+1F600,
    // and both must read as the same two UTF-16 units. The second link has its target without
    // quotes.
    m_ctl.SetWindowTextW((greek + L" <a href=\"" + target + L"\">\u0141\u00F3d\u017A &amp; "
                          L"\u03B3\u03BB\u03CE\u03C3\u03C3\u03B1</a> \xD83D\xDE00&#x3A9;&#128512;<br>"
                          L"<a href=" + target2 + L">&#x17B;&#243;&#322;w &euro;</a>").c_str());
    CAccProbe::ANSWER a = m_probe.Command("dump");
    EXPECT_EQ(a["0.name"], ProbeText(greek + L" " + linkText + L" \xD83D\xDE00\u03A9\xD83D\xDE00\n\u017B\u00F3\u0142w \u20AC"));
    EXPECT_EQ(a["count"], "2");
    EXPECT_EQ(a["1.name"], ProbeText(linkText));
    EXPECT_EQ(a["1.value"], ProbeText(target));
    EXPECT_EQ(a["2.name"], ProbeText(L"\u017B\u00F3\u0142w \u20AC"));
    EXPECT_EQ(a["2.value"], ProbeText(target2));
    // A lone surrogate, which no text can hold, is read as U+FFFD, as it is drawn.
    const WCHAR aLone[] = { L'a', 0xD800, L' ', 0xDC00, L'b', 0 };
    m_ctl.SetWindowTextW(aLone);
    // Each half is replaced on its own and the space between them survives, so two lone surrogates
    // give two U+FFFD.
    EXPECT_EQ(m_probe.Command("dump")["0.name"], ProbeText(L"a\uFFFD \uFFFDb"));
}

TEST_F(MarkupAccessible, HitTestAndObjectFromPointFindTheLink)
{
    int h = Extent((HFONT)m_host.m_font.m_hObject, "Xy").cy;
    // Each x is measured from the left of the client area. The first two end a little way inside a
    // link's text; 1 falls on the "G" before any link, where the answer is the control itself and
    // its whole text.
    struct { int x; std::string strChild; const char* pszName; } cases[] = {
        { W("Go first link & s"), I4(2), "second" },
        { W("Go fi"), I4(1), "first link" },
        { 1, I4(CHILDID_SELF), "Go first link & second." },
    };
    for (const auto& c : cases)
    {
        CPoint pt = m_host.ToScreen(c.x, h / 2);
        CAccProbe::ANSWER a = m_probe.Command("hit " + std::to_string(pt.x) + " " + std::to_string(pt.y));
        // Both routes, the object's own hit test and the lookup from a screen point, must name the
        // same child.
        EXPECT_EQ(a["hit"], "00000000 " + c.strChild) << c.x;
        EXPECT_EQ(a["point"], "00000000 " + c.strChild) << c.x;
        EXPECT_EQ(a["pointname"], c.pszName) << c.x;
    }
}

TEST_F(MarkupAccessible, DefaultActionFollowsTheLinkAsAClickDoes)
{
    EXPECT_EQ(m_probe.Command("do 2")["do"], "00000000");
    // The command reaches the recorder as a window message, so this thread has to pump until it
    // arrives, for at most five seconds.
    ASSERT_TRUE(PumpUntil([&] { return m_target.Count(WM_APP_COMMAND) > 0; }, 5000));
    EXPECT_EQ(m_target.Count(WM_APP_COMMAND), 1);
    EXPECT_EQ(m_target.Last(WM_APP_COMMAND)->wParam, 7u);
    CAccProbe::ANSWER a = m_probe.Command("dump");
    EXPECT_NE(State(a["2.state"]) & STATE_SYSTEM_TRAVERSED, 0);
    EXPECT_EQ(State(a["1.state"]) & STATE_SYSTEM_TRAVERSED, 0);
    // Bad child ids are refused, and the object itself has no default action.
    EXPECT_EQ(m_probe.Command("do 3")["do"], "80070057");
    EXPECT_NE(m_probe.Command("do 0")["do"], "00000000");
    // Leaves time for a message wrongly caused by the refused calls to arrive before the count is
    // checked again.
    PumpMessages(50);
    EXPECT_EQ(m_target.Count(WM_APP_COMMAND), 1);
    // A new text has no link followed yet.
    m_ctl.SetWindowText(s_szTwoLinks);
    // The text is the same as before, so it is the setting itself that must clear the followed
    // mark.
    EXPECT_EQ(State(m_probe.Command("dump")["2.state"]) & STATE_SYSTEM_TRAVERSED, 0);
}

TEST_F(MarkupAccessible, FocusAndNavigationBetweenLinks)
{
    EXPECT_EQ(m_probe.Command("dump")["focus"], "empty");
    // Taking the focus selects the first link, which is why a single TAB is enough to reach the
    // second.
    ASSERT_TRUE(ActivateWithFocus(m_host.m_wndParent.m_hWnd, m_ctl.m_hWnd));
    PressKey(VK_TAB);
    CAccProbe::ANSWER a = m_probe.Command("dump");
    EXPECT_EQ(a["focus"], I4(2));
    EXPECT_NE(State(a["2.state"]) & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(State(a["1.state"]) & STATE_SYSTEM_FOCUSED, 0);

    // A command names the starting child and a NAVDIR value: 5 next, 6 previous, 7 first child, 8
    // last child. At either end the result is S_FALSE with an empty VARIANT; a start at child 3,
    // which does not exist, gives E_INVALIDARG.
    struct { const char* pszCommand; const char* pszResult; } cases[] = {
        { "nav 0 7", "00000000 i4:1" },   // first child
        { "nav 0 8", "00000000 i4:2" },   // last child
        { "nav 1 5", "00000000 i4:2" },   // next
        { "nav 2 6", "00000000 i4:1" },   // previous
        { "nav 2 5", "00000001 empty" },  // nothing after the last
        { "nav 1 6", "00000001 empty" },
        { "nav 3 5", "80070057 empty" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_probe.Command(c.pszCommand)["nav"], c.pszResult) << c.pszCommand;
}

TEST_F(MarkupAccessible, FocusEventsCarryTheLinkThatGotTheFocus)
{
    // The parent gets the focus first, so that moving it to the control later is a real change
    // that raises an event.
    ASSERT_TRUE(ActivateWithFocus(m_host.m_wndParent.m_hWnd, m_host.m_wndParent.m_hWnd));
    CAccProbe::ANSWER a;
    ASSERT_TRUE(m_probe.Send("listen 3000"));
    // The focus must not move before the probe reports that it is listening, or the first event
    // could be missed.
    ASSERT_TRUE(m_probe.ReadUntil("listening", a));
    ASSERT_EQ(a["listening"], "1");
    // This thread hears of the new hook only with a message it retrieves, not from an idle pump: one is posted and pumped.
    ::PostMessageA(m_host.m_wndParent.m_hWnd, WM_NULL, 0, 0);
    PumpMessages(0);
    ::SetFocus(m_ctl.m_hWnd);
    PressKey(VK_TAB);
    m_probe.ReadUntil(".", a, 10000);
    char szHead[32];
    // An event starts with the window in eight hex digits and the object id as a signed decimal,
    // where OBJID_CLIENT is -4. Cutting off this head leaves the child id and name, such as "2
    // second", and drops events of other windows.
    wsprintfA(szHead, "%08lx %ld ", (unsigned long)(ULONG_PTR)m_ctl.m_hWnd, (long)OBJID_CLIENT);
    std::vector<std::string> events;
    for (const auto& entry : a)
        if (entry.first.compare(0, 6, "event.") == 0 && entry.second.compare(0, strlen(szHead), szHead) == 0)
            events.push_back(entry.second.substr(strlen(szHead)));
    std::string strAll;
    for (const auto& entry : a)
        strAll += entry.first + "=" + entry.second + "; ";
    // Looks for the entry anywhere in the list, so further focus events do no harm. The whole
    // answer is printed if it is absent.
    EXPECT_NE(std::find(events.begin(), events.end(), "1 first link"), events.end()) << strAll;
    EXPECT_NE(std::find(events.begin(), events.end(), "2 second"), events.end());
}

TEST_F(MarkupAccessible, CallsAfterTheWindowIsGoneFailCleanly)
{
    IAccessible* pInProcess = NULL;
    // Taken while the window still exists; the reference keeps the object alive after the window
    // is destroyed, so its methods can still be called below.
    ASSERT_EQ(::AccessibleObjectFromWindow(m_ctl.m_hWnd, OBJID_CLIENT, IID_IAccessible, (void**)&pInProcess), S_OK);
    ASSERT_NE(pInProcess, nullptr);
    ::DestroyWindow(m_ctl.m_hWnd);
    PumpMessages(20);

    CAccProbe::ANSWER a = m_probe.Command("calls");
    // With an empty answer the loop below would check nothing and still pass.
    ASSERT_FALSE(a.empty());
    // From the other process either CO_E_OBJNOTCONNECTED (800401fd) or E_FAIL (80004005) will do,
    // while the direct calls further down must return exactly the first.
    for (const auto& entry : a)
        EXPECT_TRUE(entry.second == "800401fd" || entry.second == "80004005") << entry.first << "=" << entry.second;
    EXPECT_TRUE(m_probe.IsRunning());

    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR bstr = NULL;
    long nCount = 0;
    EXPECT_EQ(pInProcess->get_accName(self, &bstr), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(pInProcess->get_accChildCount(&nCount), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(pInProcess->accDoDefaultAction(self), CO_E_OBJNOTCONNECTED);
    pInProcess->Release();
}

// The mouse, accLocation and accHitTest read the same rectangles: those of the links' lines. For
// texts whose links wrap, come in several runs, are lowered or raised, lie below the bottom or
// right of the edge, or follow a character the font lacks: each link's location is its first
// line, and at the middle of each of its lines inside the client area both the reader's hit test
// and the mouse's find it.
TEST_F(MarkupAccessible, TheMouseAndTheReaderFindTheLinksAtTheSamePlaces)
{
    std::string below;
    for (int i = 0; i < 12; i++)
        below += "line<br>";
    // The wide copy of below is made char by char, which is right only because it is plain ASCII.
    const std::wstring texts[] = {
        L"<a href=\"app:a\">a link long enough to wrap onto a second line of the control and further on</a> after",
        L"x <a href=\"app:b\"><b>bo</b>ld <i>and</i> <u>more</u></a> y",
        L"H<sub><a href=\"app:c\">low</a></sub> and x<sup><a href=\"app:d\">high</a></sup> z",
        std::wstring(below.begin(), below.end()) + L"<a href=\"app:e\">below</a>",
        L"<a href=\"app:f\">seen</a> " + std::wstring(80, L'm') + L"<a href=\"app:g\">right</a>",
        L"abc&#x2603; <a href=\"app:h\">after the snowman</a> and <a href=\"app:i\">\u03B1\u03B2</a>",
    };
    CRect rcClient;
    m_ctl.GetClientRect(&rcClient);
    int nChecked = 0;
    for (const std::wstring& text : texts)
    {
        m_ctl.SetWindowTextW(text.c_str());
        CAccProbe::ANSWER a = m_probe.Command("dump");
        ASSERT_EQ(a["count"], std::to_string(m_ctl.GetLinkCount())) << Utf16ToUtf8(text.data(), (int)text.size());
        for (int nLink = 0; nLink < m_ctl.GetLinkCount(); nLink++)
        {
            const CMarkupStatic::LINK* pLink = m_ctl.GetLink(nLink);
            ASSERT_FALSE(pLink->aRects.empty());
            // A copy, because ClientToScreen changes the rectangle in place and the link's own
            // rectangles are in client coordinates.
            CRect rcFirst(pLink->aRects[0]);
            m_ctl.ClientToScreen(&rcFirst);
            std::string p = std::to_string(nLink + 1) + ".";
            EXPECT_EQ(a[p + "loc"], std::to_string(rcFirst.left) + "," + std::to_string(rcFirst.top) + "," +
                                        std::to_string(rcFirst.Width()) + "," + std::to_string(rcFirst.Height()))
                << "link " << nLink;
            for (const RECT& rc : pLink->aRects)
            {
                CPoint ptClient((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
                // Lines outside the client area are not hit-tested; for links out of sight only
                // the location above is compared.
                if (!rcClient.PtInRect(ptClient))
                    continue;
                // HitTestLink counts links from 0 and takes client coordinates, whereas the
                // reader's child ids start at 1 and its points are on the screen.
                EXPECT_EQ(m_ctl.HitTestLink(ptClient), nLink);
                CPoint pt = ptClient;
                m_ctl.ClientToScreen(&pt);
                CAccProbe::ANSWER hit = m_probe.Command("hit " + std::to_string(pt.x) + " " + std::to_string(pt.y));
                EXPECT_EQ(hit["hit"], "00000000 " + I4(nLink + 1)) << "link " << nLink << " at " << ptClient.x << "," << ptClient.y;
                nChecked++;
            }
        }
    }
    // Guards against a layout in which the test above skips nearly everything. Two lines of the
    // wrapped link a and one each of b, c, d, f, h and i make 8; e and g are meant to be out of
    // sight.
    EXPECT_GE(nChecked, 8);  // every line in sight was checked
}
