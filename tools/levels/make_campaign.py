#!/usr/bin/python3
"""The campaign: level sources and "mapsettings.lua" from one table.

  make_campaign.py --list [--table T] [--hand DIR]
      the stems of the levels the table writes (levNN), one a line
  make_campaign.py --write OUTDIR [--table T] [--hand DIR]
      writes levNN.txt for every row without a hand-written source in DIR,
      and mapsettings.lua; a file whose bytes would not change is left alone
  make_campaign.py --level N OUT [--table T]
      writes the one level's source as the table writes it
  make_campaign.py --tables
      the map shop's prices and the normal cup's bonuses it holds
  make_campaign.py --margins [--table T]
      per level, a new player's money left once the level's purchases are
      made (levels won with the normal cup, none played again)
  make_campaign.py --check [--table T] [--hand DIR]
      checks every level, hand-written or not, against its row

Every level holds its row: its field the objects the row names, as many of
each and in the same states (buildings, gardens, wells), and its climbs,
each of its kind, in its column and from its floor; its header the row's
background, cup times, money, goals, thieves, offered goods and buyers.
A field with a garden has a well: the gardener waters from nowhere else.
A level that breaks it fails naming its row's line and column (--write and
--check); a written level is read back from the source written for it.

Every row of media/levels/campaign.txt is a level; the columns are named in
the table's header. A row the layouts cannot place fails, naming the table's
line and the column; so does a row whose map-shop purchases a new player
cannot pay for (levels won with the normal cup, none played again), and a
value past what the level compiler takes (levelc: times to 255:59, money and
goal amounts to 2147483647, 255 thieves or offered goods). A table or source
that cannot be read, or is not UTF-8 text, is refused in one line naming it
as given; nothing is written then. The same table gives the same bytes on
every run.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import new_characters  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_TABLE = os.path.join(ROOT, "media", "levels", "campaign.txt")
DEFAULT_HAND = os.path.join(ROOT, "media", "levels")

LEVELS = 67
COLUMNS, ROWS = 16, 26
CELL_W, CELL_H, FIELD_TOP = 64, 24, 40

COLUMN_NAMES = ["level", "bg", "layout", "buildings", "gardens", "wells", "climbs", "thieves", "goals",
                "offer", "buyers", "money", "gold", "silver", "scenery", "shop"]

# Production buildings by the table's name: the kind and, from the cost
# table, the level after which the map shop sells it (no level shows one
# before).
BUILDINGS = {
    "mill": (26, 27), "juicer": (30, 3), "tomato": (34, 5), "roaster": (38, 42), "confectionery": (42, 34),
    "bakery": (46, 30), "oil": (50, 15), "sandwich": (54, 51), "dough": (58, 28), "packing": (62, 10),
    "fries": (66, 16),
}
KIND_NAMES = {kind: name for name, (kind, _) in BUILDINGS.items()}

# Ground codes per background: the first of five floor tiles.
FLOOR_BASE = {0: 180, 1: 196, 2: 212, 3: 196}
# A climb's top cell (on the upper floor) and its shaft down to the floor below.
CLIMBS = {"ladder": (70, 86), "ropeladder": (71, 87), "teleport": (69, 85)}
ROPE_ANCHOR = 66

# The layouts: the rows of their floors, ground first.
LAYOUTS = {"two": [23, 15], "tall": [23, 10], "three": [23, 15, 7]}
# Columns a climb may take: free on the ground row and kept free upstairs.
CLIMB_COLUMNS = (4, 12)

# Slots of a floor: (first column, width, what it holds). "big" takes a
# building, a garden or a well; "small" a garden or a well; "well" a well.
GROUND_SLOTS = [(13, 2, "small")]
UPPER_SLOTS = [(0, 4, "big"), (5, 4, "big"), (10, 2, "small"), (13, 2, "small")]
# Three floors: row 15's slots, and the loft's by the column its climb
# comes down in. A loft's house or garden stands two columns or more aside
# of every house below it, which would otherwise reach up behind its order
# row and its picture with roof and chimney, and its houses keep left of
# the HUD's goal table. Row 15 keeps both climbing columns free, the loft
# the one its climb comes down in; row 15's well and gardens keep clear of
# the yard's shop below (THREE_SHOP), which reaches up to their order rows.
THREE_SLOTS = [(0, 4, "big"), (8, 4, "big"), (5, 1, "well"), (13, 2, "small")]
LOFT_SLOTS = {4: [(5, 4, "big"), (13, 2, "small")],
              12: [(2, 4, "big"), (6, 4, "big"), (13, 2, "small")]}
THREE_SHOP = 7

# A rope in this column has its price board over a garden's cells in
# these columns.
BOARD_COLUMN = 12
BESIDE_BOARD = (11, 13)

SCENERY_ITEMS = 30


class TableError(Exception):
    pass


# How the messages name the table: as the command line gave it.
table_name = DEFAULT_TABLE

# The level file's bounds, as levelc holds a source to them: times and
# counts of thieves and offered goods are bytes there, money and goal
# amounts signed 32-bit values in the game.
MAX_MINUTES = 255
MAX_AMOUNT = 2 ** 31 - 1
MAX_LISTED = 255


def fail(line, column, text):
    raise TableError("%s:%d: column '%s': %s" % (table_name, line, column, text))


def number(text, high):
    """The value of a decimal number of ASCII digits up to high; None for
    any other text (a long one is refused before it is converted)."""
    if not text or any(c not in "0123456789" for c in text):
        return None
    text = text.lstrip("0") or "0"
    if len(text) > len(str(high)):
        return None
    value = int(text)
    return value if value <= high else None


def parse_time(text, line, column):
    minutes, colon, seconds = text.partition(":")
    minutes, seconds = number(minutes, MAX_MINUTES), number(seconds, 59)
    if not colon or minutes is None or seconds is None:
        fail(line, column, "'%s' is not minutes:seconds, at most %d:59" % (text, MAX_MINUTES))
    return minutes, seconds


def numbers(text, line, column, low, high):
    if text == "-":
        return []
    values = []
    for token in text.split():
        value = number(token, high)
        if value is None or value < low:
            fail(line, column, "'%s' is not a number %d..%d" % (token, low, high))
        values.append(value)
    return values


def read_text(path):
    """A text file's lines; a file that cannot be read or is not UTF-8 is
    refused in one line naming it."""
    try:
        with open(path, "rb") as handle:
            data = handle.read()
    except OSError as error:
        raise TableError("%s: cannot be read: %s" % (path, error.strerror or error))
    try:
        return data.decode("utf-8").split("\n")
    except UnicodeDecodeError as error:
        raise TableError("%s:%d: not UTF-8 text" % (path, data.count(b"\n", 0, error.start) + 1))


def read_table(path):
    rows = {}
    for line, raw in enumerate(read_text(path), 1):
        text = raw.split("#", 1)[0].strip()
        if not text:
            continue
        cells = [cell.strip() for cell in text.split("|")]
        if len(cells) != len(COLUMN_NAMES):
            fail(line, "level", "%d columns, not %d" % (len(cells), len(COLUMN_NAMES)))
        row = dict(zip(COLUMN_NAMES, cells))
        row["line"] = line
        level = number(row["level"], LEVELS)
        if level is None or level < 1:
            fail(line, "level", "'%s' is not a level 1..%d" % (row["level"], LEVELS))
        if level in rows:
            fail(line, "level", "level %d given twice" % level)
        row["level"] = str(level)
        rows[level] = row
    missing = [level for level in range(1, LEVELS + 1) if level not in rows]
    if missing:
        raise TableError("%s: no row for level %d" % (table_name, missing[0]))
    return rows


def hand_written(hand_dir, level):
    return os.path.exists(os.path.join(hand_dir, "lev%02d.txt" % level))


# ---------------------------------------------------------------- placing


class Level:
    def __init__(self, row):
        self.row = row
        self.line = row["line"]
        self.number = int(row["level"])
        self.objects = [[".."] * COLUMNS for _ in range(ROWS)]
        self.ground = [[".."] * COLUMNS for _ in range(ROWS)]
        self.tiles = [[[".."] * COLUMNS for _ in range(ROWS)] for _ in range(3)]
        self.legend = {}
        self.door_markers = []

    def fail(self, column, text):
        fail(self.line, column, text)

    def put(self, column_name, row, col, token):
        if self.objects[row][col] != "..":
            self.fail(column_name, "cell %d,%d is taken by %s" % (col, row, self.objects[row][col]))
        self.objects[row][col] = token


def slot_column(level, column, token, at):
    """The column after a token's '@', None when it names none."""
    if not at:
        return None
    value = number(at, COLUMNS - 1)
    if value is None:
        level.fail(column, "'%s': '@' names a column 0..%d" % (token, COLUMNS - 1))
    return value


