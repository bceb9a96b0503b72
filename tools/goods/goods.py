"""The goods of the demo set, in one table every art generator draws from.

A good is a byte from 84 to 128: five crops, eleven products (each ordered
as one, two or three units, three codes in a row), four goods that are only
bought (eggs, raw meat, sugar) and grown (none), money (125) and the well's
buckets of one to three portions (126..128). Each row of GOODS gives the
good's code, the key of its name in media/strings.xml and the recipe of its
picture; `picture(code, width, height)` draws it at any size, the same bytes
every run. A product's larger orders show two or three of it.

The game numbers goods pictures by frame (`FRAMES`: the crops first, money
27); sheets of goods pictures lay out their frames in that order.
"""
import math
import os
import xml.etree.ElementTree as ElementTree
from collections import namedtuple

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
STRINGS = os.path.join(ROOT, "media", "strings.xml")
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

INK = (50, 32, 16, 255)
UNIT = 64     # recipes draw in a square of 64 units
SCALE = 8     # at this many pixels a unit, then reduced: smooth edges

Good = namedtuple("Good", "code key recipe")


# ---- the pen: a recipe's shapes in units, outlined in ink ----

class Pen:
    def __init__(self, draw, scale):
        self.d = draw
        self.s = scale

    def _p(self, points):
        return [(x * self.s, y * self.s) for x, y in points]

    def _b(self, box):
        return [v * self.s for v in box]

    def _w(self, width):
        return max(1, int(round(width * self.s)))

    def ellipse(self, box, fill, outline=2.5):
        self.d.ellipse(self._b(box), fill=fill, outline=INK if outline else None, width=self._w(outline or 0))

    def polygon(self, points, fill, outline=2.5):
        pts = self._p(points)
        self.d.polygon(pts, fill=fill)
        if outline:
            self.d.line(pts + [pts[0]], fill=INK, width=self._w(outline), joint="curve")

    def rect(self, box, fill, radius=0, outline=2.5):
        self.d.rounded_rectangle(self._b(box), radius=radius * self.s, fill=fill, outline=INK if outline else None,
                                 width=self._w(outline or 0))

    def line(self, points, fill=INK, width=2.5):
        self.d.line(self._p(points), fill=fill, width=self._w(width), joint="curve")

    def arc(self, box, start, end, fill=INK, width=2.5):
        self.d.arc(self._b(box), start, end, fill=fill, width=self._w(width))

    def text(self, centre, text, size, fill):
        font = ImageFont.truetype(BOLD, int(size * self.s))
        self.d.text((centre[0] * self.s, centre[1] * self.s), text, font=font, fill=fill, anchor="mm")

    def chord(self, box, start, end, fill, outline=2.5):
        self.d.chord(self._b(box), start, end, fill=fill, outline=INK if outline else None, width=self._w(outline or 0))


def rgba(r, g, b, a=255):
    return (r, g, b, a)


# ---- the recipes, each in the 64-unit square ----

def carrot(p):
    for dx, top in ((-10, 2), (0, 0), (10, 4)):
        p.polygon([(37, 18), (34 + dx, top), (41 + dx, top + 2)], rgba(70, 170, 50), 1.8)
    p.polygon([(24, 20), (36, 12), (50, 20), (48, 28), (18, 60), (13, 57)], rgba(240, 120, 20))
    for y in (26, 34, 42):
        p.line([(25 + (42 - y) * 0.3, y + 2), (36 + (42 - y) * 0.3, y)], rgba(190, 80, 10), 1.8)


def tomato(p):
    p.ellipse([8, 16, 56, 58], rgba(225, 40, 35))
    p.ellipse([16, 24, 26, 32], rgba(250, 150, 140), 0)
    p.polygon([(32, 14), (24, 12), (29, 19), (20, 22), (31, 22), (32, 28), (35, 22), (45, 22), (36, 18), (41, 12)],
              rgba(60, 150, 50), 1.8)
    p.line([(33, 14), (34, 6)], rgba(60, 120, 40), 3)


