#!/usr/bin/python3
"""Writes the characters' demo text data at build time, every family from
one template:

  the set list of each walking family ("gardenerlist.lua",
  "boy_normal_list.lua", "thieflist.lua" and the buyers' lists): its
  skeleton file and table, its animations and "ObjList", how the hand holds
  a carried good in each carrying animation;
  "pers_<family>.lua": the family's skeleton "Skeleton", its body parts
  (rows of "pers_parts.png", drawn by make_pers_art.py) and the globals
  "OffsetUp", "OffsetCenterHeadX" and "OffsetCenterHeadY";
  "pers_<animation>.lua": one file per animation name, shared by every
  family (the skeletons have the same bones);
  "pers_obj.lua": what a hand carries, the goods pictures of the seller's
  "vosk_obj.png" (frame 0 an empty hand, then one frame a goods picture);
  "chardream.lua": the thought bubble "CharDream" over "chardream.png";
  the fairies' own sets: "fairy_normal_list.lua" (set 134, the fairy as it
  is hired) and one a fairy building ("fairy_roaster_list.lua", ...), with
  their animations ("fairy_*.lua") and wings ("fairy_*_wings.lua", the
  table "Wings" over "fairy_wings.png").

The figure faces left; the game mirrors it to face right. A cycle of "run"
moves the root 64 pixels (one cell) to the left, a climbing cycle 24
pixels (one row) up or down: the game moves the character to where the
root went when a cycle ends. A fairy's root never moves: the game flies it.

usage: make_pers_data.py --list     prints the file names
       make_pers_data.py MEDIA_DIR  writes them all
"""
import math
import os
import sys

# The table of goods is read, not compiled into the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "goods"))
import goods  # noqa: E402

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
    ("monster", [153], "monsterlist.lua"),
]
BUYER_FAMILIES = {"peasant", "girl", "prince", "sleeper", "general", "smelly", "professor", "musician", "fatb",
                  "princess", "fat", "countess", "grandma"}

# The parts of one family's row of "pers_parts.png": name -> (x, y, w, h)
# within the row, and the sprite's centre from the bone's pivot.
# The hats have three frames stacked down their column: as worn, and the
# fresh ones a worker just hired wears until he has appeared (the crown's
# frame 2, the brim's frame 1).
HAT_PARTS = ("Hat01", "Hat02")
HAT_FRAMES = 3
ROW_HEIGHT = 48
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


def sway(lean, arms):
    """A pose in place: the body leans by lean(p), the arms swing by arms(p)."""
    def pose(carrying, k, keys):
        p = k / (keys - 1)
        out = rest()
        out["body"][3] = lean(p)
        out["arm_b"][3] = 0.1 + arms(p)
        out["arm"][3] = CARRY_ARM if carrying else -0.1 - arms(p)
        out["obj_right"][3] = out["arm"][3]
        return out
    return pose


def reach(carrying, k, keys):
    """Both hands forward to take what is handed over, and back."""
    p = k / (keys - 1)
    out = rest()
    out["arm"][3] = -1.3 * math.sin(math.pi * p)
    out["arm_b"][3] = -1.1 * math.sin(math.pi * p)
    out["obj_right"][3] = out["arm"][3]
    return out


def slump(depth):
    """Sinking into sleep (or rising from it): the body lowers by depth(p)."""
    def pose(carrying, k, keys):
        p = k / (keys - 1)
        out = rest()
        out["body"][1] = -16 + 6 * depth(p)
        out["head"][3] = 0.5 * depth(p)
        out["arm"][3] = CARRY_ARM if carrying else 0.2
        out["obj_right"][3] = out["arm"][3]
        return out
    return pose


def feed(carrying, k, keys):
    """The professor's scene: arms up and out, over and over."""
    p = k / (keys - 1)
    out = rest()
    out["arm"][3] = -2.2 * abs(math.sin(3 * math.pi * p))
    out["arm_b"][3] = 2.2 * abs(math.sin(3 * math.pi * p))
    out["obj_right"][3] = out["arm"][3]
    out["body"][1] = -16 - 2 * abs(math.sin(3 * math.pi * p))
    return out


def chew(carrying, k, keys):
    p = k / (keys - 1)
    out = rest()
    out["head"][3] = 0.4 * math.sin(4 * math.pi * p)
    out["body"][1] = -16 + 2 * abs(math.sin(2 * math.pi * p))
    return out