def parse_buildings(level, text, level_number):
    found = []
    if text == "-":
        return found
    for token in text.split():
        name_state, _, at = token.partition("@")
        hired = name_state.endswith("*")
        name, _, state = name_state.rstrip("*").partition(":")
        if name not in BUILDINGS:
            level.fail("buildings", "unknown kind '%s'" % name)
        kind, unlock = BUILDINGS[name]
        if unlock > level_number - 1:
            level.fail("buildings", "'%s' is sold after level %d, not before level %d" % (name, unlock, level_number))
        if state == "sale":
            code = kind - 1
        elif state in ("0", "1", "2"):
            code = kind + int(state)
        else:
            level.fail("buildings", "'%s': the state is sale, 0, 1 or 2" % token)
        found.append(("building", code, hired, slot_column(level, "buildings", token, at)))
    return found


def parse_gardens(level, text):
    found = []
    if text == "-":
        return found
    for token in text.split():
        state_text, _, at = token.partition("@")
        hired = state_text.endswith("*")
        state = state_text.rstrip("*")
        if state == "sale":
            code = 4
        elif state in ("0", "1", "2", "3", "4"):
            code = 5 + int(state)
        else:
            level.fail("gardens", "'%s': a garden is sale or its upgrade 0..4" % token)
        found.append(("garden", code, hired, slot_column(level, "gardens", token, at)))
    return found


def layout_floors(level):
    layout = level.row["layout"]
    if layout not in LAYOUTS:
        level.fail("layout", "unknown layout '%s' (%s)" % (layout, ", ".join(sorted(LAYOUTS))))
    return LAYOUTS[layout]


