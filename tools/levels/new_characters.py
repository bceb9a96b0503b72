"""The characters a level brings in for the first time, introduced before
the level starts (the new-character window).

NEW_CHARACTERS holds one entry per such level:

    level      the level number (1-based) whose map settings entry gets a
               "newCharacter" table
    buyer      the buyer code of the level file (1..14: kinds 139..152)
    name       the string-table key of the introduction's text
    carry      how many goods the character takes at most (1..4)
    walk       how it climbs: "any", "no_rope" (afraid of ropes),
               "ladder_only" (afraid of ropes and rope ladders) or "none"
               (climbs nothing)

tools/dialogs/make_dialog_art.py draws "newcharacter.png" from this list,
one row of three 128 x 128 cells per entry in list order: the portrait, the
goods it carries, the way it walks. Entry n's cells are therefore at
y = 128 n, x = 0, 128 and 256; "media/mapsettings.lua" cuts them with
iconRect, maxStuffRect and walkTypeRect.
"""

CELL = 128

NEW_CHARACTERS = [
    {"level": 5, "buyer": 10, "name": "nc_princess", "carry": 3, "walk": "ladder_only"},
    {"level": 6, "buyer": 11, "name": "nc_tramp", "carry": 1, "walk": "any"},
]


def cells(row):
    """The three source rectangles {left, top, right, bottom} of entry row:
    portrait, carry, walk."""
    top = row * CELL
    return [[x, top, x + CELL, top + CELL] for x in (0, CELL, 2 * CELL)]