# name -> (durations of the key frames, pose of key k of n).
def base_animations():
    return {
        "stand": ([0, 0.8, 0.8], stand),
        "run": ([0] + [0.15] * 8, run),
        "moveup_rope": ([0] + [0.25] * 4, lambda c, k, n: climb(True, False, c, k, n)),
        "movedown_rope": ([0] + [0.25] * 4, lambda c, k, n: climb(False, False, c, k, n)),
        "moveup_ladder": ([0] + [0.25] * 4, lambda c, k, n: climb(True, True, c, k, n)),
        "movedown_ladder": ([0] + [0.25] * 4, lambda c, k, n: climb(False, True, c, k, n)),
    }


def buyer_animations():
    """Every buyer's: waiting and stopping in place, the hand-over, the
    refusal, turning about and running off angry."""
    return {
        "walk_idle": ([0] + [0.3] * 4, sway(lambda p: 0.05 * math.sin(2 * math.pi * p), lambda p: 0)),
        "drope": ([0] + [0.15] * 4, reach),
        "idle1": ([0] + [0.15] * 6, sway(lambda p: 0.2 * math.sin(3 * math.pi * p), lambda p: 0.4 * abs(math.sin(3 * math.pi * p)))),
        "turn1": ([0, 0.25, 0.25], sway(lambda p: 0.15 * math.sin(math.pi * p), lambda p: 0)),
        "turn2": ([0, 0.25, 0.25], sway(lambda p: -0.15 * math.sin(math.pi * p), lambda p: 0)),
        "turn3": ([0, 0.25, 0.25], sway(lambda p: 0, lambda p: 0.3 * math.sin(math.pi * p))),
        "run2": ([0] + [0.12] * 8, run),
    }


def crouch(depth, shake=0.0, peek=lambda p: 0):
    """The thief low in his bush: the body down by depth(p), shaking by
    shake and looking up by peek(p)."""
    def pose(carrying, k, keys):
        p = k / (keys - 1)
        out = rest()
        out["body"][1] = -16 + 10 * depth(p)
        out["body"][0] = shake * math.sin(6 * math.pi * p)
        out["head"][3] = -0.3 * peek(p)
        out["leg_f"][3] = 0.6 * depth(p)
        out["leg_b"][3] = -0.6 * depth(p)
        out["arm"][3] = 0.5 * depth(p)
        out["arm_b"][3] = -0.5 * depth(p)
        out["obj_right"][3] = out["arm"][3]
        return out
    return pose


def dash(carrying, k, keys):
    """A run on the spot, ducking at the end: into the bush."""
    p = k / (keys - 1)
    out = rest()
    out["body"][1] = -16 + 8 * p - abs(math.sin(4 * math.pi * p))
    out["body"][3] = 0.15
    swing(out, 4 * math.pi * p, 0.6, 0.6, False)
    return out


def grab(low):
    """Hands out and back to the body, twice; low bends down to a bed."""
    def pose(carrying, k, keys):
        p = k / (keys - 1)
        out = rest()
        bend = abs(math.sin(2 * math.pi * p))
        out["body"][3] = (0.6 if low else 0.2) * bend
        out["body"][1] = -16 + (5 if low else 0) * bend
        out["arm"][3] = -1.4 * bend
        out["arm_b"][3] = -1.1 * bend
        out["obj_right"][3] = out["arm"][3]
        return out
    return pose


THIEF_ANIMATIONS = {
    "firstrun": ([0] + [0.1] * 6, dash),
    "bush": ([0] + [0.6] * 4, crouch(lambda p: 1, peek=lambda p: 0)),
    "bush1": ([0] + [0.6] * 4, crouch(lambda p: 1, peek=lambda p: math.sin(math.pi * p))),
    "tremble": ([0] + [0.12] * 8, crouch(lambda p: 1, shake=1.5)),
    "standshort": ([0] + [0.15] * 4, crouch(lambda p: 1 - p)),
    "stealing": ([0] + [0.4] * 8, grab(False)),
    "stealing1": ([0] + [0.4] * 8, grab(True)),
}

