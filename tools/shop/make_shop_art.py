#!/usr/bin/python3
"""Draws the shop's demo art (see tools/imagegen.py for the command line).

moneycoin.png: the coin that rises where money is paid, eight 32 x 32
frames in one row, turning once about its upright axis: frame 0 shows the
face with its "V", frames 2 and 6 the edge, frame 4 the plain back.
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import imagegen  # noqa: E402

COIN = 32
COIN_FRAMES = 8
SCALE = 4  # drawn larger and reduced, for smooth edges

GOLD = (236, 184, 40, 255)
GOLD_LIGHT = (255, 226, 120, 255)
GOLD_DARK = (168, 118, 20, 255)
EDGE = (120, 80, 10, 255)


def draw_coin_frame(draw, left, frame):
    s = SCALE
    turn = 2 * math.pi * frame / COIN_FRAMES
    # The visible half-width of the face; never quite zero, so the edge shows.
    half = max(2.0, 13.0 * abs(math.cos(turn))) * s
    cx, cy, r = (left + COIN / 2) * s, COIN / 2 * s, 13 * s
    draw.ellipse([cx - half - s, cy - r - s, cx + half + s, cy + r + s], fill=EDGE)
    draw.ellipse([cx - half, cy - r, cx + half, cy + r], fill=GOLD_DARK)
    inner = half * 0.8
    face = GOLD if math.cos(turn) >= 0 else GOLD_DARK
    draw.ellipse([cx - inner, cy - r * 0.8, cx + inner, cy + r * 0.8], fill=face)
    if inner > 4 * s and math.cos(turn) > 0:
        # A raised "V" on the face, squeezed with the turn.
        k = inner / (10.4 * s)
        points = [(cx - 5 * s * k, cy - 6 * s), (cx, cy + 6 * s), (cx + 5 * s * k, cy - 6 * s)]
        draw.line(points, fill=GOLD_LIGHT, width=3 * s, joint="curve")
    # A glint on the upper left.
    draw.ellipse([cx - half * 0.55, cy - r * 0.6, cx - half * 0.25, cy - r * 0.3], fill=GOLD_LIGHT)


def draw_money_coin():
    big = Image.new("RGBA", (COIN * COIN_FRAMES * SCALE, COIN * SCALE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(big)
    for frame in range(COIN_FRAMES):
        draw_coin_frame(draw, frame * COIN, frame)
    return big.resize((COIN * COIN_FRAMES, COIN), Image.LANCZOS)


IMAGES = {
    "moneycoin.png": draw_money_coin,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