def parse_climbs(level, floors, written):
    """The row's climbs as (top row, kind, column): a written level's stand
    in the columns the layouts keep free, a hand-written one's where its
    source has them, and from its own ledges ('@C,R': its top cell)."""
    found = []
    text = level.row["climbs"]
    for token in (text.split() if text != "-" else []):
        upper = token.startswith("^")
        kind, _, at = (token[1:] if upper else token).partition("@")
        if kind not in CLIMBS and kind != "rope":
            level.fail("climbs", "unknown climb '%s'" % kind)
        at, comma, top = at.partition(",")
        col = number(at, COLUMNS - 1)
        if col is None or (written and col not in CLIMB_COLUMNS):
            level.fail("climbs", "'%s': a climb stands in column %s" % (
                token, " or ".join(map(str, CLIMB_COLUMNS)) if written else "0..%d" % (COLUMNS - 1)))
        if upper and len(floors) < 3:
            level.fail("climbs", "'%s': layout '%s' has no top floor" % (token, level.row["layout"]))
        if comma:
            top = number(top, ROWS - 1)
            if written or upper or top is None:
                level.fail("climbs", "'%s': a ledge's climb is kind@column,row, in a hand-written level" % token)
        else:
            top = floors[2] if upper else floors[1]
        found.append((top, kind, col))
    return found


def parse_thieves(level, floors):
    """The row's thieves as (minutes, seconds, column, row)."""
    found = []
    text = level.row["thieves"]
    for token in (text.split() if text != "-" else []):
        time, _, where = token.partition("@")
        minutes, seconds = parse_time(time, level.line, "thieves")
        col = number(where[1:], COLUMNS - 1)
        if len(where) < 2 or where[0] not in "gmt" or col is None:
            level.fail("thieves", "'%s': a thief is time@g|m|t column 0..%d" % (token, COLUMNS - 1))
        index = "gmt".index(where[0])
        if index >= len(floors):
            level.fail("thieves", "'%s': layout '%s' has no such floor" % (token, level.row["layout"]))
        found.append((minutes, seconds, col, floors[index]))
    if len(found) > MAX_LISTED:
        level.fail("thieves", "%d thieves, more than the %d a level holds" % (len(found), MAX_LISTED))
    return found


def upper_slots(floors, floor, climbs):
    """The slots of a floor above the yard. On three floors the loft's
    houses stand two columns or more aside of those below them: an order
    row hangs under its house's floor, where a roof of the floor below
    would reach up behind it."""
    if len(floors) < 3:
        return UPPER_SLOTS
    if floor == floors[1]:
        return THREE_SLOTS
    loft_climbs = [col for top, _, col in climbs if top == floor]
    return LOFT_SLOTS[loft_climbs[0] if loft_climbs else CLIMB_COLUMNS[-1]]


def place_item(level, item, row, first, width):
    what, code, hired, _ = item
    if what == "building":
        for c in range(first, first + 4):
            level.put("buildings", row, c, str(code))
        marker_col = first + 3
    elif what == "garden":
        token = "G4" if code == 4 else "G%d" % code
        for c in (first, first + 1):
            level.put("gardens", row, c, token)
        marker_col = first + 1
    else:
        level.put("wells", row, first, "WW")
        marker_col = None
    if hired and marker_col is not None:
        level.put(what + "s", row - 1, marker_col, "W!")


