#!/usr/bin/python3
"""Draws the GUI toolkit's demo art.

Four sheets, each an entry of SHEETS; the rectangles named in the
docstrings are what layouts cut from them ("media/gui_kit.gui" uses the
first three, the hint files the fourth). `make_gui_art.py --list` prints the names; `make_gui_art.py OUTDIR
[NAME...]` writes the named sheets, or all, into OUTDIR. Output is the same
bytes on every run.
"""
import os
import sys

from PIL import Image, ImageDraw
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import imagegen  # noqa: E402

WOOD_DARK = (92, 56, 24, 255)
WOOD = (150, 98, 46, 255)
WOOD_LIGHT = (196, 142, 78, 255)
PARCHMENT = (246, 232, 196, 255)
LEAF = (76, 150, 52, 255)
LEAF_LIGHT = (120, 196, 84, 255)
LEAF_DARK = (44, 100, 30, 255)
GREY = (150, 150, 150, 255)
GREY_LIGHT = (190, 190, 190, 255)
INK = (60, 40, 20, 255)
WHITE = (255, 255, 255, 255)
SOIL = (74, 48, 26, 255)


def draw_window():
    """96 x 96 nine-slice frame: corners and edges 32 pixels thick
    (AngleScrSize {32, 32}, SrcRect {0, 0, 96, 96}); a wooden rim around
    parchment. Edges repeat along their length, so every edge strip is the
    same across its 32 pixels of length."""
    image = Image.new("RGBA", (96, 96), PARCHMENT)
    draw = ImageDraw.Draw(image)
    # The rim: 12 pixels of wood along every side, lighter on the inside.
    for d in range(12):
        t = d / 11.0
        shade = tuple(int(WOOD_DARK[i] + (WOOD_LIGHT[i] - WOOD_DARK[i]) * t) for i in range(3)) + (255,)
        draw.rectangle([d, d, 95 - d, 95 - d], outline=shade)
    # Brass studs in the four corners.
    for cx, cy in ((6, 6), (89, 6), (6, 89), (89, 89)):
        draw.ellipse([cx - 4, cy - 4, cx + 4, cy + 4], fill=(222, 184, 72, 255), outline=INK)
    return image


