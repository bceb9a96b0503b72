#!/usr/bin/python3
"""Draws the production buildings' demo art (see tools/imagegen.py for the
command line). Text data that cuts these pictures: media/<kind>*.building,
<kind>.lua, s_table0*.mesh, guibuilding.lua, buybuilding.lua.

<kind>_on.png / <kind>_off.png (256 x 338): the house with its emblem, its
worker hired (in colour) or not (grey); the door at x 196..240, y 110..192.
Below (y 192..256): a striped band (0..64, the press), the wings (64..128)
and four 48 x 48 working frames from x 64 on. Below that (y 256..338, as
make_building_data lays it out): five 44 x 82 frames, the door from shut
to open, in colour on both, so that an opening door is drawn from the
house's own picture and does not break the house's batch of draws.
s_table01.png, s_table02.png: the work tables (64 x 48).
progressbar.png: the progress panel (40 x 156) and its filling (x 40..62,
100 high). progressicons.png: 43 icons of 23 x 23, eleven to a row, the
pictures of the goods the progress panel shows (PROGRESS_GOODS).
buybuilding.png: the sale board (200 x 148) and, in a column at x 200, a
picture of 80 x 40 for each kind (50 apart): its product over its name.
The houses' emblems and the boards' pictures come from the table of goods
(tools/goods/goods.py), the names from media/strings.xml.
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
from make_building_data import DOOR_FRAMES, DOOR_HEIGHT, DOOR_TOP, DOOR_WIDTH  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
KINDS = [("Mill", (230, 220, 190)), ("Juicer", (250, 170, 60)), ("TomatoB", (220, 70, 60)),
         ("Roaster", (130, 80, 50)), ("Confectionery", (240, 160, 210)), ("Bakery", (210, 150, 80)),
         ("OilB", (220, 200, 60)), ("SandwichB", (210, 180, 130)), ("DoughB", (245, 230, 190)),
         ("Packing", (170, 130, 90)), ("FriedPotatoesB", (240, 200, 90))]
# The goods the 43 progress icons stand for, as the buildings number them:
# the crops the boys fetch (the oil press's sunflower before the packing
# house's potatoes), the products by units, then the other inputs.
PROGRESS_GOODS = ([84, 85, 87, 86, 88] + list(range(89, 113)) + [115, 116, 117, 119, 120, 121, 122, 123, 124]
                  + [115, 101, 114, 113, 118])


def font(size):
    return ImageFont.truetype(DEJAVU + "DejaVuSans-Bold.ttf", size)


def grey(colour):
    g = sum(colour) // 3
    return (g, g, g)


def house(name, colour, hired):
    wall = colour if hired else grey(colour)
    roof = (150, 50, 40) if hired else (100, 100, 100)
    image = Image.new("RGBA", (256, DOOR_TOP + DOOR_HEIGHT), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rectangle([4, 60, 251, 191], fill=wall + (255,), outline=(40, 30, 20, 255), width=3)
    d.polygon([(0, 66), (128, 4), (255, 66)], fill=roof + (255,), outline=(40, 30, 20, 255))
    d.rectangle([150, 2, 189, 40], fill=(120, 60, 50, 255), outline=(40, 30, 20, 255))
    d.rectangle([40, 90, 99, 139], fill=(150, 200, 240, 255), outline=(40, 30, 20, 255), width=3)
    d.rectangle([196, 110, 239, 191], fill=(110, 70, 40, 255), outline=(40, 30, 20, 255), width=2)
    d.rectangle([10, 150, 39, 184], fill=(200, 180, 130, 255))
    d.rectangle([110, 150, 139, 184], fill=(140, 90, 50, 255))
    d.rectangle([120, 100, 167, 147], fill=(90, 40, 30, 255), outline=(40, 30, 20, 255))
    d.rectangle([0, 176, 255, 191], fill=(120, 100, 70, 255))
    # A sign with the house's emblem and no words: a house on the other
    # side of the field is drawn mirrored, and a word would read backwards.
    d.rounded_rectangle([104, 62, 152, 90], radius=6, fill=(245, 235, 205, 255), outline=(40, 30, 20, 255), width=2)
    sign = goods.picture(goods.BUILDING_BY_NAME[name].product, 26, 26)
    if not hired:
        sign = greyed(sign)
    image.alpha_composite(sign, (115, 63))
    d = ImageDraw.Draw(image)
    # The moving parts.
    for k in range(0, 64, 8):
        d.rectangle([k, 192, k + 3, 255], fill=(200, 120, 30, 255) if hired else (120, 120, 120, 255))
    d.line([(96, 194), (96, 254)], fill=(90, 60, 30, 255), width=5)
    d.line([(66, 224), (126, 224)], fill=(90, 60, 30, 255), width=5)
    for k in range(4):
        x = 64 + 48 * k
        d.ellipse([x + 8, 200, x + 40, 232], fill=(255, 120 + 30 * k, 40, 255))
    image.alpha_composite(door(), (0, DOOR_TOP))
    return image


def greyed(picture):
    """The picture in greys, its alpha kept."""
    alpha = picture.getchannel("A")
    grey_picture = picture.convert("L").convert("RGBA")
    grey_picture.putalpha(alpha)
    return grey_picture


def door():
    image = Image.new("RGBA", (DOOR_WIDTH * DOOR_FRAMES, DOOR_HEIGHT), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for k in range(DOOR_FRAMES):
        width = DOOR_WIDTH - 9 * k
        d.rectangle([DOOR_WIDTH * k, 0, DOOR_WIDTH * k + max(width, 4) - 1, DOOR_HEIGHT - 1],
                    fill=(130, 85, 50, 255), outline=(40, 30, 20, 255))
    return image


def table(colour):
    image = Image.new("RGBA", (64, 48), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rectangle([4, 16, 59, 24], fill=colour + (255,), outline=(40, 30, 20, 255))
    d.rectangle([8, 24, 13, 47], fill=colour + (255,))
    d.rectangle([50, 24, 55, 47], fill=colour + (255,))
    d.text((32, 8), "HIRE", font=font(10), fill=(40, 30, 20, 255), anchor="mm")
    return image


def progressbar():
    image = Image.new("RGBA", (64, 156), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle([0, 0, 39, 155], radius=8, fill=(250, 240, 210, 230), outline=(120, 90, 50, 255), width=2)
    d.rectangle([8, 30, 31, 131], fill=(60, 50, 40, 255))
    d.rectangle([40, 0, 61, 99], fill=(90, 200, 80, 255))
    return image


def progressicons():
    return goods.sheet(dict(enumerate(PROGRESS_GOODS)), 23, 23, 11, 4, inset=(1, 1))


def fitted_text(d, box, text, size, fill):
    """The text centred in the box, its font made smaller until it fits."""
    while size > 6 and d.textbbox((0, 0), text, font=font(size))[2] > box[2] - box[0]:
        size -= 1
    d.text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), text, font=font(size), fill=fill, anchor="mm")


def buybuilding():
    image = Image.new("RGBA", (280, 550), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rectangle([90, 90, 109, 147], fill=(110, 70, 40, 255))
    d.rounded_rectangle([0, 0, 199, 100], radius=10, fill=(200, 150, 90, 255), outline=(80, 50, 20, 255), width=3)
    d.text((30, 40), "FOR\nSALE", font=font(12), fill=(60, 30, 10, 255), anchor="mm")
    # The price is written in white: its plate is dark.
    d.rectangle([69, 61, 125, 83], fill=(90, 60, 30, 255), outline=(60, 35, 15, 255))
    for k, (name, colour) in enumerate(KINDS):
        y = 50 * k
        building = goods.BUILDING_BY_NAME[name]
        d.rounded_rectangle([200, y, 279, y + 39], radius=5, fill=(250, 240, 210, 255), outline=(40, 30, 20, 255))
        d.rectangle([202, y + 2, 277, y + 5], fill=colour + (255,))
        image.alpha_composite(goods.picture(building.product, 24, 24), (228, y + 4))
        fitted_text(d, (203, y + 28, 277, y + 38), goods.name(building.title), 10, (40, 30, 20, 255))
    return image


IMAGES = {
    "s_table01.png": lambda: table((160, 110, 60)),
    "s_table02.png": lambda: table((120, 140, 180)),
    "progressbar.png": progressbar,
    "progressicons.png": progressicons,
    "buybuilding.png": buybuilding,
}
for _name, _colour in KINDS:
    IMAGES[_name.lower() + "_on.png"] = (lambda n=_name, c=_colour: house(n, c, True))
    IMAGES[_name.lower() + "_off.png"] = (lambda n=_name, c=_colour: house(n, c, False))


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