# Animations of one family beyond the walkers' and the buyers'.
EXTRA_ANIMATIONS = {
    "sleeper": {
        "extra": ([0] + [0.2] * 5, sway(lambda p: 0.1 * math.sin(2 * math.pi * p), lambda p: 0.6 * math.sin(math.pi * p))),
        "sleep": ([0, 0.8, 0.8], slump(lambda p: 1)),
        "awake": ([0] + [0.25] * 4, slump(lambda p: 1 - p)),
        "doesnt_awake": ([0] + [0.15] * 4, slump(lambda p: 1 - 0.5 * math.sin(math.pi * p))),
    },
    # Twenty-four key frames: his particle comes past the eighteenth.
    "professor": {"extra": ([0] + [0.1] * 23, feed)},
    "monster": {"eat_monster": ([0] + [0.12] * 6, chew)},
    "thief": THIEF_ANIMATIONS,
}


def family_animations(family):
    """name -> (times, pose) of the family, without the carrying forms."""
    if family == "monster":
        return dict(EXTRA_ANIMATIONS["monster"])
    out = dict(base_animations())
    if family in BUYER_FAMILIES:
        out.update(buyer_animations())
        out.update(EXTRA_ANIMATIONS.get(family, {}))
    if family == "thief":
        out.update(THIEF_ANIMATIONS)
    return out


def with_carrying(table):
    out = {}
    for name, (times, pose) in table.items():
        out[name] = (times, pose, False)
        out[name + "1"] = (times, pose, True)
    return out


def animations(family):
    """Every animation name of the family with its carrying form ("1");
    the thief carries nothing."""
    if family == "thief":
        return {name: (times, pose, False) for name, (times, pose) in family_animations(family).items()}
    return with_carrying(family_animations(family))


def animation_file_name(family, name):
    """Shared by every family, but a family's own scenes have files of
    their own."""
    base = name[:-1] if name.endswith("1") and name[:-1] in EXTRA_ANIMATIONS.get(family, {}) else name
    if base in EXTRA_ANIMATIONS.get(family, {}):
        return "pers_%s_%s.lua" % (family, name)
    return "pers_%s.lua" % name


def number(value):
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def animation_file(name, times, pose):
    """pose(k, keys) is key frame k's pose."""
    keys = len(times)
    poses = [pose(k, keys) for k in range(keys)]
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
            fields.append('Sprite = { "pers_obj.lua", "%s" }' % obj_table(family))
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
        line = '%s = { Image = "pers_parts.png", SrcRect = {%d, %d, %d, %d}' % (part, x, top, x + w, top + h)
        if part in HAT_PARTS:
            frames = ", ".join("{%d, %d, %d, %d}" % (x, top + f * h, x + w, top + (f + 1) * h) for f in range(HAT_FRAMES))
            line += ",\n  Animation = { FramesList = { %s } }" % frames
        out.append(line + " }\n")
    return "".join(out)


def list_file(family):
    anims = animations(family)
    lines = ["-- The %s's animations and how its hand holds what it carries.\n" % family,
             'SkeletonFile = "pers_%s.lua"\nSkeletonTable = "Skeleton"\n' % family,
             "List = {\n"]
    lines += ['  { "%s", "%s" },\n' % (name, animation_file_name(family, name)) for name in anims]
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
            "Animation = { FramesCols = %d, FramesRows = 1, NumFrames = %d } }\n" % (OBJ_FRAMES, OBJ_FRAMES)
            + boys_obj_table() + gardener_obj_table())


DREAM_W, DREAM_H, DREAM_COLUMNS, DREAM_FRAMES = 96, 64, 8, 38
# The bubble's numbers: units promised (left half) and wished (right half)
# share one point; frames 0 to 4, a row each.
NUM_W, NUM_H, NUM_FRAMES = 40, 18, 5


def dream_file():
    rows = (DREAM_FRAMES + DREAM_COLUMNS - 1) // DREAM_COLUMNS
    return ("-- A character's thought bubble: goods it wishes, an angry face (6), a full\n"
            "-- storehouse (7), no water ordered (8), a building's missing inputs (22..32),\n"
            "-- no way (33), the princess's stop (34) and fear of climbing (35..37).\n"
            'CharDream = { Image = "chardream.png", SrcRect = {0, 0, %d, %d},\n'
            "  Animation = { FramesCols = %d, FramesRows = %d, NumFrames = %d } }\n"
            "-- A buyer's units promised and wished, drawn at one point beside its wish.\n"
            'DreamNum = { Image = "dreamnum.png", SrcRect = {0, 0, %d, %d},\n'
            "  Animation = { FramesCols = %d, FramesRows = 1, NumFrames = %d } }\n"
            'DreamNum1 = { Image = "dreamnum.png", SrcRect = {0, %d, %d, %d},\n'
            "  Animation = { FramesCols = %d, FramesRows = 1, NumFrames = %d } }\n"
            % (DREAM_W * DREAM_COLUMNS, DREAM_H * rows, DREAM_COLUMNS, rows, DREAM_FRAMES,
               NUM_W * NUM_FRAMES, NUM_H, NUM_FRAMES, NUM_FRAMES,
               NUM_H, NUM_W * NUM_FRAMES, 2 * NUM_H, NUM_FRAMES, NUM_FRAMES))


