#!/usr/bin/python3
"""Draws the characters' demo art (see tools/imagegen.py for the command line).

pers_parts.png: the body parts of every family, one 128 x 32 row a family
in the order of make_pers_data.FAMILIES: body (24 x 28), head (24 x 24),
leg (10 x 18), arm (8 x 18), hat crown (28 x 16) and hat brim (32 x 10),
where make_pers_data.PARTS cuts them. The figure faces left. Each family
has its own clothes, skin and headwear, so the gardener, the worker boy,
the fairy, the thief and every buyer are told apart at a glance.

chardream.png: the thought bubble, 38 frames of 96 x 64 (8 a row): the
wished goods' pictures (from the table of goods, tools/goods/goods.py), an
angry face (6), a full storehouse (7), no water (8), each building's missing
inputs with a question mark (22..32), no way (33), a crown (34) and fear of
climbing, one to three marks (35..37).

mark.png: the ring under a character the player points at, 78 x 45.

dreamnum.png: the numbers in a buyer's bubble, frames of 40 x 18, 0 to 4:
the units promised on the left in the top row, "/" and the units wished on
the right in the row below, so that both drawn at one point read "2/3".

character_finger.png: a hand pointing down at a buyer who stopped, four
frames of 32 x 40 bobbing.

buyer_portraits.png: the fourteen buyer kinds' heads in kind order, 40 x 40
each, drawn from their figures' parts, for the HUD's strip.

thief_cage.png: the cage round a caught thief, frames of 100 x 80: for each
of the three cage levels a row of its bars (5, 4 and 3 frames) and a row of
its back, from nothing to a closed cage with a lock.

thief_bag.png: the bag a caught thief drops, ten frames of 60 x 64 from
closed and bouncing to open on gold coins; its foot at y = 46.

fairy_wings.png: a fairy's wings, three beats of 48 x 44 a row (spread,
half, folded), one row for the hired fairy and one for each fairy
building's, in make_pers_data.WING_ROWS order. The wings fan out from the
left edge, where they meet the back, and lean upwards.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

# The helpers imported below are read, not compiled into the source tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "goods"))
import goods  # noqa: E402
import imagegen  # noqa: E402
import make_pers_data as data  # noqa: E402

S = 4  # drawn larger and reduced, for smooth edges
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
INK = (40, 30, 25, 255)

# family -> skin, shirt, trousers, hat style, hat colour, hair, dress, wide
LOOKS = {
    "gardener": ((240, 196, 150), (70, 150, 60), (60, 80, 150), "straw", (235, 200, 90), (120, 70, 30), False, False),
    "boy": ((246, 204, 160), (70, 150, 230), (120, 80, 40), "cap", (40, 90, 200), (90, 50, 20), False, False),
    "fairy": ((252, 214, 190), (245, 140, 200), (252, 214, 190), "tiara", (250, 210, 60), (250, 220, 90), True, False),
    "thief": ((220, 180, 140), (60, 60, 72), (30, 30, 36), "beanie", (20, 20, 24), (20, 20, 20), False, False),
    "peasant": ((230, 180, 130), (150, 100, 50), (70, 120, 60), "flat", (110, 70, 30), (80, 50, 20), False, False),
    "girl": ((250, 210, 180), (250, 210, 60), (250, 210, 180), "bow", (230, 40, 60), (150, 80, 30), True, False),
    "prince": ((246, 206, 170), (60, 80, 200), (240, 240, 240), "crown", (250, 200, 40), (230, 190, 90), False, False),
    "sleeper": ((236, 196, 160), (170, 200, 250), (170, 200, 250), "nightcap", (240, 240, 255), (110, 80, 50), False, False),
    "general": ((230, 180, 140), (40, 110, 60), (30, 40, 80), "bicorne", (25, 25, 30), (200, 200, 200), False, False),
    "smelly": ((210, 190, 140), (120, 130, 50), (90, 70, 40), "ragged", (100, 90, 60), (70, 60, 40), False, False),
    "professor": ((240, 200, 170), (245, 245, 245), (80, 80, 90), "mortar", (20, 20, 30), (180, 180, 180), False, False),
    "musician": ((236, 190, 150), (210, 50, 50), (40, 40, 60), "beret", (120, 40, 160), (40, 30, 20), False, False),
    "fatb": ((240, 196, 160), (240, 140, 40), (90, 60, 40), "bowler", (30, 30, 30), (70, 40, 20), False, True),
    "princess": ((252, 216, 196), (250, 150, 200), (252, 216, 196), "tiara", (250, 215, 60), (250, 220, 120), True, False),
    "fat": ((230, 186, 150), (120, 150, 90), (80, 70, 50), "none", (0, 0, 0), (60, 40, 30), False, True),
    "countess": ((250, 220, 200), (130, 50, 150), (250, 220, 200), "feather", (90, 20, 110), (60, 30, 20), True, False),
    "grandma": ((240, 206, 180), (150, 150, 160), (240, 206, 180), "bun", (225, 225, 230), (225, 225, 230), True, False),
    "monster": ((120, 200, 90), (90, 160, 70), (70, 130, 60), "none", (0, 0, 0), (50, 110, 40), False, True),
}


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def darker(colour, k=0.6):
    return tuple(int(c * k) for c in colour[:3]) + (255,)


def box(d, x0, y0, x1, y1, fill, radius=2):
    d.rounded_rectangle([x0 * S, y0 * S, x1 * S, y1 * S], radius=radius * S, fill=rgba(fill),
                        outline=darker(fill), width=S)


def draw_body(d, look):
    skin, shirt, _, _, _, _, dress, wide = look
    half = 10 if wide else 7
    if dress:
        # A dress flaring from the shoulders to the hips.
        d.polygon([(5 * S, 27 * S), (19 * S, 27 * S), (16 * S, 5 * S), (8 * S, 5 * S)], fill=rgba(shirt),
                  outline=darker(shirt))
        d.line([(8 * S, 22 * S), (16 * S, 22 * S)], fill=darker(shirt, 0.8), width=S)
    else:
        box(d, 12 - half, 5, 12 + half, 27, shirt, 4 if wide else 3)
        d.line([(12 * S, 8 * S), (12 * S, 25 * S)], fill=darker(shirt, 0.8), width=S)
        d.rectangle([(12 - half) * S, 22 * S, (12 + half) * S, 24 * S], fill=darker(shirt, 0.5))
    d.ellipse([10 * S, 2 * S, 14 * S, 7 * S], fill=rgba(skin))


def draw_head(d, look, family):
    skin, _, _, _, _, hair, _, _ = look
    d.ellipse([4 * S, 3 * S, 20 * S, 21 * S], fill=rgba(skin), outline=darker(skin), width=S)
    # Hair at the back of the head (the figure looks left).
    d.pieslice([4 * S, 2 * S, 21 * S, 19 * S], 250, 40, fill=rgba(hair))
    if family in ("girl", "princess"):
        d.ellipse([16 * S, 10 * S, 23 * S, 20 * S], fill=rgba(hair))
    if family == "grandma":
        d.ellipse([14 * S, 2 * S, 22 * S, 10 * S], fill=rgba(hair))
    # Nose, eye and mouth on the left.
    d.ellipse([2 * S, 11 * S, 6 * S, 15 * S], fill=rgba(skin), outline=darker(skin), width=S)
    d.ellipse([7 * S, 8 * S, 10 * S, 11 * S], fill=INK)
    d.line([(7 * S, 17 * S), (10 * S, 17 * S)], fill=INK, width=S)
    if family == "thief":
        d.rectangle([4 * S, 7 * S, 17 * S, 11 * S], fill=(15, 15, 15, 255))
        d.ellipse([7 * S, 8 * S, 10 * S, 10 * S], fill=(250, 250, 250, 255))
    if family == "professor":
        d.ellipse([5 * S, 7 * S, 11 * S, 12 * S], outline=INK, width=S)
    if family in ("general", "peasant", "smelly"):
        d.line([(4 * S, 14 * S), (9 * S, 14 * S)], fill=darker(look[5]), width=2 * S)
    if family == "smelly":
        for k in range(3):
            x = 17 + 2 * k
            d.arc([x * S, 0, (x + 3) * S, 6 * S], 180, 360, fill=(110, 150, 40, 255), width=S)


def draw_leg(d, look):
    _, _, trousers, _, _, _, _, _ = look
    box(d, 2, 0, 8, 15, trousers, 2)
    d.rounded_rectangle([0, 13 * S, 8 * S, 17 * S], radius=S, fill=(60, 40, 25, 255))


def draw_arm(d, look):
    skin, shirt, _, _, _, _, _, _ = look
    box(d, 1, 0, 7, 13, shirt, 2)
    d.ellipse([1 * S, 11 * S, 7 * S, 17 * S], fill=rgba(skin), outline=darker(skin), width=S)


def draw_hat(d, look, crown, fresh=False):
    _, _, _, style, colour, _, _, _ = look
    if fresh:
        # A new hat: brighter, with a glint.
        colour = tuple(min(255, int(v + (255 - v) * 0.35)) for v in colour[:3])
    c = rgba(colour)
    edge = darker(colour)
    if style == "none":
        return
    if crown:
        # 28 x 16; the head's top is near the bottom edge.
        if style == "straw":
            d.rounded_rectangle([7 * S, 4 * S, 21 * S, 14 * S], radius=3 * S, fill=c, outline=edge, width=S)
            d.rectangle([7 * S, 10 * S, 21 * S, 12 * S], fill=(200, 60, 40, 255))
        elif style == "cap":
            d.pieslice([6 * S, 5 * S, 22 * S, 21 * S], 180, 360, fill=c, outline=edge, width=S)
        elif style == "tiara":
            d.polygon([(8 * S, 14 * S), (10 * S, 7 * S), (12 * S, 12 * S), (14 * S, 5 * S), (16 * S, 12 * S),
                       (18 * S, 7 * S), (20 * S, 14 * S)], fill=c, outline=edge)
        elif style == "crown":
            d.polygon([(6 * S, 15 * S), (6 * S, 5 * S), (10 * S, 10 * S), (14 * S, 3 * S), (18 * S, 10 * S),
                       (22 * S, 5 * S), (22 * S, 15 * S)], fill=c, outline=edge)
        elif style == "beanie":
            d.pieslice([6 * S, 4 * S, 22 * S, 24 * S], 180, 360, fill=c, outline=(70, 70, 80, 255), width=S)
        elif style == "flat":
            d.rounded_rectangle([6 * S, 8 * S, 22 * S, 14 * S], radius=2 * S, fill=c, outline=edge, width=S)
        elif style == "bow":
            d.polygon([(14 * S, 11 * S), (20 * S, 6 * S), (20 * S, 15 * S)], fill=c, outline=edge)
            d.polygon([(14 * S, 11 * S), (26 * S, 7 * S), (26 * S, 14 * S)], fill=c, outline=edge)
        elif style == "nightcap":
            d.polygon([(6 * S, 15 * S), (22 * S, 15 * S), (26 * S, 2 * S)], fill=c, outline=(90, 120, 200, 255))
            d.ellipse([23 * S, 0, 28 * S, 5 * S], fill=(90, 120, 200, 255))
        elif style == "bicorne":
            d.chord([1 * S, 2 * S, 27 * S, 26 * S], 180, 360, fill=c, outline=(200, 170, 60, 255), width=S)
        elif style == "ragged":
            d.polygon([(6 * S, 15 * S), (8 * S, 6 * S), (13 * S, 8 * S), (17 * S, 4 * S), (22 * S, 15 * S)], fill=c,
                      outline=edge)
        elif style == "mortar":
            d.rectangle([9 * S, 9 * S, 19 * S, 15 * S], fill=c)
            d.polygon([(2 * S, 8 * S), (14 * S, 4 * S), (26 * S, 8 * S), (14 * S, 12 * S)], fill=c)
            d.line([(14 * S, 8 * S), (24 * S, 14 * S)], fill=(240, 200, 40, 255), width=S)
        elif style == "beret":
            d.ellipse([5 * S, 6 * S, 25 * S, 15 * S], fill=c, outline=edge, width=S)
        elif style == "bowler":
            d.pieslice([7 * S, 3 * S, 21 * S, 25 * S], 180, 360, fill=c, outline=(90, 90, 90, 255), width=S)
        elif style == "feather":
            d.rounded_rectangle([8 * S, 8 * S, 20 * S, 15 * S], radius=2 * S, fill=c, outline=edge, width=S)
            d.ellipse([16 * S, 0, 27 * S, 10 * S], fill=(250, 250, 250, 255), outline=(180, 180, 180, 255), width=S)
        elif style == "bun":
            d.ellipse([14 * S, 6 * S, 24 * S, 15 * S], fill=c, outline=(170, 170, 180, 255), width=S)
        return
    # The brim, 32 x 10, drawn over the crown's lower edge.
    if style == "straw":
        d.ellipse([0, 2 * S, 32 * S, 8 * S], fill=c, outline=edge, width=S)
    elif style == "cap":
        d.chord([0, 3 * S, 18 * S, 9 * S], 180, 360, fill=c, outline=edge, width=S)
    elif style in ("flat", "ragged", "feather", "bowler"):
        d.ellipse([5 * S, 4 * S, 27 * S, 8 * S], fill=c, outline=edge, width=S)


# A worker boy's shirt and cap by his building: the hired boy's look in the
# building's colours.
BOY_COLOURS = {
    "miller": ((240, 240, 235), (200, 200, 190)),
    "juicer": ((250, 150, 40), (220, 110, 20)),
    "tomat": ((220, 50, 50), (170, 30, 30)),
    "baker": ((250, 250, 250), (230, 200, 150)),
    "sunflower": ((250, 210, 40), (120, 160, 40)),
    "packer": ((150, 110, 70), (90, 60, 30)),
}


def part_rows():
    """(family, look) of every row: the families, then each building's boy."""
    rows = [(family, LOOKS[family]) for family, _, _ in data.FAMILIES]
    skin, _, trousers, hat, _, hair, dress, wide = LOOKS["boy"]
    for _, label, _, _ in data.BOY_KINDS:
        shirt, cap = BOY_COLOURS[label]
        rows.append(("boy", (skin, shirt, trousers, hat, cap, hair, dress, wide)))
    return rows


