#!/usr/bin/python3
"""Draws the farm objects' demo art (see tools/imagegen.py for the command line).

buyersarrow.png: the buyers' entry and exit arrow, one 64 x 48 frame per
background (0 to 3) in a row, each in the background's own colours; it
points right, and the game mirrors it where it must point left.

buildingtasklist.png: the icons of the production queues, 43 frames of
23 x 23, eleven to a row: 0 an open slot, 1 a closed slot, 2..4 the water
buckets of one to three portions, then the ordered goods in the order the
game numbers them (84..112, 115..117, 119..124), each a coloured disc with
the good's short name and, for the larger orders, its count of units.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import imagegen  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/"

ARROW_W, ARROW_H = 64, 48
# Wood and paint of the four backgrounds' signs.
ARROW_COLOURS = [
    ((150, 96, 48), (250, 210, 90)),
    ((110, 80, 60), (120, 200, 240)),
    ((90, 110, 60), (240, 150, 90)),
    ((140, 120, 110), (230, 230, 240)),
]

ICON = 23
ICON_COLS = 11
ICON_FRAMES = 43

# The ordered goods: (first good, short name, colour); a product's two
# larger orders follow it with 2 and 3 units.
CROPS = [(84, "CAR", (240, 130, 30)), (85, "TOM", (220, 40, 40)), (86, "POT", (190, 150, 90)),
         (87, "SUN", (250, 210, 30)), (88, "WHT", (230, 200, 110))]
PRODUCTS = [(89, "JUI", (250, 160, 40)), (92, "KET", (190, 30, 40)), (95, "OIL", (210, 190, 40)),
            (98, "FLR", (240, 240, 230)), (101, "PCK", (170, 130, 80)), (104, "BRD", (200, 140, 70)),
            (107, "CHP", (240, 200, 80)), (110, "DGH", (245, 225, 180)), (115, "COF", (120, 70, 40)),
            (119, "SAN", (220, 180, 120)), (122, "CAK", (240, 150, 200))]


def icon_labels():
    """The label, unit count and colour of every frame from 2 on."""
    frames = {}
    for portions in (1, 2, 3):
        frames[1 + portions] = ("H2O", portions, (70, 140, 230))
    goods = {}
    for good, name, colour in CROPS:
        goods[good] = (name, 1, colour)
    for good, name, colour in PRODUCTS:
        for units in (1, 2, 3):
            goods[good + units - 1] = (name, units, colour)
    for good, label in goods.items():
        if 84 <= good <= 112:
            frames[good - 79] = label
        elif 115 <= good <= 117:
            frames[good - 81] = label
        elif 119 <= good <= 124:
            frames[good - 82] = label
    return frames


def draw_buyers_arrow():
    image = Image.new("RGBA", (ARROW_W * len(ARROW_COLOURS), ARROW_H), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for k, (wood, paint) in enumerate(ARROW_COLOURS):
        left = k * ARROW_W
        # The post, then the sign pointing right.
        draw.rectangle([left + 28, 20, left + 35, ARROW_H - 1], fill=wood)
        points = [(left + 4, 6), (left + 44, 6), (left + 60, 17), (left + 44, 28), (left + 4, 28)]
        draw.polygon(points, fill=paint, outline=(40, 30, 20))
        draw.line([(left + 12, 17), (left + 44, 17)], fill=(40, 30, 20), width=3)
        draw.polygon([(left + 40, 11), (left + 50, 17), (left + 40, 23)], fill=(40, 30, 20))
    return image


def draw_task_icons():
    image = Image.new("RGBA", (ICON * ICON_COLS, ICON * ((ICON_FRAMES + ICON_COLS - 1) // ICON_COLS)), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(DEJAVU + "DejaVuSans-Bold.ttf", 8)
    labels = icon_labels()
    for frame in range(ICON_FRAMES):
        x, y = (frame % ICON_COLS) * ICON, (frame // ICON_COLS) * ICON
        box = [x, y, x + ICON - 1, y + ICON - 1]
        if frame == 0:
            draw.rectangle(box, fill=(250, 240, 210, 200), outline=(120, 90, 50, 255))
            continue
        if frame == 1:
            draw.rectangle(box, fill=(90, 70, 50, 230), outline=(50, 35, 20, 255))
            draw.line([(x + 5, y + 5), (x + 17, y + 17)], fill=(30, 20, 10, 255), width=2)
            draw.line([(x + 17, y + 5), (x + 5, y + 17)], fill=(30, 20, 10, 255), width=2)
            continue
        name, units, colour = labels[frame]
        draw.rectangle(box, fill=(250, 240, 210, 230), outline=(120, 90, 50, 255))
        draw.ellipse([x + 2, y + 1, x + 20, y + 15], fill=colour + (255,), outline=(40, 30, 20, 255))
        draw.text((x + 11, y + 8), name, font=font, fill=(0, 0, 0, 255), anchor="mm")
        if units > 1:
            draw.text((x + 11, y + 19), "x%d" % units, font=font, fill=(120, 20, 20, 255), anchor="mm")
    return image


IMAGES = {
    "buyersarrow.png": draw_buyers_arrow,
    "buildingtasklist.png": draw_task_icons,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