def place(level):
    row = level.row
    number_of_level = level.number
    layout = row["layout"]
    floors = layout_floors(level)
    bg = numbers(row["bg"], level.line, "bg", 0, 3)
    if len(bg) != 1:
        level.fail("bg", "one background 0..3")
    level.background = bg[0]

    buildings = parse_buildings(level, row["buildings"], number_of_level)
    gardens = parse_gardens(level, row["gardens"])
    wells_count = numbers(row["wells"], level.line, "wells", 0, 6)
    wells = [("well", 14, False, None)] * (wells_count[0] if wells_count else 0)
    climbs = parse_climbs(level, floors, True)

    # The ground floor: entry, storehouse with its flag toward the shop, the
    # shop (its shelf boxes reach two cells out on either side, the left one
    # clear of the flag and of a climb in column 4; on three floors right of
    # the well above), its queue of five stepping over a climb in column 12,
    # the room left, the exit.
    ground = floors[0]
    ground_climbs = {col for top, _, col in climbs if top == floors[1]}
    level.put("layout", ground, 0, "E>")
    level.put("layout", ground, 1, "SH")
    shop = THREE_SHOP if 4 in ground_climbs or len(floors) > 2 else 6
    level.put("layout", ground, shop, "S1")
    level.put("layout", ground, shop + 1, "S2")
    col = shop + 2
    for k in range(5):
        while col in ground_climbs:
            col += 1
        level.put("layout", ground, col, "Q%d" % (k + 1))
        col += 1
    level.put("layout", ground, 15, ">X")

    # Slots, upstairs first: buildings take the big ones, gardens and wells
    # the rest, the ground's slot last (room for a garden or a well clear of
    # the exit's sign).
    slots = []
    for floor in floors[1:]:
        slots += [(floor, first, width, holds) for first, width, holds in upper_slots(floors, floor, climbs)]
    slots += [(ground, first, width, holds) for first, width, holds in GROUND_SLOTS if first >= col]
    free = list(slots)
    for item in buildings:
        slot = next((s for s in free if s[3] == "big" and item[3] in (None, s[1])), None)
        if slot is None:
            level.fail("buildings", "no room for another building in layout '%s'" % layout)
        free.remove(slot)
        place_item(level, item, slot[0], slot[1], slot[2])
    # Wells and gardens: a well's own slots first, then the small ones (the
    # ground's before the rest), then what the buildings left.
    order = sorted(free, key=lambda s: (("well", "small", "big").index(s[3]), s[0] != ground))
    # Wells first, each by a garden's floor.
    for item, column in [(w, "wells") for w in wells] + [(g, "gardens") for g in gardens]:
        slot = next((s for s in order if item[3] in (None, s[1]) and (s[3] != "well" or item[0] == "well")), None)
        if slot is None:
            level.fail(column, "no room for another %s in layout '%s'" % (item[0], layout))
        order.remove(slot)
        # A well stands in a small slot's first cell, a garden in its two; in
        # a big slot both stand a cell in, clear of the field's edge and of a
        # rope's board in the cell before the slot.
        first = slot[1] + (1 if slot[3] == "big" else 0)
        place_item(level, item, slot[0], first, slot[2])
    # A rope for sale in column 12 has its price board in that cell, where a
    # garden beside it reaches: its fence from the right, its ground from
    # the left.
    for top, kind, at in climbs:
        if kind != "rope" or at != BOARD_COLUMN:
            continue
        for c in BESIDE_BOARD:
            if level.objects[top][c].startswith("G"):
                level.fail("climbs", "'%s%s@%d': the rope's price board stands over the garden beside it"
                           % ("^" if top != floors[1] else "", kind, at))

    # Floors and climbs.
    base = FLOOR_BASE[level.background]
    for name in ("g0", "g1", "g2", "g3", "g4"):
        level.legend[name] = base + int(name[1])
    for floor in floors:
        for c in range(COLUMNS):
            level.ground[floor][c] = "g%d" % (c % 5)
    links = {}
    for top, kind, col in climbs:
        bottom = floors[floors.index(top) - 1]
        if (top, col) in links:
            level.fail("climbs", "two climbs from one cell")
        links[(top, col)] = kind
        # Every climb's cells are rope points too: the way finder walks
        # only cells with a floor or an object.
        for r in range(top, bottom + 1):
            if level.objects[r][col] != "R|":
                level.put("climbs", r, col, "R|")
        if kind == "rope":
            level.ground[top][col] = "an"
        else:
            head, shaft = CLIMBS[kind]
            level.legend[kind[:1].upper() + "0"] = head
            level.legend[kind[:1].upper() + "1"] = shaft
            level.ground[top][col] = kind[:1].upper() + "0"
            for r in range(top + 1, bottom):
                level.ground[r][col] = kind[:1].upper() + "1"
    for f in range(1, len(floors)):
        if not any(top == floors[f] for top, _ in links):
            level.fail("climbs", "nothing climbs down from the floor on row %d" % floors[f])
    if "an" in [cell for r in level.ground for cell in r]:
        level.legend["an"] = ROPE_ANCHOR

    # Thieves start on a floor out of a bush above their cell.
    level.thieves = parse_thieves(level, floors)
    for minutes, seconds, col, floor in level.thieves:
        level.tiles[2][floor - 1][col] = "bu"

    # The soil under every floor, the stone under the upper ones.
    for floor in floors[1:]:
        for c in range(COLUMNS):
            level.tiles[0][floor + 1][c] = "so"
            level.tiles[1][floor + 2][c] = "st"
    for r in (24, 25):
        for c in range(COLUMNS):
            level.tiles[0][r][c] = "so"
    level.legend.update({"so": 8, "st": 9, "bu": 10})


def row_header(level):
    """The row's values the level file's header holds."""
    row = level.row
    floors = layout_floors(level)
    found = {}
    bg = numbers(row["bg"], level.line, "bg", 0, 3)
    if len(bg) != 1:
        level.fail("bg", "one background 0..3")
    found["bg"] = bg[0]
    for key in ("gold", "silver"):
        found[key] = parse_time(row[key], level.line, key)
    money = numbers(row["money"], level.line, "money", 0, MAX_AMOUNT)
    if len(money) != 1:
        level.fail("money", "one amount")
    found["money"] = money[0]
    goals = row["goals"].split() if row["goals"] != "-" else []
    if not 1 <= len(goals) <= 6:
        level.fail("goals", "one to six goals")
    found["goals"] = []
    for goal in goals:
        code, _, amount = goal.partition(":")
        code, amount = number(code, 20), number(amount, MAX_AMOUNT)
        if code is None or amount is None or code == 0 or amount == 0:
            level.fail("goals", "'%s' is code:amount, code 1..20, amount 1..%d" % (goal, MAX_AMOUNT))
        found["goals"].append((code, amount))
    found["thieves"] = parse_thieves(level, floors)
    found["offer"] = numbers(row["offer"], level.line, "offer", 1, 19)
    if len(found["offer"]) > MAX_LISTED:
        level.fail("offer", "%d goods, more than the %d a level offers" % (len(found["offer"]), MAX_LISTED))
    found["buyers"] = numbers(row["buyers"], level.line, "buyers", 1, 14)
    if len(found["buyers"]) != 9:
        level.fail("buyers", "nine buyer codes, not %d" % len(found["buyers"]))
    return found


def header(level):
    values = row_header(level)
    lines = ["background %d" % values["bg"]]
    for key in ("gold", "silver"):
        lines.append("%s %d:%02d" % ((key,) + values[key]))
    lines.append("money %d" % values["money"])
    for code, amount in values["goals"]:
        lines.append("goal %d %d" % (code, amount))
    for minutes, seconds, col, floor in values["thieves"]:
        lines.append("thief %d:%02d %d %d" % (minutes, seconds, col, floor))
    if values["offer"]:
        lines.append("offer " + " ".join(map(str, values["offer"])))
    lines.append("buyers " + " ".join(map(str, values["buyers"])))
    return lines


def grid_text(name, grid):
    out = [name]
    for r, cells in enumerate(grid):
        text = "  ".join(cells)
        out.append(text + ("   # row %d" % r if r % 5 == 0 else ""))
    return out


