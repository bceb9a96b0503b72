#!/usr/bin/python3
"""The campaign: level sources and "mapsettings.lua" from one table.

  make_campaign.py --list [--table T] [--hand DIR]
      the stems of the levels the table writes (levNN), one a line
  make_campaign.py --write OUTDIR [--table T] [--hand DIR]
      writes levNN.txt for every row without a hand-written source in DIR,
      and mapsettings.lua; a file whose bytes would not change is left alone
  make_campaign.py --level N OUT [--table T]
      writes the one level's source, hand-written or not
  make_campaign.py --tables
      the map shop's prices and the normal cup's bonuses it holds
  make_campaign.py --margins [--table T]
      per level, a new player's money left once the level's purchases are
      made (levels won with the normal cup, none played again)
  make_campaign.py --check [--table T] [--hand DIR]
      checks every level's field, hand-written or not, against its row

Every level's field holds the objects its row names, as many of each and
in the same states (buildings, gardens, wells), and a field with a garden
has a well: the gardener waters from nowhere else. A level that breaks it
fails naming its row's line and column (--write and --check).

Every row of media/levels/campaign.txt is a level; the columns are named in
the table's header. A row the layouts cannot place fails, naming the table's
line and the column; so does a row whose map-shop purchases a new player
cannot pay for (levels won with the normal cup, none played again). The same
table gives the same bytes on every run.
"""
import os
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
# building, a garden or a well; "small" a garden or a well.
GROUND_SLOTS = [(13, 2, "small")]
UPPER_SLOTS = [(0, 4, "big"), (5, 4, "big"), (10, 2, "small"), (13, 2, "small")]

# A rope in this column has its price board over a garden's cells in
# these columns.
BOARD_COLUMN = 12
BESIDE_BOARD = (11, 13)

SCENERY_ITEMS = 30


class TableError(Exception):
    pass


def fail(line, column, text):
    raise TableError("campaign.txt:%d: column '%s': %s" % (line, column, text))


def parse_time(text, line, column):
    parts = text.split(":")
    if len(parts) != 2 or not parts[0].isdigit() or not parts[1].isdigit() or int(parts[1]) > 59:
        fail(line, column, "'%s' is not minutes:seconds" % text)
    return int(parts[0]), int(parts[1])


def numbers(text, line, column, low, high):
    if text == "-":
        return []
    values = []
    for token in text.split():
        if not token.isdigit() or not low <= int(token) <= high:
            fail(line, column, "'%s' is not a number %d..%d" % (token, low, high))
        values.append(int(token))
    return values


def read_table(path):
    rows = {}
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            cells = [cell.strip() for cell in text.split("|")]
            if len(cells) != len(COLUMN_NAMES):
                fail(number, "level", "%d columns, not %d" % (len(cells), len(COLUMN_NAMES)))
            row = dict(zip(COLUMN_NAMES, cells))
            row["line"] = number
            if not row["level"].isdigit() or not 1 <= int(row["level"]) <= LEVELS:
                fail(number, "level", "'%s' is not a level 1..%d" % (row["level"], LEVELS))
            level = int(row["level"])
            if level in rows:
                fail(number, "level", "level %d given twice" % level)
            rows[level] = row
    missing = [level for level in range(1, LEVELS + 1) if level not in rows]
    if missing:
        raise TableError("campaign.txt: no row for level %d" % missing[0])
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


def parse_buildings(level, text, number):
    found = []
    if text == "-":
        return found
    for token in text.split():
        token, _, at = token.partition("@")
        hired = token.endswith("*")
        name, _, state = token.rstrip("*").partition(":")
        if name not in BUILDINGS:
            level.fail("buildings", "unknown kind '%s'" % name)
        kind, unlock = BUILDINGS[name]
        if unlock > number - 1:
            level.fail("buildings", "'%s' is sold after level %d, not before level %d" % (name, unlock, number))
        if state == "sale":
            code = kind - 1
        elif state in ("0", "1", "2"):
            code = kind + int(state)
        else:
            level.fail("buildings", "'%s': the state is sale, 0, 1 or 2" % token)
        found.append(("building", code, hired, int(at) if at.isdigit() else None))
    return found


