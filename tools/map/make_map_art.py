#!/usr/bin/python3
"""Draws the level map: its landscape, sky, water, level buttons, scenery
items, the water wheel, butterflies, animals and the
rival's boards, and writes "map.lua" with the layout those pictures follow
(the buttons' and the scenery's places come from one table here).

`make_map_art.py --list` prints the names; `make_map_art.py OUTDIR
[NAME...]` writes them. The same bytes on every run.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import imagegen  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
W, H = 1024, 768
SKY_BOTTOM = 120

# Where the water lies: (column 0, column 1) per row, as the map pins it.
WATER = {
    "river_1": [((879, 295), (881, 340)), ((933, 301), (911, 341)), ((999, 349), (917, 348)), ((989, 432), (875, 392))],
    # East of the mills, which stand on its bank.
    "river_2": [((612, 306), (636, 310)), ((608, 344), (637, 347)), ((610, 382), (646, 384)), ((612, 418), (654, 406)),
                ((609, 451), (652, 415))],
    "river_3": [((586, 480), (635, 469)), ((591, 521), (652, 503)), ((647, 570), (718, 570)), ((642, 621), (724, 620)),
                ((628, 676), (724, 637)), ((666, 722), (717, 669)), ((758, 746), (767, 676)), ((954, 736), (931, 666))],
    "river_4": [((159, 240), (177, 240)), ((162, 317), (175, 317)), ((164, 329), (182, 338)), ((141, 332), (141, 339)),
                ((95, 342), (127, 342)), ((97, 354), (240, 354)), ((94, 455), (250, 456))],
    "pond": [((48, 402), (408, 402)), ((48, 496), (408, 496))],
}

BUTTON_W, BUTTON_H = 36, 48
# A scenery item's cell on "map_items.png"; most pictures fill its top left
# ITEM x ITEM, the mills the whole cell.
ITEM = 64
CELL_W, CELL_H = 128, 96
# Kept free of level buttons: the rival's board, the menu buttons, the
# mill, the wheel and the pond's middle.
KEEP_CLEAR = [(0, 0, 320, 300), (780, 680, 1024, 768), (440, 300, 640, 480), (100, 270, 200, 370)]
MENU_BUTTONS = [("MAP_SHOP", "map_shop", 790, 705), ("MAP_MENU", "map_menu", 905, 705)]
MENU_W, MENU_H = 110, 44


def clear(x, y, w, h, rects):
    for (l, t, r, b) in rects:
        if x < r and x + w > l and y < b and y + h > t:
            return False
    return True


def water_mask(margin):
    """The water, grown by the margin, as a mask of the map."""
    mask = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(mask)
    for rows in WATER.values():
        for (a0, a1), (b0, b1) in zip(rows, rows[1:]):
            d.polygon([a0, a1, b1, b0], fill=255)
    return mask.filter(ImageFilter.MaxFilter(2 * margin + 1)) if margin else mask


WET = water_mask(3)


def empty(mask, box):
    return mask.crop(box).getbbox() is None


def button_places():
    """67 buttons along a winding road, row by row, turning at each end,
    none on the water."""
    places = []
    rows = [140, 215, 300, 385, 470, 555, 630, 705]
    for n, y in enumerate(rows):
        xs = list(range(24, 1000 - BUTTON_W, 62))
        if n % 2:
            xs.reverse()
        for x in xs:
            if len(places) == 67:
                return places
            if clear(x, y, BUTTON_W, BUTTON_H, KEEP_CLEAR) and empty(WET, (x, y, x + BUTTON_W, y + BUTTON_H)):
                places.append((x, y))
    return places


BUTTONS = button_places()
assert len(BUTTONS) == 67, len(BUTTONS)
MILL_ITEM = 14
# The map turns three sails (their corners fixed in the game); the mill's
# item is three towers, each under a sail's hub, and stands on dry ground.
SAILS = [((474, 366), (511, 369), (484, 404), (514, 397)), ((527, 338), (578, 342), (531, 397), (580, 390)),
         ((560, 362), (597, 365), (570, 400), (600, 393))]
MILL_PLACE = (472, 340)
WHEEL = (117, 290)  # where the map draws the water wheel, 64 x 64


def sail_hub(corners):
    return (sum(x for x, _ in corners) / 4.0, sum(y for _, y in corners) / 4.0)


def item_places():
    """30 scenery places, each picture's drawn part off the buttons, the
    board, the menu, the water and the pictures placed before it."""
    taken = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(taken)
    for x, y in BUTTONS:
        d.rectangle([x - 2, y - 2, x + BUTTON_W + 2, y + BUTTON_H + 2], fill=255)
    d.rectangle([0, 0, 320, 300], fill=255)
    d.rectangle([770, 690, W, H], fill=255)
    d.rectangle([WHEEL[0] - 2, WHEEL[1] - 2, WHEEL[0] + 66, WHEEL[1] + 66], fill=255)  # the water wheel turns here
    pictures = item_icons()

    def drawn(i):
        return pictures.crop(((i % 10) * CELL_W, (i // 10) * CELL_H, (i % 10 + 1) * CELL_W,
                              (i // 10 + 1) * CELL_H)).getbbox()

    # The mills first, with the reach of their sails: nothing else stands
    # in front of them.
    x, y = MILL_PLACE
    l, t, r, b = drawn(MILL_ITEM)
    reach = [min(x + l, min(px for s in SAILS for px, _ in s)), min(y + t, min(py for s in SAILS for _, py in s)),
             max(x + r, max(px for s in SAILS for px, _ in s)), max(y + b, max(py for s in SAILS for _, py in s))]
    assert empty(WET, tuple(reach)) and empty(taken, tuple(reach)), "the mills stand in the water or on the road"
    d.rectangle([reach[0] - 2, reach[1] - 2, reach[2] + 2, reach[3] + 2], fill=255)
    places = {MILL_ITEM: MILL_PLACE}
    for i in range(30):
        if i == MILL_ITEM:
            continue
        l, t, r, b = drawn(i)
        found = None
        for y in range(SKY_BOTTOM + 4, H - ITEM, 4):
            for x in range(8, W - ITEM, 4):
                if found:
                    break
                box = (x + l, y + t, x + r, y + b)
                if empty(taken, box) and empty(WET, box):
                    found = (x, y)
            if found:
                break
        assert found, "no room for scenery item %d" % i
        x, y = found
        d.rectangle([x + l - 2, y + t - 2, x + r + 2, y + b + 2], fill=255)
        places[i] = found
    return [places[i] for i in range(30)], taken


ANIMAL = 48  # an animal's frame, drawn centred on its place
GROUND = 40  # the line in the frame where the burrow opens
ANIMAL_DRAWN = (10, 0, 38, 46)  # the part of a frame anything is drawn in, burrow included


def animal_places(wished, taken):
    """Each animal's frame corner on the free ground nearest its wished place."""
    d = ImageDraw.Draw(taken)
    l, t, r, b = ANIMAL_DRAWN
    places = []
    for wx, wy in wished:
        spots = sorted(((x, y) for y in range(SKY_BOTTOM + 60, H - 48, 4) for x in range(0, W - 48, 4)),
                       key=lambda p: (p[0] - wx) ** 2 + (p[1] - wy) ** 2)
        found = next(p for p in spots if empty(taken, (p[0] + l, p[1] + t, p[0] + r, p[1] + b))
                     and empty(WET, (p[0] + l, p[1] + t, p[0] + r, p[1] + b)))
        d.rectangle([found[0] + l - 2, found[1] + t - 2, found[0] + r + 2, found[1] + b + 2], fill=255)
        places.append(found)
    return places


