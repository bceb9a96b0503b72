#!/usr/bin/python3
"""Draws the art of the level statistics window and the achievements screen.

`make_stats_art.py --list` prints the names; `make_stats_art.py OUTDIR
[NAME...]` writes the named images, or all, into OUTDIR. The rectangles
named in the docstrings are what "LevelStatistics.lua", the cup mesh lists
and "AchievementGui.lua" cut from them. Output is the same bytes on every
run.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "goods"))
import goods  # noqa: E402
import imagegen  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
INK = (60, 40, 20, 255)
PARCHMENT = (246, 232, 196, 255)
WOOD_DARK = (92, 56, 24, 255)
WOOD = (150, 98, 46, 255)
WOOD_LIGHT = (196, 142, 78, 255)
LEAF = (76, 150, 52, 255)
LEAF_DARK = (44, 100, 30, 255)

# The word engraved on each cup's plaque, from media/strings.xml.
PLAQUES = {"bronze": "levstat_cup_normal", "gold": "levstat_cup_gold", "silver": "levstat_cup_silver"}

# (body, light, dark) of the three cups.
METALS = {
    "bronze": ((186, 110, 52, 255), (232, 168, 104, 255), (120, 64, 26, 255)),
    "gold": ((236, 188, 40, 255), (255, 236, 140, 255), (160, 112, 10, 255)),
    "silver": ((186, 192, 204, 255), (244, 246, 250, 255), (110, 116, 130, 255)),
}


def big(w, h, s=4):
    return Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))


def shrink(image, w, h):
    return image.resize((w, h), Image.LANCZOS)


def engrave(image, box, text, fill):
    """The text centred on the plaque, its font made smaller until it fits."""
    d = ImageDraw.Draw(image)
    size = box[3] - box[1]
    font = ImageFont.truetype(DEJAVU + "DejaVuSans-Bold.ttf", size)
    while size > 6 and d.textbbox((0, 0), text, font=font)[2] > box[2] - box[0] - 2 * 4:
        size -= 1
        font = ImageFont.truetype(DEJAVU + "DejaVuSans-Bold.ttf", size)
    d.text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), text, font=font, fill=fill, anchor="mm")


def cup(metal):
    """150 x 150: a two-handled cup on a wooden plinth, its plaque engraved
    with the cup's name."""
    s = 4
    body, light, dark = METALS[metal]
    image = big(150, 150, s)
    d = ImageDraw.Draw(image)

    def r(x0, y0, x1, y1):
        return [x0 * s, y0 * s, x1 * s, y1 * s]
    # Handles behind the bowl.
    d.ellipse(r(14, 22, 52, 74), outline=dark, width=7 * s)
    d.ellipse(r(98, 22, 136, 74), outline=dark, width=7 * s)
    # Bowl: a half disc over a rim.
    d.pieslice(r(32, -20, 118, 96), 0, 180, fill=body, outline=dark, width=2 * s)
    d.rectangle(r(32, 14, 118, 38), fill=body)
    d.line([32 * s, 14 * s, 32 * s, 38 * s], fill=dark, width=2 * s)
    d.line([118 * s, 14 * s, 118 * s, 38 * s], fill=dark, width=2 * s)
    d.rounded_rectangle(r(28, 8, 122, 18), radius=4 * s, fill=light, outline=dark, width=2 * s)
    # A highlight down the bowl.
    d.rounded_rectangle(r(46, 22, 56, 66), radius=5 * s, fill=light)
    # Stem and foot.
    d.rectangle(r(67, 94, 83, 112), fill=body, outline=dark, width=2 * s)
    d.rounded_rectangle(r(48, 110, 102, 122), radius=4 * s, fill=body, outline=dark, width=2 * s)
    # Plinth and its plaque.
    d.rounded_rectangle(r(38, 122, 112, 146), radius=3 * s, fill=WOOD, outline=WOOD_DARK, width=2 * s)
    d.rectangle(r(44, 126, 106, 142), fill=light, outline=dark, width=s)
    engrave(image, r(44, 126, 106, 142), goods.name(PLAQUES[metal]), dark)
    # A star on the bowl.
    cx, cy, outer, inner = 75 * s, 52 * s, 16 * s, 7 * s
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rad = outer if i % 2 == 0 else inner
        points.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    d.polygon(points, fill=light, outline=dark)
    return shrink(image, 150, 150)