def parse_gardens(level, text):
    found = []
    if text == "-":
        return found
    for token in text.split():
        token, _, at = token.partition("@")
        hired = token.endswith("*")
        state = token.rstrip("*")
        if state == "sale":
            code = 4
        elif state in ("0", "1", "2", "3", "4"):
            code = 5 + int(state)
        else:
            level.fail("gardens", "'%s': a garden is sale or its upgrade 0..4" % token)
        found.append(("garden", code, hired, int(at) if at.isdigit() else None))
    return found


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
    number = level.number
    layout = row["layout"]
    if layout not in LAYOUTS:
        level.fail("layout", "unknown layout '%s' (%s)" % (layout, ", ".join(sorted(LAYOUTS))))
    floors = LAYOUTS[layout]
    bg = numbers(row["bg"], level.line, "bg", 0, 3)
    if len(bg) != 1:
        level.fail("bg", "one background 0..3")
    level.background = bg[0]

    buildings = parse_buildings(level, row["buildings"], number)
    gardens = parse_gardens(level, row["gardens"])
    wells_count = numbers(row["wells"], level.line, "wells", 0, 6)
    wells = [("well", 14, False, None)] * (wells_count[0] if wells_count else 0)

    # The ground floor: entry, storehouse with its flag toward the shop, the
    # shop (its shelf boxes reach two cells out on either side, the left one
    # clear of the flag and of a climb in column 4), its queue of five
    # stepping over a climb in column 12, the room left, the exit.
    ground = floors[0]
    climbs = row["climbs"].split() if row["climbs"] != "-" else []
    ground_climbs = {int(token.partition("@")[2]) for token in climbs
                     if not token.startswith("^") and token.partition("@")[2].isdigit()}
    level.put("layout", ground, 0, "E>")
    level.put("layout", ground, 1, "SH")
    shop = 7 if 4 in ground_climbs else 6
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
        slots += [(floor, first, width, holds) for first, width, holds in UPPER_SLOTS]
    slots += [(ground, first, width, holds) for first, width, holds in GROUND_SLOTS if first >= col]
    free = list(slots)
    for item in buildings:
        slot = next((s for s in free if s[3] == "big" and item[3] in (None, s[1])), None)
        if slot is None:
            level.fail("buildings", "no room for another building in layout '%s'" % layout)
        free.remove(slot)
        place_item(level, item, slot[0], slot[1], slot[2])
    # Wells and gardens: small slots first, the ground's slot before the rest.
    order = sorted(free, key=lambda s: (s[3] != "small", s[0] != ground))
    # Wells first, each by a garden's floor.
    for item, column in [(w, "wells") for w in wells] + [(g, "gardens") for g in gardens]:
        slot = next((s for s in order if item[3] in (None, s[1])), None)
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
    for token in climbs:
        kind, _, at = token.lstrip("^").partition("@")
        if kind != "rope" or at != str(BOARD_COLUMN) or (token.startswith("^") and len(floors) < 3):
            continue
        floor = floors[2] if token.startswith("^") else floors[1]
        for c in BESIDE_BOARD:
            if level.objects[floor][c].startswith("G"):
                level.fail("climbs", "'%s': the rope's price board stands over the garden beside it" % token)

    # Floors and climbs.
    base = FLOOR_BASE[level.background]
    for name in ("g0", "g1", "g2", "g3", "g4"):
        level.legend[name] = base + int(name[1])
    for floor in floors:
        for c in range(COLUMNS):
            level.ground[floor][c] = "g%d" % (c % 5)
    links = {}
    for token in climbs:
        upper = token.startswith("^")
        kind, _, col = token.lstrip("^").partition("@")
        if kind not in CLIMBS and kind != "rope":
            level.fail("climbs", "unknown climb '%s'" % kind)
        if not col.isdigit() or int(col) not in CLIMB_COLUMNS:
            level.fail("climbs", "'%s': a climb stands in column %s" % (token, " or ".join(map(str, CLIMB_COLUMNS))))
        if upper and len(floors) < 3:
            level.fail("climbs", "'%s': layout '%s' has no top floor" % (token, layout))
        top, bottom = (floors[2], floors[1]) if upper else (floors[1], floors[0])
        col = int(col)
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
    level.thieves = []
    for token in (row["thieves"].split() if row["thieves"] != "-" else []):
        time, _, where = token.partition("@")
        minutes, seconds = parse_time(time, level.line, "thieves")
        if len(where) < 2 or where[0] not in "gmt" or not where[1:].isdigit():
            level.fail("thieves", "'%s': a thief is time@g|m|t column" % token)
        index = "gmt".index(where[0])
        if index >= len(floors):
            level.fail("thieves", "'%s': layout '%s' has no such floor" % (token, layout))
        col = int(where[1:])
        if col >= COLUMNS:
            level.fail("thieves", "'%s': column past the field" % token)
        floor = floors[index]
        level.thieves.append((minutes, seconds, col, floor))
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


