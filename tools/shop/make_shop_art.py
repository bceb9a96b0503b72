#!/usr/bin/python3
"""Draws the shop's demo art (see tools/imagegen.py for the command line).

shopgoods.png: the goods pictures of the store cells, 28 frames of 44 x 28
(7 columns, 4 rows) in the order the game numbers them: the five crops,
the eleven products, the three bought goods, three water buckets, five
unused frames and money last. Each shows a coloured token with its good's
code, drawn where a cell shows it (x 7..37, y 0..26 of the frame).

backdoor.png: the wooden flap over each open store cell, 32 x 20.

moneycoin.png: the coin that rises where money is paid, eight 32 x 32
frames in one row, turning once about its upright axis: frame 0 shows the
face with its "V", frames 2 and 6 the edge, frame 4 the plain back.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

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


GOODS_W, GOODS_H = 44, 28
GOODS_COLUMNS, GOODS_ROWS = 7, 4
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# Frame -> (good code, token colour); frames 22..26 are unused.
GOODS = {
    0: (84, (240, 130, 30)), 1: (85, (220, 40, 40)), 2: (86, (160, 110, 60)), 3: (87, (250, 210, 40)),
    4: (88, (220, 190, 100)), 5: (89, (250, 250, 240)), 6: (92, (200, 160, 90)), 7: (95, (140, 200, 90)),
    8: (98, (235, 235, 255)), 9: (101, (180, 90, 160)), 10: (104, (230, 200, 150)), 11: (107, (120, 170, 230)),
    12: (110, (250, 170, 200)), 13: (113, (110, 80, 50)), 14: (114, (90, 160, 90)), 15: (115, (255, 225, 120)),
    16: (118, (170, 170, 170)), 17: (119, (200, 120, 80)), 18: (122, (255, 240, 180)), 19: (126, (90, 150, 240)),
    20: (127, (60, 120, 230)), 21: (128, (30, 90, 220)), 27: (125, (236, 184, 40)),
}


def draw_goods():
    sheet = Image.new("RGBA", (GOODS_W * GOODS_COLUMNS, GOODS_H * GOODS_ROWS), (0, 0, 0, 0))
    draw = ImageDraw.Draw(sheet)
    fonts = {2: ImageFont.truetype(BOLD, 12), 3: ImageFont.truetype(BOLD, 10)}
    for frame, (code, colour) in GOODS.items():
        left = (frame % GOODS_COLUMNS) * GOODS_W
        top = (frame // GOODS_COLUMNS) * GOODS_H
        draw.rounded_rectangle([left + 7, top + 1, left + 37, top + 25], radius=7, fill=colour + (255,),
                               outline=(40, 30, 20, 255), width=2)
        text = str(code)
        font = fonts[len(text)]
        # Dark figures on light tokens, light on dark.
        light = sum(colour) / 3 > 140
        ink = (20, 20, 20, 255) if light else (250, 250, 250, 255)
        box = draw.textbbox((0, 0), text, font=font)
        x = left + 22 - (box[2] - box[0]) / 2 - box[0]
        y = top + 13 - (box[3] - box[1]) / 2 - box[1]
        draw.text((x, y), text, font=font, fill=ink)
    return sheet


def draw_back_door():
    big = Image.new("RGBA", (32 * SCALE, 20 * SCALE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(big)
    s = SCALE
    draw.rounded_rectangle([0, 0, 32 * s - 1, 20 * s - 1], radius=3 * s, fill=(120, 78, 40, 255),
                           outline=(70, 44, 20, 255), width=s)
    for y in (7, 13):
        draw.line([(2 * s, y * s), (30 * s, y * s)], fill=(92, 60, 30, 255), width=s)
    return big.resize((32, 20), Image.LANCZOS)


IMAGES = {
    "backdoor.png": draw_back_door,
    "moneycoin.png": draw_money_coin,
    "shopgoods.png": draw_goods,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