def level_source(row):
    level = Level(row)
    place(level)
    out = ["# lev%02d: written by tools/levels/make_campaign.py from campaign.txt, line %d"
           % (level.number, level.line)]
    out += header(level)
    out.append("")
    for name in sorted(level.legend):
        out.append("legend %s %d" % (name, level.legend[name]))
    for name, grid in (("objects", level.objects), ("ground", level.ground), ("tiles0", level.tiles[0]),
                       ("tiles1", level.tiles[1]), ("tiles2", level.tiles[2])):
        out.append("")
        out += grid_text(name, grid)
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- settings

# Step prices of the map shop by kind, (unlock level, bought at start,
# prices of steps 0..), and the money a level won with the normal cup pays
# (level 1 first): the game's cost table holds the same numbers
# (--tables prints them for the test that compares).
SHOP_PRICES = {
    1: (2, False, [80, 260, 655, 3500]), 5: (0, True, [0, 125, 315, 790, 5100]),
    10: (0, True, [0, 130, 16000, 19800]), 14: (0, True, [0, 180, 1000]),
    17: (0, True, [0, 160, 4500, 12000, 41500]), 26: (27, False, [6150, 10700, 15600]),
    30: (3, False, [100, 180, 450]), 34: (5, False, [150, 215, 545]), 38: (42, False, [27300, 69400, 121000]),
    42: (34, False, [12900, 32000, 83000]), 46: (30, False, [8900, 22600, 57600]),
    50: (15, False, [950, 1660, 2400]), 54: (51, False, [47800, 100000, 146000]),
    58: (28, False, [7400, 18800, 39600]), 62: (10, False, [370, 1380, 2000]),
    66: (16, False, [1150, 2900, 4200]), 130: (0, True, [0, 390, 11300]), 131: (0, False, [60, 1400, 23900]),
    132: (0, True, [0, 60, 570]), 133: (3, True, [0, 270, 3800]), 134: (16, True, [0, 7800, 14600]),
    138: (16, True, [0, 60, 6300]),
}
NORMAL_BONUS = [
    15, 15, 35, 45, 65, 70, 75, 80, 95, 110, 150, 165, 215, 270, 310, 450, 570, 720, 800, 700,
    900, 1100, 1200, 640, 960, 850, 1100, 2200, 1000, 1600, 1300, 1900, 1600, 2300, 1900, 2800, 1200, 1900,
    2600, 7600, 3300, 5000, 1900, 2300, 2500, 2900, 3500, 4000, 4400, 7000, 8800, 11000, 12000, 15000, 25000,
    12000, 18000, 15000, 21000, 18000, 26000, 9000, 14000, 18000, 23000, 27000, 30000,
]
assert len(NORMAL_BONUS) == LEVELS


def shop_items(rows):
    items = {level: [] for level in range(1, LEVELS + 1)}
    for level in range(1, LEVELS + 1):
        row = rows[level]
        for token in (row["shop"].split() if row["shop"] != "-" else []):
            kind, _, step = token.partition(":")
            kind, step = number(kind, 255), number(step, 255)
            if kind is None or step is None:
                fail(row["line"], "shop", "'%s' is kind:step" % token)
            if kind not in SHOP_PRICES:
                fail(row["line"], "shop", "kind %d has no cost record" % kind)
            unlock, _, prices = SHOP_PRICES[kind]
            if unlock > level - 1 or step >= len(prices):
                fail(row["line"], "shop", "kind %d step %d cannot be bought before level %d" % (kind, step, level))
            items[level].append((kind, step))
    return items


def purse_margins(rows, items):
    """A new player's money before each level, after the purchases it asks
    for: levels won with the normal cup, none played again, and nothing
    bought but what a level asks for, when it asks (a step bought brings
    the steps below it). A level it cannot pay for fails naming its row."""
    owned = {kind: 0 if at_start else -1 for kind, (_, at_start, _) in SHOP_PRICES.items()}
    money = 0
    margins = {}
    for level in range(1, LEVELS + 1):
        asked = 0
        for kind, step in items[level]:
            prices = SHOP_PRICES[kind][2]
            while owned[kind] < step:
                owned[kind] += 1
                asked += prices[owned[kind]]
        if asked > money:
            fail(rows[level]["line"], "shop",
                 "a player who won levels 1..%d with the normal cup has %d, not the %d the shop asks for by level %d"
                 % (level - 1, money, asked, level))
        money -= asked
        margins[level] = money
        money += NORMAL_BONUS[level - 1]
    return margins


# ---------------------------------------------------------------- fields

# The level compiler's shared legend for the objects grid (levelc.cpp).
SHARED_LEGEND = {"..": 0, "R|": 1, "E>": 2, ">X": 3, "SH": 10, "WW": 14, "S1": 17, "S2": 17, "W!": 69, "D:": 78}
SHARED_LEGEND.update({"Q%d" % (k + 1): 79 + k for k in range(5)})
SHARED_LEGEND.update({"G%d" % k: k for k in range(4, 10)})
WELL_CODE, HIRED_CODE, ROPE_POINT = 14, 69, 1
GARDEN_CODES = range(4, 10)
BUILDING_CODES = range(25, 69)
BUILDING_WIDTH, GARDEN_WIDTH = 4, 2
# The ground codes of a climb's top, on its floor: a rope's plank (for
# sale, or built), a rope ladder's, a ladder's and a teleport's top, as
# levels start with them and as upgrades leave them.
CLIMB_HEADS = {ROPE_ANCHOR: "rope", 72: "builtrope", 71: "ropeladder", 147: "ropeladder", 70: "ladder",
               146: "ladder", 69: "teleport", 145: "teleport"}