# ---- fairies ----

# The fairies' buildings: kind (the set's id), the name in its files, the
# key frames of "in_fairy1" and "out_fairy" (the game counts the door's
# frames 2 to n - 2 by them), its product and its first input.
FAIRY_KINDS = [
    (38, "roaster", 13, 10, 115, 114),
    (42, "confectionery", 13, 15, 122, 110),
    (54, "sandwich", 13, 14, 119, 115),
    (58, "dough", 11, 10, 110, 98),
    (66, "friedpotatoes", 11, 10, 107, 101),
]
FAIRY_SET = 134
FAIRY_IDLES = ["idle_fairy%d%d" % (mood, k) for mood in (1, 2) for k in (1, 2, 3)]
# The fairy's hand: how far from the shoulder it holds a good, and how large.
FAIRY_REACH = 16
FAIRY_HOLD_SCALE = 0.6
FAIRY_CARRY_ARM = 0.9
# Through the door: how far forward and down it goes, and how small it gets.
DOOR_FORWARD, DOOR_DOWN, DOOR_SCALE = 26, 18, 0.55
WINGS_W, WINGS_H = 48, 44
# The wings' rows of "fairy_wings.png": the hired fairy's, then each kind's.
WING_ROWS = ["normal"] + [name for _, name, _, _, _, _ in FAIRY_KINDS]


def hand_frame(good):
    """The frame of "pers_obj.lua" that shows the good: its goods picture + 1."""
    return goods.FRAME_OF[good] + 1


def hold(pose, frame, arm=FAIRY_CARRY_ARM):
    """The front hand holds the frame's picture upright at the end of the arm."""
    pose["arm"][3] = arm
    obj = pose["obj_right"]
    obj[0], obj[1] = -FAIRY_REACH * math.sin(arm), FAIRY_REACH * math.cos(arm)
    obj[2], obj[3] = frame, 0.0
    obj[4] = obj[5] = FAIRY_HOLD_SCALE


def scaled(pose, s):
    for bone in pose.values():
        bone[4] = bone[5] = s
    return pose


def hover(k, keys, frame=0):
    """Hovering: leaning into the air, legs trailing, arms spread, fluttering."""
    phase = 2 * math.pi * k / (keys - 1)
    pose = rest()
    pose["body"][1] = -16 - 1.2 * math.sin(phase)
    pose["body"][3] = -0.08
    pose["leg_f"][3] = -0.3 + 0.12 * math.sin(phase)
    pose["leg_b"][3] = -0.6 + 0.12 * math.sin(phase + 1)
    pose["arm_b"][3] = -0.45 - 0.15 * math.sin(phase)
    pose["arm"][3] = 0.55 + 0.15 * math.sin(phase)
    pose["obj_right"][3] = pose["arm"][3]
    if frame:
        hold(pose, frame)
    return pose


def blend(a, b, t):
    return {name: [x + (y - x) * t for x, y in zip(a[name], b[name])] for name in a}


def magic(k, keys):
    """Appearing in a burst: from a speck to a little over its size, arms
    raised, then settling into the hover."""
    p = k / (keys - 1)
    pose = hover(k, keys)
    raised = hover(k, keys)
    raised["arm"][3] = math.pi - 0.5
    raised["arm_b"][3] = math.pi + 0.5
    raised["head"][3] = 0.15 * math.sin(4 * math.pi * p)
    pose = blend(raised, pose, max(0.0, (p - 0.6) / 0.4))
    s = 0.1 + 1.05 * p / 0.6 if p < 0.6 else 1.15 - 0.15 * (p - 0.6) / 0.4
    return scaled(pose, s)


