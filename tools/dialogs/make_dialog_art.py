#!/usr/bin/python3
"""Draws the art of the map shop, the reward window and the new-character
window (see tools/imagegen.py for the command line).

mapshop_back.jpg, 1024 x 768: the shop's backdrop, a wooden board with
four shelves, one under each row of items (rows at y 118, 272, 426, 580),
and a parchment plate for the money and the OK button between the third and
the fifth item of the last row (x 330..628).

mapshop_parts.png, 640 x 256, cut by "media/mapshop.lua":
  mounts  three frames of 150 x 118 at y 0 (x 0, 150, 300): too expensive
          (grey), for sale (green), fully upgraded (gold); the name band at
          the top (y 1..19) stays clear of the picture below it
  dots    four pips of 12 x 12 at y 120, x 0, 12, 24, 36: grey empty, grey
          full, empty, full
  stars   two coins of 24 x 24 at y 120, x 48 and 72: grey, gold
  check   40 x 36 at (96, 120)
  buy     the buy button's four looks, 100 x 28 each, at y 158 (x 0, 100,
          200, 300): normal, over, pressed, disabled
  ok      the OK button's four looks, 160 x 40 each, at y 190 (x 0, 160,
          320, 480)

reward_pictures.png, 800 x 480: fifteen medals of 160 x 160, five to a
row, frame i the picture of achievement i.

reward_spark.png, 64 x 16: four frames of a sparkle, 16 x 16 each, for
"ShowRewards.particle" and "ShowRewardsFrame.particle".

newcharacter.png: the grid of tools/levels/new_characters.py: every
buyer's portrait, the goods carried (one to four) and the ways of walking
(climbing fear 0 to 3), a 128 x 128 cell each.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "levels"))
sys.path.insert(0, os.path.join(HERE, "..", "pers"))
sys.path.insert(0, os.path.join(HERE, "..", "shop"))
import imagegen  # noqa: E402
import new_characters  # noqa: E402

BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
INK = (60, 40, 20, 255)
WOOD_DARK = (92, 56, 24, 255)
WOOD = (150, 98, 46, 255)
WOOD_LIGHT = (196, 142, 78, 255)
PARCHMENT = (246, 232, 196, 255)
GOLD = (236, 184, 40, 255)
S = 4  # drawn larger and reduced, for smooth edges


def font(size):
    return ImageFont.truetype(BOLD, size)


def shop_back():
    image = Image.new("RGBA", (1024, 768), (120, 78, 38, 255))
    draw = ImageDraw.Draw(image)
    # Planks across the board.
    for y in range(0, 768, 48):
        shade = (128, 84, 40, 255) if (y // 48) % 2 else (116, 74, 34, 255)
        draw.rectangle([0, y, 1023, y + 47], fill=shade)
        draw.line([(0, y), (1023, y)], fill=(90, 56, 24, 255), width=2)
    # A frame round it.
    for d in range(14):
        t = d / 13.0
        shade = tuple(int(WOOD_DARK[i] + (WOOD_LIGHT[i] - WOOD_DARK[i]) * t) for i in range(3)) + (255,)
        draw.rectangle([d, d, 1023 - d, 767 - d], outline=shade)
    # The title plate.
    draw.rounded_rectangle([352, 22, 672, 92], radius=18, fill=PARCHMENT, outline=WOOD_DARK, width=4)
    # One shelf under each row of items.
    for top in (118, 272, 426, 580):
        y = top + 148
        draw.rectangle([16, y, 1007, y + 6], fill=WOOD_LIGHT, outline=WOOD_DARK)
    # The plate of the money and the OK button.
    draw.rounded_rectangle([336, 584, 624, 724], radius=16, fill=PARCHMENT, outline=WOOD_DARK, width=4)
    return image


def mount(draw, left, fill, rim):
    draw.rounded_rectangle([left + 2, 2, left + 147, 115], radius=14, fill=fill, outline=rim, width=3)
    # The name band at the top.
    draw.rounded_rectangle([left + 8, 4, left + 141, 19], radius=6, fill=(255, 255, 255, 110))


def check_mark(draw, x, y, scale=1.0):
    pts = [(x + 4 * scale, y + 18 * scale), (x + 15 * scale, y + 30 * scale), (x + 36 * scale, y + 5 * scale)]
    draw.line(pts, fill=(20, 90, 20, 255), width=int(9 * scale))
    draw.line(pts, fill=(70, 190, 60, 255), width=int(5 * scale))


def button_looks(draw, top, width, height, count_from=0):
    looks = [((120, 170, 70), 0), ((150, 200, 90), 0), ((90, 140, 50), 2), ((160, 160, 160), 0)]
    for i, (fill, drop) in enumerate(looks):
        x = count_from + i * width
        draw.rounded_rectangle([x + 1, top + 1 + drop, x + width - 2, top + height - 2], radius=9,
                               fill=fill + (255,), outline=INK, width=2)


def shop_parts():
    image = Image.new("RGBA", (640, 256), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    mount(draw, 0, (200, 196, 186, 255), (110, 110, 110, 255))
    mount(draw, 150, (206, 232, 170, 255), WOOD_DARK)
    mount(draw, 300, (250, 226, 150, 255), (170, 120, 20, 255))
    for i, (fill, full) in enumerate((((150, 150, 150), False), ((150, 150, 150), True),
                                      ((60, 150, 50), False), ((60, 150, 50), True))):
        x = i * 12
        draw.ellipse([x + 1, 121, x + 10, 130], fill=fill + (255,) if full else (255, 255, 255, 200),
                     outline=fill + (255,), width=2)
    for i, fill in enumerate(((170, 170, 170, 255), GOLD)):
        x = 48 + i * 24
        draw.ellipse([x + 1, 121, x + 22, 142], fill=fill, outline=INK, width=2)
        draw.text((x + 12, 132), "$", font=font(13), fill=INK, anchor="mm")
    check_mark(draw, 96, 120)
    button_looks(draw, 158, 100, 28)
    button_looks(draw, 190, 160, 40)
    return image


# One symbol a medal, in achievement id order.
MEDALS = [
    ("$$$", (80, 140, 220)), ("Wheat", (200, 170, 60)), ("Thief", (120, 90, 160)), ("Sun", (230, 180, 30)),
    ("Shop", (200, 110, 60)), ("Coins", (150, 100, 60)), ("End", (200, 60, 80)), ("Carrot", (230, 120, 30)),
    ("Tomato", (210, 50, 40)), ("Fast", (60, 120, 200)), ("Potato", (170, 130, 70)), ("Bags", (100, 160, 120)),
    ("Gold", (230, 180, 40)), ("Rival", (180, 80, 200)), ("Day", (90, 180, 200)),
]


def medal(index):
    size = 160
    label, colour = MEDALS[index]
    big = Image.new("RGBA", (size * S, size * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    # The ribbon.
    d.polygon([(50 * S, 0), (78 * S, 0), (92 * S, 60 * S), (64 * S, 60 * S)], fill=(200, 40, 40, 255))
    d.polygon([(110 * S, 0), (82 * S, 0), (68 * S, 60 * S), (96 * S, 60 * S)], fill=(40, 80, 200, 255))
    # The medal.
    d.ellipse([24 * S, 40 * S, 136 * S, 152 * S], fill=GOLD, outline=INK, width=3 * S)
    d.ellipse([36 * S, 52 * S, 124 * S, 140 * S], fill=colour + (255,), outline=(255, 240, 190, 255), width=3 * S)
    fsize = 30 if len(label) <= 4 else 22
    d.text((80 * S, 96 * S), label, font=font(fsize * S), fill=(255, 255, 255, 255), anchor="mm",
           stroke_width=2 * S, stroke_fill=INK)
    return big.resize((size, size), Image.LANCZOS)


def reward_pictures():
    image = Image.new("RGBA", (800, 480), (0, 0, 0, 0))
    for i in range(len(MEDALS)):
        image.paste(medal(i), ((i % 5) * 160, (i // 5) * 160))
    return image


def reward_spark():
    image = Image.new("RGBA", (64, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(4):
        cx, r = i * 16 + 8, 3 + i
        draw.polygon([(cx, 8 - r - 2), (cx + 2, 6), (cx + r + 2, 8), (cx + 2, 10), (cx, 8 + r + 2), (cx - 2, 10),
                      (cx - r - 2, 8), (cx - 2, 6)], fill=(255, 250, 200, 255))
    return image


def portrait(buyer):
    """The buyer's portrait from the character art, enlarged to a cell."""
    import make_pers_art as pers  # the buyers' looks live there
    sheet = pers.portraits()
    size = pers.PORTRAIT
    head = sheet.crop(((buyer - 1) * size, 0, buyer * size, size))
    return head.resize((112, 112), Image.LANCZOS)


