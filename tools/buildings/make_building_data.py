#!/usr/bin/python3
"""Writes the production buildings' demo text data at build time: per kind
"<Name>.lua",
"<Name>1.building".."<Name>3.building" and "<Name>_up.building", and the two
work tables. Every house comes from one template: a 256 x 192 picture with
a door at its right end, cut into meshes at their own places, the last mesh
standing in front of the worker. Below the house (y 192..256) each picture
holds the parts that move: a striped band (the juice press, the mill's
wings) and four 48 x 48 working frames; below them (y 256..338) the five
frames of the opening door, so that a house and its door share a texture.

usage: make_building_data.py --list     prints the file names
       make_building_data.py MEDIA_DIR  writes them all
"""
import os
import sys

KINDS = ["Mill", "Juicer", "TomatoB", "Roaster", "Confectionery", "Bakery", "OilB",
         "SandwichB", "DoughB", "Packing", "FriedPotatoesB"]

# Where the house stands from the art's origin (its door side faces right).
BASE_X, BASE_Y = 57, 6
# name: (source rectangle in the picture, bob in pixels while working)
PARTS = {
    "House": ((0, 40, 256, 192), 0),
    "Roof": ((0, 0, 256, 70), 0),
    "Door": ((196, 110, 240, 192), 0),
    "Window": ((40, 90, 100, 140), 0),
    "Chimney": ((150, 0, 190, 40), -3),
    "Sack": ((10, 150, 40, 185), 0),
    "Barrel": ((110, 150, 140, 185), 0),
    "Front": ((0, 176, 256, 192), 0),
    "Press": ((0, 192, 64, 256), 0),
    "Wings": ((64, 192, 128, 256), 0),
    "Oven": ((120, 100, 168, 148), 0),
}
# The opening door's frames, side by side under the moving parts.
DOOR_TOP, DOOR_WIDTH, DOOR_HEIGHT, DOOR_FRAMES = 256, 44, 82, 5
# Where the moving parts show on the house: the mill's wings turn on the
# roof's slope away from the chimney, low enough that a mill on the loft
# (its third level drawn 8 higher) stays clear of the HUD's plates.
PLACES = {"Press": (110, 112), "Wings": (40, 12)}

GENERIC = ["House", "Roof", "Door", "Window", "Chimney", "Front"]
MESHES = {
    "Juicer": [["House", "Roof", "Door", "Window", "Press", "Front"]] * 3,
    # The wings are mesh 8, 7 and 6 of the three levels.
    "Mill": [["House", "Roof", "Door", "Window", "Chimney", "Sack", "Barrel", "Front", "Wings"],
             ["House", "Roof", "Door", "Window", "Chimney", "Sack", "Front", "Wings"],
             ["House", "Roof", "Door", "Window", "Chimney", "Front", "Wings"]],
    # The working frames show on mesh 3 (Roaster), 2, 2, 0 (Bakery), 7, 6, 7 (OilB).
    "Roaster": [["House", "Roof", "Door", "Oven", "Chimney", "Front"]] * 3,
    "Bakery": [["House", "Roof", "Oven", "Door", "Chimney", "Front"]] * 2
              + [["Oven", "House", "Roof", "Door", "Chimney", "Front"]],
    "OilB": [["House", "Roof", "Door", "Window", "Chimney", "Sack", "Front", "Oven"],
             ["House", "Roof", "Door", "Window", "Chimney", "Front", "Oven"],
             ["House", "Roof", "Door", "Window", "Chimney", "Sack", "Front", "Oven"]],
}
WORKING = {"Roaster", "Bakery", "OilB"}


def image_names(kind):
    low = kind.lower()
    return low + "_on.png", low + "_off.png"


def mesh_table(name, image, part, level_shift):
    (l, t, r, b), bob = PARTS[part]
    x, y = PLACES.get(part, (l, t))
    x, y = BASE_X + x, BASE_Y + y - level_shift
    w, h = r - l, b - t

    def frame(time, dy):
        return "{ %.1f, %d, %d, %d, %d, %d, %d, %d, %d }" % (time, x, y + dy, x + w, y + dy, x, y + h + dy,
                                                               x + w, y + h + dy)
    return ("%s = {\n  Image = \"%s\",\n  NumsCell = {2, 2},\n  MeshSize = {%d, %d},\n  SrcRect = {%d, %d, %d, %d},\n"
            "  Animation = {\n    FramesList = {\n      %s,\n      %s,\n      %s,\n    },\n  },\n}\n"
            % (name, image, w, h, l, t, r, b, frame(0.0, 0), frame(0.5, bob), frame(1.0, 0)))


