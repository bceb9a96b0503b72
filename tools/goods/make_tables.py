#!/usr/bin/python3
"""Writes the data tables of the map shop's things and of the goods, each in
front of the hand-written rest of its file in media/ (see tools/imagegen.py
for the command line):

mapshop.lua: from the map shop's table (tools/goods/shopitems.py), `icons`
(the object icons of "mapshop_icons.png", as tools/hud/make_hud_art.py
draws them), `mapHintDeltas` (where the map's hints place each icon) and
`ShopIcons` (each kind's first icon), then media/mapshop.lua.in.

maphint.lua: `mapHintTitles` (the names' strings keys by title index), then
media/maphint.lua.in.

gamehint.lua: from the table of goods (tools/goods/goods.py),
`BuildingGoods`: each production building's hints' name, its product's and
its inputs' names and the frames of their pictures on "hud_goals.png"; then
media/gamehint.lua.in.
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing generated lands in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
import goods  # noqa: E402
import imagegen  # noqa: E402
import shopitems  # noqa: E402

MEDIA = os.path.join(HERE, "..", "..", "media")
ICON_W, ICON_H, ICON_COLUMNS = 112, 80, 10
# The cage's hook stands above its frame: its icon sits a little lower.
HINT_DELTAS = {"cage": (0, 4)}
HEAD = "-- Written at build time by tools/goods/make_tables.py from %s.\n"


def rest(name):
    with open(os.path.join(MEDIA, name + ".in"), encoding="utf-8") as source:
        return source.read()


def mapshop():
    shown = shopitems.icons()
    rows = (len(shown) + ICON_COLUMNS - 1) // ICON_COLUMNS
    out = [HEAD % "tools/goods/shopitems.py",
           "-- The object icons, shared with the level's HUD (drawn at the left of its strip).",
           "icons = {",
           '  Image = "mapshop_icons.png",',
           "  SrcRect = { 0, 0, %d, %d }," % (ICON_W * ICON_COLUMNS, ICON_H * rows),
           "  Animation = { FramesCols = %d, FramesRows = %d, NumFrames = %d }," % (ICON_COLUMNS, rows, len(shown)),
           "}",
           "-- Where the map's hints place each icon, from its hint item.",
           "mapHintDeltas = {"]
    deltas = ["{%d, %d}" % HINT_DELTAS.get(item.shape, (0, 0)) for item, _ in shown]
    for k in range(0, len(deltas), 10):
        out.append("  " + ", ".join(deltas[k:k + 10]) + ",")
    out.append("}")
    out.append("-- Each kind's first icon.")
    first = shopitems.first_icons()
    out.append("ShopIcons = { %s }" % ", ".join("[%d] = %d" % (kind, first[kind]) for kind in sorted(first)))
    return "\n".join(out) + "\n\n" + rest("mapshop.lua")


def maphint():
    keys = shopitems.titles()
    out = [HEAD % "tools/goods/shopitems.py", "-- The names of the map shop's things by title index.", "mapHintTitles = {"]
    for k in range(0, len(keys), 6):
        out.append("  " + ", ".join('"%s"' % key for key in keys[k:k + 6]) + ",")
    out.append("}")
    return "\n".join(out) + "\n\n" + rest("maphint.lua")


def gamehint():
    out = [HEAD % "tools/goods/goods.py",
           "-- The production buildings in kind order: the name of their hints, their",
           "-- product's name, and what their workers fetch: {picture frame, name}.",
           "BuildingGoods = {"]
    for building in goods.BUILDINGS:
        inputs = ", ".join('{ %d, "%s" }' % (goods.FRAME_OF[code], goods.BY_CODE[code].key)
                           for code in building.inputs)
        out.append('  { hint = "%s", product = "%s", inputs = { %s } },'
                   % (building.hint, goods.BY_CODE[building.product].key, inputs))
    out.append("}")
    return "\n".join(out) + "\n\n" + rest("gamehint.lua")


TEXTS = {
    "gamehint.lua": gamehint,
    "mapshop.lua": mapshop,
    "maphint.lua": maphint,
}

if __name__ == "__main__":
    sys.exit(imagegen.run(sys.argv, {}, TEXTS))