def font(size):
    return ImageFont.truetype(FONT, size)


def background():
    image = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for y in range(SKY_BOTTOM, H):
        t = (y - SKY_BOTTOM) / (H - SKY_BOTTOM)
        d.line([(0, y), (W, y)], fill=(int(120 - 40 * t), int(185 - 50 * t), int(80 - 30 * t), 255))
    # Far hills on the horizon.
    for cx, r, c in ((150, 180, (96, 150, 80)), (520, 240, (88, 140, 72)), (900, 200, (100, 156, 84))):
        d.ellipse([cx - r, SKY_BOTTOM - 40, cx + r, SKY_BOTTOM + 120], fill=c + (255,))
    d.rectangle([0, SKY_BOTTOM + 60, W, H], fill=(112, 172, 74, 255))
    # Fields in stripes here and there.
    for i, (x, y) in enumerate(((340, 250), (700, 560), (60, 560), (820, 200))):
        for k in range(5):
            d.rectangle([x, y + k * 12, x + 110, y + k * 12 + 6], fill=(150, 190, 90, 255) if i % 2 else (180, 160, 90, 255))
    # The road between the buttons.
    for a, b in zip(BUTTONS, BUTTONS[1:]):
        d.line([(a[0] + 18, a[1] + 30), (b[0] + 18, b[1] + 30)], fill=(200, 175, 120, 255), width=7)
    # The water shows through: the banks darker, the bed cut out.
    for name, rows in WATER.items():
        for (a0, a1), (b0, b1) in zip(rows, rows[1:]):
            d.polygon([a0, a1, b1, b0], fill=(70, 110, 60, 255))
    for name, rows in WATER.items():
        for (a0, a1), (b0, b1) in zip(rows, rows[1:]):
            d.polygon([a0, a1, b1, b0], fill=(0, 0, 0, 0))
    # The animals' burrows and molehills: the creatures only show while
    # they come out, so the holes tell where they live.
    for i, (x, y) in enumerate(ANIMALS):
        hole = [x + 12, y + GROUND - 4, x + 36, y + GROUND + 4]
        if i % 3 == 1:
            d.ellipse([x + 8, y + GROUND - 8, x + 40, y + GROUND + 6], fill=(120, 85, 50, 255))
        d.ellipse(hole, fill=(45, 32, 22, 255))
    return image


