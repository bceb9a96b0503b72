"""The buyers a level introduces and the cells of "newcharacter.png".

The picture is a grid of CELL x CELL pixel cells, GRID_COLUMNS wide:
  cells 0..13   the portrait of buyer code 1..14 (cell = code - 1)
  cells 14..17  how much a buyer carries: 1..4 goods (cell = 13 + count)
  cells 21..24  how a buyer walks: climbing fear 0..3 (cell = 21 + fear)
Row 2's last three cells and row 3's last three are empty.

The list interface, for the map settings and for the tool that draws the
picture:
  BUYERS             [Buyer(code, name, wishes, fear)] for codes 1..14
  IMAGE, IMAGE_SIZE  the file name and its (width, height)
  cell_rect(cell)    [left, top, right, bottom] of a cell in pixels
  portrait_cell(code), carry_cell(wishes), walk_cell(fear)
  entry(code)        the "newCharacter" table of a level that brings code:
                     {"description": key, "iconRect", "walkTypeRect",
                      "maxStuffRect": rects}
  description_key(code), DESCRIPTIONS {key: English text}
"""
from collections import namedtuple

IMAGE = "newcharacter.png"
CELL = 128
GRID_COLUMNS = 7
GRID_ROWS = 4
IMAGE_SIZE = (CELL * GRID_COLUMNS, CELL * GRID_ROWS)

Buyer = namedtuple("Buyer", "code name wishes fear")

# Buyer code c is buyer kind c + 138: goods it wishes, its fear of climbing
# (0 climbs anything, 1 fears ropes, 2 ropes and the rope ladders it climbs as
# ropes, 3 ropes and ladders).
BUYERS = [
    Buyer(1, "peasant", 2, 0), Buyer(2, "girl", 1, 1), Buyer(3, "prince", 2, 1), Buyer(4, "sleeper", 1, 0),
    Buyer(5, "general", 1, 1), Buyer(6, "smelly", 1, 0), Buyer(7, "professor", 3, 0),
    Buyer(8, "musician", 1, 1), Buyer(9, "fatB", 3, 2), Buyer(10, "princess", 3, 2),
    Buyer(11, "stranger", 1, 0), Buyer(12, "fat", 2, 1), Buyer(13, "countess", 4, 3),
    Buyer(14, "grandma", 2, 3),
]
BY_CODE = {buyer.code: buyer for buyer in BUYERS}

DESCRIPTIONS = {
    "NewCharacter1": "The peasant buys two of what he wishes and climbs anything on his way.",
    "NewCharacter2": "The girl wants one good, and ropes frighten her.",
    "NewCharacter3": "The prince takes two goods home, but he will not climb a rope gladly.",
    "NewCharacter4": "The sleeper dozes off on his way: click him to wake him up.",
    "NewCharacter5": "The general buys a single good and dislikes ropes.",
    "NewCharacter6": "The smelly fellow wants one good and climbs anything.",
    "NewCharacter7": "The professor buys three goods and feeds his little monster on the way.",
    "NewCharacter8": "The musician plays a tune on his way and fears ropes.",
    "NewCharacter9": "The big man carries three goods, resting as he goes; ropes and rope ladders scare him.",
    "NewCharacter10": "The princess wants three goods and stops to dream on her way; ropes and rope ladders scare her.",
    "NewCharacter11": "The quiet stranger buys one good without a word and climbs anything.",
    "NewCharacter12": "The stout man carries two goods, resting on the way; he dislikes ropes.",
    "NewCharacter13": "The countess buys four goods, and neither ropes nor ladders are for her.",
    "NewCharacter14": "Grandma wants two goods, and ropes and ladders frighten her.",
}


def cell_rect(cell):
    column, row = cell % GRID_COLUMNS, cell // GRID_COLUMNS
    return [column * CELL, row * CELL, (column + 1) * CELL, (row + 1) * CELL]


def portrait_cell(code):
    return code - 1


def carry_cell(wishes):
    return 13 + wishes


def walk_cell(fear):
    return 21 + fear


def description_key(code):
    return "NewCharacter%d" % code


def entry(code):
    buyer = BY_CODE[code]
    return {
        "description": description_key(code),
        "iconRect": cell_rect(portrait_cell(code)),
        "walkTypeRect": cell_rect(walk_cell(buyer.fear)),
        "maxStuffRect": cell_rect(carry_cell(buyer.wishes)),
    }
