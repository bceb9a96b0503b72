#!/usr/bin/python3
"""Draws the play field's and the level backgrounds' demo images.

`make_field_images.py --list` prints the names; `make_field_images.py OUTDIR
[NAME...]` writes the named images (or all) into OUTDIR. A JPEG whose name
ends in "_a.jpg" is the grey alpha companion of the JPEG of the same stem.
Output is the same bytes on every run: random numbers come from fixed seeds.
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

CELL_W, CELL_H = 64, 24
SKY_H = 320
SHEET_COLUMNS, SHEET_ROWS = 16, 14

FLOOR_GRASS = set(range(2, 7)) | set(range(180, 185)) | set(range(196, 201)) | set(range(212, 217))
FLOOR_PLANK = set(range(34, 39)) | {65, 66, 67} | set(range(69, 73)) | {145, 146, 147}
ROPES = {40, 56, 72, 88, 104, 120}
ROPE_LADDERS = {71, 87, 103, 119, 147}
LADDERS = {70, 86, 102, 118, 146}
TELEPORTS = {69, 85, 101, 145, 161}
GLOWING = {133: 69, 134: 70, 135: 71, 136: 72, 149: 85, 150: 86, 151: 87, 152: 88,
           193: 145, 166: 146, 167: 147, 209: 161}

# Per background: grass, soil, sky top, sky horizon, hills, far hills.
PALETTES = [
    dict(grass=(96, 168, 60), soil=(122, 82, 48), sky=(92, 150, 220), haze=(200, 226, 246),
         hill=(110, 170, 70), far=(150, 190, 120)),
    dict(grass=(140, 176, 64), soil=(134, 96, 56), sky=(120, 160, 214), haze=(236, 222, 196),
         hill=(170, 160, 70), far=(196, 180, 120)),
    dict(grass=(70, 150, 80), soil=(104, 74, 50), sky=(80, 140, 210), haze=(190, 220, 240),
         hill=(80, 150, 90), far=(130, 180, 140)),
    dict(grass=(160, 150, 70), soil=(128, 86, 52), sky=(230, 150, 100), haze=(250, 214, 160),
         hill=(176, 140, 70), far=(200, 170, 120)),
]

PICTURE_HEIGHTS = [722, 678, 710, 768]

# Water vertices pinned to the screen, per background: rows of (left, right).
RIVERS = {
    0: [[(377, 306), (410, 306)], [(500, 449), (577, 447)], [(451, 589), (559, 570)],
        [(578, 721), (1007, 721)]],
    2: [[(325, 291), (358, 291)], [(331, 391), (376, 393)], [(331, 391), (341, 409)],
        [(225, 395), (178, 417)], [(220, 429), (178, 417)], [(183, 450), (468, 414)],
        [(180, 462), (516, 462)], [(178, 616), (519, 618)]],
    3: [[(708, 461), (720, 420)], [(773, 479), (790, 434)], [(825, 487), (871, 452)],
        [(831, 520), (928, 490)], [(801, 544), (987, 546)], [(770, 562), (915, 668)],
        [(799, 595), (812, 754)], [(596, 625), (598, 793)], [(428, 619), (380, 756)],
        [(261, 611), (190, 720)], [(213, 570), (68, 646)], [(216, 563), (31, 585)],
        [(227, 547), (94, 498)], [(253, 523), (185, 464)], [(305, 515), (289, 432)]],
}
HORIZONS = [300, 290, 286, 300]
# The rows of the screen the ground floor's objects stand in, from the upper
# floor's walk down to the yard's floor: the picture is whole there.
YARD_BAND = (440, 604)


# The mills' sails turn about these points of the first background (hub x,
# hub y, the tower's foot); the field draws the sails, the picture the towers.
MILL_HUBS = [(180, 127, 300), (300, 117, 340), (430, 110, 345)]

def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


# ---------------------------------------------------------------- tile sheets

def draw_plank(d, x, y):
    d.rectangle([x, y, x + 63, y + 7], fill=(150, 104, 58, 255))
    d.line([x, y + 7, x + 63, y + 7], fill=(92, 60, 30, 255))
    for px in (x + 20, x + 44):
        d.line([px, y, px, y + 7], fill=(110, 74, 40, 255))


def draw_rope(d, x, y, colour):
    d.line([x + 31, y, x + 31, y + 23], fill=colour, width=3)
    for k in range(0, 24, 6):
        d.line([x + 30, y + k, x + 33, y + k + 3], fill=shade(colour, 0.7), width=1)


def draw_rope_ladder(d, x, y, colour):
    d.line([x + 22, y, x + 22, y + 23], fill=colour, width=2)
    d.line([x + 41, y, x + 41, y + 23], fill=colour, width=2)
    for k in (5, 17):
        d.line([x + 22, y + k, x + 41, y + k], fill=shade(colour, 0.8), width=3)


def draw_ladder(d, x, y, colour):
    d.rectangle([x + 18, y, x + 22, y + 23], fill=colour)
    d.rectangle([x + 41, y, x + 45, y + 23], fill=colour)
    for k in (4, 16):
        d.rectangle([x + 22, y + k, x + 41, y + k + 3], fill=shade(colour, 0.85))


def draw_teleport(d, x, y, colour):
    d.ellipse([x + 14, y + 1, x + 49, y + 22], outline=colour, width=3)
    d.ellipse([x + 24, y + 6, x + 39, y + 17], fill=shade(colour, 0.8))


def draw_climb(d, x, y, code, colour):
    if code in ROPES:
        draw_rope(d, x, y, colour)
    elif code in ROPE_LADDERS:
        draw_rope_ladder(d, x, y, colour)
    elif code in LADDERS:
        draw_ladder(d, x, y, colour)
    elif code in TELEPORTS:
        draw_teleport(d, x, y, colour)


def climb_colour(code):
    if code in ROPES:
        return (214, 186, 120, 255)
    if code in ROPE_LADDERS:
        return (196, 160, 100, 255)
    if code in LADDERS:
        return (140, 92, 46, 255)
    return (120, 200, 255, 255)


def draw_tile(d, x, y, code, palette, rng):
    """One 64 x 24 cell of the sheet for tile `code` (frame code - 1)."""
    grass = palette["grass"] + (255,)
    soil = palette["soil"] + (255,)
    if code in GLOWING:
        # Drawn additively over the climbable: black adds nothing.
        d.rectangle([x, y, x + 63, y + 23], fill=(0, 0, 0, 255))
        draw_climb(d, x, y, GLOWING[code], (255, 230, 80, 255))
        return
    if code in FLOOR_GRASS:
        d.rectangle([x, y + 6, x + 63, y + 23], fill=soil)
        d.rectangle([x, y, x + 63, y + 7], fill=grass)
        for k in range(4):
            gx = x + 4 + ((code * 13 + k * 17) % 56)
            d.polygon([(gx, y + 7), (gx + 3, y), (gx + 6, y + 7)], fill=shade(grass, 1.2))
        for k in range(3):
            sx = x + 6 + ((code * 7 + k * 23) % 52)
            d.ellipse([sx, y + 13, sx + 4, y + 16], fill=shade(soil, 0.75))
        return
    if code == 97:
        d.rectangle([x, y + 4, x + 63, y + 23], fill=shade(soil, 0.8))
        for k in range(4):
            d.line([x + 4 + k * 16, y + 8, x + 12 + k * 16, y + 8], fill=shade(soil, 0.6), width=2)
        return
    if code in (98, 114):
        top = y if code == 98 else y - 1
        d.rectangle([x, top, x + 63, y + 23], fill=(132, 90, 50, 255))
        d.line([x, y + 11, x + 63, y + 11], fill=(96, 62, 32, 255), width=2)
        d.rectangle([x + 2, top, x + 5, y + 23], fill=(104, 70, 38, 255))
        d.rectangle([x + 58, top, x + 61, y + 23], fill=(104, 70, 38, 255))
        return
    if code == 100:
        d.ellipse([x + 4, y + 6, x + 59, y + 21], fill=(40, 70, 140, 150))
        return
    if code in FLOOR_PLANK:
        draw_plank(d, x, y + 16)
        if code == 66:  # a rope's anchor
            d.ellipse([x + 26, y + 6, x + 37, y + 17], outline=(90, 90, 96, 255), width=3)
        draw_climb(d, x, y, code, climb_colour(code))
        return
    if code in ROPES | ROPE_LADDERS | LADDERS | TELEPORTS:
        draw_climb(d, x, y, code, climb_colour(code))
        return
    # Background tiles: soil, stone, bushes and fence, by code.
    kind = (code + code // SHEET_COLUMNS) % 4
    if kind == 0:
        d.rectangle([x, y, x + 63, y + 23], fill=soil)
        for _ in range(5):
            sx, sy = x + rng.randrange(60), y + rng.randrange(20)
            d.ellipse([sx, sy, sx + 3, sy + 2], fill=shade(soil, 0.7))
    elif kind == 1:
        d.rectangle([x, y, x + 63, y + 23], fill=(128, 124, 118, 255))
        for row in range(0, 24, 12):
            offset = 16 if (row // 12) % 2 else 0
            for col in range(-16, 64, 32):
                bx = x + col + offset
                d.rectangle([max(x, bx), y + row, min(x + 63, bx + 30), y + row + 10],
                            fill=(150, 146, 138, 255))
    elif kind == 2:
        for k in range(3):
            cx = x + 12 + k * 20
            d.ellipse([cx - 12, y + 2, cx + 12, y + 23], fill=shade(grass, 0.8 + 0.1 * k))
    else:
        d.rectangle([x, y + 6, x + 63, y + 9], fill=(170, 126, 76, 255))
        d.rectangle([x, y + 15, x + 63, y + 18], fill=(170, 126, 76, 255))
        for px in (x + 8, x + 40):
            d.rectangle([px, y + 2, px + 5, y + 23], fill=(150, 108, 62, 255))


def tile_sheet(background):
    rng = random.Random(1000 + background)
    sheet = Image.new("RGBA", (SHEET_COLUMNS * CELL_W, SHEET_ROWS * CELL_H), (0, 0, 0, 0))
    d = ImageDraw.Draw(sheet)
    for frame in range(SHEET_COLUMNS * SHEET_ROWS):
        code = frame + 1
        draw_tile(d, (frame % SHEET_COLUMNS) * CELL_W, (frame // SHEET_COLUMNS) * CELL_H, code,
                  PALETTES[background], rng)
    return sheet


# ---------------------------------------------------------------- pictures

def river_quads(background):
    rows = RIVERS.get(background, [])
    return [[rows[r][0], rows[r][1], rows[r + 1][1], rows[r + 1][0]] for r in range(len(rows) - 1)]


def picture(background):
    """The painted farm: transparent sky above the horizon, hills, fields,
    trees, and holes where the river and pond show through."""
    palette = PALETTES[background]
    width, height = 1024, PICTURE_HEIGHTS[background]
    rng = random.Random(2000 + background)
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    horizon = HORIZONS[background]
    # Far hills, then near hills, then the ground below.
    far = [(0, height)]
    for x in range(0, width + 32, 32):
        far.append((x, horizon - 40 - 30 * math.sin(x / 150.0 + background)))
    far.append((width, height))
    d.polygon(far, fill=palette["far"] + (255,))
    near = [(0, height)]
    for x in range(0, width + 16, 16):
        near.append((x, horizon + 10 - 18 * math.sin(x / 90.0 + 2 * background)))
    near.append((width, height))
    d.polygon(near, fill=palette["hill"] + (255,))
    for y in range(horizon + 20, height, 14):
        t = (y - horizon) / float(height - horizon)
        d.line([(0, y), (width, y + 6)], fill=shade(palette["hill"], 0.9 + 0.2 * t) + (255,), width=3)
    for _ in range(14):
        tx = rng.randrange(20, width - 20)
        ty = horizon + rng.randrange(-10, 40)
        d.rectangle([tx - 3, ty, tx + 3, ty + 26], fill=(96, 66, 40, 255))
        d.ellipse([tx - 18, ty - 30, tx + 18, ty + 6], fill=shade(palette["hill"], 0.65) + (255,))
    if background == 0:
        # A tower under each set of sails the field turns (their hubs are
        # in game/game/Bk01.cpp): a far one on the left, two nearer.
        for hub_x, hub_y, foot in MILL_HUBS:
            half = (foot - hub_y) * 0.17
            d.polygon([(hub_x - half, foot), (hub_x - 12, hub_y + 3), (hub_x + 12, hub_y + 3), (hub_x + half, foot)],
                      fill=(220, 210, 190, 255))
            d.polygon([(hub_x - 20, hub_y + 7), (hub_x, hub_y - 21), (hub_x + 20, hub_y + 7)], fill=(150, 70, 50, 255))
            d.rectangle([hub_x - 10, foot - 50, hub_x + 10, foot], fill=(110, 70, 40, 255))
    if background == 2:
        # The mill house beside the wheel.
        d.rectangle([380, 300, 520, 420], fill=(200, 180, 150, 255))
        d.polygon([(370, 300), (450, 240), (530, 300)], fill=(150, 70, 50, 255))
    # Holes: the river along its pins, and the pond; none in the yard's band,
    # where the storehouse, the shop's open stall and the ground floor's
    # buildings stand: there the river runs under the yard, not behind them.
    holes = Image.new("L", (width, height), 0)
    hd = ImageDraw.Draw(holes)
    for quad in river_quads(background):
        hd.polygon(quad, fill=255)
    if background == 2:
        hd.ellipse([560, 560, 980, 700], fill=255)
    hd.rectangle([0, YARD_BAND[0], width, YARD_BAND[1]], fill=0)
    image.paste((0, 0, 0, 0), (0, 0, width, height), holes)
    # Soft banks along the holes.
    alpha = image.getchannel("A").filter(ImageFilter.MinFilter(3))
    image.putalpha(alpha)
    return image


def sky(background):
    """Four frames of 1024 x 320 drifting clouds, one above the other."""
    palette = PALETTES[background]
    frames = 4
    image = Image.new("RGB", (1024, SKY_H * frames))
    d = ImageDraw.Draw(image)
    for f in range(frames):
        top = f * SKY_H
        for y in range(SKY_H):
            d.line([(0, top + y), (1024, top + y)], fill=mix(palette["sky"], palette["haze"], y / (SKY_H - 1.0)))
        rng = random.Random(3000 + background)
        for _ in range(9):
            cx = (rng.randrange(1024) + f * 12) % 1024
            cy = top + rng.randrange(30, 200)
            w = rng.randrange(60, 140)
            for k in range(4):
                ox = cx + (k - 1.5) * w * 0.35
                d.ellipse([ox - w * 0.4, cy - 18 - 6 * (k % 2), ox + w * 0.4, cy + 14], fill=(250, 250, 252))
    return image


# ---------------------------------------------------------------- small art

def supersampled(width, height, draw_fn, scale=4):
    big = Image.new("RGBA", (width * scale, height * scale), (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(big), scale)
    return big.resize((width, height), Image.LANCZOS)


def mill_sails():
    """Four lattice blades about the centre, transparent outside a circle."""
    def shape(d, s):
        c = 32 * s
        for k in range(4):
            a = k * math.pi / 2 + math.pi / 4
            ux, uy = math.cos(a), math.sin(a)
            px, py = -uy, ux
            pts = [(c + ux * 4 * s + px * 2 * s, c + uy * 4 * s + py * 2 * s),
                   (c + ux * 29 * s + px * 2 * s, c + uy * 29 * s + py * 2 * s),
                   (c + ux * 29 * s + px * 9 * s, c + uy * 29 * s + py * 9 * s),
                   (c + ux * 8 * s + px * 9 * s, c + uy * 8 * s + py * 9 * s)]
            d.polygon(pts, fill=(236, 228, 210, 255), outline=(110, 80, 50, 255))
            d.line([(c, c), (c + ux * 29 * s, c + uy * 29 * s)], fill=(110, 80, 50, 255), width=2 * s)
        d.ellipse([c - 4 * s, c - 4 * s, c + 4 * s, c + 4 * s], fill=(90, 60, 40, 255))
    return supersampled(64, 64, shape)


def water_wheel():
    def shape(d, s):
        c = 64 * s
        r = 58 * s
        d.ellipse([c - r, c - r, c + r, c + r], outline=(96, 64, 36, 255), width=6 * s)
        d.ellipse([c - r + 16 * s, c - r + 16 * s, c + r - 16 * s, c + r - 16 * s],
                  outline=(110, 74, 42, 255), width=4 * s)
        for k in range(12):
            a = k * math.pi / 6
            d.line([(c, c), (c + math.cos(a) * r, c + math.sin(a) * r)], fill=(120, 82, 46, 255), width=3 * s)
            bx, by = c + math.cos(a) * (r - 4 * s), c + math.sin(a) * (r - 4 * s)
            d.ellipse([bx - 6 * s, by - 6 * s, bx + 6 * s, by + 6 * s], fill=(140, 96, 54, 255))
        d.ellipse([c - 10 * s, c - 10 * s, c + 10 * s, c + 10 * s], fill=(70, 50, 30, 255))
    return supersampled(128, 128, shape)


def water():
    """128 x 128 waves that tile in both directions."""
    image = Image.new("RGB", (128, 128))
    px = image.load()
    for y in range(128):
        for x in range(128):
            w = math.sin(2 * math.pi * (x / 64.0 + y / 128.0)) + math.sin(2 * math.pi * (y / 32.0 - x / 128.0))
            px[x, y] = (int(40 + 12 * w), int(100 + 18 * w), int(170 + 24 * w))
    return image


def bird_frames():
    """Four 64 x 64 frames of a gull: wings up, level, down, level."""
    def shape(d, s):
        for f, lift in enumerate((-16, 0, 12, 0)):
            ox = f * 64 * s
            c = (ox + 32 * s, 34 * s)
            d.line([(ox + 4 * s, 34 * s + lift * s), (ox + 18 * s, 26 * s + lift * s * 0.4), c],
                   fill=(60, 60, 70, 255), width=4 * s, joint="curve")
            d.line([c, (ox + 46 * s, 26 * s + lift * s * 0.4), (ox + 60 * s, 34 * s + lift * s)],
                   fill=(60, 60, 70, 255), width=4 * s, joint="curve")
            d.ellipse([c[0] - 5 * s, c[1] - 3 * s, c[0] + 5 * s, c[1] + 5 * s], fill=(240, 240, 240, 255))
    return supersampled(256, 64, shape)


def duck_frames():
    """Four 48 x 48 frames of a duck dipping its head."""
    def shape(d, s):
        for f, dip in enumerate((0, 4, 9, 4)):
            ox = f * 48 * s
            d.ellipse([ox + 8 * s, 22 * s, ox + 40 * s, 40 * s], fill=(236, 236, 226, 255))
            hx, hy = ox + 34 * s, (16 + dip) * s
            d.ellipse([hx - 6 * s, hy - 6 * s, hx + 6 * s, hy + 6 * s], fill=(60, 130, 70, 255))
            d.polygon([(hx + 5 * s, hy), (hx + 12 * s, hy + 2 * s), (hx + 5 * s, hy + 4 * s)],
                      fill=(240, 170, 40, 255))
    return supersampled(192, 48, shape)


def sheep_frames():
    """Four 64 x 48 frames of a grazing sheep."""
    def shape(d, s):
        for f, dip in enumerate((0, 5, 10, 5)):
            ox = f * 64 * s
            for k in range(5):
                d.ellipse([ox + (10 + k * 7) * s, 14 * s, ox + (24 + k * 7) * s, 34 * s], fill=(245, 245, 240, 255))
            for lx in (18, 26, 40, 48):
                d.rectangle([ox + lx * s, 32 * s, ox + (lx + 3) * s, 44 * s], fill=(50, 46, 44, 255))
            hy = (18 + dip) * s
            d.ellipse([ox + 50 * s, hy, ox + 62 * s, hy + 12 * s], fill=(60, 56, 54, 255))
    return supersampled(256, 48, shape)


def flag_frames():
    """Four 48 x 48 frames of a pennant waving on a pole."""
    def shape(d, s):
        for f in range(4):
            ox = f * 48 * s
            d.rectangle([ox + 6 * s, 4 * s, ox + 8 * s, 46 * s], fill=(90, 60, 36, 255))
            pts = []
            for k in range(9):
                x = ox + (8 + k * 4) * s
                y = (8 + 3 * math.sin(k * 0.8 + f * math.pi / 2)) * s
                pts.append((x, y))
            for k in range(8, -1, -1):
                x = ox + (8 + k * 4) * s
                y = (8 + 3 * math.sin(k * 0.8 + f * math.pi / 2) + 18 - k * 1.6) * s
                pts.append((x, y))
            d.polygon(pts, fill=(210, 50, 50, 255))
    return supersampled(192, 48, shape)


def reeds():
    def shape(d, s):
        for k in range(7):
            x = (6 + k * 8) * s
            d.line([(x, 64 * s), (x + (k % 3 - 1) * 3 * s, (10 + (k * 7) % 16) * s)], fill=(70, 120, 50, 255),
                   width=3 * s)
            if k % 2 == 0:
                tx = x + (k % 3 - 1) * 3 * s
                ty = (10 + (k * 7) % 16) * s
                d.ellipse([tx - 3 * s, ty - 2 * s, tx + 3 * s, ty + 10 * s], fill=(110, 80, 50, 255))
    return supersampled(64, 64, shape)


IMAGES = {}
for _b in range(4):
    IMAGES["obj%d.jpg" % (_b + 1)] = (lambda b=_b: tile_sheet(b))
    IMAGES["bk%d.jpg" % (_b + 1)] = (lambda b=_b: picture(b))
    IMAGES["bk%02d_sky.jpg" % (_b + 1)] = (lambda b=_b: sky(b))
IMAGES.update({
    "mill01.png": mill_sails,
    "bk03_whell.png": water_wheel,
    "bk_water.jpg": water,
    "bk_bird.png": bird_frames,
    "bk_duck.png": duck_frames,
    "bk_sheep.png": sheep_frames,
    "animbk_flag.png": flag_frames,
    "animbk_reeds.png": reeds,
})

# JPEGs with transparent parts get an alpha companion.
COMPANIONS = {name[:-4] + "_a.jpg": name for name in IMAGES
              if name.startswith("obj") or (name.startswith("bk") and name[2].isdigit() and "_" not in name)}


def names():
    return sorted(list(IMAGES) + list(COMPANIONS))


def save(image, path, fmt):
    tmp = path + ".tmp"
    if fmt == "PNG":
        image.save(tmp, format="PNG", optimize=False)
    elif fmt == "L":
        image.save(tmp, format="JPEG", quality=92, optimize=False)
    else:
        image.convert("RGB").save(tmp, format="JPEG", quality=92, optimize=False)
    os.replace(tmp, path)


def main(argv):
    if len(argv) >= 2 and argv[1] == "--list":
        print(";".join(names()))
        return 0
    if len(argv) < 2:
        print("usage: make_field_images.py --list | OUTDIR [NAME...]", file=sys.stderr)
        return 2
    outdir = argv[1]
    wanted = argv[2:] or names()
    os.makedirs(outdir, exist_ok=True)
    for name in wanted:
        path = os.path.join(outdir, name)
        if name in COMPANIONS:
            image = IMAGES[COMPANIONS[name]]()
            save(image.getchannel("A"), path, "L")
        elif name in IMAGES:
            image = IMAGES[name]()
            if name.endswith(".png"):
                save(image, path, "PNG")
            else:
                # Transparent parts take a neutral colour, so edges do not halo.
                if image.mode == "RGBA":
                    flat = Image.new("RGB", image.size, (128, 128, 128))
                    flat.paste(image, mask=image.getchannel("A"))
                    image = flat
                save(image, path, "RGB")
        else:
            print("unknown image: " + name, file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
