#!/usr/bin/python3
"""Writes the characters' demo text data at build time, every family from
one template:

  the set list of each family ("gardenerlist.lua", "boy_normal_list.lua",
  "fairy_normal_list.lua", "thieflist.lua" and the buyers' lists): its
  skeleton file and table, its animations and "ObjList", how the hand holds
  a carried good in each carrying animation;
  "pers_<family>.lua": the family's skeleton "Skeleton", its body parts
  (rows of "pers_parts.png", drawn by make_pers_art.py) and the globals
  "OffsetUp", "OffsetCenterHeadX" and "OffsetCenterHeadY";
  "pers_<animation>.lua": one file per animation name, shared by every
  family (the skeletons have the same bones);
  "pers_obj.lua": what a hand carries, the goods pictures of the seller's
  "vosk_obj.png" (frame 0 an empty hand, then one frame a goods picture);
  "chardream.lua": the thought bubble "CharDream" over "chardream.png".

The figure faces left; the game mirrors it to face right. A cycle of "run"
moves the root 64 pixels (one cell) to the left, a climbing cycle 24
pixels (one row) up or down: the game moves the character to where the
root went when a cycle ends.

usage: make_pers_data.py --list     prints the file names
       make_pers_data.py MEDIA_DIR  writes them all
"""
import math
import os
import sys

# family -> (set ids, list file). Buyers 144 and 149 share one list.
FAMILIES = [
    ("gardener", [132], "gardenerlist.lua"),
    ("boy", [133], "boy_normal_list.lua"),
    ("fairy", [134], "fairy_normal_list.lua"),
    ("thief", [136], "thieflist.lua"),
    ("peasant", [139], "peasantlist.lua"),
    ("girl", [140], "girllist.lua"),
    ("prince", [141], "princelist.lua"),
    ("sleeper", [142], "sleeperlist.lua"),
    ("general", [143], "generallist.lua"),
    ("smelly", [144, 149], "smellylist.lua"),
    ("professor", [145], "professorlist.lua"),
    ("musician", [146], "musicianlist.lua"),
    ("fatb", [147], "fatBlist.lua"),
    ("princess", [148], "princesslist.lua"),
    ("fat", [150], "fatlist.lua"),
    ("countess", [151], "countesslist.lua"),
    ("grandma", [152], "grandmalist.lua"),
]

# The parts of one family's row of "pers_parts.png": name -> (x, y, w, h)
# within the row, and the sprite's centre from the bone's pivot.
ROW_HEIGHT = 32
PARTS = {
    "Body": ((0, 0, 24, 28), (0, -12)),
    "Head": ((24, 0, 24, 24), (0, -10)),
    "Leg": ((48, 0, 10, 18), (0, 8)),
    "Arm": ((58, 0, 8, 18), (0, 7)),
    "Hat01": ((66, 0, 28, 16), (0, -5)),
    "Hat02": ((94, 0, 32, 10), (0, -1)),
}

# Bones in creation order: name, parent, rest offset from the parent, part,
# depth (larger is drawn first).
BONES = [
    ("root", None, (0, 0), None, 0),
    ("body", "root", (0, -16), "Body", 4),
    ("leg_b", "body", (-2, 0), "Leg", 6),
    ("leg_f", "body", (2, 0), "Leg", 3),
    ("shoulder_b", "body", (2, -21), None, 5),
    ("arm_b", "shoulder_b", (0, 0), "Arm", 5),
    ("head", "body", (0, -24), "Head", 2),
    ("hat01", "head", (0, -17), "Hat01", 1.5),
    ("hat02", "head", (0, -12), "Hat02", 1),
    ("shoulder", "body", (-1, -21), None, 0),
    ("arm", "shoulder", (0, 0), "Arm", 0),
    ("obj_right", "arm", (0, 16), "Obj", -1),
]
BONE_NAMES = [b[0] for b in BONES]

# The feet stand this far above a cell's top edge; the bubble's head point.
OFFSET_UP = 12
HEAD_X, HEAD_Y = 0, -52

# How a hand holds a carried good in the carrying animations: the goods
# picture at three quarters, in front of the chest.
CARRY_ARM = 0.9
HOLD = {"angle": 0, "sX": 0.75, "sY": 0.75, "pX": -16, "pY": 12}
OBJ_FRAMES = 29