def shine():
    """150 x 150: soft rays round a bright middle, drawn behind a cup."""
    s = 2
    # Clear pixels of the rays' own colour, so that the blur leaves no dark rim.
    image = Image.new("RGBA", (150 * s, 150 * s), (255, 244, 190, 0))
    d = ImageDraw.Draw(image)
    c = 75 * s
    for i in range(12):
        a = i * math.pi / 6
        b = a + math.pi / 20
        d.polygon([(c, c), (c + 75 * s * math.cos(a), c + 75 * s * math.sin(a)),
                   (c + 75 * s * math.cos(b), c + 75 * s * math.sin(b))], fill=(255, 244, 190, 120))
    d.ellipse([c - 34 * s, c - 34 * s, c + 34 * s, c + 34 * s], fill=(255, 250, 220, 150))
    image = image.filter(ImageFilter.GaussianBlur(3 * s))
    return shrink(image, 150, 150)


def stat_cups():
    """600 x 150: bronze cup {0, 0, 150, 150}, gold {150, 0, 300, 150},
    silver {300, 0, 450, 150}, shine {450, 0, 600, 150}."""
    image = Image.new("RGBA", (600, 150), (0, 0, 0, 0))
    for index, metal in enumerate(("bronze", "gold", "silver")):
        image.paste(cup(metal), (index * 150, 0))
    image.paste(shine(), (450, 0))
    return image


def stat_star():
    """32 x 32: the gold star before the bonus points."""
    s = 4
    image = big(32, 32, s)
    d = ImageDraw.Draw(image)
    c, outer, inner = 16 * s, 15 * s, 6 * s
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rad = outer if i % 2 == 0 else inner
        points.append((c + rad * math.cos(a), c + rad * math.sin(a)))
    d.polygon(points, fill=(250, 200, 40, 255), outline=(150, 96, 10, 255))
    return shrink(image, 32, 32)


