#!/usr/bin/python3
"""Draws the storehouse window's and the level task window's demo art (see
tools/imagegen.py for the command line).

storeshop.png, the window sheet (1024 x 1024): the sale page's and the buy
page's boards (300 x 604 each) behind the rows, the coin of the price
column, the rows' goods icons (22 frames of 40 x 40), the rows' "+1" and
"all" buttons (40 x 40, four looks each), the buy tab's padlock, the total's
plate, the two tab bars (0, 681, 1024, 769) and (0, 770, 1024, 858), each
with its own tab raised, and the window frame's two skins (739, 926, 881,
1024) and (881, 926, 1024, 1024).

storeshop_shop.png: the sale page's stall: the front and back shelves (180
x 220, one a stall level, growing and brightening with it), the stall's
counter (450 x 110, one a level), the plank over a closed shelf row, the
plot where the back shelves are not bought, the frame of a free shelf cell
and the four flower pots of each stall level.

storeshop_store.png: the buy page's storehouse: its body with twelve cell
openings of 72 pixels from (17, 14), its roof and foundation by level, the
closed doors over a row (one frame a level), the frame of a free cell, a
shovel and a stone, and the goods icons of the cells: 22 frames of 60 x 60
for the storehouse, 22 of 56 x 48 for the shelves, each a second time with
a light rim for goods waiting to be committed.

tasklevel.png: the task window's two goal plates (250 x 280: money, goods)
and its cups.

The goods are their pictures from the table of goods (tools/goods/goods.py).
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

BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
WOOD = (150, 96, 52, 255)
WOOD_DARK = (90, 54, 26, 255)
WOOD_LIGHT = (190, 130, 72, 255)
BOARD = (96, 60, 32, 255)
LEVEL_TINTS = [(170, 120, 70), (120, 150, 190), (110, 170, 100), (210, 170, 60), (200, 110, 180)]


def font(size):
    return ImageFont.truetype(BOLD, size)


def centred(draw, box, text, size, fill):
    f = font(size)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=f)
    x = box[0] + (box[2] - box[0] - (right - left)) / 2 - left
    y = box[1] + (box[3] - box[1] - (bottom - top)) / 2 - top
    draw.text((x, y), text, font=f, fill=fill)


def goods_grid(image, left, top, w, h, columns, inset, rim=False):
    """The 22 goods pictures a frame each, inside the frame less the inset;
    the rimmed ones, for goods waiting to be committed, on a light plate."""
    draw = ImageDraw.Draw(image)
    for frame in range(22):
        x = left + (frame % columns) * w
        y = top + (frame // columns) * h
        if rim:
            draw.rounded_rectangle([x + 1, y + 1, x + w - 2, y + h - 2], radius=3, fill=(214, 236, 255, 220),
                                   outline=(250, 210, 70, 255), width=2)
        image.alpha_composite(goods.picture(goods.FRAMES[frame], w - 2 * inset[0], h - 2 * inset[1]),
                              (x + inset[0], y + inset[1]))


# ---- the window sheet ----

def board(draw, left, heading, fill):
    """A board behind the rows, 300 x 604; the rows' buttons stand beside it.
    Its lines fall between the rows, which start 72 below its top, 44 apart."""
    draw.rounded_rectangle([left, 0, left + 299, 603], radius=18, fill=BOARD, outline=WOOD_DARK, width=6)
    for y in range(116, 600, 44):
        draw.line([(left + 10, y), (left + 289, y)], fill=(110, 72, 40, 255), width=2)
    draw.rounded_rectangle([left + 12, 10, left + 287, 56], radius=12, fill=fill)
    centred(draw, (left + 12, 10, left + 288, 56), heading, 22, (255, 250, 230, 255))


def row_button(draw, left, label):
    looks = [(120, 170, 70), (160, 210, 100), (80, 130, 40), (120, 120, 120)]
    for i, fill in enumerate(looks):
        top = 370 + 40 * i
        draw.rounded_rectangle([left + 1, top + 1, left + 38, top + 38], radius=9, fill=fill + (255,),
                               outline=(40, 30, 10, 255), width=2)
        centred(draw, (left, top + (1 if i == 2 else 0), left + 40, top + 40), label, 15 if len(label) > 2 else 17,
                (255, 255, 240, 255) if i != 3 else (200, 200, 200, 255))


def tab_bar(draw, top, active):
    draw.rectangle([0, top, 1023, top + 87], fill=(0, 0, 0, 0))
    for index, (left, right) in enumerate(((20, 505), (520, 1005))):
        on = index == active
        fill = (205, 150, 80, 255) if on else (130, 88, 48, 255)
        y0 = top + 14 if on else top + 20
        draw.rounded_rectangle([left, y0, right, top + 87], radius=20, fill=fill, outline=WOOD_DARK, width=5)
    draw.rectangle([0, top + 80, 1023, top + 87], fill=(205, 150, 80, 255))


def frame_skin(draw, box, fill):
    left, top, right, bottom = box
    draw.rounded_rectangle([left, top, right - 1, bottom - 1], radius=30, fill=fill, outline=WOOD_DARK, width=8)


def storeshop_sheet():
    image = Image.new("RGBA", (1024, 1024), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    board(draw, 0, "In the storehouse", (70, 120, 50, 255))
    board(draw, 310, "Offered for sale", (60, 90, 140, 255))
    # The price column's coin.
    draw.ellipse([882, 2, 911, 31], fill=(236, 184, 40, 255), outline=(120, 80, 10, 255), width=2)
    centred(draw, (882, 2, 912, 32), "$", 18, (120, 80, 10, 255))
    goods_grid(image, 880, 40, 40, 40, 3, (1, 1))
    row_button(draw, 880, "+1")
    row_button(draw, 920, "all")
    # The buy tab's padlock.
    draw.rounded_rectangle([962, 392, 997, 417], radius=5, fill=(200, 160, 40, 255), outline=(80, 60, 10, 255), width=2)
    draw.arc([968, 372, 991, 400], 180, 360, fill=(80, 60, 10, 255), width=5)
    # The total's plate.
    draw.rounded_rectangle([0, 866, 179, 925], radius=14, fill=(70, 46, 22, 255), outline=(236, 184, 40, 255), width=4)
    tab_bar(draw, 681, 0)
    tab_bar(draw, 770, 1)
    frame_skin(draw, (739, 926, 881, 1024), (214, 170, 110, 255))
    frame_skin(draw, (881, 926, 1024, 1024), (170, 190, 214, 255))
    return image


# ---- the stall ----

def shelf(draw, left, top, level, front):
    tint = LEVEL_TINTS[level]
    body = tuple(min(255, c + 10 * level) for c in WOOD[:3]) + (255,)
    draw.rectangle([left + 2, top + 2, left + 177, top + 217], fill=body, outline=WOOD_DARK, width=4)
    draw.rectangle([left + 2, top + 2, left + 177, top + 12], fill=tint + (255,))
    for row in range(3):
        y = top + 14 + 62 * row + 56
        draw.rectangle([left + 6, y, left + 173, y + 6], fill=WOOD_LIGHT)
    # Level marks on the post: one a level above the first.
    for k in range(level):
        draw.ellipse([left + 82 + (k - level / 2) * 14, top + 200, left + 92 + (k - level / 2) * 14, top + 210],
                     fill=(255, 240, 150, 255))
    if not front:
        draw.line([(left + 89, top + 14), (left + 89, top + 200)], fill=WOOD_DARK, width=3)


def stall(draw, left, top, level):
    tint = LEVEL_TINTS[level]
    draw.rectangle([left + 10, top + 40, left + 439, top + 107], fill=WOOD, outline=WOOD_DARK, width=4)
    for x in range(left + 10, left + 440, 40):
        draw.line([(x, top + 44), (x, top + 104)], fill=(130, 84, 44, 255), width=2)
    for i, x in enumerate(range(left, left + 450, 45)):
        fill = tint if i % 2 == 0 else (250, 245, 230)
        draw.pieslice([x, top, x + 45, top + 60], 0, 180, fill=fill + (255,), outline=WOOD_DARK)
    draw.rectangle([left, top + 2, left + 449, top + 28], fill=tint + (255,), outline=WOOD_DARK, width=3)
    centred(draw, (left, top + 2, left + 450, top + 28), "SHOP " + "*" * (level + 1), 18, (255, 255, 240, 255))


def flower(draw, left, top, level, k):
    colours = [(230, 60, 60), (250, 200, 40), (200, 90, 220), (90, 150, 240)]
    draw.polygon([(left + 8, top + 30), (left + 32, top + 30), (left + 28, top + 49), (left + 12, top + 49)],
                 fill=(170, 90, 50, 255), outline=(90, 40, 20, 255))
    blooms = 1 + min(level, 3)
    for b in range(blooms):
        cx = left + 20 + (b - (blooms - 1) / 2) * 8
        cy = top + 12 + (b % 2) * 6
        draw.line([(cx, cy), (left + 20, top + 30)], fill=(60, 140, 50, 255), width=2)
        draw.ellipse([cx - 6, cy - 6, cx + 6, cy + 6], fill=colours[(k + b) % 4] + (255,))


def shop_sheet():
    image = Image.new("RGBA", (1024, 1024), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for level in range(5):
        shelf(draw, 182 * level, 0, level, True)
        shelf(draw, 182 * level, 222, level, False)
    for level in range(5):
        stall(draw, 452 * (level % 2), 444 + 112 * (level // 2), level)
    # The plank over a closed row, the plot of unbought shelves, a cell's frame.
    draw.rounded_rectangle([0, 780, 159, 835], radius=8, fill=(110, 70, 36, 255), outline=WOOD_DARK, width=3)
    for x in (20, 139):
        draw.ellipse([x - 5, 802, x + 5, 812], fill=(60, 60, 60, 255))
    centred(draw, (0, 780, 160, 836), "closed", 16, (240, 220, 190, 255))
    draw.rectangle([170, 780, 349, 839], fill=(120, 100, 70, 255), outline=(70, 55, 35, 255), width=3)
    centred(draw, (170, 780, 350, 840), "not bought", 18, (240, 230, 200, 255))
    draw.rounded_rectangle([360, 780, 419, 831], radius=8, outline=(255, 240, 160, 255), width=3)
    for level in range(5):
        for k in range(4):
            i = 4 * level + k
            flower(draw, 42 * (i % 12), 850 + 52 * (i // 12), level, k)
    return image


# ---- the storehouse ----

def store_sheet():
    image = Image.new("RGBA", (1024, 1024), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # The body, 250 x 316: the cells' openings 72 apart from (17, 14).
    draw.rectangle([0, 0, 249, 315], fill=WOOD, outline=WOOD_DARK, width=4)
    for row in range(4):
        for col in range(3):
            x, y = 17 + 72 * col, 14 + 72 * row
            draw.rectangle([x - 2, y - 2, x + 66, y + 66], fill=(52, 34, 18, 255), outline=WOOD_DARK, width=2)
    for level in range(4):
        tint = LEVEL_TINTS[level]
        top = 320 + 56 * level
        # The roof widens with the level.
        grow = 4 * level
        draw.polygon([(12 - grow, top + 51), (60, top), (220, top), (268 + grow, top + 51)],
                     fill=tint + (255,), outline=(40, 20, 10, 255))
        for s in range(level + 1):
            cx = 140 + (s - level / 2) * 18
            draw.ellipse([cx - 6, top + 20, cx + 6, top + 32], fill=(255, 240, 150, 255))
        base = 320 + 44 * level
        stone = (120 + 20 * level, 120 + 20 * level, 115 + 20 * level, 255)
        draw.rectangle([290, base, 289 + 270, base + 39], fill=stone, outline=(70, 70, 70, 255), width=2)
        for bx in range(290, 560, 30):
            draw.line([(bx, base + 2), (bx, base + 37)], fill=(90, 90, 90, 255))
        # Closed doors over a row of cells, one look a level.
        doors = 540 + 72 * level
        draw.rectangle([580, doors, 811, doors + 69], fill=(100 + 10 * level, 62, 30, 255), outline=WOOD_DARK, width=3)
        draw.line([(695, doors + 3), (695, doors + 66)], fill=WOOD_DARK, width=3)
        draw.line([(584, doors + 8), (807, doors + 62)], fill=(70, 40, 20, 255), width=5)
        draw.line([(584, doors + 62), (807, doors + 8)], fill=(70, 40, 20, 255), width=5)
    # A free cell's frame; the shovel; the stone.
    draw.rounded_rectangle([260, 0, 329, 65], radius=8, outline=(255, 240, 160, 255), width=3)
    draw.rectangle([345, 0, 355, 90], fill=(130, 90, 50, 255))
    draw.polygon([(335, 90), (365, 90), (360, 119), (340, 119)], fill=(150, 150, 160, 255), outline=(60, 60, 70, 255))
    draw.ellipse([380, 0, 449, 49], fill=(140, 140, 135, 255), outline=(80, 80, 80, 255), width=3)
    goods_grid(image, 0, 560, 60, 60, 8, (5, 5))
    goods_grid(image, 0, 760, 60, 60, 8, (5, 5), rim=True)
    goods_grid(image, 600, 0, 56, 48, 7, (4, 4))
    goods_grid(image, 600, 200, 56, 48, 7, (4, 4), rim=True)
    return image


# ---- the task window ----

def task_sheet():
    image = Image.new("RGBA", (512, 512), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for frame in range(2):
        left = 250 * frame
        draw.rounded_rectangle([left + 2, 2, left + 247, 277], radius=18, fill=(110, 76, 40, 255),
                               outline=(70, 44, 20, 255), width=5)
        if frame == 0:
            # The money plate: a coin above the amount's strip.
            draw.ellipse([left + 80, 40, left + 169, 129], fill=(236, 184, 40, 255), outline=(120, 80, 10, 255),
                         width=4)
            centred(draw, (left + 80, 40, left + 170, 130), "$", 56, (120, 80, 10, 255))
            draw.rounded_rectangle([left + 20, 220, left + 229, 264], radius=10, fill=(60, 38, 18, 255))
        else:
            for y in range(20, 270, 39):
                draw.line([(left + 16, y), (left + 233, y)], fill=(130, 92, 52, 255), width=2)
    # The cups: gold and silver, 48 x 48.
    for k, colour in enumerate([(240, 190, 40), (200, 205, 215)]):
        left = 48 * k
        draw.polygon([(left + 8, 290), (left + 40, 290), (left + 34, 318), (left + 14, 318)], fill=colour + (255,),
                     outline=(80, 60, 20, 255))
        draw.rectangle([left + 20, 318, left + 28, 328], fill=colour + (255,))
        draw.rectangle([left + 12, 328, left + 36, 334], fill=colour + (255,), outline=(80, 60, 20, 255))
    return image


IMAGES = {
    "storeshop.png": storeshop_sheet,
    "storeshop_shop.png": shop_sheet,
    "storeshop_store.png": store_sheet,
    "tasklevel.png": task_sheet,
}

if __name__ == "__main__":
    sys.exit(imagegen.run(sys.argv, IMAGES))