def carry_cell(count):
    cell = new_characters.CELL
    image = Image.new("RGBA", (cell, cell), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([4, 4, cell - 5, cell - 5], radius=16, fill=PARCHMENT, outline=WOOD_DARK, width=3)
    # One crate a good it takes, up to four, in a row or two.
    for n in range(count):
        col, row = n % 2, n // 2
        x = 22 + col * 44 if count > 1 else 42
        y = 26 + row * 40 if count > 2 else 40
        draw.rectangle([x, y, x + 40, y + 34], fill=(196, 142, 78, 255), outline=INK, width=2)
        draw.line([(x, y + 17), (x + 40, y + 17)], fill=INK, width=2)
    draw.text((cell // 2, cell - 18), "x%d" % count, font=font(20), fill=INK, anchor="mm")
    return image


def walk_cell(fear):
    cell = new_characters.CELL
    image = Image.new("RGBA", (cell, cell), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([4, 4, cell - 5, cell - 5], radius=16, fill=PARCHMENT, outline=WOOD_DARK, width=3)
    # The climbs it refuses are crossed out: rope, rope ladder, ladder.
    refused = fear
    for i in range(3):
        x = 18 + i * 34
        if i == 0:
            draw.line([(x + 12, 20), (x + 12, 96)], fill=(150, 100, 50, 255), width=5)
        else:
            colour = (150, 100, 50, 255) if i == 1 else (110, 70, 30, 255)
            draw.line([(x + 4, 20), (x + 4, 96)], fill=colour, width=3)
            draw.line([(x + 22, 20), (x + 22, 96)], fill=colour, width=3)
            for y in range(28, 96, 14):
                draw.line([(x + 4, y), (x + 22, y)], fill=colour, width=3)
        if i < refused:
            draw.line([(x - 2, 24), (x + 28, 92)], fill=(210, 30, 30, 255), width=5)
            draw.line([(x + 28, 24), (x - 2, 92)], fill=(210, 30, 30, 255), width=5)
    if refused == 0:
        draw.text((cell // 2, cell - 16), "OK", font=font(18), fill=(30, 120, 30, 255), anchor="mm")
    return image


def new_character_sheet():
    """Every buyer's portrait, the carry pictures and the walk pictures, in
    the cells tools/levels/new_characters.py gives them."""
    nc = new_characters
    image = Image.new("RGBA", nc.IMAGE_SIZE, (0, 0, 0, 0))
    cell = nc.CELL
    for buyer in nc.BUYERS:
        frame = Image.new("RGBA", (cell, cell), (0, 0, 0, 0))
        ImageDraw.Draw(frame).ellipse([2, 2, cell - 3, cell - 3], fill=PARCHMENT, outline=WOOD_DARK, width=3)
        frame.alpha_composite(portrait(buyer.code), (8, 8))
        image.paste(frame, tuple(nc.cell_rect(nc.portrait_cell(buyer.code))[:2]))
    for wishes in range(1, 5):
        image.paste(carry_cell(wishes), tuple(nc.cell_rect(nc.carry_cell(wishes))[:2]))
    for fear in range(4):
        image.paste(walk_cell(fear), tuple(nc.cell_rect(nc.walk_cell(fear))[:2]))
    return image


IMAGES = {
    "mapshop_back.jpg": shop_back,
    "mapshop_parts.png": shop_parts,
    "newcharacter.png": new_character_sheet,
    "reward_pictures.png": reward_pictures,
    "reward_spark.png": reward_spark,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