def parts():
    rows = len(part_rows())
    big = Image.new("RGBA", (128 * S, data.ROW_HEIGHT * rows * S), (0, 0, 0, 0))
    for row, (family, look) in enumerate(part_rows()):
        for part, ((x, y, w, h), _) in data.PARTS.items():
            piece = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
            d = ImageDraw.Draw(piece)
            if part == "Body":
                draw_body(d, look)
            elif part == "Head":
                draw_head(d, look, family)
            elif part == "Leg":
                draw_leg(d, look)
            elif part == "Arm":
                draw_arm(d, look)
            else:
                for frame in range(data.HAT_FRAMES):
                    hat = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
                    draw_hat(ImageDraw.Draw(hat), look, part == "Hat01", frame > 0)
                    if frame > 0 and look[3] != "none":
                        ImageDraw.Draw(hat).ellipse([w * S // 2 - 2 * S, h * S // 2 - 2 * S, w * S // 2, h * S // 2],
                                                    fill=(255, 255, 240, 255))
                    big.paste(hat, (x * S, (row * data.ROW_HEIGHT + y + frame * h) * S))
                continue
            big.paste(piece, (x * S, (row * data.ROW_HEIGHT + y) * S))
    return big.resize((128, data.ROW_HEIGHT * rows), Image.LANCZOS)


# ---- thought bubbles ----

W, H = data.DREAM_W, data.DREAM_H
# Bubble frame -> wished good, as the buyers number them.
DREAM_GOODS = {0: 84, 1: 85, 2: 86, 3: 88, 4: 98, 5: 104, 9: 122, 10: 110, 11: 113, 12: 118, 13: 107, 14: 92,
               15: 87, 16: 89, 17: 115, 18: 95, 19: 101, 20: 119, 21: 114}
# Frame -> the building whose worker misses its inputs, as the buildings
# number their thoughts.
DREAM_INPUTS = {22: "OilB", 23: "TomatoB", 24: "Juicer", 25: "Mill", 26: "Bakery", 27: "Packing", 28: "SandwichB",
                29: "FriedPotatoesB", 30: "Roaster", 31: "Confectionery", 32: "DoughB"}
RED = (210, 30, 30, 255)


def font(size):
    return ImageFont.truetype(BOLD, size * S)


def good_picture(code, side):
    """The good's picture, side x side pixels of the bubble."""
    return goods.picture(code, side * S, side * S)


def centred_text(d, text, cx, cy, size, fill):
    f = font(size)
    b = d.textbbox((0, 0), text, font=f)
    d.text((cx * S - (b[2] - b[0]) / 2 - b[0], cy * S - (b[3] - b[1]) / 2 - b[1]), text, font=f, fill=fill)


def bubble(d):
    """A rounded bubble whose lower right holds a buyer's count, drawn at
    (49, 36) of the frame ("dreamnum.png"); the wish stands left of it."""
    outline = (60, 60, 70, 255)
    d.rounded_rectangle([2 * S, 1 * S, 93 * S, 55 * S], radius=16 * S, fill=(255, 255, 255, 240), outline=outline,
                        width=2 * S)
    d.ellipse([30 * S, 55 * S, 37 * S, 60 * S], fill=(255, 255, 255, 240), outline=outline, width=S)
    d.ellipse([25 * S, 59 * S, 29 * S, 63 * S], fill=(255, 255, 255, 240), outline=outline, width=S)


def cross(d, x0, y0, x1, y1):
    d.line([(x0 * S, y0 * S), (x1 * S, y1 * S)], fill=RED, width=3 * S)
    d.line([(x0 * S, y1 * S), (x1 * S, y0 * S)], fill=RED, width=3 * S)


def dream_frame(frame):
    img = Image.new("RGBA", (W * S, H * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    bubble(d)
    if frame in DREAM_GOODS:
        # Up and left, clear of the count a buyer shows beside it.
        img.alpha_composite(good_picture(DREAM_GOODS[frame], 38), (16 * S, 5 * S))
    elif frame in DREAM_INPUTS:
        inputs = goods.BUILDING_BY_NAME[DREAM_INPUTS[frame]].inputs
        side = 36 if len(inputs) == 1 else 30
        left = 43 - (side + 2) * len(inputs) // 2
        for k, code in enumerate(inputs):
            img.alpha_composite(good_picture(code, side), ((left + (side + 2) * k) * S, (27 - side // 2) * S))
        centred_text(d, "?", left + (side + 2) * len(inputs) + 6, 27, 18, RED)
    elif frame == 6:
        d.ellipse([32 * S, 8 * S, 64 * S, 42 * S], fill=(240, 90, 60, 255), outline=INK, width=S)
        d.line([(38 * S, 17 * S), (45 * S, 21 * S)], fill=INK, width=2 * S)
        d.line([(58 * S, 17 * S), (51 * S, 21 * S)], fill=INK, width=2 * S)
        d.arc([40 * S, 28 * S, 56 * S, 40 * S], 200, 340, fill=INK, width=2 * S)
    elif frame == 7:
        d.polygon([(30 * S, 22 * S), (48 * S, 8 * S), (66 * S, 22 * S)], fill=(170, 60, 40, 255))
        d.rectangle([33 * S, 22 * S, 63 * S, 44 * S], fill=(150, 96, 52, 255), outline=INK, width=S)
        centred_text(d, "FULL", 48, 33, 9, (255, 255, 255, 255))
    elif frame == 8:
        d.polygon([(36 * S, 14 * S), (60 * S, 14 * S), (56 * S, 42 * S), (40 * S, 42 * S)], fill=(90, 150, 240, 255),
                  outline=INK)
        d.arc([38 * S, 6 * S, 58 * S, 24 * S], 180, 360, fill=INK, width=S)
        cross(d, 32, 10, 64, 44)
    elif frame == 33:
        d.ellipse([30 * S, 7 * S, 66 * S, 43 * S], fill=RED)
        d.rectangle([36 * S, 21 * S, 60 * S, 29 * S], fill=(255, 255, 255, 255))
    elif frame == 34:
        d.polygon([(32 * S, 40 * S), (32 * S, 14 * S), (40 * S, 26 * S), (48 * S, 10 * S), (56 * S, 26 * S),
                   (64 * S, 14 * S), (64 * S, 40 * S)], fill=(250, 210, 60, 255), outline=INK)
    elif 35 <= frame <= 37:
        marks = frame - 34
        for k in range(marks):
            centred_text(d, "!", 48 - 9 * (marks - 1) + 18 * k, 26, 22, RED)
    else:
        # Frames no one shows: a plain question.
        centred_text(d, "?", 48, 26, 20, INK)
    return img.resize((W, H), Image.LANCZOS)


def chardream():
    columns = data.DREAM_COLUMNS
    rows = (data.DREAM_FRAMES + columns - 1) // columns
    sheet = Image.new("RGBA", (W * columns, H * rows), (0, 0, 0, 0))
    for frame in range(data.DREAM_FRAMES):
        sheet.paste(dream_frame(frame), ((frame % columns) * W, (frame // columns) * H))
    return sheet


def mark():
    big = Image.new("RGBA", (78 * S, 45 * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    d.ellipse([2 * S, 8 * S, 76 * S, 43 * S], outline=(255, 230, 80, 255), width=4 * S)
    d.ellipse([8 * S, 13 * S, 70 * S, 38 * S], outline=(255, 255, 220, 160), width=2 * S)
    return big.resize((78, 45), Image.LANCZOS)


def dreamnum():
    w, h, n = data.NUM_W, data.NUM_H, data.NUM_FRAMES
    big = Image.new("RGBA", (w * n * S, 2 * h * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    for k in range(n):
        centred_text(d, str(k), w * k + 12, h / 2, 12, (30, 110, 30, 255))
        centred_text(d, "/%d" % k, w * k + 26, h + h / 2, 12, INK)
    return big.resize((w * n, 2 * h), Image.LANCZOS)


def finger():
    frames, w, h = 4, 32, 40
    big = Image.new("RGBA", (w * frames * S, h * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    skin = (250, 214, 180)
    for k in range(frames):
        x0, dy = w * k, 3 * math.sin(math.pi * k / 2)
        top = 4 + dy
        d.rounded_rectangle([(x0 + 9) * S, top * S, (x0 + 23) * S, (top + 16) * S], radius=4 * S, fill=rgba(skin),
                            outline=INK, width=S)
        d.rounded_rectangle([(x0 + 13) * S, (top + 14) * S, (x0 + 19) * S, (top + 32) * S], radius=3 * S,
                            fill=rgba(skin), outline=INK, width=S)
    return big.resize((w * frames, h), Image.LANCZOS)


# The buyer kinds in kind order (149 wears the smelly one's clothes).
PORTRAIT_FAMILIES = ["peasant", "girl", "prince", "sleeper", "general", "smelly", "professor", "musician", "fatb",
                     "princess", "smelly", "fat", "countess", "grandma"]
PORTRAIT = 40


def portraits():
    n = len(PORTRAIT_FAMILIES)
    sheet = Image.new("RGBA", (PORTRAIT * n, PORTRAIT), (0, 0, 0, 0))
    for k, family in enumerate(PORTRAIT_FAMILIES):
        look = LOOKS[family]
        big = Image.new("RGBA", (PORTRAIT * S, PORTRAIT * S), (0, 0, 0, 0))
        d = ImageDraw.Draw(big)
        frame = (250, 240, 210) if k != 10 else (215, 225, 190)
        d.ellipse([1 * S, 1 * S, 39 * S, 39 * S], fill=rgba(frame), outline=(120, 90, 50, 255), width=2 * S)
        # The head at one and a half times its size, the hat on it.
        head = Image.new("RGBA", (24 * S, 24 * S), (0, 0, 0, 0))
        draw_head(ImageDraw.Draw(head), look, family)
        crown = Image.new("RGBA", (28 * S, 16 * S), (0, 0, 0, 0))
        draw_hat(ImageDraw.Draw(crown), look, True)
        brim = Image.new("RGBA", (32 * S, 10 * S), (0, 0, 0, 0))
        draw_hat(ImageDraw.Draw(brim), look, False)
        body = Image.new("RGBA", (24 * S, 28 * S), (0, 0, 0, 0))
        draw_body(ImageDraw.Draw(body), look)
        big.alpha_composite(body, (8 * S, 26 * S))
        big.alpha_composite(head, (8 * S, 8 * S))
        big.alpha_composite(crown, (6 * S, 0))
        big.alpha_composite(brim, (4 * S, 6 * S))
        mask = Image.new("L", (PORTRAIT * S, PORTRAIT * S), 0)
        ImageDraw.Draw(mask).ellipse([1 * S, 1 * S, 39 * S, 39 * S], fill=255)
        clipped = Image.new("RGBA", (PORTRAIT * S, PORTRAIT * S), (0, 0, 0, 0))
        clipped.paste(big, (0, 0), mask)
        ImageDraw.Draw(clipped).ellipse([1 * S, 1 * S, 39 * S, 39 * S], outline=(120, 90, 50, 255), width=2 * S)
        sheet.paste(clipped.resize((PORTRAIT, PORTRAIT), Image.LANCZOS), (k * PORTRAIT, 0))
    return sheet


# ---- fairy wings ----

# Row -> the wings' tint.
WING_TINTS = {
    "normal": (170, 220, 255),
    "roaster": (255, 200, 120),
    "confectionery": (255, 175, 215),
    "sandwich": (175, 235, 150),
    "dough": (210, 185, 255),
    "friedpotatoes": (255, 235, 120),
}


def wing_beat(tint, beat):
    """One beat: two lobes fanned from the root at the left edge; a beat
    folds them towards the body."""
    w, h = data.WINGS_W, data.WINGS_H
    img = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    root = (3, 28)
    spread = (1.0, 0.75, 0.5)[beat]
    fill = rgba(tint, 150)
    edge = darker(tint, 0.55)
    vein = rgba(tuple(min(255, c + 40) for c in tint), 220)
    # Upper lobe: a teardrop up and back; lower lobe smaller, down and back.
    for length, width, angle in ((37, 16, -0.75), (24, 10, 0.45)):
        a = angle * spread
        tip = (root[0] + length * math.cos(a), root[1] + length * math.sin(a))
        nx, ny = -math.sin(a), math.cos(a)
        points = []
        for k in range(25):
            t = k / 24
            along = (root[0] + (tip[0] - root[0]) * t, root[1] + (tip[1] - root[1]) * t)
            bulge = width * math.sin(math.pi * t) * (0.6 + 0.4 * t)
            points.append((along[0] + nx * bulge, along[1] + ny * bulge))
        for k in range(24, -1, -1):
            t = k / 24
            along = (root[0] + (tip[0] - root[0]) * t, root[1] + (tip[1] - root[1]) * t)
            bulge = 0.35 * width * math.sin(math.pi * t)
            points.append((along[0] - nx * bulge, along[1] - ny * bulge))
        d.polygon([(x * S, y * S) for x, y in points], fill=fill, outline=edge)
        d.line([(root[0] * S, root[1] * S), (tip[0] * S, tip[1] * S)], fill=vein, width=S)
    return img.resize((w, h), Image.LANCZOS)


def fairy_wings():
    w, h = data.WINGS_W, data.WINGS_H
    sheet = Image.new("RGBA", (3 * w, h * len(data.WING_ROWS)), (0, 0, 0, 0))
    for row, name in enumerate(data.WING_ROWS):
        for beat in range(3):
            sheet.paste(wing_beat(WING_TINTS[name], beat), (beat * w, row * h))
    return sheet


# ---- the thief's cage and bag ----

CAGE_IRON = (70, 74, 84)
CAGE_BACK = (40, 40, 48)


def cage_frame(step, steps, front):
    """One step of a cage closing round the thief: bars come down from the
    top rail as it fills; step 0 shows nothing, the last the whole cage.
    The front has bright bars and a lock, the back darker ones and a
    floor."""
    w, h = data.CAGE_W, data.CAGE_H
    img = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    if step == 0:
        return img.resize((w, h), Image.LANCZOS)
    d = ImageDraw.Draw(img)
    p = step / (steps - 1)
    left, right, top, bottom = 14, 86, 6, 76
    reach = top + (bottom - top) * p
    colour = rgba(CAGE_IRON) if front else rgba(CAGE_BACK, 200)
    bars = 7 if front else 6
    for k in range(bars):
        x = left + (right - left) * (k + (0 if front else 0.5)) / (bars - 1)
        if x > right:
            continue
        d.line([(x * S, top * S), (x * S, reach * S)], fill=colour, width=(3 if front else 2) * S)
    # The top rail, and the bottom rail once the bars reach it.
    d.rounded_rectangle([left * S, (top - 3) * S, right * S, (top + 3) * S], radius=2 * S, fill=colour)
    if p >= 1:
        d.rounded_rectangle([left * S, (bottom - 3) * S, right * S, (bottom + 3) * S], radius=2 * S, fill=colour)
        if front:
            cx, cy = (left + right) / 2, (top + bottom) / 2
            d.rounded_rectangle([(cx - 7) * S, (cy - 4) * S, (cx + 7) * S, (cy + 8) * S], radius=2 * S,
                                fill=(220, 180, 40, 255), outline=INK, width=S)
            d.arc([(cx - 5) * S, (cy - 12) * S, (cx + 5) * S, (cy - 0) * S], 180, 360, fill=INK, width=2 * S)
    if not front:
        d.polygon([(left * S, bottom * S), (right * S, bottom * S), ((right - 8) * S, (bottom - 6) * S),
                   ((left + 8) * S, (bottom - 6) * S)], fill=rgba(CAGE_BACK, 90 if p < 1 else 160))
    return img.resize((w, h), Image.LANCZOS)


def thief_cage():
    w, h = data.CAGE_W, data.CAGE_H
    sheet = Image.new("RGBA", (max(data.CAGE_FRAMES) * w, 2 * len(data.CAGE_FRAMES) * h), (0, 0, 0, 0))
    for level, steps in enumerate(data.CAGE_FRAMES):
        for side in range(2):
            for step in range(steps):
                sheet.paste(cage_frame(step, steps, side == 0), (step * w, (2 * level + side) * h))
    return sheet


def bag_frame(frame):
    """The bag of money, its foot at y = 46: closed and bouncing in the
    first frames, its neck opening on gold coins in the last."""
    w, h = data.BAG_W, data.BAG_H
    img = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    opening = max(0.0, (frame - 4) / (data.BAG_FRAMES - 5))
    squash = (0, 3, -2, 1, 0)[frame] if frame < 5 else 0
    cloth, seam = (176, 128, 70), (110, 74, 36)
    foot, top = 46, 20 + squash
    d.ellipse([10 * S, (top + 4) * S, 50 * S, foot * S], fill=rgba(cloth), outline=rgba(seam), width=S)
    neck = 8 + 8 * opening
    d.polygon([((30 - neck) * S, (top + 8) * S), ((30 + neck) * S, (top + 8) * S),
               ((30 + neck + 3) * S, (top - 2) * S), ((30 - neck - 3) * S, (top - 2) * S)],
              fill=rgba(cloth), outline=rgba(seam))
    if opening <= 0:
        d.line([(22 * S, (top + 6) * S), (38 * S, (top + 6) * S)], fill=(200, 40, 40, 255), width=2 * S)
    else:
        for k in range(int(1 + 4 * opening)):
            cx = 30 + (k - 1.5) * 6 * opening
            cy = top - 2 - 4 * opening * (k % 2)
            d.ellipse([(cx - 5) * S, (cy - 4) * S, (cx + 5) * S, (cy + 4) * S], fill=(250, 205, 50, 255),
                      outline=(170, 120, 20, 255), width=S)
    d.text((30 * S, (foot - 12) * S), "$", fill=(250, 220, 90, 255), font=font(12), anchor="mm")
    return img.resize((w, h), Image.LANCZOS)


def thief_bag():
    w, h = data.BAG_W, data.BAG_H
    sheet = Image.new("RGBA", (data.BAG_FRAMES * w, h), (0, 0, 0, 0))
    for frame in range(data.BAG_FRAMES):
        sheet.paste(bag_frame(frame), (frame * w, 0))
    return sheet


# ---- the gardener's hand ----

OBJ_W, OBJ_H = 44, 28
# Picture order of the crops (one, two and three portions each).
HAND_CROPS = [84, 85, 87, 86, 88]
CROP_COLOURS = {84: (240, 130, 30), 85: (220, 40, 40), 86: (160, 110, 60), 87: (250, 210, 40), 88: (220, 190, 100)}


def seed_bag(d, x, code):
    c = CROP_COLOURS[code]
    d.rounded_rectangle([x + 14 * S, 4 * S, x + 30 * S, 24 * S], radius=3 * S, fill=rgba((236, 220, 180)),
                        outline=INK, width=S)
    d.rectangle([x + 14 * S, 4 * S, x + 30 * S, 8 * S], fill=rgba((190, 160, 110)))
    d.ellipse([x + 17 * S, 11 * S, x + 27 * S, 21 * S], fill=rgba(c), outline=INK, width=S)


def crop_bunch(d, x, code, portions):
    c = CROP_COLOURS[code]
    for k in range(portions):
        cx = x + (22 + (k - (portions - 1) / 2) * 9) * S
        d.ellipse([cx - 5 * S, 10 * S, cx + 5 * S, 24 * S], fill=rgba(c), outline=INK, width=S)
        d.line([cx, 10 * S, cx, 3 * S], fill=rgba((60, 150, 50)), width=2 * S)


def bucket(d, x, size, level):
    """A bucket of size 0..2 filled to level 0..7."""
    half = (7 + 2 * size) * S
    top, bottom = (12 - 3 * size) * S, 26 * S
    cx = x + 22 * S
    d.polygon([(cx - half, top), (cx + half, top), (cx + half - 2 * S, bottom), (cx - half + 2 * S, bottom)],
              fill=rgba((150, 150, 160)), outline=INK)
    if level > 0:
        water = bottom - (bottom - top - 2 * S) * level / 7
        d.rectangle([cx - half + 3 * S, water, cx + half - 3 * S, bottom - S], fill=rgba((60, 130, 230)))
    d.arc([cx - half, top - 8 * S, cx + half, top + 6 * S], 180, 360, fill=INK, width=S)


def gardener_obj():
    frames = data.GARDENER_OBJ_FRAMES
    big = Image.new("RGBA", (OBJ_W * frames * S, OBJ_H * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    for k, code in enumerate(sorted(CROP_COLOURS)):
        seed_bag(d, (1 + k) * OBJ_W * S, code)
    for k, code in enumerate(HAND_CROPS):
        for portions in (1, 2, 3):
            crop_bunch(d, (6 + 3 * k + portions - 1) * OBJ_W * S, code, portions)
    for size, first in enumerate((21, 30, 39)):
        for level in range(9):
            bucket(d, (first + level) * OBJ_W * S, size, min(level, 7))
    return big.resize((OBJ_W * frames, OBJ_H), Image.LANCZOS)


IMAGES = {
    "buyer_portraits.png": portraits,
    "gardener_obj.png": gardener_obj,
    "character_finger.png": finger,
    "dreamnum.png": dreamnum,
    "chardream.png": chardream,
    "fairy_wings.png": fairy_wings,
    "mark.png": mark,
    "pers_parts.png": parts,
    "thief_bag.png": thief_bag,
    "thief_cage.png": thief_cage,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
