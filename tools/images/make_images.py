#!/usr/bin/python3
"""Draws the demo data set's images.

Every image is one entry of IMAGES: its file name and the function that
draws it. `make_images.py --list` prints the names (the build reads them
at configure time); `make_images.py OUTDIR [NAME...]` writes the named
images, or all of them, into OUTDIR. Output is the same bytes on every run:
no randomness without a fixed seed, no time stamps in the files.
"""
import os
import sys

from PIL import Image, ImageDraw
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import imagegen  # noqa: E402

# Shapes are drawn this many times larger and scaled down, for smooth edges.
SUPERSAMPLE = 4


def supersampled(width, height, draw_fn):
    big = Image.new("RGBA", (width * SUPERSAMPLE, height * SUPERSAMPLE), (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(big), SUPERSAMPLE)
    return big.resize((width, height), Image.LANCZOS)


def draw_cursor():
    """The game's pointer: 64 x 64, tip at (0, 0) (the hot spot), inside the
    62 x 62 part the game shows."""
    def shape(draw, s):
        tip = [(1, 1), (1, 46), (12, 35), (20, 56), (29, 52), (21, 32), (37, 32)]
        outline = [(x * s, y * s) for x, y in tip]
        draw.polygon(outline, fill=(40, 24, 8, 255))
        inner = [(3, 6), (3, 41), (12.5, 31.5), (21, 53), (26, 51), (17.5, 30), (32, 30)]
        draw.polygon([(x * s, y * s) for x, y in inner], fill=(250, 214, 90, 255))
        shine = [(5, 10), (5, 26), (13, 18)]
        draw.polygon([(x * s, y * s) for x, y in shine], fill=(255, 244, 190, 255))
    return supersampled(64, 64, shape)


def draw_border(width, height, horizontal):
    """A wooden fence bar for the letterbox: planks across the bar's length,
    lighter towards the picture. Unmirrored, the bar lies below or right of
    the picture, so the light edge is the image's top or left side."""
    image = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(image)
    length = width if horizontal else height
    depth = height if horizontal else width
    for d in range(depth):
        t = 1.0 - d / max(1, depth - 1)
        shade = (int(70 + 70 * t), int(44 + 42 * t), int(20 + 22 * t))
        if horizontal:
            draw.line([(0, d), (width, d)], fill=shade)
        else:
            draw.line([(d, 0), (d, height)], fill=shade)
    plank = 96
    for p in range(plank, length, plank):
        seam = [(p, 0), (p, height)] if horizontal else [(0, p), (width, p)]
        draw.line(seam, fill=(40, 24, 10), width=3)
    edge = [(0, 0), (width, 3)] if horizontal else [(0, 0), (3, height)]
    draw.rectangle(edge, fill=(120, 170, 60))
    return image


def draw_sparkle():
    """Four 16 x 16 frames of a twinkling star, small to large, white on
    clear so that particles tint it with their colour."""
    image = Image.new("RGBA", (64, 16), (0, 0, 0, 0))
    for frame in range(4):
        def star(draw, s, frame=frame):
            c = 8 * s
            arm = (3 + frame * 1.5) * s
            waist = (1 + frame * 0.4) * s
            points = [(c, c - arm), (c + waist, c - waist), (c + arm, c), (c + waist, c + waist),
                      (c, c + arm), (c - waist, c + waist), (c - arm, c), (c - waist, c - waist)]
            draw.polygon(points, fill=(255, 255, 255, 255))
        image.paste(supersampled(16, 16, star), (frame * 16, 0))
    return image


def draw_puff():
    """A 32 x 32 soft round puff of smoke: white, its alpha falling off
    towards the rim."""
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    pixels = image.load()
    for y in range(32):
        for x in range(32):
            d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5 / 16.0
            alpha = max(0.0, 1.0 - d) ** 1.5
            pixels[x, y] = (255, 255, 255, int(round(255 * alpha)))
    return image


def draw_figure_parts():
    """The demo figure's body parts on one 128 x 64 sheet: body (0, 0, 32,
    48), head (32, 0, 64, 32), arm in two frames (64, 0, 96, 32), hand (96,
    0, 112, 16)."""
    def parts(draw, s):
        draw.rounded_rectangle([2 * s, 2 * s, 30 * s, 46 * s], radius=8 * s, fill=(70, 120, 200, 255))
        draw.ellipse([34 * s, 2 * s, 62 * s, 30 * s], fill=(240, 200, 160, 255))
        draw.ellipse([41 * s, 12 * s, 45 * s, 16 * s], fill=(40, 30, 20, 255))
        draw.ellipse([51 * s, 12 * s, 55 * s, 16 * s], fill=(40, 30, 20, 255))
        draw.rounded_rectangle([68 * s, 2 * s, 76 * s, 30 * s], radius=4 * s, fill=(70, 120, 200, 255))
        draw.rounded_rectangle([84 * s, 2 * s, 92 * s, 30 * s], radius=4 * s, fill=(90, 140, 220, 255))
        draw.ellipse([98 * s, 2 * s, 110 * s, 14 * s], fill=(240, 200, 160, 255))
    return supersampled(128, 64, parts)


IMAGES = {
    "cursor.png": draw_cursor,
    "topborder.jpg": lambda: draw_border(1024, 60, True),
    "leftborder.jpg": lambda: draw_border(170, 768, False),
    "sparkle.png": draw_sparkle,
    "puff.png": draw_puff,
    "figure_parts.png": draw_figure_parts,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