def door(k, keys, going_in, before, after):
    """In through the door (or out): forward and down, small, behind the
    building's front from key frame 2 to keys - 2, out again at the last."""
    if k == 0 or k == keys - 1:
        return hover(0, 2, before if k == 0 else after)
    inside = 2 <= k <= keys - 2
    step = 1.0 if inside else 0.6
    frame = before if k < keys - 2 else after
    pose = hover(k, keys, frame)
    pose["root"][0] = DOOR_FORWARD * step
    pose["root"][1] = -DOOR_DOWN * step
    pose["body"][3] = -0.3 * step
    return scaled(pose, 1 - (1 - DOOR_SCALE) * step)


def idle(name, k, keys, frame):
    """Six ways to wait: 1k content (looking round, waving, a bob), 2k
    cross (head shaken, hands on the hips, drooping)."""
    p = k / (keys - 1)
    wave = math.sin(2 * math.pi * p)
    pose = hover(k, keys)
    mood, kind = int(name[-2]), int(name[-1])
    if mood == 1 and kind == 1:
        pose["head"][3] = 0.3 * wave
    elif mood == 1 and kind == 2:
        pose["arm"][3] = math.pi - 0.6 + 0.5 * math.sin(4 * math.pi * p)
        pose["arm_b"][3] = -0.9 - 0.3 * wave
    elif mood == 1 and kind == 3:
        pose["body"][1] = -16 + 3 * abs(wave)
        pose["leg_f"][3] = -0.8 * abs(wave)
        pose["leg_b"][3] = -1.0 * abs(wave)
    elif mood == 2 and kind == 1:
        pose["head"][3] = 0.35 * math.sin(6 * math.pi * p)
        pose["arm"][3] = 0.1
        pose["arm_b"][3] = -0.1
    elif mood == 2 and kind == 2:
        pose["arm"][3] = -0.9
        pose["arm_b"][3] = 0.9
        pose["leg_f"][3] = -0.3 + 0.5 * abs(math.sin(4 * math.pi * p))
    else:
        pose["body"][1] = -14
        pose["head"][1] = -22 + 2 * abs(wave)
        pose["head"][3] = -0.25
        pose["arm"][3] = 0.05
        pose["arm_b"][3] = -0.05
    pose["obj_right"][3] = pose["arm"][3]
    if frame:
        hold(pose, frame)
    return pose


def fairy_animations(kind):
    """name -> (file, durations, pose(k, keys)) of a fairy set: the hired
    fairy's (kind None) or a building's."""
    out = {}

    def add(name, file, times, pose):
        out[name] = ("fairy_%s.lua" % file, times, pose)

    flutter = [0] + [0.1] * 8
    add("run", "run", flutter, hover)
    for name in FAIRY_IDLES:
        add(name, name, [0] + [0.15] * 10, lambda k, n, name=name: idle(name, k, n, 0))
    if kind is None:
        return out
    _, label, ins, outs, product, first = kind
    add("magic", "magic", [0] + [0.1] * 11, magic)
    held = {"1": hand_frame(product), "2": hand_frame(first)}
    for suffix, frame in held.items():
        add("run" + suffix, "%s_run%s" % (label, suffix), flutter, lambda k, n, f=frame: hover(k, n, f))
        for name in FAIRY_IDLES:
            add(name + suffix, "%s_%s%s" % (label, name, suffix), [0] + [0.15] * 10,
                lambda k, n, name=name, f=frame: idle(name, k, n, f))
    add("in_fairy1", "%s_in_fairy1" % label, [0] + [0.1] * (ins - 1),
        lambda k, n: door(k, n, True, hand_frame(first), 0))
    add("out_fairy", "%s_out_fairy" % label, [0] + [0.1] * (outs - 1),
        lambda k, n: door(k, n, False, 0, hand_frame(product)))
    return out


def fairy_list(title, wings_row, anims):
    lines = ["-- %s: its animations; its wings are row %d of \"fairy_wings.png\".\n" % (title, wings_row),
             'SkeletonFile = "pers_fairy.lua"\nSkeletonTable = "Skeleton"\n', "List = {\n"]
    lines += ['  { "%s", "%s" },\n' % (name, file) for name, (file, _, _) in anims.items()]
    lines.append("}\n")
    return "".join(lines)