def potatoes(p):
    p.ellipse([4, 26, 38, 54], rgba(200, 160, 95))
    p.ellipse([26, 20, 60, 50], rgba(185, 145, 80))
    p.ellipse([18, 38, 48, 60], rgba(210, 170, 105))
    for x, y in ((12, 36), (30, 30), (44, 28), (50, 40), (28, 48), (38, 52)):
        p.ellipse([x - 1.5, y - 1.5, x + 1.5, y + 1.5], rgba(120, 85, 45), 0)


def sunflower(p):
    p.line([(32, 40), (32, 63)], rgba(60, 140, 40), 5)
    p.polygon([(32, 56), (46, 48), (40, 58)], rgba(80, 160, 50), 1.5)
    for k in range(12):
        a = 2 * math.pi * k / 12
        cx, cy = 32 + 19 * math.cos(a), 26 + 19 * math.sin(a)
        p.ellipse([cx - 7, cy - 7, cx + 7, cy + 7], rgba(250, 205, 30), 1.5)
    p.ellipse([19, 13, 45, 39], rgba(110, 70, 30))
    for x, y in ((27, 21), (35, 21), (31, 27), (27, 32), (37, 31)):
        p.ellipse([x - 1.5, y - 1.5, x + 1.5, y + 1.5], rgba(60, 35, 15), 0)


def wheat(p):
    # A sheaf: a bundle of stalks tied in the middle, the ears fanning out.
    p.polygon([(18, 26), (46, 26), (36, 42), (44, 62), (20, 62), (28, 42)], rgba(215, 170, 70))
    for x in (24, 30, 36, 41):
        p.line([(x - 4 + (x - 32) * 0.1, 28), (32 + (x - 32) * 0.3, 42), (x, 60)], rgba(170, 125, 40), 1.5)
    for angle in (-40, -20, 0, 20, 40):
        a = math.radians(angle)
        cx, cy = 32 + 20 * math.sin(a), 30 - 18 * math.cos(a)
        dx, dy = math.sin(a), -math.cos(a)
        p.line([(32 + 8 * dx, 30 + 8 * dy), (cx, cy)], rgba(200, 155, 50), 2.5)
        for k in range(4):
            x, y = cx + dx * 3.5 * k, cy + dy * 3.5 * k
            p.ellipse([x - 3.2, y - 3.2, x + 3.2, y + 3.2], rgba(240, 200, 80), 1.2)
    p.rect([25, 38, 39, 45], rgba(170, 60, 40), 2, 1.8)


def juice(p):
    # A jar of carrot juice with its lid.
    p.rect([14, 14, 50, 60], rgba(225, 240, 250), 7)
    p.rect([16, 26, 48, 58], rgba(250, 150, 30), 5, 0)
    p.ellipse([22, 30, 27, 44], rgba(255, 210, 150), 0)
    p.rect([17, 6, 47, 16], rgba(200, 60, 40), 3)
    p.rect([20, 36, 44, 48], rgba(250, 245, 225), 2, 1.5)
    p.line([(26, 42), (38, 42)], rgba(240, 120, 20), 2.5)


def ketchup(p):
    # A red bottle with a white cap and a tomato on its label.
    p.polygon([(26, 4), (38, 4), (39, 12), (25, 12)], rgba(245, 245, 240), 2)
    p.polygon([(25, 12), (39, 12), (48, 24), (48, 58), (16, 58), (16, 24)], rgba(200, 30, 30))
    p.ellipse([23, 32, 41, 50], rgba(250, 240, 220), 1.5)
    p.ellipse([27, 36, 37, 46], rgba(225, 40, 35), 1.2)


def oil(p):
    # A tall golden bottle with a cork and a sunflower drop.
    p.rect([28, 2, 36, 10], rgba(170, 120, 70), 1, 2)
    p.polygon([(28, 10), (36, 10), (36, 22), (44, 30), (44, 60), (20, 60), (20, 30), (28, 22)], rgba(240, 200, 40))
    p.polygon([(22, 34), (26, 30), (26, 56), (22, 56)], rgba(255, 240, 150), 0)
    p.polygon([(32, 36), (38, 46), (32, 52), (26, 46)], rgba(250, 250, 220), 1.5)


