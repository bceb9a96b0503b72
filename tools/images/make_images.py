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


IMAGES = {
    "cursor.png": draw_cursor,
}


def main(argv):
    if len(argv) >= 2 and argv[1] == "--list":
        print(";".join(sorted(IMAGES)))
        return 0
    if len(argv) < 2:
        print("usage: make_images.py --list | OUTDIR [NAME...]", file=sys.stderr)
        return 2
    outdir = argv[1]
    names = argv[2:] or sorted(IMAGES)
    os.makedirs(outdir, exist_ok=True)
    for name in names:
        if name not in IMAGES:
            print("unknown image: " + name, file=sys.stderr)
            return 1
        image = IMAGES[name]()
        path = os.path.join(outdir, name)
        tmp = path + ".tmp"
        image.save(tmp, format="PNG" if name.endswith(".png") else "JPEG", optimize=False)
        os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
