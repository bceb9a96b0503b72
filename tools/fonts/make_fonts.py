#!/usr/bin/python3
"""Draws the demo data set's bitmap fonts.

Each font is one entry of FONTS: a ".fnt" file (a Lua table the engine
reads: `Image` names the atlas, `CharList` holds one row {code, x, y, w, h}
per glyph) and its PNG atlas of white glyphs on transparent ground, so that
the colour comes from the draw. Every glyph is as tall as the font's line
(ascent + descent), so the line height the engine takes from the last row
is the font's own; w is the advance, widened only where ink overhangs it.

`make_fonts.py --list` prints the file names (both files of every font);
`make_fonts.py OUTDIR [FONT...]` writes the named fonts ("font01"), or all,
into OUTDIR. Output is the same bytes on every run.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

DEJAVU = "/usr/share/fonts/truetype/dejavu/"

# name -> (face, pixel size, use)
FONTS = {
    "font01": ("DejaVuSans.ttf", 16, "panel labels, prices and hints"),
    "font02": ("DejaVuSans-Bold.ttf", 20, "the coin figures that fly up"),
    "font04": ("DejaVuSans-Bold.ttf", 26, "headings and the storehouse figures"),
}

# Printable ASCII, Latin-1, the euro, typographic quotes, dashes and the
# ellipsis, the smile an upgrade button shows at the top step, and the
# Cyrillic block U+0400..U+045F.
CODES = (
    list(range(0x20, 0x7F))
    + list(range(0xA0, 0x100))
    + [0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2026, 0x20AC, 0x263A]
    + list(range(0x400, 0x460))
)

ATLAS_WIDTH = 512
# Empty pixels around every glyph, so that linear filtering never pulls in
# a neighbour.
GAP = 2


def glyph_box(font, ch):
    """Advance-wide cell, widened to hold ink that overhangs it; returns the
    cell width and where the pen starts inside it."""
    advance = int(round(font.getlength(ch)))
    left, _, right, _ = font.getbbox(ch, anchor="ls")
    shift = max(0, -left)
    width = max(advance + shift, right + shift, 1)
    return width, shift


def build(name):
    face, size, _ = FONTS[name]
    font = ImageFont.truetype(DEJAVU + face, size)
    ascent, descent = font.getmetrics()
    height = ascent + descent

    cells = []
    x, y = GAP, GAP
    for code in CODES:
        ch = chr(code)
        width, shift = glyph_box(font, ch)
        if x + width + GAP > ATLAS_WIDTH:
            x = GAP
            y += height + GAP
        cells.append((code, x, y, width, shift))
        x += width + GAP
    needed = y + height + GAP
    atlas_height = 1
    while atlas_height < needed:
        atlas_height *= 2

    alpha = Image.new("L", (ATLAS_WIDTH, atlas_height), 0)
    draw = ImageDraw.Draw(alpha)
    for code, cx, cy, _, shift in cells:
        draw.text((cx + shift, cy + ascent), chr(code), font=font, fill=255, anchor="ls")
    atlas = Image.new("RGBA", (ATLAS_WIDTH, atlas_height), (255, 255, 255, 0))
    atlas.putalpha(alpha)

    lines = [
        "-- %s.fnt: %s %d px, for %s. Made by tools/fonts/make_fonts.py." % (name, face, size, FONTS[name][2]),
        'Image = "%s.png"' % name,
        "CharList = {",
    ]
    lines += ["  {%d, %d, %d, %d, %d}," % (code, cx, cy, w, height) for code, cx, cy, w, _ in cells]
    lines.append("}")
    return atlas, "\n".join(lines) + "\n"


def write_atomically(path, write):
    tmp = path + ".tmp"
    write(tmp)
    os.replace(tmp, path)


def main(argv):
    if len(argv) >= 2 and argv[1] == "--list":
        print(";".join(n + ext for n in sorted(FONTS) for ext in (".fnt", ".png")))
        return 0
    if len(argv) < 2:
        print("usage: make_fonts.py --list | OUTDIR [FONT...]", file=sys.stderr)
        return 2
    outdir = argv[1]
    names = argv[2:] or sorted(FONTS)
    os.makedirs(outdir, exist_ok=True)
    for name in names:
        if name not in FONTS:
            print("unknown font: " + name, file=sys.stderr)
            return 1
        atlas, table = build(name)
        base = os.path.join(outdir, name)
        write_atomically(base + ".png", lambda p: atlas.save(p, format="PNG", optimize=False))

        def write_table(p):
            with open(p, "w", encoding="utf-8", newline="\n") as f:
                f.write(table)
        write_atomically(base + ".fnt", write_table)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
