#!/usr/bin/python3
"""Draws the production buildings' demo art (see tools/imagegen.py for the
command line). Text data that cuts these pictures: media/<kind>*.building,
<kind>.lua, s_table0*.mesh, guibuilding.lua, buybuilding.lua.

<kind>_on.png / <kind>_off.png (256 x 256): the house with its emblem, its
worker hired (in colour) or not (grey); the door at x 196..240, y 110..192.
Below (y 192..256): a striped band (0..64, the press), the wings (64..128)
and four 48 x 48 working frames from x 64 on.
building_door.png: five 44 x 82 frames, the door from shut to open.
s_table01.png, s_table02.png: the work tables (64 x 48).
progressbar.png: the progress panel (40 x 156) and its filling (x 40..62,
100 high). progressicons.png: 43 icons of 23 x 23, eleven to a row, each
with the number of the good it stands for.
buybuilding.png: the sale board (200 x 148) and eleven 80 x 50 pictures
in a column at x 200.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import imagegen  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
KINDS = [("Mill", (230, 220, 190)), ("Juicer", (250, 170, 60)), ("TomatoB", (220, 70, 60)),
         ("Roaster", (130, 80, 50)), ("Confectionery", (240, 160, 210)), ("Bakery", (210, 150, 80)),
         ("OilB", (220, 200, 60)), ("SandwichB", (210, 180, 130)), ("DoughB", (245, 230, 190)),
         ("Packing", (170, 130, 90)), ("FriedPotatoesB", (240, 200, 90))]
# The goods the 43 progress icons stand for.
ICON_GOODS = list(range(84, 113)) + [115, 116, 117, 119, 120, 121, 122, 123, 124, 115, 101, 114, 113, 118]


def font(size):
    return ImageFont.truetype(DEJAVU + "DejaVuSans-Bold.ttf", size)


def grey(colour):
    g = sum(colour) // 3
    return (g, g, g)


def house(name, colour, hired):
    wall = colour if hired else grey(colour)
    roof = (150, 50, 40) if hired else (100, 100, 100)
    image = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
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
    emblem(d, name, hired)
    # The moving parts.
    for k in range(0, 64, 8):
        d.rectangle([k, 192, k + 3, 255], fill=(200, 120, 30, 255) if hired else (120, 120, 120, 255))
    d.line([(96, 194), (96, 254)], fill=(90, 60, 30, 255), width=5)
    d.line([(66, 224), (126, 224)], fill=(90, 60, 30, 255), width=5)
    for k in range(4):
        x = 64 + 48 * k
        d.ellipse([x + 8, 200, x + 40, 232], fill=(255, 120 + 30 * k, 40, 255))
    return image


def emblem(d, name, hired):
    """Each kind's picture on its sign, centred on (128, 76), reading the
    same either way round."""
    def c(rgb):
        return (rgb if hired else grey(rgb)) + (255,)
    ink = (40, 30, 20, 255)
    x, y = 128, 76
    if name == "Mill":  # a sack of flour
        d.polygon([(x - 9, y + 11), (x - 7, y - 6), (x, y - 10), (x + 7, y - 6), (x + 9, y + 11)],
                  fill=c((235, 225, 200)), outline=ink)
        d.line([(x - 4, y - 6), (x + 4, y - 6)], fill=ink, width=2)
    elif name == "Juicer":  # a glass of juice
        d.polygon([(x - 8, y - 10), (x + 8, y - 10), (x + 6, y + 11), (x - 6, y + 11)], fill=(250, 250, 250, 255),
                  outline=ink)
        d.polygon([(x - 7, y - 3), (x + 7, y - 3), (x + 6, y + 10), (x - 6, y + 10)], fill=c((250, 160, 40)))
    elif name == "TomatoB":  # a tomato
        d.ellipse([x - 11, y - 8, x + 11, y + 11], fill=c((220, 50, 40)), outline=ink)
        d.polygon([(x - 6, y - 9), (x, y - 5), (x + 6, y - 9), (x, y - 12)], fill=c((60, 150, 60)))
    elif name == "Roaster":  # a coffee bean
        d.ellipse([x - 8, y - 11, x + 8, y + 11], fill=c((110, 65, 35)), outline=ink)
        d.line([(x, y - 9), (x, y + 9)], fill=(60, 35, 20, 255), width=2)
    elif name == "Confectionery":  # a cake with a cherry
        d.rectangle([x - 11, y - 2, x + 11, y + 10], fill=c((240, 170, 200)), outline=ink)
        d.rectangle([x - 11, y - 2, x + 11, y + 1], fill=(255, 250, 245, 255))
        d.ellipse([x - 3, y - 10, x + 3, y - 4], fill=c((200, 30, 40)))
    elif name == "Bakery":  # a loaf
        d.ellipse([x - 13, y - 8, x + 13, y + 9], fill=c((200, 140, 70)), outline=ink)
        for k in (-6, 0, 6):
            d.line([(x + k - 2, y - 4), (x + k + 2, y + 4)], fill=(150, 95, 45, 255), width=2)
    elif name == "OilB":  # a bottle of oil
        d.rectangle([x - 2, y - 12, x + 2, y - 5], fill=c((200, 180, 50)), outline=ink)
        d.rounded_rectangle([x - 7, y - 5, x + 7, y + 11], radius=3, fill=c((230, 200, 50)), outline=ink)
    elif name == "SandwichB":  # a sandwich
        d.polygon([(x - 12, y + 8), (x, y - 10), (x + 12, y + 8)], fill=c((235, 205, 150)), outline=ink)
        d.line([(x - 8, y + 3), (x + 8, y + 3)], fill=c((90, 170, 70)), width=3)
    elif name == "DoughB":  # a ball of dough
        d.ellipse([x - 11, y - 9, x + 11, y + 10], fill=c((250, 240, 215)), outline=ink)
        d.arc([x - 6, y - 4, x + 6, y + 5], 200, 340, fill=(190, 170, 140, 255), width=2)
    elif name == "Packing":  # a tied box
        d.rectangle([x - 11, y - 9, x + 11, y + 10], fill=c((190, 150, 100)), outline=ink)
        d.line([(x, y - 9), (x, y + 10)], fill=c((200, 40, 40)), width=3)
        d.line([(x - 11, y), (x + 11, y)], fill=c((200, 40, 40)), width=3)
    else:  # fried potatoes in their cone
        for k in (-6, -2, 2, 6):
            d.rectangle([x + k - 1, y - 11 + abs(k) // 2, x + k + 1, y], fill=c((250, 210, 80)))
        d.polygon([(x - 10, y - 2), (x + 10, y - 2), (x + 6, y + 11), (x - 6, y + 11)], fill=c((210, 50, 40)),
                  outline=ink)


def door():
    image = Image.new("RGBA", (44 * 5, 82), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for k in range(5):
        width = 44 - 9 * k
        d.rectangle([44 * k, 0, 44 * k + max(width, 4) - 1, 81], fill=(130, 85, 50, 255), outline=(40, 30, 20, 255))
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
    image = Image.new("RGBA", (23 * 11, 23 * 4), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for frame, good in enumerate(ICON_GOODS):
        x, y = (frame % 11) * 23, (frame // 11) * 23
        d.ellipse([x + 1, y + 1, x + 21, y + 21], fill=(250, 200, 120, 255), outline=(60, 40, 20, 255))
        d.text((x + 11, y + 11), str(good), font=font(8), fill=(0, 0, 0, 255), anchor="mm")
    return image


def buybuilding():
    image = Image.new("RGBA", (280, 550), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rectangle([90, 90, 109, 147], fill=(110, 70, 40, 255))
    d.rounded_rectangle([0, 0, 199, 100], radius=10, fill=(200, 150, 90, 255), outline=(80, 50, 20, 255), width=3)
    d.text((30, 40), "FOR\nSALE", font=font(12), fill=(60, 30, 10, 255), anchor="mm")
    d.rectangle([69, 61, 125, 83], fill=(250, 240, 210, 255), outline=(80, 50, 20, 255))
    for k, (name, colour) in enumerate(KINDS):
        y = 50 * k
        d.rectangle([200, y, 279, y + 39], fill=colour + (255,), outline=(40, 30, 20, 255))
        d.text((240, y + 20), name[:8], font=font(10), fill=(20, 20, 20, 255), anchor="mm")
    return image


IMAGES = {
    "building_door.png": door,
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
