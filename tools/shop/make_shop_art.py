#!/usr/bin/python3
"""Draws the shop's demo art (see tools/imagegen.py for the command line).

shopgoods.png: the goods pictures of the store cells, 28 frames of 44 x 28
(7 columns, 4 rows) in the order the game numbers them: the five crops,
the eleven products, the three bought goods, three water buckets, five
unused frames and money last. Each is the good's picture from the table of
goods (tools/goods/goods.py), 28 x 28 in the middle of its frame, where a
cell shows it.

moneycoin.png: the coin that rises where money is paid, eight 32 x 32
frames in one row, turning once about its upright axis: frame 0 shows the
face with its "V", frames 2 and 6 the edge, frame 4 the plain back.

storeparts.png: the storehouse's and the shop's parts on one sheet, so each
building draws in one go; "storehouse.lua" and "shop.lua" cut them out by
the rectangles of STORE_PARTS below (2 px apart, so a scaled part never
samples its neighbour). The storehouse: the wooden flap over each open
store cell (32 x 20), the barn front (120 x 134) with its twelve cell
openings where the cells show their goods, a foundation (126 x 20) and a
roof (132 x 22) with one frame a level, the flag's pole (30 x 160), the
flag (60 x 34, 20 frames of one swing) and the lock planks over a closed
row (114 x 32, one frame a level). The shop: the stall (140 x 190, one
frame a stall level), the awning behind it (170 x 40, one frame a level),
the shelf box (120 x 134; its cell openings where the shelf's cells show
their goods), the plank over a closed shelf row (72 x 28) and the empty
plot where the right shelves are not bought yet (120 x 40).

vosk_parts.png: the seller's body parts (body 36 x 50, head 32 x 32, arm
16 x 30); vosk_obj.png: what the seller carries, 29 frames of 44 x 28:
frame 0 empty, then the goods pictures in the goods order.
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # nothing generated lands in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "goods"))
import goods  # noqa: E402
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


def draw_goods():
    return goods.sheet(goods.FRAMES, GOODS_W, GOODS_H, GOODS_COLUMNS, GOODS_ROWS)


def draw_back_door():
    big = Image.new("RGBA", (32 * SCALE, 20 * SCALE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(big)
    s = SCALE
    draw.rounded_rectangle([0, 0, 32 * s - 1, 20 * s - 1], radius=3 * s, fill=(120, 78, 40, 255),
                           outline=(70, 44, 20, 255), width=s)
    for y in (7, 13):
        draw.line([(2 * s, y * s), (30 * s, y * s)], fill=(92, 60, 30, 255), width=s)
    return big.resize((32, 20), Image.LANCZOS)


WOOD = (150, 96, 52, 255)
WOOD_DARK = (96, 58, 28, 255)
WOOD_LIGHT = (190, 130, 72, 255)
ROOF_COLOURS = [(170, 60, 40), (60, 110, 170), (70, 140, 70), (200, 160, 40)]


def draw_storehouse():
    img = Image.new("RGBA", (120, 134), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 119, 133], fill=WOOD, outline=WOOD_DARK, width=2)
    for x in range(10, 120, 12):
        d.line([(x, 2), (x, 131)], fill=(136, 86, 46, 255))
    # The cells' openings, where the goods show.
    for row in range(4):
        for col in range(3):
            left = 13 + 34.5 * col
            top = 3 + 33 * row
            d.rectangle([left - 1, top - 1, left + 30, top + 27], fill=(40, 26, 14, 255), outline=WOOD_DARK)
    return img


def frames_down(width, height, count, painter):
    img = Image.new("RGBA", (width, height * count), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(count):
        painter(d, 0, height * k, k)
    return img


def draw_foundation():
    def paint(d, x, y, k):
        stone = (130 + 15 * k, 130 + 15 * k, 125 + 15 * k, 255)
        d.rectangle([x, y, x + 125, y + 19], fill=stone, outline=(70, 70, 70, 255))
        for bx in range(0, 126, 21):
            d.line([(x + bx, y + 1), (x + bx, y + 18)], fill=(90, 90, 90, 255))
    return frames_down(126, 20, 4, paint)


def draw_roof():
    def paint(d, x, y, k):
        colour = ROOF_COLOURS[k] + (255,)
        d.polygon([(x, y + 21), (x + 12, y), (x + 119, y), (x + 131, y + 21)], fill=colour,
                  outline=(40, 20, 10, 255))
        for stars in range(k + 1):
            cx = x + 66 + (stars - k / 2) * 14
            d.ellipse([cx - 4, y + 7, cx + 4, y + 15], fill=(255, 240, 150, 255))
    return frames_down(132, 22, 4, paint)


def draw_pillar():
    # The knob tops the pole by the flag's head, 8 below the picture's top:
    # a storehouse in the yard keeps it under the order row of a house on
    # the floor above.
    img = Image.new("RGBA", (30, 160), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([18, 12, 24, 159], fill=(110, 80, 50, 255), outline=(60, 40, 20, 255))
    d.ellipse([16, 8, 26, 18], fill=(236, 184, 40, 255))
    return img


def draw_flag():
    columns, rows, w, h = 5, 4, 60, 34
    img = Image.new("RGBA", (w * columns, h * rows), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(columns * rows):
        left, top = (k % columns) * w, (k // columns) * h
        wave = math.sin(2 * math.pi * k / 10)
        points = []
        for i in range(11):
            px = left + i * 5
            points.append((px, top + 4 + wave * 4 * math.sin(math.pi * i / 10)))
        for i in range(10, -1, -1):
            px = left + i * 5
            points.append((px, top + 28 + wave * 4 * math.sin(math.pi * i / 10)))
        d.polygon(points, fill=(210, 40, 40, 255), outline=(120, 20, 20, 255))
    return img


def draw_lock():
    def paint(d, x, y, k):
        for plank in range(2):
            top = y + 4 + plank * 13
            d.rectangle([x, top, x + 113, top + 10], fill=WOOD_LIGHT, outline=WOOD_DARK)
        d.line([(x + 6, y + 2), (x + 107, y + 29)], fill=WOOD_DARK, width=4)
    return frames_down(114, 32, 4, paint)


STALL_COLOURS = [(200, 60, 60), (60, 120, 200), (70, 160, 80), (220, 160, 40), (160, 80, 190)]


def draw_shop():
    w, h = 140, 190
    img = Image.new("RGBA", (w * 5, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(5):
        left = k * w
        colour = STALL_COLOURS[k] + (255,)
        # Posts, a striped roof and the counter. The roof starts 38 down the
        # frame: above it lies the floor overhead and its buildings' cells.
        d.rectangle([left + 6, 66, left + 14, 189], fill=WOOD_DARK)
        d.rectangle([left + 126, 66, left + 134, 189], fill=WOOD_DARK)
        for i in range(7):
            stripe = colour if i % 2 == 0 else (250, 245, 235, 255)
            d.polygon([(left + i * 20, 44), (left + i * 20 + 20, 44), (left + i * 20 + 20, 70),
                       (left + i * 20, 70)], fill=stripe)
        d.rectangle([left, 38, left + 139, 46], fill=colour, outline=(60, 20, 20, 255))
        d.rectangle([left + 4, 140, left + 135, 189], fill=WOOD, outline=WOOD_DARK, width=2)
        d.rectangle([left + 4, 136, left + 135, 144], fill=WOOD_LIGHT, outline=WOOD_DARK)
        for star in range(k + 1):
            cx = left + 70 + (star - k / 2) * 16
            d.ellipse([cx - 5, 160, cx + 5, 170], fill=(255, 230, 120, 255))
    return img


def draw_shop_back():
    w, h = 170, 40
    img = Image.new("RGBA", (w, h * 5), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(5):
        top = k * h
        colour = tuple(int(c * 0.7) for c in STALL_COLOURS[k]) + (255,)
        d.polygon([(0, top + 39), (20, top), (149, top), (169, top + 39)], fill=colour, outline=(40, 20, 10, 255))
    return img


def draw_shop_box():
    img = Image.new("RGBA", (120, 134), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([34, 2, 118, 132], fill=WOOD, outline=WOOD_DARK, width=2)
    for row in range(3):
        for col in range(2):
            # Where the cell shows its unit: cell x - 8 .. + 17, y + 3 .. + 31.
            left = 36 + 31.5 * col + 2 * row
            top = 8 + 33 * row
            d.rectangle([left, top, left + 27, top + 29], fill=(40, 26, 14, 255), outline=WOOD_DARK)
    return img


def draw_shop_lock():
    img = Image.new("RGBA", (72, 28), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for plank in range(2):
        top = 2 + plank * 12
        d.rectangle([0, top, 71, top + 10], fill=WOOD_LIGHT, outline=WOOD_DARK)
    d.line([(4, 2), (67, 25)], fill=WOOD_DARK, width=3)
    return img


def draw_shop_foundation():
    img = Image.new("RGBA", (120, 40), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 20, 119, 39], fill=(150, 140, 120, 255), outline=(80, 70, 60, 255))
    for x in range(4, 120, 24):
        d.rectangle([x, 8, x + 6, 20], fill=WOOD_DARK)
    return img


def draw_vosk_parts():
    img = Image.new("RGBA", (96, 50), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # Body: an apron over a green shirt.
    d.rounded_rectangle([2, 2, 34, 48], radius=8, fill=(60, 140, 80, 255), outline=(30, 70, 40, 255), width=2)
    d.rectangle([10, 18, 26, 46], fill=(245, 240, 225, 255), outline=(150, 140, 120, 255))
    # Head with a cap.
    d.ellipse([38, 4, 66, 32], fill=(240, 200, 160, 255), outline=(140, 100, 70, 255), width=2)
    d.pieslice([38, 0, 66, 22], 180, 360, fill=(200, 60, 40, 255))
    d.ellipse([45, 16, 49, 20], fill=(30, 30, 30, 255))
    d.ellipse([55, 16, 59, 20], fill=(30, 30, 30, 255))
    # Arm.
    d.rounded_rectangle([72, 0, 86, 29], radius=6, fill=(60, 140, 80, 255), outline=(30, 70, 40, 255), width=2)
    d.ellipse([73, 20, 85, 30], fill=(240, 200, 160, 255))
    return img


def draw_vosk_obj():
    sheet = draw_goods()
    img = Image.new("RGBA", (GOODS_W * 29, GOODS_H), (0, 0, 0, 0))
    for frame in range(28):
        left = (frame % GOODS_COLUMNS) * GOODS_W
        top = (frame // GOODS_COLUMNS) * GOODS_H
        img.paste(sheet.crop((left, top, left + GOODS_W, top + GOODS_H)), ((frame + 1) * GOODS_W, 0))
    return img


# Where each part lies on storeparts.png (its top left corner); the Lua
# files' SrcRect values are these corners plus the parts' sizes.
STORE_PARTS_SIZE = (1024, 368)
STORE_PARTS = [
    (draw_shop, 0, 0),
    (draw_shop_back, 702, 0),
    (draw_storehouse, 874, 0),
    (draw_back_door, 874, 136),
    (draw_shop_lock, 908, 136),
    (draw_shop_foundation, 874, 166),
    (draw_flag, 0, 208),
    (draw_lock, 302, 208),
    (draw_roof, 418, 208),
    (draw_foundation, 552, 208),
    (draw_shop_box, 680, 208),
    (draw_pillar, 802, 208),
]
GAP = 2


def draw_store_parts():
    sheet = Image.new("RGBA", STORE_PARTS_SIZE, (0, 0, 0, 0))
    placed = []
    for painter, x, y in STORE_PARTS:
        part = painter()
        box = (x, y, x + part.width, y + part.height)
        if box[2] > sheet.width or box[3] > sheet.height:
            raise SystemExit("%s does not fit the sheet at %s" % (painter.__name__, box))
        for other in placed:
            if box[0] < other[2] + GAP and other[0] < box[2] + GAP and box[1] < other[3] + GAP and other[1] < box[3] + GAP:
                raise SystemExit("%s comes closer than %d px to another part" % (painter.__name__, GAP))
        placed.append(box)
        sheet.paste(part, (x, y))
    return sheet


IMAGES = {
    "moneycoin.png": draw_money_coin,
    "shopgoods.png": draw_goods,
    "storeparts.png": draw_store_parts,
    "vosk_obj.png": draw_vosk_obj,
    "vosk_parts.png": draw_vosk_parts,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
