#!/usr/bin/python3
"""Draws the HUD's demo art (see tools/imagegen.py for the command line).

mapshop_icons.png: the object icons the HUD shows at the left of its strip
and the map shop beside its items, frames of 112 x 80, ten to a row, in the
order of the map shop's table (tools/goods/shopitems.py): each thing's
picture a step, with its name from media/strings.xml and the step; a
building's house shows its product. "mapshop.lua" cuts them as that table
counts them.

hud_goals.png: the goal table's goods icons, 28 frames of 22 x 24, seven to
a row, numbered as the game numbers goods pictures (the crops first, money
27): the good's picture from the table of goods (tools/goods/goods.py).

hud_marks.png, 384 x 96: the medal (three frames of 32 x 32 at y 0: gold,
silver, none), the check mark of a met goal (24 x 24 at 0, 32), the closing
rod between the money goal and the others (8 x 28 at 32, 32), and the pause
button's four looks (normal, over, pressed, disabled; 96 x 32 each from
x 0 by 96 at y 64).
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "goods"))
import goods  # noqa: E402
import imagegen  # noqa: E402
import shopitems  # noqa: E402

BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
INK = (50, 32, 16, 255)
ICON_W, ICON_H, ICON_COLUMNS = 112, 80, 10



def icon_label(item, step):
    """The thing's name, with its step unless each step has a name."""
    if len(item.titles) > 1:
        return goods.name(item.titles[step])
    return "%s %d" % (goods.name(item.titles[0]), step + 1)


def draw_shape(draw, left, top, shape, colour, level):
    fill = colour + (255,)
    cx = left + ICON_W // 2
    if shape == "pers":
        draw.ellipse([cx - 12, top + 6, cx + 12, top + 30], fill=(250, 214, 170, 255), outline=INK, width=2)
        draw.rounded_rectangle([cx - 18, top + 30, cx + 18, top + 60], radius=8, fill=fill, outline=INK, width=2)
    elif shape == "shelf":
        draw.rectangle([cx - 34, top + 8, cx + 34, top + 60], fill=fill, outline=INK, width=2)
        for row in range(level + 1):
            y = top + 22 + row * 14
            draw.line([(cx - 32, y), (cx + 32, y)], fill=INK, width=2)
    elif shape == "barn":
        draw.polygon([(cx - 36, top + 28), (cx, top + 4), (cx + 36, top + 28)], fill=fill, outline=INK)
        draw.rectangle([cx - 30, top + 28, cx + 30, top + 60], fill=(200, 160, 100, 255), outline=INK, width=2)
        draw.rectangle([cx - 10, top + 40, cx + 10, top + 60], fill=(120, 80, 40, 255), outline=INK)
    elif shape == "house":
        draw.polygon([(cx - 34, top + 26), (cx, top + 6), (cx + 34, top + 26)], fill=(150, 60, 40, 255), outline=INK)
        draw.rectangle([cx - 28, top + 26, cx + 28, top + 60], fill=fill, outline=INK, width=2)
        draw.rectangle([cx - 8, top + 40, cx + 8, top + 60], fill=(90, 60, 30, 255))
    elif shape == "bed":
        draw.rounded_rectangle([cx - 40, top + 26, cx + 40, top + 58], radius=6, fill=fill, outline=INK, width=2)
        for k in range(4):
            x = cx - 30 + k * 20
            draw.line([(x, top + 28), (x, top + 14)], fill=(60, 150, 50, 255), width=3)
            draw.ellipse([x - 5, top + 8, x + 5, top + 18], fill=(90, 180, 70, 255))
    elif shape == "stall":
        draw.rectangle([cx - 34, top + 10, cx + 34, top + 24], fill=fill, outline=INK, width=2)
        for k in range(0, 68, 17):
            draw.rectangle([cx - 34 + k, top + 10, cx - 26 + k, top + 24], fill=(250, 250, 240, 255))
        draw.rectangle([cx - 30, top + 24, cx + 30, top + 60], fill=(180, 130, 70, 255), outline=INK, width=2)
    elif shape == "well":
        draw.rectangle([cx - 24, top + 34, cx + 24, top + 60], fill=(150, 150, 150, 255), outline=INK, width=2)
        draw.line([(cx - 20, top + 34), (cx - 20, top + 8)], fill=INK, width=3)
        draw.line([(cx + 20, top + 34), (cx + 20, top + 8)], fill=INK, width=3)
        draw.polygon([(cx - 28, top + 12), (cx, top + 2), (cx + 28, top + 12)], fill=(150, 60, 40, 255), outline=INK)
        draw.ellipse([cx - 16, top + 36, cx + 16, top + 46], fill=fill)
    elif shape == "cage":
        draw.arc([cx - 10, top + 2, cx + 10, top + 18], 180, 360, fill=INK, width=3)
        draw.rectangle([cx - 26, top + 10, cx + 26, top + 60], outline=fill, width=3)
        for k in range(1, 4 + level):
            x = cx - 26 + k * 52 // (4 + level)
            draw.line([(x, top + 10), (x, top + 60)], fill=fill, width=2)
    else:
        draw.line([(cx - 14, top + 4), (cx - 14, top + 60)], fill=fill, width=4)
        draw.line([(cx + 14, top + 4), (cx + 14, top + 60)], fill=fill, width=4)
        for y in range(top + 10, top + 60, 10):
            draw.line([(cx - 14, y), (cx + 14, y)], fill=INK, width=2)


