#!/usr/bin/python3
"""Draws the gardens' and climbing places' demo art (see tools/imagegen.py).

plants.png: the crops' frames, each sprite in its own band of 13 frames to a
row, 48 x 72 cells; frame k of n shows the plant grown k / n of the way.
The bands, in order, with their frame counts, are PLANTS below; the Lua
table "Plants.lua" cuts the same cells.

seeds.png: five heaps of seeds, 40 x 24, carrot to wheat.

waterwell.png: the well of three levels, 17 winding frames of 120 x 120
each in a row; then three pails of one to three portions, 14 frames of
32 x 32 each, rising frame by frame.

garden.png: six 160 x 64 frames for each of the five garden levels (the
back fence, the tool shed and the front fence, with and without gardener),
then the sale board (130 x 90) and its price plate (74 x 60), and the
"no gardener" sign (64 x 48).

ropetable.png: the price board of a rope point, 74 x 90, drawn from the
rope's cell: the board itself stands within x 13..57, round the middle of
the price the game writes in x 0..70, so that it keeps clear of a house in
the next cell and of a well or a garden's fence beside the rope.

garden_icons.png: the order buttons' pictures, 48 x 40 in a row: 0 a
padlock, 1..5 the seed packets of carrot to wheat (the crop's picture on
each), 6..8 one to three buckets of water. The pictures come from the table
of goods (tools/goods/goods.py).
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

CELL_W, CELL_H, PER_ROW = 48, 72, 13

# (table, frames, kind of drawing, colour)
PLANTS = [
    ("CarrotCenter", 7, "leaf", (60, 170, 50)), ("CarrotRight", 7, "leaf", (70, 180, 60)),
    ("CarrotLeft", 7, "leaf", (50, 160, 40)), ("Tomato", 52, "bush", (220, 40, 40)),
    ("PotatoesCenter", 16, "leaf", (90, 150, 60)), ("PotatoesRight", 16, "leaf", (100, 160, 70)),
    ("PotatoesLeft", 16, "leaf", (80, 140, 50)), ("PotatoesD", 11, "tuber", (190, 150, 90)),
    ("SunflowerM", 16, "stem", (60, 140, 40)), ("SunflowerF1", 9, "head", (250, 210, 30)),
    ("SunflowerF3", 9, "head", (240, 190, 20)), ("SunflowerF2", 9, "head", (250, 200, 40)),
    ("WheatCenter", 33, "wheat", (220, 190, 100)), ("WheatRight", 33, "wheat", (230, 200, 110)),
    ("WheatLeft", 33, "wheat", (210, 180, 90)),
]


def plant_cells():
    """The top-left corner of every frame, by table."""
    cells, row = {}, 0
    for name, count, _, _ in PLANTS:
        cells[name] = [((k % PER_ROW) * CELL_W, (row + k // PER_ROW) * CELL_H) for k in range(count)]
        row += (count + PER_ROW - 1) // PER_ROW
    return cells, row


def draw_plant(draw, x, y, kind, colour, grown):
    cx, base = x + CELL_W // 2, y + CELL_H - 4
    height = int(8 + (CELL_H - 16) * grown)
    if kind == "tuber":
        r = int(3 + 6 * grown)
        draw.ellipse([cx - r - 2, y + 8 - r // 2, cx + r + 2, y + 8 + r], fill=colour + (255,), outline=(90, 60, 30, 255))
        return
    if kind == "head":
        r = int(3 + 8 * grown)
        draw.ellipse([cx - r, y + 20 - r, cx + r, y + 20 + r], fill=colour + (255,), outline=(120, 80, 10, 255))
        draw.ellipse([cx - r // 2, y + 20 - r // 2, cx + r // 2, y + 20 + r // 2], fill=(110, 70, 20, 255))
        return
    stem = (50, 130, 40, 255)
    draw.line([(cx, base), (cx, base - height)], fill=stem, width=3)
    if kind == "leaf":
        for k in range(1 + int(3 * grown)):
            ly = base - 6 - k * height // 4
            draw.ellipse([cx - 9, ly - 4, cx, ly + 2], fill=colour + (255,))
            draw.ellipse([cx, ly - 4, cx + 9, ly + 2], fill=colour + (255,))
    elif kind == "bush":
        draw.ellipse([cx - 14, base - height, cx + 14, base - height // 3], fill=(60, 150, 50, 255))
        for k in range(int(4 * grown)):
            fx = cx - 10 + (k % 3) * 9
            fy = base - height + 8 + (k // 3) * 10
            draw.ellipse([fx - 4, fy - 4, fx + 4, fy + 4], fill=colour + (255,))
    elif kind == "stem":
        for k in range(1 + int(4 * grown)):
            ly = base - 8 - k * height // 5
            draw.ellipse([cx - 10, ly - 3, cx, ly + 3], fill=(70, 160, 50, 255))
    elif kind == "wheat":
        for dx in (-6, 0, 6):
            draw.line([(cx + dx, base), (cx + dx, base - height)], fill=(190, 170, 80, 255), width=2)
            draw.ellipse([cx + dx - 3, base - height - 8, cx + dx + 3, base - height + 4], fill=colour + (255,))


def draw_plants():
    cells, rows = plant_cells()
    image = Image.new("RGBA", (CELL_W * PER_ROW, CELL_H * rows), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for name, count, kind, colour in PLANTS:
        for k, (x, y) in enumerate(cells[name]):
            draw_plant(draw, x, y, kind, colour, (k + 1) / count)
    return image


SEED_COLOURS = [(240, 130, 30), (220, 40, 40), (190, 150, 90), (60, 60, 60), (230, 200, 110)]


def draw_seeds():
    image = Image.new("RGBA", (40 * 5, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for k, colour in enumerate(SEED_COLOURS):
        x = k * 40
        draw.ellipse([x + 4, 8, x + 36, 22], fill=(110, 80, 50, 255))
        for s in range(7):
            sx, sy = x + 8 + (s * 37) % 24, 10 + (s * 13) % 9
            draw.ellipse([sx, sy, sx + 3, sy + 3], fill=colour + (255,))
    return image


WELL, PAIL = 120, 32


def draw_waterwell():
    image = Image.new("RGBA", (WELL * 17, WELL * 3 + PAIL * 3), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    stones = [(150, 150, 150), (170, 150, 120), (120, 130, 150)]
    for level in range(3):
        for k in range(17):
            x, y = k * WELL, level * WELL
            draw.rectangle([x + 20, y + 60, x + 100, y + 116], fill=stones[level] + (255,), outline=(60, 60, 60, 255))
            draw.line([(x + 26, y + 60), (x + 26, y + 12)], fill=(110, 70, 30, 255), width=5)
            draw.line([(x + 94, y + 60), (x + 94, y + 12)], fill=(110, 70, 30, 255), width=5)
            draw.polygon([(x + 14, y + 16), (x + 60, y + 2 - level * 0), (x + 106, y + 16)], fill=(160, 50, 40, 255))
            draw.line([(x + 26, y + 24), (x + 94, y + 24)], fill=(90, 60, 30, 255), width=4)
            angle = k * 2 * math.pi / 16
            hx, hy = x + 100 + 10 * math.cos(angle), y + 24 + 10 * math.sin(angle)
            draw.line([(x + 100, y + 24), (hx, hy)], fill=(60, 40, 20, 255), width=3)
            rope = 24 + int(30 * (1 - k / 16))
            draw.line([(x + 60, y + 24), (x + 60, y + 24 + rope)], fill=(200, 180, 120, 255), width=2)
    for size in range(3):
        for k in range(14):
            x, y = k * PAIL, 3 * WELL + size * PAIL
            top = y + 4 + max(0, 12 - k)
            draw.rectangle([x + 6, top + 8, x + 26, top + 24 - size * 0], fill=(150, 110, 60, 255), outline=(70, 50, 20, 255))
            draw.rectangle([x + 8, top + 9, x + 24, top + 9 + 3 * (size + 1)], fill=(70, 140, 230, 255))
    return image


GARDEN_W, GARDEN_H = 160, 64


def draw_garden():
    image = Image.new("RGBA", (GARDEN_W * 6, GARDEN_H * 5 + 150), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    woods = [(150, 100, 50), (160, 110, 60), (120, 90, 60), (170, 140, 90), (200, 170, 120)]
    for level in range(5):
        wood = woods[level] + (255,)
        for frame in range(6):
            x, y = frame * GARDEN_W, level * GARDEN_H
            part = frame % 3
            empty = frame >= 3
            if part == 1:  # the back fence
                for px in range(0, GARDEN_W, 12):
                    draw.rectangle([x + px, y + 20, x + px + 6, y + 60], fill=wood)
                draw.rectangle([x, y + 28, x + GARDEN_W - 1, y + 33], fill=wood)
            elif part == 0:  # the tool shed, a watering can while someone works here
                draw.rectangle([x + 10, y + 10, x + 60, y + 62], fill=wood, outline=(60, 40, 20, 255))
                draw.polygon([(x + 4, y + 12), (x + 35, y), (x + 66, y + 12)], fill=(130, 40, 30, 255))
                if not empty:
                    draw.ellipse([x + 80, y + 40, x + 104, y + 60], fill=(80, 140, 200, 255))
            else:  # the front fence
                for px in range(0, GARDEN_W, 16):
                    draw.rectangle([x + px, y + 44, x + px + 5, y + 63], fill=wood)
                draw.rectangle([x, y + 50, x + GARDEN_W - 1, y + 54], fill=wood)
            if empty and level == 0 and part == 2:
                draw.line([(x, y + 63), (x + GARDEN_W - 1, y + 63)], fill=(90, 60, 30, 255))
    base = GARDEN_H * 5
    draw.rectangle([0, base, 129, base + 89], fill=(170, 120, 60, 255), outline=(80, 50, 20, 255))
    draw.line([(20, base + 89), (20, base + 149)], fill=(90, 60, 30, 255), width=6)
    draw.rectangle([10, base + 10, 50, base + 40], fill=(80, 160, 60, 255))
    # The price plate: the price is written on it in white.
    draw.rectangle([140, base, 213, base + 59], fill=(90, 60, 30, 255), outline=(60, 35, 15, 255))
    draw.rectangle([230, base, 293, base + 47], fill=(160, 110, 60, 255), outline=(70, 40, 20, 255))
    draw.line([(245, base + 47), (245, base + 80)], fill=(90, 60, 30, 255), width=4)
    draw.text((240, base + 18), "HIRE", fill=(255, 255, 255, 255))
    return image


def draw_rope_table():
    image = Image.new("RGBA", (74, 90), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(35, 56), (35, 89)], fill=(90, 60, 30, 255), width=5)
    draw.rectangle([13, 0, 57, 57], fill=(170, 120, 60, 255), outline=(80, 50, 20, 255))
    # A rope ladder, over the price.
    draw.line([(25, 6), (25, 30)], fill=(200, 180, 120, 255), width=2)
    draw.line([(45, 6), (45, 30)], fill=(200, 180, 120, 255), width=2)
    for ry in range(8, 30, 6):
        draw.line([(25, ry), (45, ry)], fill=(200, 180, 120, 255), width=2)
    return image


def draw_icons():
    image = Image.new("RGBA", (48 * 9, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    ink = (50, 32, 16, 255)
    draw.arc([15, 3, 33, 25], 180, 360, fill=ink, width=4)
    draw.rounded_rectangle([11, 15, 37, 37], radius=4, fill=(200, 160, 60, 255), outline=ink, width=2)
    for k, crop in enumerate(goods.CROPS):
        # A paper packet, folded at the top, with the crop on it.
        x = 48 * (k + 1)
        draw.polygon([(x + 9, 6), (x + 39, 6), (x + 41, 38), (x + 7, 38)], fill=(250, 240, 210, 255), outline=ink)
        draw.line([(x + 9, 11), (x + 39, 11)], fill=ink, width=1)
        for s in range(3):
            draw.ellipse([x + 12 + 9 * s, 7, x + 15 + 9 * s, 10], fill=SEED_COLOURS[k] + (255,))
        image.alpha_composite(goods.picture(crop, 26, 26), (x + 11, 12))
    for portions in range(1, 4):
        image.alpha_composite(goods.picture(125 + portions, 44, 38), (48 * (5 + portions) + 2, 1))
    return image


IMAGES = {
    "garden_icons.png": draw_icons,
    "plants.png": draw_plants,
    "seeds.png": draw_seeds,
    "waterwell.png": draw_waterwell,
    "garden.png": draw_garden,
    "ropetable.png": draw_rope_table,
}


def lua_plants():
    """The text of "Plants.lua" (printed with --lua; kept in media/)."""
    cells, _ = plant_cells()
    out = ["-- The crops' sprites: frames cut from plants.png (tools/garden/make_garden_art.py).\n"]
    for name, count, _, _ in PLANTS:
        out.append("%s = {\n  Image = \"plants.png\",\n  Animation = {\n    FramesList = {\n" % name)
        for x, y in cells[name]:
            out.append("      {%d, %d, %d, %d},\n" % (x, y, x + CELL_W, y + CELL_H))
        out.append("    },\n  },\n}\n")
    return "".join(out)


def main(argv):
    if len(argv) >= 2 and argv[1] == "--lua":
        sys.stdout.write(lua_plants())
        return 0
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