def flour(p):
    # A tied sack with a wheat ear on it.
    p.polygon([(18, 18), (46, 18), (54, 40), (52, 58), (12, 58), (10, 40)], rgba(232, 216, 178))
    p.polygon([(24, 6), (40, 6), (44, 18), (20, 18)], rgba(232, 216, 178))
    p.line([(20, 18), (44, 18)], rgba(150, 90, 40), 3)
    p.line([(32, 50), (32, 30)], rgba(200, 160, 60), 2)
    for y in (30, 36, 42):
        p.ellipse([27, y - 2, 31.5, y + 3], rgba(225, 185, 70), 1)
        p.ellipse([32.5, y - 2, 37, y + 3], rgba(225, 185, 70), 1)


def crate(p):
    # Potatoes packed in a wooden crate.
    for x, y in ((20, 16), (32, 13), (44, 16), (26, 20), (38, 20)):
        p.ellipse([x - 8, y - 7, x + 8, y + 7], rgba(200, 160, 95), 2)
    p.rect([6, 22, 58, 58], rgba(180, 120, 60))
    for y in (34, 46):
        p.line([(7, y), (57, y)], rgba(120, 75, 30), 2)
    p.line([(10, 24), (54, 56)], rgba(120, 75, 30), 2.5)


def bread(p):
    p.ellipse([4, 20, 60, 52], rgba(200, 135, 60))
    p.chord([8, 22, 56, 46], 180, 360, rgba(225, 170, 90), 0)
    for x in (18, 30, 42):
        p.line([(x - 3, 28), (x + 4, 40)], rgba(150, 90, 35), 2.5)


def fries(p):
    for x, top, c in ((20, 8, 0), (26, 4, 1), (32, 6, 0), (38, 2, 1), (44, 8, 0), (29, 12, 1), (36, 12, 0)):
        p.rect([x - 3, top, x + 3, 36], rgba(250, 215 - 15 * c, 80), 1, 1.5)
    p.polygon([(12, 26), (52, 26), (46, 60), (18, 60)], rgba(220, 50, 40))
    p.polygon([(28, 36), (36, 36), (34, 48), (30, 48)], rgba(250, 240, 220), 0)


def dough(p):
    # A ball of dough rising in a bowl.
    p.ellipse([12, 10, 52, 44], rgba(250, 240, 215))
    p.arc([20, 18, 36, 30], 200, 320, rgba(200, 180, 150), 2)
    p.chord([4, 18, 60, 62], 0, 180, rgba(90, 140, 200))
    p.line([(6, 40), (58, 40)], rgba(60, 100, 160), 2)


def eggs(p):
    p.ellipse([8, 12, 30, 42], rgba(250, 245, 235))
    p.ellipse([32, 10, 54, 40], rgba(235, 205, 165))
    p.ellipse([20, 16, 42, 46], rgba(250, 245, 235))
    p.chord([2, 14, 62, 62], 0, 180, rgba(170, 120, 60))
    for x in (14, 26, 38, 50):
        p.line([(x, 40), (x + 4, 58)], rgba(120, 80, 40), 1.5)


def raw_meat(p):
    # A pink steak with its round bone.
    p.polygon([(8, 24), (22, 10), (48, 12), (58, 28), (52, 50), (30, 58), (12, 48)], rgba(225, 90, 100))
    p.polygon([(14, 26), (24, 16), (44, 18), (50, 28)], rgba(245, 160, 165), 0)
    p.ellipse([32, 30, 46, 44], rgba(250, 245, 230), 2)
    p.ellipse([37, 35, 41, 39], rgba(220, 200, 180), 0)


def roast_meat(p):
    # A roast leg, brown, with its bone and a paper frill.
    p.ellipse([4, 10, 44, 48], rgba(160, 85, 35))
    p.ellipse([10, 14, 28, 26], rgba(200, 130, 60), 0)
    p.polygon([(34, 38), (40, 32), (54, 46), (48, 52)], rgba(250, 245, 230), 2)
    p.ellipse([46, 44, 58, 56], rgba(250, 245, 230), 2)
    p.ellipse([50, 40, 60, 50], rgba(250, 245, 230), 2)