GRID_NAMES = ("tiles0", "tiles1", "tiles2", "ground", "unused", "objects")
# Keys a source gives once.
ONCE = set(GRID_NAMES) | {"background", "gold", "silver", "money", "offer", "buyers"}


def split_source_line(line):
    """A source line's words, as levelc splits them."""
    return [word for word in re.split(r"[ \t\r]+", line.split("#", 1)[0]) if word]


def read_source(lines, name):
    """What a level source says, read as levelc reads it: the header's
    values and the objects and ground grids as codes (a grid left out is
    all zero). A source levelc would refuse is refused naming its line."""
    words = [split_source_line(line) for line in lines]

    def refuse(index, text):
        raise TableError("%s:%d: %s" % (name, index + 1, text))

    def value(index, text, high, what):
        found = number(text, high)
        if found is None:
            refuse(index, "'%s' is not %s 0..%d" % (text, what, high))
        return found

    def time(index, text):
        minutes, colon, seconds = text.partition(":")
        if not colon:
            refuse(index, "'%s' is not minutes:seconds" % text)
        return value(index, minutes, MAX_MINUTES, "a minute"), value(index, seconds, 59, "a second")

    legend = dict(SHARED_LEGEND)
    for index, tokens in enumerate(words):
        if tokens and tokens[0] == "legend":
            if len(tokens) != 3:
                refuse(index, "'legend' takes a name and a code")
            legend[tokens[1]] = value(index, tokens[2], 0xffff, "a code")
    found = {"goals": [], "thieves": [], "offer": [], "buyers": [],
             "grids": {grid: [[0] * COLUMNS for _ in range(ROWS)] for grid in GRID_NAMES}}
    seen = set()
    index = 0
    while index < len(words):
        tokens = words[index]
        key = tokens[0] if tokens else None
        if key is None or key in ("legend", "anim"):
            index += 1
            continue
        if key in ONCE:
            if key in seen:
                refuse(index, "'%s' given twice" % key)
            seen.add(key)
        if key in GRID_NAMES:
            if len(tokens) != 1:
                refuse(index, "'%s' stands alone on its line" % key)
            grid_line = index
            index += 1
            row = 0
            while row < ROWS:
                if index >= len(words):
                    refuse(grid_line, "'%s' has %d rows, not %d" % (key, row, ROWS))
                cells = words[index]
                if cells:
                    if len(cells) != COLUMNS:
                        refuse(index, "a row of '%s' has %d cells, not %d" % (key, len(cells), COLUMNS))
                    found["grids"][key][row] = [legend[cell] if cell in legend
                                                else value(index, cell, 0xffff, "a code") for cell in cells]
                    row += 1
                index += 1
            continue
        if key == "background":
            found["bg"] = value(index, tokens[1] if len(tokens) == 2 else "", 255, "a background")
        elif key in ("gold", "silver"):
            found[key] = time(index, tokens[1] if len(tokens) == 2 else "")
        elif key == "money":
            found["money"] = value(index, tokens[1] if len(tokens) == 2 else "", 0xffffffff, "an amount")
        elif key == "goal":
            if len(tokens) != 3 or len(found["goals"]) == 6:
                refuse(index, "a goal is a code and an amount, at most six goals")
            found["goals"].append((value(index, tokens[1], 255, "a good code"),
                                   value(index, tokens[2], 0xffffffff, "an amount")))
        elif key == "thief":
            if len(tokens) != 4:
                refuse(index, "a thief is a time, a column and a row")
            found["thieves"].append(time(index, tokens[1]) + (value(index, tokens[2], 255, "a column"),
                                                              value(index, tokens[3], 255, "a row")))
        elif key in ("offer", "buyers"):
            if len(tokens) > MAX_LISTED + 1:
                refuse(index, "at most %d values" % MAX_LISTED)
            found[key] = [value(index, token, 255, "a code") for token in tokens[1:]]
        else:
            refuse(index, "unknown key '%s'" % key)
        index += 1
    return found


def read_source_file(path):
    return read_source(read_text(path), path)


def grid_objects(grid):
    """What a field holds: its buildings and gardens as sorted (code, hired)
    pairs, its wells' count. An object's worker starts hired when the row
    above one of its cells says so."""
    found = {"buildings": [], "gardens": [], "wells": 0}
    for r, cells in enumerate(grid):
        c = 0
        while c < len(cells):
            code = cells[c]
            if code == WELL_CODE:
                found["wells"] += 1
            if code in BUILDING_CODES or code in GARDEN_CODES:
                width = BUILDING_WIDTH if code in BUILDING_CODES else GARDEN_WIDTH
                run = 1
                while c + run < len(cells) and cells[c + run] == code:
                    run += 1
                for first in range(c, c + run, width):
                    span = range(first, min(first + width, c + run))
                    hired = r > 0 and any(grid[r - 1][k] == HIRED_CODE for k in span)
                    found["buildings" if code in BUILDING_CODES else "gardens"].append((code, hired))
                c += run
                continue
            c += 1
    found["buildings"].sort()
    found["gardens"].sort()
    return found


def row_objects(level, row):
    """What a row names, as grid_objects gives a field's. Hand-written
    levels show buildings before the shop sells them, so no row is held to
    that here."""
    found = {"buildings": [], "gardens": [], "wells": 0}
    for _, code, hired, _ in parse_buildings(level, row["buildings"], LEVELS + 1):
        found["buildings"].append((code, hired))
    for _, code, hired, _ in parse_gardens(level, row["gardens"]):
        found["gardens"].append((code, hired))
    wells = numbers(row["wells"], level.line, "wells", 0, 6)
    found["wells"] = wells[0] if wells else 0
    found["buildings"].sort()
    found["gardens"].sort()
    return found


