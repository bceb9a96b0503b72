"""The things the map shop sells, in one table the map's pictures and names
are written from.

Each row is a cost-table kind with the strings keys of its names (one, or
one a step for the rope), how many pictures it has (one a step; the second
buyers' stand shows the first one's), the shape its pictures are drawn as,
their colour and, for a production building, its product.

The rows stand in the order the game numbers the map's names and pictures:
the names ("mapHintTitles" of "MapHint.lua") are the rows' keys one after
the other, and the pictures ("icons" of "MapShop.lua", drawn into
"mapshop_icons.png" by tools/hud/make_hud_art.py) the rows' frames one after
the other, so that a kind's first picture is the count of the pictures
before it.
"""
from collections import namedtuple

import goods

Item = namedtuple("Item", "kind titles frames shape colour product")


def _building(kind):
    building = next(b for b in goods.BUILDINGS if b.kind == kind)
    return Item(kind, [building.title], 3, "house", None, building.product)


ITEMS = [
    Item(132, ["mht_gardener"], 3, "pers", (80, 130, 60), None),
    Item(133, ["mht_worker"], 3, "pers", (70, 110, 200), None),
    Item(134, ["mht_fairy"], 3, "pers", (200, 120, 220), None),
    Item(130, ["mht_stand1"], 3, "shelf", (190, 140, 80), None),
    Item(131, ["mht_stand2"], 0, "shelf", (190, 140, 80), None),
    Item(10, ["mht_storehouse"], 4, "barn", (170, 60, 40), None),
] + [_building(kind) for kind in (26, 50, 62, 30, 42, 34, 46, 38, 54, 66, 58)] + [
    Item(5, ["mht_garden"], 5, "bed", (120, 80, 40), None),
    Item(17, ["mht_shop"], 5, "stall", (220, 90, 70), None),
    Item(14, ["mht_well"], 3, "well", (90, 150, 240), None),
    Item(1, ["mht_rope1", "mht_rope2", "mht_rope3", "mht_rope4"], 4, "rope", (160, 120, 70), None),
    Item(138, ["mht_cage"], 3, "cage", (90, 90, 100), None),
]


def titles():
    """The names' keys by title index."""
    return [key for item in ITEMS for key in item.titles]


def first_icons():
    """Each kind's first picture; a kind without its own shares the row's before."""
    first, count, shown = {}, 0, 0
    for item in ITEMS:
        if item.frames:
            shown = count
        first[item.kind] = shown
        count += item.frames
    return first


def icons():
    """Every picture: (item, step)."""
    return [(item, step) for item in ITEMS for step in range(item.frames)]