def sky():
    image = Image.new("RGB", (512, 128))
    d = ImageDraw.Draw(image)
    for y in range(128):
        t = y / 127
        d.line([(0, y), (512, y)], fill=(int(110 + 90 * t), int(170 + 60 * t), int(235 + 15 * t)))
    for cx, cy, s in ((60, 40, 1.0), (230, 70, 0.7), (380, 35, 1.2), (480, 80, 0.6)):
        for dx, dy, r in ((0, 0, 18), (18, -6, 22), (38, 2, 16), (20, 8, 18)):
            rr = r * s
            x = cx + dx * s
            d.ellipse([x - rr, cy + dy * s - rr, x + rr, cy + dy * s + rr], fill=(250, 250, 252))
    return image


def water():
    image = Image.new("RGB", (64, 128))
    d = ImageDraw.Draw(image)
    for y in range(128):
        v = 0.5 + 0.5 * math.sin(y / 128 * 4 * math.pi)
        d.line([(0, y), (64, y)], fill=(int(50 + 30 * v), int(110 + 40 * v), int(190 + 30 * v)))
    for i in range(10):
        x, y = (i * 23) % 56, (i * 37) % 120
        d.line([(x, y), (x + 8, y)], fill=(200, 230, 255))
    return image


STATE_COLOURS = [(140, 140, 140), (90, 200, 90), (90, 140, 220), (240, 200, 40), (200, 205, 215), (235, 140, 50)]