def rest():
    """The standing pose: bone -> [x, y, frame, angle, sx, sy, z]."""
    return {name: [off[0], off[1], 0, 0.0, 1, 1, z] for name, _, off, _, z in BONES}


def swing(pose, phase, legs, arms, carrying):
    pose["leg_f"][3] = legs * math.sin(phase)
    pose["leg_b"][3] = -legs * math.sin(phase)
    pose["arm_b"][3] = arms * math.sin(phase)
    pose["arm"][3] = CARRY_ARM if carrying else -arms * math.sin(phase)
    # The hand's object hangs where the arm points.
    pose["obj_right"][3] = pose["arm"][3]


def stand(carrying, k, keys):
    pose = rest()
    pose["body"][1] = -16 - 0.6 * math.sin(math.pi * k / (keys - 1))
    pose["arm_b"][3] = 0.1
    pose["arm"][3] = CARRY_ARM if carrying else -0.1
    pose["obj_right"][3] = pose["arm"][3]
    return pose


def run(carrying, k, keys):
    p = k / (keys - 1)
    pose = rest()
    pose["root"][0] = 64 * p
    pose["body"][1] = -16 - abs(math.sin(2 * math.pi * p))
    pose["body"][3] = 0.08
    swing(pose, 2 * math.pi * p, 0.55, 0.5, carrying)
    return pose


def climb(up, ladder, carrying, k, keys):
    p = k / (keys - 1)
    pose = rest()
    pose["root"][1] = (24 if up else -24) * p
    phase = 2 * math.pi * p
    # Hands over the head, reaching in turn; a ladder is climbed with longer
    # pulls than a rope.
    reach = 0.5 if ladder else 0.3
    pose["arm_b"][3] = math.pi - 0.3 + reach * math.sin(phase)
    pose["arm"][3] = CARRY_ARM if carrying else math.pi + 0.3 - reach * math.sin(phase)
    pose["obj_right"][3] = pose["arm"][3]
    pose["leg_f"][3] = 0.35 * math.sin(phase)
    pose["leg_b"][3] = -0.35 * math.sin(phase)
    pose["body"][0] = 1.5 * math.sin(phase) if ladder else 0
    return pose


# name -> (durations of the key frames, pose of key k of n). Later issues
# add their characters' own animations here.
def base_animations():
    return {
        "stand": ([0, 0.8, 0.8], stand),
        "run": ([0] + [0.15] * 8, run),
        "moveup_rope": ([0] + [0.25] * 4, lambda c, k, n: climb(True, False, c, k, n)),
        "movedown_rope": ([0] + [0.25] * 4, lambda c, k, n: climb(False, False, c, k, n)),
        "moveup_ladder": ([0] + [0.25] * 4, lambda c, k, n: climb(True, True, c, k, n)),
        "movedown_ladder": ([0] + [0.25] * 4, lambda c, k, n: climb(False, True, c, k, n)),
    }


def animations():
    """Every animation name with its carrying form ("1")."""
    out = {}
    for name, (times, pose) in base_animations().items():
        out[name] = (times, pose, False)
        out[name + "1"] = (times, pose, True)
    return out


def number(value):
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def animation_file(name, times, pose, carrying):
    keys = len(times)
    poses = [pose(carrying, k, keys) for k in range(keys)]
    out = ['-- "%s": key frame times, then per bone x, y, frame, angle, scale x,\n'
           '-- scale y, depth, mirror h, mirror v of every key frame.\n' % name,
           "TimeList = { %s }\n" % ", ".join(number(t) for t in times)]
    for bone in BONE_NAMES:
        rows = []
        for p in poses:
            x, y, frame, angle, sx, sy, z = p[bone]
            rows.append("{%s, 0, 0}" % ", ".join(number(v) for v in (x, y, frame, angle, sx, sy, z)))
        out.append("%s = { %s }\n" % (bone, ", ".join(rows)))
    return "".join(out)