def draw_icons():
    shown = shopitems.icons()
    rows = (len(shown) + ICON_COLUMNS - 1) // ICON_COLUMNS
    image = Image.new("RGBA", (ICON_W * ICON_COLUMNS, ICON_H * rows), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for frame, (item, step) in enumerate(shown):
        left, top = (frame % ICON_COLUMNS) * ICON_W, (frame // ICON_COLUMNS) * ICON_H
        draw.rounded_rectangle([left + 1, top + 1, left + ICON_W - 2, top + ICON_H - 2], radius=10,
                               fill=(246, 232, 196, 255), outline=INK, width=2)
        if item.product:
            draw_shape(draw, left, top, "house", (236, 222, 190), step)
            image.alpha_composite(goods.picture(item.product, 30, 30), (left + ICON_W // 2 - 15, top + 28))
            # The level's stars above the door.
            for k in range(step + 1):
                cx = left + ICON_W // 2 + (k - step / 2) * 9
                draw.ellipse([cx - 3, top + 18, cx + 3, top + 24], fill=(250, 210, 60, 255), outline=INK)
        else:
            draw_shape(draw, left, top, item.shape, item.colour, step)
        label = icon_label(item, step)
        size = 11
        while size > 7 and draw.textbbox((0, 0), label, font=ImageFont.truetype(BOLD, size))[2] > ICON_W - 10:
            size -= 1
        draw.text((left + ICON_W // 2, top + 70), label, font=ImageFont.truetype(BOLD, size), fill=INK, anchor="mm")
    return image


GOAL_W, GOAL_H, GOAL_COLUMNS = 22, 24, 7


def draw_goals():
    return goods.sheet(goods.FRAMES, GOAL_W, GOAL_H, GOAL_COLUMNS, 4)


def draw_marks():
    image = Image.new("RGBA", (384, 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for frame, colour in enumerate(((236, 184, 40), (190, 190, 200))):
        left = frame * 32
        draw.polygon([(left + 10, 0), (left + 16, 10), (left + 22, 0)], fill=(200, 40, 40, 255))
        draw.ellipse([left + 4, 6, left + 27, 29], fill=colour + (255,), outline=INK, width=2)
        draw.ellipse([left + 10, 12, left + 21, 23], outline=(255, 255, 255, 200), width=2)
    # Frame 2: no cup left in reach, an empty ring.
    draw.ellipse([68, 6, 91, 29], outline=(120, 110, 100, 160), width=2)
    # The check mark.
    draw.line([(3, 44), (10, 52), (21, 35)], fill=(40, 150, 40, 255), width=5)
    # The closing rod.
    draw.rounded_rectangle([33, 32, 39, 59], radius=3, fill=(150, 98, 46, 255), outline=INK, width=1)
    looks = [((120, 170, 70), 0), ((150, 200, 90), 0), ((90, 140, 50), 2), ((160, 160, 160), 0)]
    for i, (fill, drop) in enumerate(looks):
        x = i * 96
        draw.rounded_rectangle([x + 2, 66 + drop, x + 93, 93], radius=8, fill=fill + (255,), outline=INK, width=2)
    return image


IMAGES = {
    "hud_goals.png": draw_goals,
    "hud_marks.png": draw_marks,
    "mapshop_icons.png": draw_icons,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