def wings_file(row):
    return ("-- A fairy's wings, three beats: row %d of \"fairy_wings.png\".\n"
            'Wings = { Image = "fairy_wings.png", SrcRect = {0, %d, %d, %d},\n'
            "  Animation = { FramesCols = 3, FramesRows = 1, NumFrames = 3 } }\n"
            % (row, row * WINGS_H, 3 * WINGS_W, (row + 1) * WINGS_H))


def fairy_files():
    files = {}
    sets = [(None, "fairy_normal_list.lua", "fairy_normal_wings.lua", "The hired fairy")]
    for kind in FAIRY_KINDS:
        label = kind[1]
        sets.append((kind, "fairy_%s_list.lua" % label, "fairy_%s_wings.lua" % label, "The %s's fairy" % label))
    for row, (kind, listing, wings, title) in enumerate(sets):
        anims = fairy_animations(kind)
        files[listing] = fairy_list(title, row, anims)
        files[wings] = wings_file(row)
        for name, (file, times, pose) in anims.items():
            files[file] = animation_file(name, times, pose)
    return files


# The thief's cage, a level a pair of rows of "thief_cage.png" (its bars,
# then its back), one frame a step of filling; and his bag of money,
# "thief_bag.png", closed to open.
CAGE_W, CAGE_H = 100, 80
CAGE_FRAMES = (5, 4, 3)
BAG_W, BAG_H, BAG_FRAMES = 60, 64, 10


def thief_sprites():
    out = ["-- The cage round a caught thief: the bars in front of him and its\n"
           "-- back behind him, one frame a step of filling; his bag of money.\n"]
    for level, frames in enumerate(CAGE_FRAMES):
        for side, row in (("Cell", 2 * level), ("BackCell", 2 * level + 1)):
            out.append('%s%d = { Image = "thief_cage.png", SrcRect = {0, %d, %d, %d},\n'
                       "  Animation = { FramesCols = %d, FramesRows = 1, NumFrames = %d } }\n"
                       % (side, level + 1, row * CAGE_H, frames * CAGE_W, (row + 1) * CAGE_H, frames, frames))
    out.append('ThiefBag = { Image = "thief_bag.png", SrcRect = {0, 0, %d, %d},\n'
               "  Animation = { FramesCols = %d, FramesRows = 1, NumFrames = %d } }\n"
               % (BAG_FRAMES * BAG_W, BAG_H, BAG_FRAMES, BAG_FRAMES))
    return "".join(out)


def all_files():
    files = {}
    files.update(boy_files())
    files.update(gardener_files())
    for row, (family, _, listing) in enumerate(FAMILIES):
        if family not in ("fairy", "gardener", "boy"):
            files[listing] = list_file(family)
        files["pers_%s.lua" % family] = skeleton_file(family, row)
    for family, _, _ in FAMILIES:
        for name, (times, pose, carrying) in animations(family).items():
            files[animation_file_name(family, name)] = animation_file(
                name, times, lambda k, n, p=pose, c=carrying: p(c, k, n))
    files.update(fairy_files())
    files["thieflist.lua"] += thief_sprites()
    files["pers_obj.lua"] = obj_file()
    files["chardream.lua"] = dream_file()
    return {name.lower(): text for name, text in files.items()}


# ---- worker boys ----

# The boys' buildings: kind (the set's id), the name in the set's file, the
# input he takes in and the product he carries out.
BOY_KINDS = [
    (26, "miller", 88, 98),
    (30, "juicer", 84, 89),
    (34, "tomat", 85, 92),
    (46, "baker", 110, 113),
    (50, "sunflower", 87, 95),
    (62, "packer", 86, 101),
]
BOY_OBJ_FRAMES = 23
BOY_IDLES = ["idle1", "idle2", "idle3", "idle_p"]
# In through the door and out: up and into the doorway, smaller, and back.
BOY_DOOR_KEYS = 8


def obj_table(family):
    if family == "gardener":
        return "GardenerObj"
    if family.startswith("boy"):
        return "BoyObj"
    return "Obj"


def boys_obj_table():
    return ("-- A worker boy's hand: frame 0 empty, frame f + 1 the goods picture f.\n"
            'BoyObj = { Image = "vosk_obj.png", SrcRect = {0, 0, %d, %d}, '
            "Animation = { FramesCols = %d, FramesRows = 1, NumFrames = %d } }\n"
            % (44 * BOY_OBJ_FRAMES, 28, BOY_OBJ_FRAMES, BOY_OBJ_FRAMES))


