#!/usr/bin/env python3
"""Adds the two hollow arrows 0xEF (left) and 0xF0 (right) to Wine's Wingdings.

Wine's own Wingdings holds only a few dozen of the face's glyphs; the tip dialog's navigation buttons
use these two, which it lacks, so they would show as empty boxes. The outlines are our own drawing,
sized like the font's heavy arrows 0xE7/0xE8.

usage: wingdings_arrows.py <wingding.ttf>   (rewritten in place; nothing happens when the arrows exist)
"""
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.ttGlyphPen import TTGlyphPen

ADVANCE = 2186
# A right-pointing hollow arrow: the outer outline clockwise, the counter inside it anticlockwise.
OUTER = [(180, 440), (180, 1040), (1150, 1040), (1150, 1480), (2010, 740), (1150, 0), (1150, 440)]
INNER = [(320, 580), (1290, 580), (1290, 300), (1790, 740), (1290, 1180), (1290, 900), (320, 900)]


def draw(contours):
    pen = TTGlyphPen(None)
    for points in contours:
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
    return pen.glyph()


def mirrored(points):
    # Mirroring reverses the direction, so the order is reversed too to keep outer/inner winding.
    return [(ADVANCE - x, y) for (x, y) in reversed(points)]


def main(path):
    font = TTFont(path)
    symbol = font['cmap'].getcmap(3, 0)
    if 0xF0EF in symbol.cmap and 0xF0F0 in symbol.cmap:
        return
    glyphs = {
        'hollowleft': (0xEF, draw([mirrored(OUTER), mirrored(INNER)])),
        'hollowright': (0xF0, draw([OUTER, INNER])),
    }
    order = font.getGlyphOrder()
    for name, (code, glyph) in glyphs.items():
        if name not in order:
            order.append(name)
        font['glyf'][name] = glyph
        glyph.recalcBounds(font['glyf'])
        font['hmtx'][name] = (ADVANCE, glyph.xMin)
        symbol.cmap[0xF000 + code] = name
        mac = font['cmap'].getcmap(1, 0)
        if mac is not None:
            mac.cmap[code] = name
    font.setGlyphOrder(order)
    font['maxp'].numGlyphs = len(order)
    font.save(path)


if __name__ == '__main__':
    main(sys.argv[1])