def achiev_parts():
    """1024 x 512 sheet of the achievements screen:
    row mount {0, 0, 560, 120}: parchment panel, picture frame at (20, 12);
    disabled mount {0, 120, 560, 240}: a grey frame, clear inside;
    disabled quad {0, 240, 540, 348}: a grey veil over a row;
    progress back {0, 352, 170, 366}, progress fill {0, 368, 170, 382};
    slider track {600, 0, 616, 414}, fill {620, 0, 636, 414}, thumb {640, 0, 664, 24}."""
    image = Image.new("RGBA", (1024, 512), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle([2, 2, 557, 117], radius=14, fill=(252, 242, 214, 255), outline=WOOD, width=3)
    d.rounded_rectangle([16, 8, 120, 112], radius=8, fill=(236, 220, 180, 255), outline=WOOD_LIGHT, width=2)
    d.rounded_rectangle([2, 122, 557, 237], radius=14, outline=(120, 120, 120, 255), width=3)
    d.rounded_rectangle([16, 128, 120, 232], radius=8, outline=(150, 150, 150, 255), width=2)
    d.rounded_rectangle([0, 240, 539, 347], radius=10, fill=(200, 200, 200, 110))
    d.rounded_rectangle([0, 352, 169, 365], radius=6, fill=(120, 96, 70, 255), outline=WOOD_DARK)
    d.rounded_rectangle([0, 368, 169, 381], radius=6, fill=(110, 190, 70, 255), outline=LEAF_DARK)
    d.rounded_rectangle([600, 0, 615, 413], radius=7, fill=WOOD_DARK)
    d.rounded_rectangle([620, 0, 635, 413], radius=7, fill=(120, 196, 84, 255), outline=LEAF_DARK)
    d.ellipse([641, 1, 662, 22], fill=(222, 184, 72, 255), outline=INK, width=2)
    return image


def achiev_tabs():
    """640 x 132: the tab strip three times, 640 x 44 each, with tab 0, 1 or
    2 raised: {0, 0, 640, 44}, {0, 44, 640, 88}, {0, 88, 640, 132}. The tabs
    are 200 wide from x 0, 210 and 420."""
    image = Image.new("RGBA", (640, 132), (0, 0, 0, 0))
    for strip in range(3):
        # Each strip on its own, so that no tab spills into the next strip.
        part = Image.new("RGBA", (640, 44), (0, 0, 0, 0))
        d = ImageDraw.Draw(part)
        for tab in range(3):
            x = tab * 210
            raised = tab == strip
            fill = (250, 238, 200, 255) if raised else (214, 190, 140, 255)
            lift = 0 if raised else 6
            d.rounded_rectangle([x + 2, 2 + lift, x + 198, 56], radius=10, fill=fill, outline=WOOD, width=2)
        d.line([0, 42, 639, 42], fill=WOOD, width=3)
        # The raised tab stands open onto the list below it.
        d.rectangle([strip * 210 + 4, 40, strip * 210 + 196, 43], fill=(250, 238, 200, 255))
        image.paste(part, (0, strip * 44))
    return image


# One picture per achievement, in id order, showing what it counts: its
# colour and its sign, a good's picture where it counts sales of a crop.
BADGES = [
    ((200, 150, 40), "cart"), ((214, 180, 60), 88), ((110, 110, 110), "cage"), ((150, 190, 60), 87),
    ((90, 140, 60), "basket"), ((230, 190, 50), "coins"), ((70, 120, 190), "flag"), ((170, 90, 150), 84),
    ((90, 160, 160), 85), ((80, 80, 160), "star"), ((200, 120, 60), 86), ((160, 110, 60), "bag"),
    ((240, 200, 60), "cup"), ((60, 150, 90), "heart"), ((160, 60, 90), "clock"),
]


def sign(d, kind, c, s, ink):
    def r(x0, y0, x1, y1):
        return [c + x0 * s, c + y0 * s, c + x1 * s, c + y1 * s]
    white = (255, 250, 235, 255)
    if kind in ("coins", "coin"):
        for i, dy in enumerate((14, 4, -6) if kind == "coins" else (0,)):
            d.ellipse(r(-16, dy - 8, 16, dy + 8), fill=(250, 210, 60, 255), outline=ink, width=2 * s)
    elif kind == "wheat":
        d.line([c, c + 22 * s, c, c - 20 * s], fill=ink, width=3 * s)
        for i in range(4):
            y = -16 + i * 8
            d.ellipse(r(-10, y, -1, y + 7), fill=white, outline=ink)
            d.ellipse(r(1, y, 10, y + 7), fill=white, outline=ink)
    elif kind == "tomato":
        d.ellipse(r(-18, -14, 18, 20), fill=(230, 70, 50, 255), outline=ink, width=2 * s)
        d.polygon([(c - 8 * s, c - 14 * s), (c, c - 22 * s), (c + 8 * s, c - 14 * s)], fill=(60, 150, 60, 255))
    elif kind == "bread":
        d.rounded_rectangle(r(-22, -10, 22, 14), radius=10 * s, fill=(220, 160, 90, 255), outline=ink, width=2 * s)
        for x in (-10, 0, 10):
            d.line([c + x * s, c - 6 * s, c + (x + 4) * s, c + 6 * s], fill=ink, width=2 * s)
    elif kind == "basket":
        d.arc(r(-16, -22, 16, 8), 180, 360, fill=ink, width=3 * s)
        d.polygon([(c - 22 * s, c - 6 * s), (c + 22 * s, c - 6 * s), (c + 14 * s, c + 18 * s),
                   (c - 14 * s, c + 18 * s)], fill=(200, 150, 80, 255), outline=ink)
    elif kind == "flag":
        d.line([c - 14 * s, c + 22 * s, c - 14 * s, c - 22 * s], fill=ink, width=3 * s)
        d.polygon([(c - 14 * s, c - 22 * s), (c + 18 * s, c - 12 * s), (c - 14 * s, c - 2 * s)], fill=white)
    elif kind == "heart":
        d.ellipse(r(-18, -16, 0, 2), fill=white)
        d.ellipse(r(0, -16, 18, 2), fill=white)
        d.polygon([(c - 18 * s, c - 6 * s), (c + 18 * s, c - 6 * s), (c, c + 20 * s)], fill=white)
    elif kind == "drop":
        d.ellipse(r(-14, -4, 14, 22), fill=white)
        d.polygon([(c - 13 * s, c + 4 * s), (c + 13 * s, c + 4 * s), (c, c - 22 * s)], fill=white)
    elif kind == "clock":
        d.ellipse(r(-20, -20, 20, 20), fill=white, outline=ink, width=2 * s)
        d.line([c, c, c, c - 14 * s], fill=ink, width=3 * s)
        d.line([c, c, c + 10 * s, c + 4 * s], fill=ink, width=3 * s)
    elif kind == "cart":
        d.rectangle(r(-20, -12, 16, 8), fill=(200, 150, 80, 255), outline=ink, width=2 * s)
        for x in (-12, 8):
            d.ellipse(r(x - 6, 6, x + 6, 18), fill=white, outline=ink, width=2 * s)
    elif kind == "cage":
        d.rectangle(r(-18, -18, 18, 18), outline=ink, width=3 * s)
        for x in (-9, 0, 9):
            d.line([c + x * s, c - 18 * s, c + x * s, c + 18 * s], fill=ink, width=2 * s)
    elif kind == "cup":
        d.pieslice(r(-18, -30, 18, 10), 0, 180, fill=white, outline=ink, width=2 * s)
        d.rectangle(r(-3, 10, 3, 18), fill=white)
        d.rectangle(r(-12, 18, 12, 22), fill=white, outline=ink)
    elif kind == "bag":
        d.polygon([(c - 18 * s, c + 20 * s), (c - 14 * s, c - 6 * s), (c + 14 * s, c - 6 * s), (c + 18 * s, c + 20 * s)],
                  fill=(200, 160, 90, 255), outline=ink)
        d.polygon([(c - 8 * s, c - 6 * s), (c - 12 * s, c - 20 * s), (c + 12 * s, c - 20 * s), (c + 8 * s, c - 6 * s)],
                  fill=(200, 160, 90, 255), outline=ink)
        d.line([c - 9 * s, c - 6 * s, c + 9 * s, c - 6 * s], fill=ink, width=3 * s)
    elif kind == "leaf":
        d.ellipse(r(-20, -10, 20, 10), fill=(140, 210, 100, 255), outline=ink, width=2 * s)
        d.line([c - 20 * s, c, c + 20 * s, c], fill=ink, width=2 * s)
    else:
        points = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rad = (22 if i % 2 == 0 else 9) * s
            points.append((c + rad * math.cos(a), c + rad * math.sin(a)))
        d.polygon(points, fill=white, outline=ink)


def badge(colour, kind):
    s = 4
    image = big(96, 96, s)
    d = ImageDraw.Draw(image)
    c = 48 * s
    dark = tuple(int(v * 0.6) for v in colour) + (255,)
    d.ellipse([4 * s, 4 * s, 92 * s, 92 * s], fill=colour + (255,), outline=dark, width=4 * s)
    d.ellipse([14 * s, 14 * s, 82 * s, 82 * s], outline=tuple(min(255, v + 60) for v in colour) + (255,), width=2 * s)
    if isinstance(kind, int):
        image.alpha_composite(goods.picture(kind, 56 * s, 56 * s), (20 * s, 20 * s))
    else:
        sign(d, kind, c, s, (50, 34, 18, 255))
    return shrink(image, 96, 96)


def achiev_icons():
    """768 x 384: the achievements' pictures, 96 x 96 each, eight a row:
    achievement n at (96 * (n % 8), 96 * (n // 8)); its greyed copy 192
    pixels lower."""
    image = Image.new("RGBA", (768, 384), (0, 0, 0, 0))
    for index, (colour, kind) in enumerate(BADGES):
        picture = badge(colour, kind)
        x, y = 96 * (index % 8), 96 * (index // 8)
        image.paste(picture, (x, y))
        grey = picture.convert("LA").convert("RGBA")
        alpha = picture.getchannel("A").point(lambda v: v * 3 // 4)
        grey.putalpha(alpha)
        image.paste(grey, (x, y + 192))
    return image


IMAGES = {
    "stat_cups.png": stat_cups,
    "stat_star.png": stat_star,
    "achiev_parts.png": achiev_parts,
    "achiev_tabs.png": achiev_tabs,
    "achiev_icons.png": achiev_icons,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