def boy_idle(name):
    waves = {"idle1": (0.15, 0.3), "idle2": (0.0, 0.9), "idle3": (0.3, 0.0), "idle_p": (-0.2, 0.6)}
    lean, arms = waves[name]
    return sway(lambda p: lean * math.sin(2 * math.pi * p), lambda p: arms * abs(math.sin(2 * math.pi * p)))


def boy_door(carrying, k, keys):
    """Into the doorway and back out: the root returns where it began."""
    p = math.sin(math.pi * k / (keys - 1))
    out = stand(carrying, k, keys)
    out["root"][1] = -6 * p
    for bone in out.values():
        bone[4] = bone[5] = 1 - 0.35 * p
    return out


def boy_magic(carrying, k, keys):
    p = k / (keys - 1)
    out = stand(False, k, keys)
    out["arm"][3] = math.pi - 0.6 * (1 - p)
    out["arm_b"][3] = math.pi + 0.6 * (1 - p)
    out["obj_right"][3] = out["arm"][3]
    s = 0.2 + 0.8 * p
    for bone in out.values():
        bone[4] = bone[5] = s
    return out


def boy_animations(kind):
    """name -> (times, pose(carrying, k, keys), carrying) of the hired boy's
    set (kind None) or a building's boy."""
    table = dict(base_animations())
    for name in BOY_IDLES:
        table[name] = ([0] + [0.12] * 6, boy_idle(name))
    out = {}
    for name, (times, pose) in table.items():
        out[name] = (times, pose, False)
        out[name + "1"] = (times, pose, True)
        if kind == 26:
            out[name + "2"] = (times, pose, True)
    if kind is not None:
        out["magic"] = ([0] + [0.1] * 9, boy_magic, False)
        out["in_house1"] = ([0] + [0.12] * (BOY_DOOR_KEYS - 1), boy_door, True)
        out["out_house"] = ([0] + [0.12] * (BOY_DOOR_KEYS - 1), boy_door, False)
    return out


def boy_anim_file(name):
    """The walkers' files are everyone's; the boys' own names have theirs."""
    shared = set(base_animations())
    if name in shared or (name[:-1] in shared and name[-1] == "1"):
        return "pers_%s.lua" % name
    return "pers_boy_%s.lua" % name


def boy_list(title, skeleton, anims):
    lines = ["-- %s: his animations and how his hand holds what he carries.\n" % title,
             'SkeletonFile = "%s"\nSkeletonTable = "Skeleton"\n' % skeleton, "List = {\n"]
    lines += ['  { "%s", "%s" },\n' % (name, boy_anim_file(name)) for name in anims]
    lines.append("}\n")
    hold = ", ".join("%s = %s" % (key, number(value)) for key, value in HOLD.items())
    lines.append("ObjList = {\n")
    for name, (_, _, carrying) in anims.items():
        if carrying:
            entries = ", ".join("{ id = %d, %s }" % (f, hold) for f in range(1, BOY_OBJ_FRAMES))
            lines.append('  { name = "%s", data = { %s } },\n' % (name, entries))
    lines.append("}\n")
    return "".join(lines)


def boy_files():
    files = {}
    sets = [(None, "boy_normal_list.lua", "pers_boy.lua", "The hired worker boy")]
    for index, (kind, label, _, _) in enumerate(BOY_KINDS):
        skeleton = "pers_boy_%s.lua" % label
        files[skeleton] = skeleton_file("boy_" + label, len(FAMILIES) + index)
        sets.append((kind, "boy_%s_list.lua" % label, skeleton, "The %s's boy" % label))
    for kind, listing, skeleton, title in sets:
        anims = boy_animations(kind)
        files[listing] = boy_list(title, skeleton, anims)
        for name, (times, pose, carrying) in anims.items():
            files[boy_anim_file(name)] = animation_file(name, times, lambda k, n, p=pose, c=carrying: p(c, k, n))
    return files


# ---- the gardener ----