def header(level):
    row = level.row
    lines = []
    lines.append("background %d" % level.background)
    for key in ("gold", "silver"):
        minutes, seconds = parse_time(row[key], level.line, key)
        lines.append("%s %d:%02d" % (key, minutes, seconds))
    money = numbers(row["money"], level.line, "money", 0, 2 ** 31 - 1)
    if len(money) != 1:
        level.fail("money", "one amount")
    lines.append("money %d" % money[0])
    goals = row["goals"].split() if row["goals"] != "-" else []
    if not 1 <= len(goals) <= 6:
        level.fail("goals", "one to six goals")
    for goal in goals:
        code, _, amount = goal.partition(":")
        if not code.isdigit() or not 1 <= int(code) <= 20 or not amount.isdigit() or int(amount) == 0:
            level.fail("goals", "'%s' is code:amount, code 1..20" % goal)
        lines.append("goal %d %d" % (int(code), int(amount)))
    for minutes, seconds, col, floor in level.thieves:
        lines.append("thief %d:%02d %d %d" % (minutes, seconds, col, floor))
    offer = numbers(row["offer"], level.line, "offer", 1, 19)
    if offer:
        lines.append("offer " + " ".join(map(str, offer)))
    buyers = numbers(row["buyers"], level.line, "buyers", 1, 14)
    if len(buyers) != 9:
        level.fail("buyers", "nine buyer codes, not %d" % len(buyers))
    lines.append("buyers " + " ".join(map(str, buyers)))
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
            if not kind.isdigit() or not step.isdigit():
                fail(row["line"], "shop", "'%s' is kind:step" % token)
            kind, step = int(kind), int(step)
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
WELL_CODE, HIRED_CODE = 14, 69
GARDEN_CODES = range(4, 10)
BUILDING_CODES = range(25, 69)
BUILDING_WIDTH, GARDEN_WIDTH = 4, 2


def source_objects(path):
    """The objects grid of a level source as codes, 26 rows of 16; None
    when the source has none."""
    legend = dict(SHARED_LEGEND)
    grid = None
    with open(path, encoding="utf-8") as handle:
        lines = [line.split("#", 1)[0].split() for line in handle]
    for index, tokens in enumerate(lines):
        if len(tokens) == 3 and tokens[0] == "legend" and tokens[2].isdigit():
            legend[tokens[1]] = int(tokens[2])
    for index, tokens in enumerate(lines):
        if tokens == ["objects"]:
            rows = [row for row in lines[index + 1:index + 1 + ROWS]]
            grid = [[int(t) if t.isdigit() else legend.get(t, -1) for t in row] + [0] * (COLUMNS - len(row))
                    for row in rows]
    return grid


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
    for token in (row["buildings"].split() if row["buildings"] != "-" else []):
        name, _, state = token.partition("@")[0].rstrip("*").partition(":")
        if name not in BUILDINGS:
            level.fail("buildings", "unknown kind '%s'" % name)
        kind = BUILDINGS[name][0]
        if state not in ("sale", "0", "1", "2"):
            level.fail("buildings", "'%s': the state is sale, 0, 1 or 2" % token)
        found["buildings"].append((kind - 1 if state == "sale" else kind + int(state),
                                   token.partition("@")[0].endswith("*")))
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


def check_field(row, hand_dir):
    """Fails, naming the row's line and column, when the level's field does
    not hold what its row names or has a garden without a well."""
    level = Level(row)
    path = os.path.join(hand_dir, "lev%02d.txt" % level.number)
    if os.path.exists(path):
        source = "lev%02d.txt's field" % level.number
        grid = source_objects(path) or [[0] * COLUMNS for _ in range(ROWS)]
    else:
        source = "the field written"
        place(level)
        grid = [[SHARED_LEGEND.get(t, -1) if not t.isdigit() else int(t) for t in cells] for cells in level.objects]
    field = grid_objects(grid)
    wanted = row_objects(level, row)
    for column in ("buildings", "gardens", "wells"):
        if field[column] != wanted[column]:
            level.fail(column, "%s has %s, the row %s" % (source, object_names(column, field[column]),
                                                         object_names(column, wanted[column])))
    if wanted["gardens"] and wanted["wells"] == 0:
        level.fail("wells", "a garden and no well: the gardener waters from a well")


def hand_buyers(hand_dir, level):
    """The buyer codes of a hand-written source, None for none."""
    path = os.path.join(hand_dir, "lev%02d.txt" % level)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            tokens = line.split("#", 1)[0].split()
            if tokens and tokens[0] == "buyers":
                return [int(token) for token in tokens[1:]]
    return []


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
    args = list(argv)
    table = DEFAULT_TABLE
    hand = DEFAULT_HAND
    if "--table" in args:
        at = args.index("--table")
        table = args[at + 1]
        del args[at:at + 2]
    if "--hand" in args:
        at = args.index("--hand")
        hand = args[at + 1]
        del args[at:at + 2]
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
                check_field(rows[level], hand)
        if args == ["--check"]:
            print("%d levels: every field holds its row's objects, and every garden has a well" % LEVELS)
            return 0
        if len(args) == 2 and args[0] == "--write":
            sources = {level: level_source(rows[level]) for level in generated}
            settings = map_settings(rows, hand)
            os.makedirs(args[1], exist_ok=True)
            for level, text in sources.items():
                write_if_changed(os.path.join(args[1], "lev%02d.txt" % level), text)
            write_if_changed(os.path.join(args[1], "mapsettings.lua"), settings)
            return 0
        if len(args) == 3 and args[0] == "--level":
            write_if_changed(args[2], level_source(rows[int(args[1])]))
            return 0
    except TableError as error:
        print(error, file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