def sugar(p):
    # Three sugar cubes, two below and one on top.
    def cube(x, y, s):
        p.polygon([(x, y), (x + s, y - s * 0.45), (x + 2 * s, y), (x + s, y + s * 0.45)], rgba(255, 255, 255), 1.8)
        p.polygon([(x, y), (x + s, y + s * 0.45), (x + s, y + s * 1.45), (x, y + s)], rgba(215, 225, 240), 1.8)
        p.polygon([(x + s, y + s * 0.45), (x + 2 * s, y), (x + 2 * s, y + s), (x + s, y + s * 1.45)],
                  rgba(190, 200, 220), 1.8)
    cube(4, 36, 13)
    cube(30, 36, 13)
    cube(17, 16, 13)


def sandwich(p):
    # A triangle of bread filled with lettuce and a slice of roast.
    p.polygon([(6, 50), (32, 8), (58, 50)], rgba(235, 200, 140))
    p.polygon([(12, 50), (32, 18), (52, 50)], rgba(250, 235, 200), 0)
    p.polygon([(4, 50), (60, 50), (58, 56), (6, 56)], rgba(90, 180, 60), 2)
    p.polygon([(6, 56), (58, 56), (56, 62), (8, 62)], rgba(180, 90, 50), 2)


def cake(p):
    p.rect([8, 30, 56, 58], rgba(240, 170, 200), 4)
    p.rect([8, 42, 56, 46], rgba(250, 240, 230), 0, 0)
    p.chord([8, 22, 56, 40], 180, 360, rgba(255, 250, 245))
    p.polygon([(8, 31), (56, 31), (56, 36), (48, 38), (40, 35), (32, 38), (24, 35), (16, 38), (8, 35)],
              rgba(255, 250, 245), 0)
    p.ellipse([27, 10, 37, 20], rgba(200, 30, 40), 2)
    p.line([(33, 11), (38, 4)], rgba(60, 120, 40), 1.8)


def coin(p):
    p.ellipse([6, 6, 58, 58], rgba(236, 184, 40), 3)
    p.ellipse([14, 14, 50, 50], rgba(250, 210, 80), 0)
    p.text((32, 33), "$", 34, rgba(150, 100, 20))


def bucket(p):
    p.line([(14, 22), (32, 4), (50, 22)], INK, 2.5)
    p.polygon([(10, 20), (54, 20), (48, 60), (16, 60)], rgba(170, 175, 185))
    p.ellipse([12, 16, 52, 26], rgba(70, 140, 230))
    p.line([(13, 34), (51, 34)], rgba(120, 125, 135), 2)


GOODS = [
    Good(84, "good_carrot", carrot),
    Good(85, "good_tomato", tomato),
    Good(86, "good_potatoes", potatoes),
    Good(87, "good_sunflower", sunflower),
    Good(88, "good_wheat", wheat),
    Good(89, "good_juice", juice),
    Good(92, "good_ketchup", ketchup),
    Good(95, "good_oil", oil),
    Good(98, "good_flour", flour),
    Good(101, "good_packed_potatoes", crate),
    Good(104, "good_bread", bread),
    Good(107, "good_fries", fries),
    Good(110, "good_dough", dough),
    Good(113, "good_eggs", eggs),
    Good(114, "good_raw_meat", raw_meat),
    Good(115, "good_roast_meat", roast_meat),
    Good(118, "good_sugar", sugar),
    Good(119, "good_sandwich", sandwich),
    Good(122, "good_cake", cake),
    Good(125, "good_money", coin),
    Good(126, "good_water", bucket),
]
BY_CODE = {good.code: good for good in GOODS}
CROPS = [84, 85, 86, 87, 88]
# A product's code and the two after it: one, two and three units.
PRODUCTS = [89, 92, 95, 98, 101, 104, 107, 110, 115, 119, 122]

# Goods picture frames by the game's numbering: frame -> good.
FRAMES = {frame: code for frame, code in enumerate([84, 85, 86, 87, 88, 89, 92, 95, 98, 101, 104, 107, 110, 113,
                                                    114, 115, 118, 119, 122, 126, 127, 128])}
FRAMES[27] = 125
FRAME_OF = {code: frame for frame, code in FRAMES.items()}