GARDENER_OBJ_FRAMES = 47
# The crops he picks: code, name, key frames of the pick (the crop comes
# off past a key frame that is not the last), the first crop picture (one
# portion; two and three follow).
GARDENER_CROPS = [
    (84, "carrot", 7, 6),
    (85, "tomato", 6, 9),
    (87, "sunflower", 6, 12),
    (86, "potatoes", 11, 15),
    (88, "wheat", 11, 18),
]
# Frame after which the crop is in his hand, by crop and portions left 3/2/1.
PICK_FRAMES = {84: (2, 2, 2), 85: (3, 3, 3), 86: (3, 3, 3), 87: (1, 3, 3), 88: (3, 3, 3)}


def gardener_obj_table():
    return ("-- The gardener's hand: 1..5 the seed bags, 6..20 the crops by portions,\n"
            "-- 21..28, 30..37 and 39..46 the three buckets filling.\n"
            'GardenerObj = { Image = "gardener_obj.png", '
            "Animation = { FramesCols = %d, FramesRows = 1, NumFrames = %d } }\n"
            % (GARDENER_OBJ_FRAMES, GARDENER_OBJ_FRAMES))


def bend(frame_from, picture):
    """Bending down to the bed and up again; the hand shows the picture from
    key frame frame_from on."""
    def pose(carrying, k, keys):
        p = math.sin(math.pi * k / (keys - 1))
        out = stand(carrying, k, keys)
        out["body"][3] = -0.6 * p
        out["body"][1] = -16 + 5 * p
        out["arm"][3] = -1.2 * p
        out["obj_right"][3] = out["arm"][3]
        if picture and k > frame_from:
            out["obj_right"][2] = picture
        return out
    return pose


def pour(carrying, k, keys):
    p = math.sin(math.pi * k / (keys - 1))
    out = stand(True, k, keys)
    out["arm"][3] = CARRY_ARM + 0.8 * p
    out["obj_right"][3] = out["arm"][3]
    return out


def gardener_animations():
    table = {name: (times, pose) for name, (times, pose) in base_animations().items()}
    table["magic"] = ([0] + [0.1] * 9, boy_magic)
    # The work happens past a key frame that is not the last (the cycle
    # ends on the last): sowing past 8, drawing water past 3, pouring past 2.
    table["drip"] = ([0] + [0.1] * 10, bend(99, 0))
    table["getwater"] = ([0] + [0.2] * 5, bend(99, 0))
    table["setwater"] = ([0] + [0.3] * 7, pour)
    for code, crop, keys, first in GARDENER_CROPS:
        for left in (1, 2, 3):
            frame = PICK_FRAMES[code][3 - left]
            table["%s0%d" % (crop, left)] = ([0] + [0.12] * (keys - 1), bend(frame, first + left - 1))
        for k in (1, 2):
            table["idle_%s0%d" % (crop, k)] = ([0] + [0.15] * 6, boy_idle("idle%d" % k))
    for k in (1, 2, 3, 4):
        table["idle_st0%d" % k] = ([0] + [0.15] * 6, boy_idle("idle%d" % min(k, 3) if k < 4 else "idle_p"))
    table["idle_wat"] = ([0] + [0.15] * 6, boy_idle("idle_p"))
    out = {}
    for name, (times, pose) in table.items():
        out[name] = (times, pose, False)
        out[name + "1"] = (times, pose, True)
    return out


def gardener_anim_file(name):
    shared = set(base_animations())
    if name in shared or (name[:-1] in shared and name[-1] == "1"):
        return "pers_%s.lua" % name
    return "pers_gardener_%s.lua" % name


def gardener_files():
    anims = gardener_animations()
    lines = ["-- The gardener's animations and how his hand holds a crop.\n",
             'SkeletonFile = "pers_gardener.lua"\nSkeletonTable = "Skeleton"\n', "List = {\n"]
    lines += ['  { "%s", "%s" },\n' % (name, gardener_anim_file(name)) for name in anims]
    lines.append("}\n")
    hold = ", ".join("%s = %s" % (key, number(value)) for key, value in HOLD.items())
    lines.append("ObjList = {\n")
    for name, (_, _, carrying) in anims.items():
        if carrying:
            entries = ", ".join("{ id = %d, %s }" % (f, hold) for f in range(6, 21))
            lines.append('  { name = "%s", data = { %s } },\n' % (name, entries))
    lines.append("}\n")
    files = {"gardenerlist.lua": "".join(lines)}
    for name, (times, pose, carrying) in anims.items():
        files[gardener_anim_file(name)] = animation_file(name, times, lambda k, n, p=pose, c=carrying: p(c, k, n))
    return files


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
