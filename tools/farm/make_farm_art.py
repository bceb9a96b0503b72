#!/usr/bin/python3
"""Draws the farm objects' demo art (see tools/imagegen.py for the command line).

buyersarrow.png: the buyers' entry and exit arrow, one 64 x 48 frame per
background (0 to 3) in a row, each in the background's own colours; it
points right, and the game mirrors it where it must point left.

buildingtasklist.png: the icons of the production queues, 43 frames of
23 x 23, eleven to a row: 0 an open slot, 1 a closed slot, 2..4 the water
buckets of one to three portions, then the ordered goods in the order the
game numbers them (84..112, 115..117, 119..124), each the good's picture
from the table of goods (tools/goods/goods.py), two or three of it for the
larger orders.
"""
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # nothing generated lands in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "goods"))
import goods  # noqa: E402
import imagegen  # noqa: E402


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


def icon_goods():
    """The good each frame from 2 on shows."""
    frames = {1 + portions: 125 + portions for portions in (1, 2, 3)}
    for good in list(range(84, 113)) + [115, 116, 117] + list(range(119, 125)):
        frame = good - 79 if good <= 112 else good - 81 if good <= 117 else good - 82
        frames[frame] = good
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
    shown = icon_goods()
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
        draw.rectangle(box, fill=(250, 240, 210, 230), outline=(120, 90, 50, 255))
        image.alpha_composite(goods.picture(shown[frame], ICON - 2, ICON - 2), (x + 1, y + 1))
    return image


IMAGES = {
    "buyersarrow.png": draw_buyers_arrow,
    "buildingtasklist.png": draw_task_icons,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