def object_names(column, objects):
    if column == "wells":
        return "%d well%s" % (objects, "" if objects == 1 else "s")
    names = []
    for code, hired in objects:
        if column == "buildings":
            kind = code + 1 if (code - 25) % 4 == 0 else code - (code - 26) % 4
            state = "sale" if code == kind - 1 else str(code - kind)
            names.append("%s:%s%s" % (KIND_NAMES.get(kind, str(kind)), state, "*" if hired else ""))
        else:
            names.append("%s%s" % ("sale" if code == 4 else str(code - 5), "*" if hired else ""))
    return " ".join(names) if names else "-"


def field_climbs(objects, ground):
    """A field's climbs as (top row, kind, column): each run of rope points
    down from a climb's top (the rope's plank, the ladder's top...); a run
    whose top is none of them is a "climb" of no kind."""
    found = []
    for c in range(COLUMNS):
        r = 0
        while r < ROWS:
            if objects[r][c] != ROPE_POINT or (r > 0 and objects[r - 1][c] == ROPE_POINT and
                                               ground[r][c] not in CLIMB_HEADS):
                r += 1
                continue
            found.append((r, CLIMB_HEADS.get(ground[r][c], "climb"), c))
            r += 1
            while r < ROWS and objects[r][c] == ROPE_POINT and ground[r][c] not in CLIMB_HEADS:
                r += 1
    return found


def climb_names(climbs, floors):
    names = []
    for top, kind, col in climbs:
        if top == floors[1]:
            names.append("%s@%d" % (kind, col))
        elif len(floors) > 2 and top == floors[2]:
            names.append("^%s@%d" % (kind, col))
        else:
            names.append("%s@%d,%d" % (kind, col, top))
    return " ".join(sorted(names, key=lambda name: (name.startswith("^"), name))) or "-"


def thief_names(thieves, floors):
    names = []
    for minutes, seconds, col, row in thieves:
        where = "%s%d" % ("gmt"[floors.index(row)], col) if row in floors else "row %d column %d" % (row, col)
        names.append("%d:%02d@%s" % (minutes, seconds, where))
    return " ".join(sorted(names)) or "-"


def header_names(values, floors):
    """The header's values as the row writes them, by the row's columns."""
    return {
        "bg": str(values.get("bg", "-")),
        "gold": "%d:%02d" % values["gold"] if "gold" in values else "-",
        "silver": "%d:%02d" % values["silver"] if "silver" in values else "-",
        "money": str(values.get("money", "-")),
        "goals": " ".join("%d:%d" % goal for goal in values["goals"]) or "-",
        "thieves": thief_names(values["thieves"], floors),
        "offer": " ".join(map(str, values["offer"])) or "-",
        "buyers": " ".join(map(str, values["buyers"])) or "-",
    }


def check_level(row, hand_dir):
    """Fails, naming the row's line and column, when the level does not hold
    what its row names (its field's objects and climbs, the values of its
    header) or has a garden without a well. A written level is read back
    from what the table writes for it."""
    level = Level(row)
    floors = layout_floors(level)
    path = os.path.join(hand_dir, "lev%02d.txt" % level.number)
    if os.path.exists(path):
        name = os.path.basename(path)
        source = read_source_file(path)
        climbs = parse_climbs(level, floors, False)
    else:
        name = "the level written"
        source = read_source(level_source(row).split("\n"), "lev%02d (written)" % level.number)
        climbs = parse_climbs(level, floors, True)
    objects = source["grids"]["objects"]
    field = grid_objects(objects)
    wanted = row_objects(level, row)
    for column in ("buildings", "gardens", "wells"):
        if field[column] != wanted[column]:
            level.fail(column, "%s's field has %s, the row %s" % (name, object_names(column, field[column]),
                                                                object_names(column, wanted[column])))
    if wanted["gardens"] and wanted["wells"] == 0:
        level.fail("wells", "a garden and no well: the gardener waters from a well")
    has, says = climb_names(field_climbs(objects, source["grids"]["ground"]), floors), climb_names(climbs, floors)
    if has != says:
        level.fail("climbs", "%s's field has %s, the row %s" % (name, has, says))
    has, says = header_names(source, floors), header_names(row_header(level), floors)
    for column in ("bg", "gold", "silver", "money", "goals", "thieves", "offer", "buyers"):
        if has[column] != says[column]:
            level.fail(column, "%s has %s, the row %s" % (name, has[column], says[column]))


def hand_buyers(hand_dir, level):
    """The buyer codes of a hand-written source, None for none."""
    path = os.path.join(hand_dir, "lev%02d.txt" % level)
    if not os.path.exists(path):
        return None
    return read_source_file(path)["buyers"]


def new_character_levels(rows, hand_dir):
    """The buyer code each level brings for the first time. The new
    character window introduces one a level, so a level bringing two fails
    naming its row (a hand-written level's buyers are its source's)."""
    seen = set()
    found = {}
    for level in range(1, LEVELS + 1):
        codes = hand_buyers(hand_dir, level)
        source = "lev%02d.txt" % level if codes is not None else None
        if codes is None:
            codes = numbers(rows[level]["buyers"], rows[level]["line"], "buyers", 1, 14)
            if len(codes) != 9:
                fail(rows[level]["line"], "buyers", "nine buyer codes, not %d" % len(codes))
        fresh = sorted({code for code in codes if code not in seen})
        if len(fresh) > 1:
            names = ", ".join(map(str, fresh[:-1])) + " and %d" % fresh[-1]
            fail(rows[level]["line"], "buyers", "%sbuyers %s come for the first time on one level; one a level"
                 % (source + "'s " if source else "", names))
        if fresh:
            found[level] = fresh[0]
        seen.update(codes)
    return found


