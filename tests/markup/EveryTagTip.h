// EveryTagTip.h: a tip that uses every tag in its forms and every entity, for the showcase and the drawing corpus
#pragma once

// Every tag in its forms, every entity, and what is drawn as typed.
inline const char g_szEveryTagTip[] =
    "<b>Bold</b>, <i>italic</i>, <u>underline</u>, <strike>strike</strike>, <big><big>big</big></big>, "
    "<small>small</small>, H<sub>2</sub>O, E = mc<sup>2</sup>, <code>code()</code>,<br>"
    "<font color=\"red\" bgcolor=\"#ffffe0\" face=\"Times New Roman\" size=\"+4\">Times on yellow</font> "
    "<font color=\"0,128,0\">green</font> <font color=\"#8a2be2\">violet</font> "
    "<a href=\"app:x\"><u>a link</u></a><hr size=3>"
    "&amp; &lt;b&gt; &copy; &reg; &trade; &euro; &pound; &bull; &para; &iquest; &quot;a&nbsp;b&quot; "
    "<p>unknown</p> a < b<br>"
    "<font color=\"blue\"><hr size=1></font>Wrapped text keeps going across the width of the control until it wraps.";