# The production buildings in the order of their product codes (1 to 11):
# the kind's code, the name of its files and of its hints, the strings key
# of its title, its product and the goods its worker fetches (a fairy's
# building two).
Building = namedtuple("Building", "kind name hint title product inputs")
BUILDINGS = [
    Building(26, "Mill", "Mill", "mht_mill", 98, [88]),
    Building(30, "Juicer", "Juicer", "mht_juicer", 89, [84]),
    Building(34, "TomatoB", "TomatoB", "mht_tomato", 92, [85]),
    Building(38, "Roaster", "Roaster", "mht_roaster", 115, [114, 95]),
    Building(42, "Confectionery", "Confectionery", "mht_confectionery", 122, [110, 118]),
    Building(46, "Bakery", "Bakery", "mht_bakery", 104, [110]),
    Building(50, "OilB", "OilB", "mht_oil", 95, [87]),
    Building(54, "SandwichB", "SandwichB", "mht_sandwich", 119, [115, 104]),
    Building(58, "DoughB", "DoughB", "mht_dough", 110, [98, 113]),
    Building(62, "Packing", "Packing", "mht_packing", 101, [86]),
    Building(66, "FriedPotatoesB", "FriedPotatoes", "mht_fried", 107, [101, 95]),
]
BUILDING_BY_NAME = {building.name: building for building in BUILDINGS}


def kind_and_units(code):
    """The table's good a code shows and how many of it: a product's second
    and third codes are two and three units, the well's buckets one to
    three portions."""
    if code in BY_CODE:
        return BY_CODE[code], 1
    for first in PRODUCTS + [126]:
        if first < code <= first + 2:
            return BY_CODE[first], code - first + 1
    raise KeyError("no good %d" % code)


def draw_one(good, side):
    """One picture of a good, side x side pixels."""
    big = Image.new("RGBA", (UNIT * SCALE, UNIT * SCALE), (0, 0, 0, 0))
    good.recipe(Pen(ImageDraw.Draw(big), SCALE))
    return big.convert("RGBa").resize((side, side), Image.LANCZOS).convert("RGBA")


def picture(code, width, height):
    """The good's picture filling a width x height box (the square of its
    shorter side, centred); two or three units stand side by side, a little
    smaller and overlapping."""
    good, units = kind_and_units(code)
    img = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    side = min(width, height)
    if units == 1:
        one = draw_one(good, side)
        img.alpha_composite(one, ((width - side) // 2, (height - side) // 2))
        return img
    small = max(4, int(side * (0.78 if units == 2 else 0.66)))
    one = draw_one(good, small)
    span = min(width, int(side * 1.25))
    step = (span - small) / (units - 1)
    left = (width - span) // 2
    # The back ones first, higher up; the front one lowest.
    for k in range(units):
        x = int(round(left + step * k))
        y = (height - small) // 2 + (k - (units - 1) / 2) * (-2 if units == 3 else -1) * max(1, side // 16)
        img.alpha_composite(one, (x, int(round(y))))
    return img


def sheet(codes_by_frame, width, height, columns, rows, inset=(0, 0)):
    """A sheet of goods pictures, frame f at column f % columns of row
    f // columns, each drawn inside its frame less the inset on each side."""
    img = Image.new("RGBA", (width * columns, height * rows), (0, 0, 0, 0))
    for frame, code in codes_by_frame.items():
        left, top = (frame % columns) * width, (frame // columns) * height
        img.alpha_composite(picture(code, width - 2 * inset[0], height - 2 * inset[1]),
                            (left + inset[0], top + inset[1]))
    return img


_NAMES = None


def name(key):
    """The player's word for a strings key, as media/strings.xml gives it;
    a key it lacks stops the build."""
    global _NAMES
    if _NAMES is None:
        _NAMES = {}
        for entry in ElementTree.parse(STRINGS).getroot().iter("string"):
            text, translate = entry.find("text"), entry.find("translate")
            if text is not None and translate is not None:
                _NAMES[text.text] = translate.text or ""
    if key not in _NAMES:
        raise SystemExit("media/strings.xml has no text for %s" % key)
    return _NAMES[key]


def good_name(code):
    return name(kind_and_units(code)[0].key)