def skeleton_table(family):
    parts = "pers_%s.lua" % family
    children = {}
    for name, parent, off, part, z in BONES:
        children.setdefault(parent, []).append((name, off, part, z))

    def bone(name, off, part, z, depth):
        pad = "  " * depth
        fields = ['Name = "%s"' % name]
        if part == "Obj":
            fields.append('Sprite = { "pers_obj.lua", "Obj" }')
        elif part:
            fields.append('Sprite = { "%s", "%s" }' % (parts, part))
            fields.append("Rot = {%d, %d}" % PARTS[part][1])
        fields.append("Pos = {%s, %s}" % (number(off[0]), number(off[1])))
        fields.append("Z = %s" % number(z))
        inner = [bone(c, o, p, d, depth + 1) for c, o, p, d in children.get(name, [])]
        if not inner:
            return "%s{ %s }" % (pad, ", ".join(fields))
        return "%s{ %s,\n%s }" % (pad, ", ".join(fields), ",\n".join(inner))

    root = children[None][0]
    kids = [bone(c, o, p, d, 1) for c, o, p, d in children["root"]]
    return 'Skeleton = { Name = "%s",\n%s }\n' % (root[0], ",\n".join(kids))


def skeleton_file(family, row):
    out = ["-- The %s: a figure of bones standing on its root at the feet; its body\n"
           "-- parts are row %d of \"pers_parts.png\".\n" % (family, row),
           skeleton_table(family),
           "OffsetUp = %d\nOffsetCenterHeadX = %d\nOffsetCenterHeadY = %d\n" % (OFFSET_UP, HEAD_X, HEAD_Y)]
    for part, ((x, y, w, h), _) in PARTS.items():
        top = row * ROW_HEIGHT + y
        out.append('%s = { Image = "pers_parts.png", SrcRect = {%d, %d, %d, %d} }\n' % (part, x, top, x + w, top + h))
    return "".join(out)


def list_file(family):
    anims = animations()
    lines = ["-- The %s's animations and how its hand holds what it carries.\n" % family,
             'SkeletonFile = "pers_%s.lua"\nSkeletonTable = "Skeleton"\n' % family,
             "List = {\n"]
    lines += ['  { "%s", "pers_%s.lua" },\n' % (name, name) for name in anims]
    lines.append("}\n")
    hold = ", ".join("%s = %s" % (key, number(value)) for key, value in HOLD.items())
    lines.append("ObjList = {\n")
    for name, (_, _, carrying) in anims.items():
        if not carrying:
            continue
        entries = ", ".join("{ id = %d, %s }" % (frame, hold) for frame in range(1, OBJ_FRAMES))
        lines.append('  { name = "%s", data = { %s } },\n' % (name, entries))
    lines.append("}\n")
    return "".join(lines)


def obj_file():
    return ("-- What a hand carries: frame 0 empty, frame f + 1 the goods picture f.\n"
            'Obj = { Image = "vosk_obj.png", '
            "Animation = { FramesCols = %d, FramesRows = 1, NumFrames = %d } }\n" % (OBJ_FRAMES, OBJ_FRAMES))


DREAM_W, DREAM_H, DREAM_COLUMNS, DREAM_FRAMES = 96, 64, 8, 38


def dream_file():
    rows = (DREAM_FRAMES + DREAM_COLUMNS - 1) // DREAM_COLUMNS
    return ("-- A character's thought bubble: goods it wishes, an angry face (6), a full\n"
            "-- storehouse (7), no water ordered (8), a building's missing inputs (22..32),\n"
            "-- no way (33), the princess's stop (34) and fear of climbing (35..37).\n"
            'CharDream = { Image = "chardream.png", SrcRect = {0, 0, %d, %d},\n'
            "  Animation = { FramesCols = %d, FramesRows = %d, NumFrames = %d } }\n"
            % (DREAM_W * DREAM_COLUMNS, DREAM_H * rows, DREAM_COLUMNS, rows, DREAM_FRAMES))


def all_files():
    files = {}
    for row, (family, _, listing) in enumerate(FAMILIES):
        files[listing] = list_file(family)
        files["pers_%s.lua" % family] = skeleton_file(family, row)
    for name, (times, pose, carrying) in animations().items():
        files["pers_%s.lua" % name] = animation_file(name, times, pose, carrying)
    files["pers_obj.lua"] = obj_file()
    files["chardream.lua"] = dream_file()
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
        path = os.path.join(media, name)
        with open(path + ".tmp", "w") as out:
            out.write(text)
        os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