def lua_rect(rect):
    return "{ %d, %d, %d, %d }" % tuple(rect)


def map_settings(rows, hand_dir):
    items = shop_items(rows)
    characters = new_character_levels(rows, hand_dir)
    out = ["-- Per-level settings of the level map, level 1 first: the scenery item a",
           "-- finished level shows (-1 none), the map-shop items (cost-table kind and",
           "-- the step) the level wants bought, and the buyer it introduces.",
           "-- Written by tools/levels/make_campaign.py from media/levels/campaign.txt.",
           "ProgressStartLevel = 20",
           "ProgressSwapLevel = 40",
           "",
           "MapSettings = {"]
    for level in range(1, LEVELS + 1):
        row = rows[level]
        scenery = numbers(row["scenery"], row["line"], "scenery", 0, SCENERY_ITEMS - 1)
        scenery = scenery[0] if scenery else -1
        shop = ", ".join("{ id = %d, upgrade = %d }" % item for item in items[level])
        text = "  { sceneryItem = %d, shopItems = {%s}" % (scenery, " " + shop + " " if shop else "")
        if level in characters:
            entry = new_characters.entry(characters[level])
            text += (", newCharacter = { description = \"%s\", iconRect = %s, walkTypeRect = %s, "
                     "maxStuffRect = %s }" % (entry["description"], lua_rect(entry["iconRect"]),
                                              lua_rect(entry["walkTypeRect"]), lua_rect(entry["maxStuffRect"])))
        out.append(text + " }, -- level %d" % level)
    out.append("}")
    return "\n".join(out) + "\n"


def check_settings(rows):
    seen = {}
    for level in range(1, LEVELS + 1):
        row = rows[level]
        scenery = numbers(row["scenery"], row["line"], "scenery", 0, SCENERY_ITEMS - 1)
        for item in scenery:
            if item in seen:
                fail(row["line"], "scenery", "item %d is shown by level %d as well" % (item, seen[item]))
            seen[item] = level


# ---------------------------------------------------------------- files


def write_files(folder, files):
    """Writes (name, text) pairs into the folder; a folder or file that
    cannot be written is refused in one line naming it."""
    try:
        os.makedirs(folder, exist_ok=True)
    except OSError as error:
        raise TableError("%s: cannot be made: %s" % (folder, error.strerror or error))
    for name, text in files:
        path = os.path.join(folder, name)
        try:
            write_if_changed(path, text)
        except OSError as error:
            raise TableError("%s: cannot be written: %s" % (path, error.strerror or error))


def write_if_changed(path, text):
    data = text.encode("utf-8")
    try:
        with open(path, "rb") as handle:
            if handle.read() == data:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as handle:
        handle.write(data)
    os.replace(tmp, path)


def main(argv):
    global table_name
    args = list(argv)
    table = DEFAULT_TABLE
    hand = DEFAULT_HAND
    for option in ("--table", "--hand"):
        if option in args:
            at = args.index(option)
            if at + 1 == len(args):
                print(__doc__, file=sys.stderr)
                return 2
            if option == "--table":
                table = args[at + 1]
            else:
                hand = args[at + 1]
            del args[at:at + 2]
    table_name = table
    try:
        rows = read_table(table)
        check_settings(rows)
        purse_margins(rows, shop_items(rows))
        new_character_levels(rows, hand)
        generated = [level for level in range(1, LEVELS + 1) if not hand_written(hand, level)]
        if args == ["--tables"]:
            for kind, (unlock, at_start, prices) in sorted(SHOP_PRICES.items()):
                print("shop %d %d %d %s" % (kind, unlock, int(at_start), " ".join(map(str, prices))))
            for level, bonus in enumerate(NORMAL_BONUS, 1):
                print("bonus %d %d" % (level, bonus))
            return 0
        if args == ["--margins"]:
            for level, margin in sorted(purse_margins(rows, shop_items(rows)).items()):
                print("%d %d" % (level, margin))
            return 0
        if args == ["--list"]:
            for level in generated:
                print("lev%02d" % level)
            return 0
        if args == ["--check"] or (len(args) == 2 and args[0] == "--write"):
            for level in range(1, LEVELS + 1):
                check_level(rows[level], hand)
        if args == ["--check"]:
            print("%d levels: every level holds its row (its field's objects and climbs, its goals, thieves, goods, "
                  "buyers, money, background and cup times), and every garden has a well" % LEVELS)
            return 0
        if len(args) == 2 and args[0] == "--write":
            sources = {level: level_source(rows[level]) for level in generated}
            settings = map_settings(rows, hand)
            write_files(args[1], [("lev%02d.txt" % level, text) for level, text in sources.items()]
                        + [("mapsettings.lua", settings)])
            return 0
        if len(args) == 3 and args[0] == "--level" and number(args[1], LEVELS) in rows:
            write_files(os.path.dirname(args[2]) or ".",
                        [(os.path.basename(args[2]), level_source(rows[number(args[1], LEVELS)]))])
            return 0
    except TableError as error:
        print(error, file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