def building_file(kind, meshes, level):
    on, off = image_names(kind)
    names = ["%s%d" % (part, i) for i, part in enumerate(meshes)]
    # The art's mesh named "Door" is the one hidden while the door is open.
    names = ["Door" if part == "Door" else n for n, part in zip(names, meshes)]
    out = ["-- %s at level %d: the house cut into meshes, the last in front of the worker;\n"
           "-- image 0 with its worker hired, image 1 without.\n" % (kind, level),
           "MeshList = { %s }\n" % ", ".join('"%s"' % n for n in names),
           "ImageList = { \"%s\", \"%s\" }\n\n" % (on, off)]
    for n, part in zip(names, meshes):
        out.append(mesh_table(n, on, part, 4 * (level - 1)))
    return "".join(out)


def up_file(kind):
    on, _ = image_names(kind)
    x, y = BASE_X, BASE_Y
    return ("-- %s going up after the plot was bought: the house rises from the ground in two seconds.\n"
            "MeshList = { \"House\" }\nImageList = { \"%s\" }\n\n"
            "House = {\n  Image = \"%s\",\n  NumsCell = {2, 2},\n  MeshSize = {256, 192},\n  SrcRect = {0, 0, 256, 192},\n"
            "  Animation = {\n    FramesList = {\n"
            "      { 0.0, %d, %d, %d, %d, %d, %d, %d, %d },\n"
            "      { 2.0, %d, %d, %d, %d, %d, %d, %d, %d },\n    },\n  },\n}\n"
            % (kind, on, on, x, y + 192, x + 256, y + 192, x, y + 192, x + 256, y + 192,
               x, y, x + 256, y, x, y + 192, x + 256, y + 192))


def script_file(kind):
    on, _ = image_names(kind)
    out = ["-- %s: its clickable area from the plot's right cell (left, top, right, bottom),\n"
           "-- the meshes behind the worker, the door's offsets (x facing right, y, x facing\n"
           "-- left, two spare) and its five-frame door, per level.\n" % kind,
           "OffHRect = {192, 168, 64, 24}\n"]
    for level in (1, 2, 3):
        count = len(MESHES.get(kind, [GENERIC] * 3)[level - 1])
        out.append("BackIndex%d = %d\n" % (level, count - 1))
        out.append("DoorOff%d = {0, 0, 0, 0, 0}\n" % level)
        out.append("Door%d = { Image = \"%s\", SrcRect = {0, %d, %d, %d},"
                   " Animation = { FramesCols = %d, FramesRows = 1, NumFrames = %d } }\n"
                   % (level, on, DOOR_TOP, DOOR_WIDTH * DOOR_FRAMES, DOOR_TOP + DOOR_HEIGHT, DOOR_FRAMES,
                      DOOR_FRAMES))
    if kind in WORKING:
        out.append("-- The working frames, copied onto the oven while a product is made.\n")
        for level in (1, 2, 3):
            frames = ", ".join("{%d, 192, %d, 240}" % (64 + 48 * k, 112 + 48 * k) for k in range(4))
            out.append("Working%d = { Image = \"%s\", Animation = { FramesList = { %s } } }\n" % (level, on, frames))
    return "".join(out)


def table_file(number):
    name = "s_table%02d" % number
    return ("-- The work table standing by a building without a worker; its sign swings.\n"
            "MeshList = { \"Table\" }\nImageList = { \"%s.png\" }\n\n"
            "Table = {\n  Image = \"%s.png\",\n  NumsCell = {2, 2},\n  MeshSize = {64, 48},\n  SrcRect = {0, 0, 64, 48},\n"
            "  Animation = {\n    FramesList = {\n"
            "      { 0.0, 0, 0, 64, 0, 0, 48, 64, 48 },\n"
            "      { 1.0, 0, -3, 64, -3, 0, 48, 64, 48 },\n"
            "      { 2.0, 0, 0, 64, 0, 0, 48, 64, 48 },\n    },\n  },\n}\n" % (name, name))


def all_files():
    files = {}
    for kind in KINDS:
        files[kind + ".lua"] = script_file(kind)
        for level in (1, 2, 3):
            files["%s%d.building" % (kind, level)] = building_file(kind, MESHES.get(kind, [GENERIC] * 3)[level - 1], level)
        files[kind + "_up.building"] = up_file(kind)
    files["s_table01.mesh"] = table_file(1)
    files["s_table02.mesh"] = table_file(2)
    return {name.lower(): text for name, text in files.items()}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    files = all_files()
    if argv[1] == "--list":
        print(";".join(sorted(files)))
        return 0
    media = argv[1]
    os.makedirs(media, exist_ok=True)
    for name, text in files.items():
        with open(os.path.join(media, name), "w") as out:
            out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