def draw_button():
    """192 x 192: four 192 x 48 looks stacked: Normal {0, 0, 192, 48},
    Over {0, 48, 192, 96}, Pressed {0, 96, 192, 144}, Disabled
    {0, 144, 192, 192}. The pressed look sits two pixels lower."""
    image = Image.new("RGBA", (192, 192), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    looks = [(LEAF, LEAF_LIGHT, 0), (LEAF_LIGHT, WHITE, 0), (LEAF_DARK, LEAF, 2), (GREY, GREY_LIGHT, 0)]
    for index, (body, rim, drop) in enumerate(looks):
        top = index * 48
        draw.rounded_rectangle([2, top + 2 + drop, 189, top + 43 + drop], radius=12, fill=body,
                               outline=INK, width=2)
        draw.line([14, top + 8 + drop, 177, top + 8 + drop], fill=rim, width=3)
    return image


def draw_controls():
    """256 x 320 sheet of the smaller widgets:
    check box Unchecked {0, 0, 32, 32}, Checked {32, 0, 64, 32};
    list arrows, 24 x 24 in the looks normal, over, pressed, disabled from
    x 0: up at y 32..56, down at y 56..80;
    slider Track {0, 80, 200, 96}, Full {0, 96, 200, 112}, Thumb
    {200, 80, 224, 104};
    list background {0, 112, 240, 232}, Hover {0, 232, 220, 256}, Select
    {0, 256, 220, 280};
    edit box {0, 280, 240, 316} with a caret {244, 282, 248, 314}."""
    image = Image.new("RGBA", (256, 320), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # Check boxes.
    for x in (0, 32):
        draw.rectangle([x + 3, 3, x + 28, 28], fill=PARCHMENT, outline=INK, width=2)
    draw.line([(40, 15), (46, 23), (57, 7)], fill=LEAF_DARK, width=4)
    # Arrows.
    arrow_looks = [LEAF, LEAF_LIGHT, LEAF_DARK, GREY]
    for index, colour in enumerate(arrow_looks):
        x = index * 24
        draw.rectangle([x + 1, 33, x + 22, 54], fill=PARCHMENT, outline=INK)
        draw.polygon([(x + 12, 37), (x + 19, 50), (x + 5, 50)], fill=colour)
        draw.rectangle([x + 1, 57, x + 22, 78], fill=PARCHMENT, outline=INK)
        draw.polygon([(x + 12, 74), (x + 19, 61), (x + 5, 61)], fill=colour)
    # Slider: the empty track, the filled track, the thumb.
    draw.rounded_rectangle([0, 82, 199, 93], radius=5, fill=WOOD_DARK)
    draw.rounded_rectangle([0, 98, 199, 109], radius=5, fill=LEAF_LIGHT, outline=LEAF_DARK)
    draw.ellipse([201, 81, 222, 102], fill=(222, 184, 72, 255), outline=INK, width=2)
    # List background with a rim, and the two row bars: dark, since rows
    # are written in white.
    draw.rectangle([0, 112, 239, 231], fill=SOIL, outline=WOOD_LIGHT, width=3)
    draw.rectangle([0, 232, 219, 255], fill=(250, 240, 160, 90))
    draw.rectangle([0, 256, 219, 279], fill=(120, 196, 84, 200))
    # Edit box (dark under white text) and its caret.
    draw.rectangle([0, 280, 239, 315], fill=SOIL, outline=WOOD_LIGHT, width=2)
    draw.rectangle([244, 282, 247, 313], fill=WHITE)
    return image


def draw_hint_window():
    """256 x 144: the hint bubble's nine-slice skin {0, 0, 72, 72} with
    corners and edges 24 pixels thick (AngleScrSize {24, 24}): parchment
    inside a dark rim 3 pixels wide, 2 pixels in from the skin's border.
    Below it, "hintCorners" {0, 80, 192, 134}: four 48 x 54 frames of the
    pointer. Frame 0 is the bubble's bottom-left corner drawn out into a
    tip at (14, 33), pointing down and to the left; its corner sits at
    (21, 2), where a hint window puts the corner it replaces, and the frame
    is 24 pixels wider and 30 taller than the corner, so that every mirror
    image lands on its own corner too. Frames 1 to 3 are its mirror images
    (across, up, both)."""
    image = Image.new("RGBA", (256, 144), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    paper = (255, 248, 222, 255)
    rim = (92, 56, 24, 255)
    draw.rounded_rectangle([2, 2, 69, 69], radius=12, fill=paper, outline=rim, width=3)

    pointer = Image.new("RGBA", (48, 54), (0, 0, 0, 0))
    # The corner's own piece first, so that its edges meet the window's.
    pointer.paste(image.crop((0, 48, 24, 72)), (21, 2))
    tip = ImageDraw.Draw(pointer)
    tip.rectangle([21, 2, 44, 25], fill=(0, 0, 0, 0))
    tip.polygon([(23, 2), (23, 12), (13, 34), (34, 23), (44, 23), (44, 2)], fill=rim)
    tip.polygon([(26, 2), (26, 13), (18, 29), (33, 20), (44, 20), (44, 2)], fill=paper)
    mirrors = [pointer, pointer.transpose(Image.FLIP_LEFT_RIGHT), pointer.transpose(Image.FLIP_TOP_BOTTOM),
               pointer.transpose(Image.FLIP_LEFT_RIGHT).transpose(Image.FLIP_TOP_BOTTOM)]
    for frame, look in enumerate(mirrors):
        image.paste(look, (frame * 48, 80))
    return image


SHEETS = {
    "gui_window.png": draw_window,
    "gui_button.png": draw_button,
    "gui_controls.png": draw_controls,
    "hint_window.png": draw_hint_window,
}


def main(argv):
    return imagegen.run(argv, SHEETS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