def button_icons():
    image = Image.new("RGBA", (BUTTON_W * 6, BUTTON_H * 2), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for kind in range(2):
        for state, colour in enumerate(STATE_COLOURS):
            x, y = state * BUTTON_W, kind * BUTTON_H
            # A signpost: a pole and a round board (type 1 a square one).
            d.rectangle([x + 16, y + 30, x + 20, y + 46], fill=(110, 75, 40, 255))
            box = [x + 4, y + 8, x + 32, y + 36]
            if kind == 0:
                d.ellipse(box, fill=colour + (255,), outline=(60, 40, 20, 255), width=2)
            else:
                d.rounded_rectangle(box, radius=5, fill=colour + (255,), outline=(60, 40, 20, 255), width=2)
            cx, cy = x + 18, y + 22
            if state == 0:  # a padlock
                d.rectangle([cx - 6, cy - 2, cx + 6, cy + 7], fill=(70, 70, 70, 255))
                d.arc([cx - 5, cy - 9, cx + 5, cy + 3], 180, 360, fill=(70, 70, 70, 255), width=2)
            elif state == 1:  # an arrow: play
                d.polygon([(cx - 5, cy - 7), (cx - 5, cy + 7), (cx + 7, cy)], fill=(255, 255, 255, 255))
            elif state == 2:  # a tick
                d.line([(cx - 7, cy), (cx - 2, cy + 6), (cx + 8, cy - 6)], fill=(255, 255, 255, 255), width=3)
            elif state in (3, 4):  # a cup
                cup = (160, 110, 0, 255) if state == 3 else (110, 110, 120, 255)
                d.polygon([(cx - 7, cy - 7), (cx + 7, cy - 7), (cx + 4, cy + 2), (cx - 4, cy + 2)], fill=cup)
                d.rectangle([cx - 1, cy + 2, cx + 1, cy + 6], fill=cup)
                d.rectangle([cx - 5, cy + 6, cx + 5, cy + 8], fill=cup)
            else:  # a cart: goods to buy first
                d.rectangle([cx - 7, cy - 5, cx + 6, cy + 3], outline=(255, 255, 255, 255), width=2)
                d.ellipse([cx - 6, cy + 4, cx - 2, cy + 8], fill=(255, 255, 255, 255))
                d.ellipse([cx + 2, cy + 4, cx + 6, cy + 8], fill=(255, 255, 255, 255))
    return image


def selections():
    image = Image.new("RGBA", (BUTTON_W * 2, BUTTON_H), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.ellipse([1, 5, BUTTON_W - 2, 39], outline=(255, 255, 180, 255), width=3)
    d.ellipse([BUTTON_W + 1, 5, 2 * BUTTON_W - 2, 39], outline=(255, 220, 60, 255), width=3)
    return image


def menu_buttons():
    image = Image.new("RGBA", (MENU_W * 2, MENU_H * 4), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for col, (name, caption, _, _) in enumerate(MENU_BUTTONS):
        for row, colour in enumerate(((170, 120, 60), (200, 150, 80), (140, 95, 45), (150, 150, 150))):
            x, y = col * MENU_W, row * MENU_H
            d.rounded_rectangle([x + 2, y + 2 + (2 if row == 2 else 0), x + MENU_W - 3, y + MENU_H - 3], radius=10,
                                fill=colour + (255,), outline=(80, 50, 20, 255), width=2)
    return image


def item_icons():
    image = Image.new("RGBA", (CELL_W * 10, CELL_H * 3), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    for i in range(30):
        x, y = (i % 10) * CELL_W, (i // 10) * CELL_H
        kind = i % 6
        if i == 28:  # the first scenery: a heap of stones
            for k, (dx, dy, r) in enumerate(((20, 44, 14), (40, 46, 12), (30, 32, 12))):
                d.ellipse([x + dx - r, y + dy - r, x + dx + r, y + dy + r], fill=(130, 125, 120, 255),
                          outline=(80, 80, 80, 255))
        elif i == 29:  # and a fallen tree
            d.rectangle([x + 6, y + 40, x + 58, y + 48], fill=(110, 75, 40, 255))
            d.ellipse([x + 36, y + 24, x + 62, y + 52], fill=(80, 120, 60, 255))
        elif i == MILL_ITEM:  # the mills' towers (their sails turn on their own), the tallest behind
            for corners in sorted(SAILS, key=lambda c: sail_hub(c)[1]):
                hx, hy = sail_hub(corners)
                hx, hy = hx - MILL_PLACE[0] + x, hy - MILL_PLACE[1] + y
                top, foot = hy - 8, y + CELL_H - 2
                half = 7 if hy < MILL_PLACE[1] + 40 else 6
                d.polygon([(hx - half - 5, foot), (hx + half + 5, foot), (hx + half, top), (hx - half, top)],
                          fill=(230, 220, 200, 255), outline=(120, 100, 80, 255))
                d.polygon([(hx - half - 3, top + 2), (hx + half + 3, top + 2), (hx, top - 10)], fill=(170, 60, 50, 255))
                d.rectangle([hx - 3, foot - 10, hx + 3, foot], fill=(120, 80, 40, 255))
        elif kind == 0:  # a tree
            d.rectangle([x + 28, y + 36, x + 36, y + 62], fill=(110, 75, 40, 255))
            d.ellipse([x + 10, y + 4, x + 54, y + 44], fill=(50 + 4 * i, 140, 60, 255))
        elif kind == 1:  # a house
            d.rectangle([x + 12, y + 30, x + 52, y + 62], fill=(230, 200, 150, 255), outline=(120, 90, 60, 255))
            d.polygon([(x + 6, y + 32), (x + 58, y + 32), (x + 32, y + 8)], fill=(180, 60 + 3 * i, 50, 255))
            d.rectangle([x + 28, y + 46, x + 36, y + 62], fill=(120, 80, 40, 255))
        elif kind == 2:  # a haystack
            d.ellipse([x + 8, y + 20, x + 56, y + 62], fill=(230, 200, 90, 255), outline=(170, 140, 50, 255))
        elif kind == 3:  # a fence and flowers
            for k in range(5):
                d.rectangle([x + 6 + k * 12, y + 30, x + 10 + k * 12, y + 58], fill=(150, 110, 70, 255))
            d.rectangle([x + 4, y + 38, x + 60, y + 42], fill=(150, 110, 70, 255))
            for k in range(4):
                d.ellipse([x + 10 + k * 13, y + 50, x + 18 + k * 13, y + 58], fill=(240, 90 + 30 * k, 140, 255))
        elif kind == 4:  # a well
            d.ellipse([x + 14, y + 40, x + 50, y + 60], fill=(140, 140, 150, 255), outline=(90, 90, 100, 255))
            d.rectangle([x + 16, y + 14, x + 20, y + 48], fill=(110, 75, 40, 255))
            d.rectangle([x + 44, y + 14, x + 48, y + 48], fill=(110, 75, 40, 255))
            d.polygon([(x + 10, y + 16), (x + 54, y + 16), (x + 32, y + 2)], fill=(160, 70, 50, 255))
        else:  # a barn
            d.rectangle([x + 6, y + 26, x + 58, y + 62], fill=(170, 50, 40, 255), outline=(100, 30, 20, 255))
            d.polygon([(x + 2, y + 28), (x + 62, y + 28), (x + 32, y + 6)], fill=(120, 40, 30, 255))
            d.rectangle([x + 24, y + 40, x + 40, y + 62], fill=(240, 230, 200, 255))
    return image


def wheel():
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.ellipse([4, 4, 60, 60], outline=(110, 75, 40, 255), width=5)
    for k in range(8):
        a = k * math.pi / 4
        d.line([(32, 32), (32 + 28 * math.cos(a), 32 + 28 * math.sin(a))], fill=(130, 90, 50, 255), width=4)
    d.ellipse([26, 26, 38, 38], fill=(90, 60, 40, 255))
    return image


FLY = 96  # a butterfly's frame; the map draws them at a quarter to 0.4 of it


def butterflies():
    image = Image.new("RGBA", (FLY * 8, FLY * 3), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    colours = [(240, 160, 40), (120, 160, 250), (240, 110, 180)]
    u = FLY / 32
    for row, colour in enumerate(colours):
        for frame in range(8):
            x, y = frame * FLY, row * FLY
            open_ = abs(math.cos(frame * math.pi / 8))  # frame 0 open, wings beat
            w = (4 + 10 * open_) * u
            c = x + 16 * u
            d.ellipse([c - w, y + 6 * u, c, y + 16 * u], fill=colour + (255,), outline=(60, 40, 30, 255), width=2)
            d.ellipse([c, y + 6 * u, c + w, y + 16 * u], fill=colour + (255,), outline=(60, 40, 30, 255), width=2)
            d.ellipse([c - w * 0.7, y + 15 * u, c, y + 24 * u], fill=colour + (255,), outline=(60, 40, 30, 255), width=2)
            d.ellipse([c, y + 15 * u, c + w * 0.7, y + 24 * u], fill=colour + (255,), outline=(60, 40, 30, 255), width=2)
            d.line([(c, y + 6 * u), (c, y + 25 * u)], fill=(40, 30, 30, 255), width=int(2 * u))
    return image


# Where the nine would graze; 0-2 wait for item 29 to go, 6-8 leave when
# the mill comes. They stand on the free ground nearest.
ANIMALS_WISHED = [(60, 600), (130, 640), (200, 610), (880, 140), (950, 180), (360, 660), (560, 640), (620, 660),
                  (690, 645)]


# How far out of its burrow an animal is, frame by frame: it peeks, comes
# out, looks round and goes back down.
EMERGE = (0.25, 0.55, 0.85, 1.0, 1.0, 1.0, 0.7, 0.35)


def rabbit(d, fur, inner):
    d.ellipse([12, 24, 36, 46], fill=fur, outline=(70, 60, 55, 255))
    d.ellipse([16, 0, 22, 18], fill=fur, outline=(70, 60, 55, 255))
    d.ellipse([26, 0, 32, 18], fill=fur, outline=(70, 60, 55, 255))
    d.ellipse([18, 3, 20, 15], fill=inner)
    d.ellipse([28, 3, 30, 15], fill=inner)
    d.ellipse([15, 11, 33, 29], fill=fur, outline=(70, 60, 55, 255))
    d.ellipse([19, 17, 22, 20], fill=(30, 25, 25, 255))
    d.ellipse([26, 17, 29, 20], fill=(30, 25, 25, 255))
    d.ellipse([22, 22, 26, 25], fill=inner)


def mole(d):
    fur = (70, 62, 60, 255)
    d.ellipse([11, 14, 37, 46], fill=fur, outline=(40, 35, 35, 255))
    d.ellipse([19, 20, 29, 28], fill=(235, 150, 150, 255))
    d.ellipse([16, 16, 19, 19], fill=(20, 20, 20, 255))
    d.ellipse([29, 16, 32, 19], fill=(20, 20, 20, 255))
    for px in (10, 32):
        d.ellipse([px, 30, px + 7, 37], fill=(235, 170, 160, 255))


def animals():
    """Three creatures that come out of their burrows (a grey rabbit, a
    mole, a white rabbit), 8 frames each; nothing shows below the ground."""
    image = Image.new("RGBA", (ANIMAL * len(EMERGE), ANIMAL * 3), (0, 0, 0, 0))
    for row in range(3):
        for frame, out in enumerate(EMERGE):
            creature = Image.new("RGBA", (ANIMAL, ANIMAL), (0, 0, 0, 0))
            d = ImageDraw.Draw(creature)
            if row == 1:
                mole(d)
            else:
                rabbit(d, ((150, 140, 130, 255), (250, 250, 245, 255))[row // 2], (230, 160, 160, 255))
            sunk = Image.new("RGBA", (ANIMAL, ANIMAL), (0, 0, 0, 0))
            sunk.paste(creature, (0, round((1.0 - out) * 34)))
            ImageDraw.Draw(sunk).rectangle([0, GROUND, ANIMAL, ANIMAL], fill=(0, 0, 0, 0))
            # The burrow's near lip in front of the body.
            ImageDraw.Draw(sunk).chord([12, GROUND - 4, 36, GROUND + 4], 0, 180, fill=(45, 32, 22, 255))
            image.paste(sunk, (frame * ANIMAL, row * ANIMAL))
    return image


# The race board's rows are drawn at fixed offsets from a row's corner: its
# face's frame at (22, 8), the bar's frame at (13, 21), the bar at (32, 28)
# growing right up to 145 pixels; the separator under row i at (86, 43 + 50 i)
# from the board's corner, the rows 51 apart. The pictures below keep to
# their own parts of a row: the face above the start of the bar, the bar's
# frame around the bar, the separator between the rows.
RACE_ROW = 51
RACE_FACE = (40, 19)          # a face's frame; the face sits above the bar (which starts 20 below the frame)
RACE_TRACK = (168, 21)        # the bar's frame, drawn 19 left of and 7 above the bar
RACE_BAR = (145, 12)
RACE_SEPARATOR = 144         # the separator's line, drawn 86 right of the board's corner, under the bar's frame


MONEY_PLATE = (0, 300, 296, 418)


def board():
    """The race board's backdrop per phase (5, 3, 2 rows) along the top: a
    plate around the rows, which stand 50 pixels right of the board's
    corner; under them the money board's plate (MONEY_PLATE)."""
    image = Image.new("RGBA", (300 * 3, 420), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    plate = dict(radius=12, fill=(240, 225, 185, 235), outline=(120, 80, 40, 255), width=3)
    for phase, rows in enumerate((5, 3, 2)):
        x = phase * 300
        d.rounded_rectangle([x + 50, 2, x + 262, 14 + RACE_ROW * rows], **plate)
    left, top, right, bottom = MONEY_PLATE
    d.rounded_rectangle([left + 2, top + 2, right - 2, bottom - 2], **plate)
    return image


def board_parts():
    """The race board's five faces (frames of 40 x 19 at the top), its bar
    (at y 44) and the bar's frame (at y 60), the separator (at y 81); the
    money board's bar (at y 90) and its frame (at y 106)."""
    image = Image.new("RGBA", (256, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    faces = [(220, 80, 80), (80, 160, 220), (90, 190, 90), (200, 150, 60), (160, 90, 200)]
    fw, fh = RACE_FACE
    for i, c in enumerate(faces):  # a round face over the bar's start, in its runner's colour
        x = i * fw + 8
        d.ellipse([x, 0, x + fh - 1, fh - 1], fill=(245, 210, 170, 255), outline=c + (255,), width=3)
        d.point([(x + 6, 7), (x + 7, 7), (x + 11, 7), (x + 12, 7)], fill=(30, 30, 30, 255))
        d.arc([x + 5, 6, x + 13, 14], 30, 150, fill=(30, 30, 30, 255), width=1)
    bw, bh = RACE_BAR
    d.rectangle([0, 44, bw - 1, 44 + bh - 1], fill=(230, 90, 40, 255))
    tw, th = RACE_TRACK
    # The bar lies at (19, 7) of its frame: two pixels of frame around it.
    d.rounded_rectangle([16, 60 + 5, 19 + bw + 2, 60 + 7 + bh + 1], radius=4, fill=(90, 60, 30, 255))
    # The separator is drawn 2 under a row's bar frame: its line 5 lower, midway to the next row.
    d.rectangle([0, 86, RACE_SEPARATOR - 1, 88], fill=(150, 110, 60, 255))
    d.rectangle([0, 90, 152, 103], fill=(240, 190, 40, 255))       # the money bar, 153 x 14
    d.rounded_rectangle([0, 106, 160, 127], radius=6, fill=(90, 60, 30, 255))  # its frame, 4 around it
    return image


def hint_parts():
    """The tick over a bought good, then for 1 to 5 steps one strip per
    step: as many pips as steps, those up to the step filled ("MapHint.lua"
    lists the same rectangles)."""
    image = Image.new("RGBA", (80, 24 + 16 * 15), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.line([(3, 12), (9, 20), (21, 4)], fill=(40, 150, 40, 255), width=4)
    index = 0
    for steps in range(1, 6):
        for step in range(steps):
            y = 24 + 16 * index
            index += 1
            for k in range(steps):
                box = [k * 14 + 1, y + 1, k * 14 + 12, y + 12]
                d.rectangle(box, fill=(230, 170, 40, 255) if k <= step else (230, 220, 200, 255),
                            outline=(92, 56, 24, 255))
    return image


ITEMS, TAKEN = item_places()
ANIMALS = animal_places(ANIMALS_WISHED, TAKEN)


IMAGES = {
    "map_hint_parts.png": hint_parts,
    "map_background.png": background,
    "map_sky.jpg": sky,
    "map_water.jpg": water,
    "map_buttons.png": button_icons,
    "map_selection.png": selections,
    "map_menu_buttons.png": menu_buttons,
    "map_items.png": item_icons,
    "map_whell.png": wheel,
    "map_fly.png": butterflies,
    "map_animals.png": animals,
    "competeboard.png": board,
    "competeboard_parts.png": board_parts,
}


def lua_layout():
    out = ["-- The level map's layout, written with its pictures by tools/map/make_map_art.py.",
           'background = { Image = "map_background.png", SrcRect = {0, 0, 1024, 768}, Pos = {0, 0} }',
           'sky = { Image = "map_sky.jpg", SrcRect = {0, 0, 512, 128}, MoveUV = {0.004, 0},',
           '        DrawScale = { {0, 0, 1024, %d, 0} } }' % (SKY_BOTTOM + 60),
           'button_selection = { Image = "map_selection.png", SrcRect = {0, 0, %d, %d} }' % (BUTTON_W, BUTTON_H),
           'cup_selection = { Image = "map_selection.png", SrcRect = {%d, 0, %d, %d} }' % (BUTTON_W, 2 * BUTTON_W, BUTTON_H),
           'button_icons = { Image = "map_buttons.png", SrcRect = {0, 0, %d, %d},' % (6 * BUTTON_W, 2 * BUTTON_H),
           '                 Animation = { FramesCols = 6, FramesRows = 2 } }',
           'item_icons = { Image = "map_items.png", SrcRect = {0, 0, %d, %d},' % (10 * CELL_W, 3 * CELL_H),
           '               Animation = { FramesCols = 10, FramesRows = 3 } }']
    for name, rows in WATER.items():
        out.append('%s = { Image = "map_water.jpg", NumsCell = {2, %d}, SrcRect = {0, 0, 64, %d} }'
                   % (name, len(rows), 64 * len(rows)))
    out.append("menu_buttons = {\n  Pos = {0, 0},")
    for i, (name, caption, x, y) in enumerate(MENU_BUTTONS):
        sx = i * MENU_W
        rects = ["{%d, %d, %d, %d}" % (sx, r * MENU_H, sx + MENU_W, (r + 1) * MENU_H) for r in range(4)]
        text = '{ Font = "font01.fnt", TextArea = {0, %d, %d, %d}, HAlign = "center", VAlign = "center" }'
        out.append('  %s = { Type = "Button", Name = "%s", Image = "map_menu_buttons.png", Pos = {%d, %d},'
                   % (caption.title().replace("_", ""), name, x, y))
        out.append('    Normal = %s, Over = %s, Pressed = %s, Disabled = %s, Caption = "%s",'
                   % (rects[0], rects[1], rects[2], rects[3], caption))
        out.append('    TextNormal = %s, TextOver = %s, TextPressed = %s, TextDisabled = %s },'
                   % (text % (0, MENU_W, MENU_H), text % (0, MENU_W, MENU_H), text % (2, MENU_W, MENU_H + 2),
                      text % (0, MENU_W, MENU_H)))
    out.append("}")
    out.append("-- One per level, level 1 first; Type picks the picture group.")
    out.append("buttons = {")
    for i, (x, y) in enumerate(BUTTONS):
        out.append("  { Pos = {%d, %d}, Type = %d }, -- level %d" % (x, y, 1 if (i + 1) % 10 == 0 else 0, i + 1))
    out.append("}")
    out.append("-- The scenery: 0 to 27 come with levels, 28 and 29 are the first scenery,")
    out.append("-- which goes. Effect 0 blinks, 1 wipes, 2 fades.")
    out.append("items = {")
    for i, (x, y) in enumerate(ITEMS):
        out.append("  { Pos = {%d, %d}, Z = %d, Effect = %d, TimeEffect = 1.5%s }, -- %d"
                   % (x, y, 1000 - y, item_effect(i), item_extra(i), i))
    out.append("}")
    return "\n".join(out) + "\n"


def item_effect(i):
    """Blink, wipe and fade by turns; but a wipe ends with nothing drawn, so
    only the going item wipes and the others of its turn fade in."""
    effect = i % 3
    return 2 if effect == 1 and i < 28 else effect


def item_extra(i):
    if i == MILL_ITEM:
        return ", AddFunctional = 2"
    if i == 28:
        return ", AddFunctional = 4"
    if i == 29:
        return ", AddFunctional = 5"
    return ""


def lua_fly():
    out = ["-- The map's butterflies: three looks, four flights."]
    for n in range(3):
        out.append('Butterfly%d = { Image = "map_fly.png", SrcRect = {0, %d, %d, %d},' % (n + 1, n * FLY, 8 * FLY, n * FLY + FLY))
        out.append('  Animation = { FramesCols = 8, FramesRows = 1 }, V = %d, A = 12, W = 3, LandingHeight = 24,'
                   % (40 + 5 * n))
        out.append("  FrameFly2 = { {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0} },")
        out.append("  FrameLanding2 = { {2, 0}, {4, 0}, {6, 0} }, FrameSit2 = { {7, 0}, {6, 0}, {7, 0}, {5, 0} },")
        out.append("  FrameOff2 = { {3, 0}, {1, 0} } }")
    spots = [[(400, 600, 1.0), (520, 690, 1.2), (700, 540, 1.0), (300, 520, 0.8)],
             [(840, 250, 0.8), (960, 300, 1.0), (760, 620, 1.2)],
             [(200, 700, 1.2), (420, 690, 1.2), (640, 700, 1.1), (90, 620, 1.0)],
             [(990, 500, 1.0), (880, 460, 0.9), (1000, 620, 1.1)]]
    for n, path in enumerate(spots):
        out.append("Path%d = { List2 = { %s } }" % (n + 1, ", ".join("{%d, %d, %.1f}" % p for p in path)))
    return "\n".join(out) + "\n"


def lua_animals():
    out = ["-- The map's animals: x, y (the frame's middle), sprite, pause, scale, active.",
           "-- 0 to 2 wait for the first scenery to go; 6 to 8 leave when the mill comes.",
           "AllObjects = {"]
    for i, (x, y) in enumerate(ANIMALS):
        out.append('  { %d, %d, "Animal%d", %d, 1, 1 },' % (x + ANIMAL // 2, y + ANIMAL // 2, i % 3, 3 + i % 3))
    out.append("}")
    for n in range(3):
        out.append('Animal%d = { Image = "map_animals.png", SrcRect = {0, %d, %d, %d},'
                   ' Animation = { FramesCols = %d, FramesRows = 1 } }'
                   % (n, n * ANIMAL, ANIMAL * len(EMERGE), n * ANIMAL + ANIMAL, len(EMERGE)))
    return "\n".join(out) + "\n"


def lua_board():
    return "\n".join([
        "-- The rival's boards: the race (a backdrop per phase, five faces, the bar)",
        "-- and the money board, whose target is the caption key of its first text.",
        'CompeteBoardMount = { Image = "competeboard.png", SrcRect = {0, 0, 900, 300},',
        "                      Animation = { FramesCols = 3, FramesRows = 1 } }",
        'EmulousIcons = { Image = "competeboard_parts.png", SrcRect = {0, 0, %d, %d},' % (5 * RACE_FACE[0], RACE_FACE[1]),
        "                 Animation = { FramesCols = 5, FramesRows = 1 } }",
        'JointBorder = { Image = "competeboard_parts.png", SrcRect = {0, 81, %d, 90} }' % RACE_SEPARATOR,
        'Progress = { Image = "competeboard_parts.png", SrcRect = {0, 44, %d, %d} }' % (RACE_BAR[0], 44 + RACE_BAR[1]),
        'ProgressMount = { Image = "competeboard_parts.png", SrcRect = {0, 60, %d, %d} }' % (RACE_TRACK[0], 60 + RACE_TRACK[1]),
        "-- The money board: the bar in its frame, the target right of them, the sum",
        "-- gathered under them.",
        "VoskProgressGui = {",
        '  Pos = {10, 10}, Image = "competeboard.png", SrcRect = {%d, %d, %d, %d},' % MONEY_PLATE,
        '  Title = { Type = "Text", Name = "VOSK_TITLE", Font = "font01.fnt", Caption = "vosk_money_title",',
        "    TextArea = {16, 8, 280, 34}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = \"center\", VAlign = \"center\" },",
        '  Mount = { Type = "Image", Name = "VOSK_MOUNT", Image = "competeboard_parts.png", Pos = {18, 44},',
        "    SrcRect = {0, 106, 161, 128} },",
        '  Bar = { Type = "Image", Name = "VOSK_PROGRESS", Image = "competeboard_parts.png", Pos = {22, 48},',
        "    SrcRect = {0, 90, 153, 104} },",
        '  Target = { Type = "Text", Name = "VOSK_MAX_MONEY_TEXT", Font = "font01.fnt", Caption = "30000",',
        "    TextArea = {188, 40, 284, 70}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = \"left\", VAlign = \"center\" },",
        '  Money = { Type = "Text", Name = "VOSK_CURRENT_MONEY_TEXT", Font = "font01.fnt", Caption = "",',
        "    TextArea = {16, 74, 280, 104}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = \"center\", VAlign = \"center\" },",
        "}",
    ]) + "\n"


TEXTS = {
    "map.lua": lua_layout,
    "map_fly.lua": lua_fly,
    "map_animal.lua": lua_animals,
    "competeboard.lua": lua_board,
}


def main(argv):
    return imagegen.run(argv, IMAGES, TEXTS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
