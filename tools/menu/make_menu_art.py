#!/usr/bin/python3
"""Draws the main menu: its sky and landscape, the girl (head, eyes, pigtails,
flower, and the pictures her body, skirt and apron meshes bend), the
windmill's wheel, the running thief, leaves, butterflies, the rewards of the
achievements, the frames over the screen's edges and the menu box, and
writes the layout files those pictures follow (every place comes from the
tables here).

`make_menu_art.py --list` prints the names; `make_menu_art.py OUTDIR
[NAME...]` writes them. The same bytes on every run.
"""
import math
import os
import sys

from PIL import Image, ImageDraw
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import imagegen  # noqa: E402

W, H = 1024, 768
SKY_H = 320
INK = (60, 40, 20, 255)
WOOD_DARK = (92, 56, 24, 255)
WOOD = (150, 98, 46, 255)
WOOD_LIGHT = (196, 142, 78, 255)
PARCHMENT = (246, 232, 196, 255)
SKIN = (250, 214, 180, 255)
HAIR = (200, 120, 50, 255)
DRESS = (70, 120, 200, 255)
APRON_WHITE = (250, 250, 240, 255)

# The menu box and its buttons (the GUI kit's 192 x 48 button).
BOX = (700, 56, 1000, 448)
BUTTONS = [("MAINMENU_PLAY", "mainmenu_play"), ("MAINMENU_ABOUT", "mainmenu_about"),
           ("MAINMENU_OPTIONS", "mainmenu_options"), ("MAINMENU_ACHIEVEMENTS", "menu_achievements_button"),
           ("MAINMENU_EXIT", "mainmenu_exit")]
BUTTON_Y0, BUTTON_STEP = 92, 56
LINK = (716, 456, 984, 485.5)  # the underline on a pixel row, not between two

# The girl: (x, y) of each part's top-left corner and its picture's size.
HEAD = (400, 168, 130, 144)
EYES = (428, 226, 74, 22)      # one frame
TAIL1 = (364, 210, 44, 120)
TAIL2 = (522, 210, 44, 120)
FLOWER = (490, 160, 40, 40)
BODY = (405, 300, 120, 165)    # 4 x 4 vertices over the picture
SKIRT = (360, 450, 210, 180)
APRON = (410, 462, 111, 141)

MILL = (150, 250)              # the wheel's centre
MILL_SIZE = 180
THIEF = (48, 72)               # a frame of the thief
THIEF_OFFSET = (452, 37)       # where the menu draws the thief's meshes
THIEF_Y = 560

REWARD = 48
SHELF_Y = 700                  # the shelf's board; rewards stand on it
REWARDS = [(40 + i * 64, SHELF_Y - REWARD) for i in range(15)]

FLY = 96
FLY_SPOTS = [
    [(250, 600, 1.0), (620, 640, 1.1), (300, 470, 0.9)],
    [(780, 560, 1.0), (640, 520, 0.9), (200, 420, 0.8)],
    [(80, 560, 1.1), (560, 600, 1.0), (880, 640, 1.2)],
    [(700, 600, 1.0), (330, 640, 1.2), (160, 470, 0.9)],
]

BRANCH_LEAVES = [(915, 545, 0.4), (935, 560, 2.6), (952, 538, 0.2), (968, 575, 2.9), (985, 552, 0.5),
                 (905, 585, 2.4), (944, 600, 0.7), (975, 610, 2.7), (996, 590, 0.3), (925, 615, 2.2)]
TREE = (640, 410)              # the crown's centre
TREE_LEAVES = [(TREE[0] + 52 * math.cos(a * 0.7) * (0.4 + 0.2 * (a % 3)),
                TREE[1] + 60 * math.sin(a * 0.7) * (0.4 + 0.2 * (a % 4)), a * 0.9) for a in range(18)]
HAIR_LOCKS = [(410 + k * 14, 176 + (abs(k - 4) ** 2) * 2, -0.5 + k * 0.12) for k in range(9)]


def rgba(size, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", size, colour)


def sky():
    image = Image.new("RGB", (W, SKY_H * 4))
    d = ImageDraw.Draw(image)
    for f in range(4):
        for y in range(SKY_H):
            t = y / SKY_H
            d.line([(0, f * SKY_H + y), (W, f * SKY_H + y)],
                   fill=(int(110 + 90 * t), int(170 + 60 * t), int(235 + 15 * t)))
        for k in range(7):
            cx = (k * 173 + f * 20) % (W + 120) - 60
            cy = f * SKY_H + 50 + (k * 53) % 160
            for j in range(4):
                d.ellipse([cx + j * 26 - 40, cy - 18 - (j % 2) * 10, cx + j * 26 + 20, cy + 18],
                          fill=(250, 250, 252))
    return image


def background():
    image = rgba((W, H))
    d = ImageDraw.Draw(image)
    # Far hills, then the meadow.
    d.ellipse([-200, 230, 600, 560], fill=(120, 180, 90, 255))
    d.ellipse([400, 250, 1300, 600], fill=(110, 170, 82, 255))
    d.rectangle([0, 400, W, H], fill=(104, 168, 76, 255))
    for k in range(60):
        x, y = (k * 97) % W, 420 + (k * 61) % 330
        d.ellipse([x, y, x + 6, y + 6], fill=((250, 230, 90, 255), (240, 140, 170, 255), (255, 255, 255, 255))[k % 3])
    # The mill's tower and its door.
    d.polygon([(115, 262), (185, 262), (205, 470), (95, 470)], fill=(220, 205, 175, 255), outline=INK)
    d.polygon([(105, 268), (150, 220), (195, 268)], fill=(160, 70, 50, 255), outline=INK)
    d.rectangle([138, 420, 162, 470], fill=WOOD_DARK)
    # The tree's trunk; its crown is leaves.
    d.rectangle([TREE[0] - 12, TREE[1], TREE[0] + 12, TREE[1] + 190], fill=WOOD_DARK)
    d.ellipse([TREE[0] - 70, TREE[1] - 80, TREE[0] + 70, TREE[1] + 70], fill=(60, 130, 50, 255))
    # The branch over the corner the mouse can stir.
    d.line([(W, 600), (950, 572), (900, 560)], fill=WOOD_DARK, width=9)
    d.line([(950, 572), (930, 610)], fill=WOOD_DARK, width=5)
    # The reward shelf.
    d.rectangle([24, SHELF_Y, 1000, SHELF_Y + 12], fill=WOOD, outline=WOOD_DARK)
    for x in (60, 520, 960):
        d.polygon([(x, SHELF_Y + 12), (x + 16, SHELF_Y + 12), (x + 8, SHELF_Y + 32)], fill=WOOD_DARK)
    return image


def leaves():
    """Two leaves, each 24 x 40, stem at the bottom middle."""
    image = rgba((48, 40))
    d = ImageDraw.Draw(image)
    for n, colour in enumerate(((76, 150, 52, 255), (120, 196, 84, 255))):
        x = n * 24
        d.ellipse([x + 2, 0, x + 22, 34], fill=colour, outline=(44, 100, 30, 255))
        d.line([(x + 12, 4), (x + 12, 40)], fill=(44, 100, 30, 255), width=2)
    return image


def hair():
    """Two hair locks, 16 x 36, stem at the top middle."""
    image = rgba((32, 36))
    d = ImageDraw.Draw(image)
    for n in range(2):
        x = n * 16
        d.ellipse([x + 1, 0, x + 15, 36], fill=HAIR, outline=(150, 80, 30, 255))
    return image


def head():
    w, h = HEAD[2], HEAD[3]
    image = rgba((w, h))
    d = ImageDraw.Draw(image)
    d.ellipse([10, 14, w - 10, h - 4], fill=SKIN, outline=(170, 120, 90, 255), width=2)
    d.chord([6, 4, w - 6, 90], 180, 360, fill=HAIR)
    d.arc([w // 2 - 18, 96, w // 2 + 18, 120], 20, 160, fill=(180, 60, 60, 255), width=3)
    d.ellipse([26, 90, 42, 102], fill=(250, 170, 160, 255))
    d.ellipse([w - 42, 90, w - 26, 102], fill=(250, 170, 160, 255))
    return image


def eyes():
    """Three frames: open, half shut, shut."""
    w, h = EYES[2], EYES[3]
    image = rgba((w * 3, h))
    d = ImageDraw.Draw(image)
    for f in range(3):
        for ex in (12, w - 12):
            cx = f * w + ex
            if f == 0:
                d.ellipse([cx - 9, 2, cx + 9, h - 2], fill=(255, 255, 255, 255), outline=INK)
                d.ellipse([cx - 5, 5, cx + 5, h - 5], fill=(60, 110, 60, 255))
            elif f == 1:
                d.chord([cx - 9, 2, cx + 9, h - 2], 0, 180, fill=(255, 255, 255, 255), outline=INK)
                d.line([(cx - 9, h // 2), (cx + 9, h // 2)], fill=INK, width=2)
            else:
                d.arc([cx - 9, 0, cx + 9, h - 6], 20, 160, fill=INK, width=3)
    return image


def tails():
    w, h = TAIL1[2], TAIL1[3]
    image = rgba((w * 2, h))
    d = ImageDraw.Draw(image)
    for n in range(2):
        x = n * w
        for k in range(4):
            d.ellipse([x + 6 + (k % 2) * 4, k * 28, x + w - 6 - ((k + 1) % 2) * 4, k * 28 + 40], fill=HAIR,
                      outline=(150, 80, 30, 255))
        d.ellipse([x + 12, 4, x + w - 12, 20], fill=(220, 60, 90, 255))
    return image


def flower():
    image = rgba((FLOWER[2], FLOWER[3]))
    d = ImageDraw.Draw(image)
    for k in range(6):
        a = k * math.pi / 3
        cx, cy = 20 + 11 * math.cos(a), 20 + 11 * math.sin(a)
        d.ellipse([cx - 8, cy - 8, cx + 8, cy + 8], fill=(240, 110, 160, 255))
    d.ellipse([13, 13, 27, 27], fill=(250, 220, 60, 255))
    return image


def body():
    w, h = BODY[2], BODY[3]
    image = rgba((w, h))
    d = ImageDraw.Draw(image)
    d.rectangle([w // 2 - 10, 0, w // 2 + 10, 16], fill=SKIN)
    d.polygon([(18, 14), (w - 18, 14), (w - 8, h), (8, h)], fill=DRESS, outline=(40, 70, 130, 255))
    d.polygon([(0, 20), (22, 14), (26, 90), (6, 96)], fill=DRESS)
    d.polygon([(w, 20), (w - 22, 14), (w - 26, 90), (w - 6, 96)], fill=DRESS)
    d.ellipse([0, 92, 14, 110], fill=SKIN)
    d.ellipse([w - 14, 92, w, 110], fill=SKIN)
    d.rectangle([20, h - 14, w - 20, h], fill=(230, 200, 80, 255))
    return image


def skirt():
    w, h = SKIRT[2], SKIRT[3]
    image = rgba((w, h))
    d = ImageDraw.Draw(image)
    d.polygon([(w * 0.3, 0), (w * 0.7, 0), (w, h - 6), (0, h - 6)], fill=DRESS, outline=(40, 70, 130, 255))
    for k in range(6):
        d.line([(w * 0.35 + k * w * 0.06, 4), (k * w / 5, h - 8)], fill=(50, 90, 170, 255), width=2)
    d.rectangle([0, h - 8, w, h], fill=(40, 70, 130, 255))
    return image


def apron():
    w, h = APRON[2], APRON[3]
    image = rgba((w, h))
    d = ImageDraw.Draw(image)
    d.polygon([(w * 0.15, 0), (w * 0.85, 0), (w, h - 10), (0, h - 10)], fill=APRON_WHITE, outline=(180, 170, 150, 255))
    d.rectangle([w * 0.3, h * 0.3, w * 0.7, h * 0.55], outline=(210, 120, 140, 255), width=2)
    d.line([(0, h - 10), (w, h - 10)], fill=(210, 120, 140, 255), width=4)
    return image


def wheel():
    s = MILL_SIZE
    image = rgba((s, s))
    d = ImageDraw.Draw(image)
    c = s / 2
    for k in range(4):
        a = k * math.pi / 2
        ca, sa = math.cos(a), math.sin(a)
        pa, pb = math.cos(a + 0.22), math.sin(a + 0.22)
        d.line([(c, c), (c + (c - 4) * ca, c + (c - 4) * sa)], fill=WOOD_DARK, width=6)
        d.polygon([(c + 24 * ca, c + 24 * sa), (c + (c - 6) * ca, c + (c - 6) * sa),
                   (c + (c - 6) * pa, c + (c - 6) * pb), (c + 24 * pa, c + 24 * pb)],
                  fill=(240, 236, 220, 255), outline=WOOD_DARK)
    d.ellipse([c - 12, c - 12, c + 12, c + 12], fill=WOOD_DARK)
    return image


def thief():
    """Four running frames side by side."""
    w, h = THIEF
    image = rgba((w * 4, h))
    d = ImageDraw.Draw(image)
    for f in range(4):
        x = f * w
        d.ellipse([x + 16, 2, x + 34, 20], fill=SKIN, outline=INK)
        d.rectangle([x + 14, 2, x + 36, 10], fill=(40, 40, 40, 255))
        d.rectangle([x + 14, 11, x + 36, 15], fill=(30, 30, 30, 255))
        d.rectangle([x + 16, 20, x + 34, 46], fill=(110, 90, 140, 255), outline=INK)
        d.ellipse([x + 2, 18, x + 20, 40], fill=(190, 160, 90, 255), outline=INK)
        s = (-8, 0, 8, 0)[f]
        d.line([(x + 22, 46), (x + 22 + s, 70)], fill=INK, width=5)
        d.line([(x + 28, 46), (x + 28 - s, 70)], fill=INK, width=5)
    return image


def butterflies():
    image = rgba((FLY * 8, FLY * 4))
    d = ImageDraw.Draw(image)
    colours = [(240, 160, 40), (120, 160, 250), (240, 110, 180), (250, 240, 90)]
    u = FLY / 32
    for row, colour in enumerate(colours):
        for frame in range(8):
            x, y = frame * FLY, row * FLY
            open_ = abs(math.cos(frame * math.pi / 8))
            w = (4 + 10 * open_) * u
            c = x + 16 * u
            for (top, bottom, k) in ((6, 16, 1.0), (15, 24, 0.7)):
                d.ellipse([c - w * k, y + top * u, c, y + bottom * u], fill=colour + (255,), outline=(60, 40, 30, 255),
                          width=2)
                d.ellipse([c, y + top * u, c + w * k, y + bottom * u], fill=colour + (255,), outline=(60, 40, 30, 255),
                          width=2)
            d.line([(c, y + 6 * u), (c, y + 25 * u)], fill=(40, 30, 30, 255), width=int(2 * u))
    return image


REWARD_COLOURS = [(240, 200, 40), (200, 205, 215), (205, 130, 60), (90, 180, 90), (90, 140, 230),
                  (220, 90, 90), (180, 110, 210), (60, 190, 190), (250, 150, 60), (150, 150, 150),
                  (240, 120, 180), (120, 200, 250), (255, 230, 120), (110, 160, 70), (210, 180, 140)]


def rewards():
    """A frame per achievement: cups, medals and stars by turn."""
    s = REWARD
    image = rgba((s * 15, s))
    d = ImageDraw.Draw(image)
    for i, colour in enumerate(REWARD_COLOURS):
        x = i * s
        c = colour + (255,)
        kind = i % 3
        if kind == 0:  # a cup
            d.polygon([(x + 10, 6), (x + 38, 6), (x + 32, 28), (x + 16, 28)], fill=c, outline=INK)
            d.rectangle([x + 21, 28, x + 27, 38], fill=c, outline=INK)
            d.rectangle([x + 13, 38, x + 35, 44], fill=c, outline=INK)
            d.arc([x + 2, 8, x + 16, 24], 90, 270, fill=INK, width=2)
            d.arc([x + 32, 8, x + 46, 24], 270, 90, fill=INK, width=2)
        elif kind == 1:  # a medal
            d.polygon([(x + 14, 2), (x + 22, 2), (x + 26, 18), (x + 18, 18)], fill=(200, 50, 50, 255))
            d.polygon([(x + 34, 2), (x + 26, 2), (x + 22, 18), (x + 30, 18)], fill=(50, 80, 200, 255))
            d.ellipse([x + 10, 16, x + 38, 44], fill=c, outline=INK, width=2)
        else:  # a star
            pts = []
            for k in range(10):
                a = -math.pi / 2 + k * math.pi / 5
                r = 21 if k % 2 == 0 else 9
                pts.append((x + 24 + r * math.cos(a), 25 + r * math.sin(a)))
            d.polygon(pts, fill=c, outline=INK)
        d.text((x + 19, 22 if kind else 12), str(i + 1), fill=INK)
    return image


def hides():
    """The frames over the edges: a wooden strip, vertical then horizontal."""
    image = rgba((W // 2, 24 + 16))
    d = ImageDraw.Draw(image)
    d.rectangle([0, 0, W // 2, 23], fill=WOOD)
    d.line([(0, 2), (W // 2, 2)], fill=WOOD_LIGHT, width=2)
    d.line([(0, 21), (W // 2, 21)], fill=WOOD_DARK, width=2)
    d.rectangle([0, 24, W // 2, 39], fill=WOOD_DARK)
    return image


def side():
    image = rgba((16, H))
    d = ImageDraw.Draw(image)
    d.rectangle([0, 0, 15, H], fill=WOOD)
    d.line([(2, 0), (2, H)], fill=WOOD_LIGHT, width=2)
    d.line([(13, 0), (13, H)], fill=WOOD_DARK, width=2)
    return image


def box():
    w, h = BOX[2] - BOX[0], BOX[3] - BOX[1]
    image = rgba((w, h))
    d = ImageDraw.Draw(image)
    # Opaque, so that the sky and its clouds do not show through the box.
    d.rounded_rectangle([0, 0, w - 1, h - 1], 18, fill=WOOD_DARK)
    d.rounded_rectangle([8, 8, w - 9, h - 9], 14, fill=PARCHMENT)
    return image


IMAGES = {
    "menu_sky.jpg": sky,
    "menu_background.png": background,
    "menu_leaves.png": leaves,
    "menu_hair.png": hair,
    "menu_head.png": head,
    "menu_eyes.png": eyes,
    "menu_tails.png": tails,
    "menu_flower.png": flower,
    "menu_body.png": body,
    "menu_skirt.png": skirt,
    "menu_apron.png": apron,
    "menu_mill.png": wheel,
    "menu_thief.png": thief,
    "menu_fly.png": butterflies,
    "menu_rewards.png": rewards,
    "menu_frame.png": hides,
    "menu_side.png": side,
    "menu_box.png": box,
}


def lua_background():
    return "\n".join([
        "-- The main menu's picture: the drifting sky, the landscape over it and",
        "-- the frames over the screen's edges.",
        'Sky = { Image = "menu_sky.jpg", Pos = {0, 0},',
        "  Animation = { FramesCols = 1, FramesRows = 4, NumFrames = 4, Speed = 0.25, Loop = 1 } }",
        'Background = { Image = "menu_background.png", Pos = {0, 0}, SrcRect = {0, 0, %d, %d} }' % (W, H),
        'LeftHide = { Image = "menu_side.png", Pos = {0, 0}, SrcRect = {0, 0, 16, %d} }' % H,
        'RightHide = { Image = "menu_side.png", Pos = {%d, 0}, SrcRect = {0, 0, 16, %d} }' % (W - 16, H),
        'BottomLeftHide = { Image = "menu_frame.png", Pos = {0, %d}, SrcRect = {0, 0, %d, 24} }' % (H - 24, W // 2),
        'BottomRightHide = { Image = "menu_frame.png", Pos = {%d, %d}, SrcRect = {0, 0, %d, 24} }'
        % (W // 2, H - 24, W // 2),
    ]) + "\n"


def text_style(area):
    return ('{ Font = "font01.fnt", TextArea = {%d, %d, %d, %d}, HAlign = "center", VAlign = "center" }' % area)


def lua_button():
    out = ["-- The main menu's box: five buttons and the greeting; and the link to",
           "-- the user selection under it.",
           "MenuBox = {",
           '  Image = "menu_box.png", Pos = {%d, %d}, SrcRect = {0, 0, %d, %d},'
           % (BOX[0], BOX[1], BOX[2] - BOX[0], BOX[3] - BOX[1]),
           '  Hello = { Type = "Text", Name = "MAINMENU_HELLO_TEXT", Font = "font01.fnt", Caption = "mainmenu_hello",',
           "            TextArea = {16, 14, 284, 44}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = \"center\","
           " VAlign = \"center\" },",
           '  HelloUser = { Type = "Text", Name = "MAINMENU_HELLO_USER_TEXT", Font = "font01.fnt", Caption = "",',
           "                TextArea = {16, 14, 284, 44}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = \"center\","
           " VAlign = \"center\" },"]
    bx = (BOX[2] - BOX[0] - 192) // 2
    for n, (name, caption) in enumerate(BUTTONS):
        out.append('  Button%d = { Type = "Button", Name = "%s", Image = "gui_button.png", Pos = {%d, %d},'
                   % (n + 1, name, bx, BUTTON_Y0 - BOX[1] + n * BUTTON_STEP + 40))
        out.append("    Normal = {0, 0, 192, 48}, Over = {0, 48, 192, 96}, Pressed = {0, 96, 192, 144},"
                   " Disabled = {0, 144, 192, 192},")
        out.append('    Caption = "%s",' % caption)
        out.append("    TextNormal = %s, TextOver = %s," % (text_style((0, 0, 192, 48)), text_style((0, 0, 192, 48))))
        out.append("    TextPressed = %s, TextDisabled = %s }," % (text_style((0, 2, 192, 50)),
                                                                    text_style((0, 0, 192, 48))))
    out.append("}")
    out += ["UserLinkRect = {%d, %d, %d, %.1f}" % LINK,
            "UserLinkNormalColour = {1, 1, 0.9, 1}",
            "UserLinkHoverColour = {1, 0.85, 0.3, 1}",
            "UserLinkPressedColour = {0.9, 0.6, 0.2, 1}",
            'UserLinkCaption = "mainmenu_user_link"',
            "UserLinkSizeW = 1", "UserLinkSizeH = 1", "UserLinkSRatio = 1", "UserLinkHRatio = 1",
            'UserLinkFontName = "font01.fnt"']
    return "\n".join(out) + "\n"


def leaves_table(name, image, velocity, rects, entries, note):
    out = ["%s = {  -- %s" % (name, note),
           '  Image = "%s", Velocity = %s,' % (image, velocity),
           "  SrcRectList = { %s }," % ", ".join("{%d, %d, %d, %d, %d, %d}" % r for r in rects),
           "  LeavesList = {"]
    for e in entries:
        out.append("    {%.1f, %.1f, %.2f, %.2f, %d, %.2f, %.2f, %.2f, %.2f}," % e)
    out.append("  },")
    out.append("}")
    return out


def lua_leaves():
    rects = [(0, 0, 24, 40, 0, -20), (24, 0, 48, 40, 0, -20)]
    branch = [(x, y, a, 0.9, i % 2, 1, 1, 1, 1) for i, (x, y, a) in enumerate(BRANCH_LEAVES)]
    tree = [(x, y, a, 1.0, i % 2, 0.85 + 0.15 * (i % 2), 1, 0.85, 1) for i, (x, y, a) in enumerate(TREE_LEAVES)]
    out = ["-- The leaves of the menu's branch (the mouse stirs them) and tree."]
    out += leaves_table("Branch", "menu_leaves.png", 0.05, rects, branch, "x, y, angle, scale, picture, colour")
    out += leaves_table("Tree", "menu_leaves.png", 0.04, rects, tree, "the crown over the trunk")
    return "\n".join(out) + "\n"


def mesh_table(name, image, part):
    x, y, w, h = part
    return ('%s = { Image = "%s", Pos = {%d, %d}, NumsCell = {4, 4}, MeshSize = {%g, %g}, SrcRect = {0, 0, %d, %d} }'
            % (name, image, x, y, w * 4 / 3, h * 4 / 3, w, h))


def lua_girl():
    out = ["-- The girl: her body, skirt and apron sway as 4 x 4 grids; her eyes blink",
           "-- (open, half, shut); her hair's locks rock like leaves.",
           mesh_table("Skirt", "menu_skirt.png", SKIRT),
           mesh_table("Apron", "menu_apron.png", APRON),
           mesh_table("Body", "menu_body.png", BODY),
           'Head = { Image = "menu_head.png", Pos = {%d, %d}, SrcRect = {0, 0, %d, %d} }' % HEAD,
           'Flower = { Image = "menu_flower.png", Pos = {%d, %d}, SrcRect = {0, 0, %d, %d} }' % FLOWER,
           'Tail1 = { Image = "menu_tails.png", Pos = {%d, %d}, SrcRect = {0, 0, %d, %d} }' % TAIL1,
           'Tail2 = { Image = "menu_tails.png", Pos = {%d, %d}, SrcRect = {%d, 0, %d, %d} }'
           % (TAIL2[0], TAIL2[1], TAIL1[2], TAIL1[2] * 2, TAIL2[3]),
           'Eyes = { Image = "menu_eyes.png", Pos = {%d, %d}, SrcRect = {0, 0, %d, %d},'
           % (EYES[0], EYES[1], EYES[2] * 3, EYES[3]),
           "  Animation = { FramesCols = 3, FramesRows = 1, NumFrames = 3 } }"]
    rects = [(0, 0, 16, 36, 0, 18), (16, 0, 32, 36, 0, 18)]
    locks = [(x, y, a, 1.0, i % 2, 1, 1, 1, 1) for i, (x, y, a) in enumerate(HAIR_LOCKS)]
    out += leaves_table("HairPap", "menu_hair.png", 0.05, rects, locks, "locks over the forehead")
    return "\n".join(out) + "\n"


def lua_mill():
    return ("-- The windmill's wheel, turned about its centre.\n"
            'Mill = { Image = "menu_mill.png", Pos = {%d, %d}, SrcRect = {0, 0, %d, %d} }\n'
            % (MILL[0], MILL[1], MILL_SIZE, MILL_SIZE))


def lua_thief():
    """One run from behind the girl to past the right edge, in 7 s, with
    four running frames; drawn by the menu offset by THIEF_OFFSET."""
    w, h = THIEF
    out = ["-- The thief running across the meadow: generated by tools/menu/make_menu_art.py.",
           'MeshList = { "Thief1", "Thief2", "Thief3", "Thief4" }',
           'ImageList = { "menu_thief.png" }']
    x0, x1 = 590 - THIEF_OFFSET[0], W + 60 - THIEF_OFFSET[0]
    y = THIEF_Y - THIEF_OFFSET[1]
    run, step = 7.0, 0.25

    def key(t, on):
        x = x0 + (x1 - x0) * t / run
        ww, hh = (w, h) if on else (0, 0)
        return "    { %.3f, %d, %d, %d, %d, %d, %d, %d, %d }," % (t, x, y, x + ww, y, x, y + hh, x + ww, y + hh)

    for f in range(4):
        out.append("Thief%d = {" % (f + 1))
        out.append('  Image = "menu_thief.png", NumsCell = {2, 2}, MeshSize = {%d, %d}, SrcRect = {%d, 0, %d, %d},'
                   % (w * 2, h * 2, f * w, f * w + w, h))
        out.append("  Animation = { FramesList = {")
        # Each frame shows for a quarter second in four and folds to nothing
        # between, so the four meshes take turns.
        out.append(key(0.0, False))
        k = f
        while (k + 1) * step <= run:
            s0 = k * step
            if s0 > 0:
                out.append(key(s0, False))
            out.append(key(s0 + 0.001, True))
            out.append(key(s0 + step - 0.001, True))
            out.append(key(s0 + step, False))
            k += 4
        out.append(key(run, False))
        out.append("  } },")
        out.append("}")
    return "\n".join(out) + "\n"


def lua_fly():
    out = ["-- The menu's four butterflies and where each may land."]
    for n in range(4):
        out.append('Butterfly%d = { Image = "menu_fly.png", SrcRect = {0, %d, %d, %d},'
                   % (n + 1, n * FLY, 8 * FLY, n * FLY + FLY))
        out.append('  Animation = { FramesCols = 8, FramesRows = 1 }, V = %d, A = 14, W = 3, dV = 10, dA = 4, dW = 1,'
                   ' LandingHeight = 24,' % (40 + 5 * n))
        out.append("  FrameFly2 = { {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0} },")
        out.append("  FrameLanding2 = { {2, 0}, {4, 0}, {6, 0} }, FrameSit2 = { {7, 0}, {6, 0}, {7, 0}, {5, 0} },")
        out.append("  FrameOff2 = { {3, 0}, {1, 0} } }")
    for n, path in enumerate(FLY_SPOTS):
        out.append("Path%d = { List2 = { %s } }" % (n + 1, ", ".join("{%d, %d, %.1f}" % p for p in path)))
    return "\n".join(out) + "\n"


def lua_rewards():
    out = ["-- The rewards of the achievements on the menu's shelf: a frame of \"Rewards\"",
           "-- per achievement id, where it stands and where the mouse finds it, and",
           "-- the seconds between its glints (staggered, so that they never glint",
           "-- together).",
           'Rewards = { Image = "menu_rewards.png", SrcRect = {0, 0, %d, %d},' % (REWARD * 15, REWARD),
           "  Animation = { FramesCols = 15, FramesRows = 1, NumFrames = 15 } }",
           "items = {"]
    for i, (x, y) in enumerate(REWARDS):
        out.append('  { Key = %d, NFrame = %d, Pos = {%d, %d}, TimeEffect = 1.5, particleNameShine = "Shine%d",'
                   % (i, i, x, y, i + 1))
        out.append("    ShinePause = %.1f," % shine_pause(i + 1))
        out.append("    HitRect = {%d, %d, %d, %d} }," % (x, y, x + REWARD, y + REWARD))
    out.append("}")
    return "\n".join(out) + "\n"


def shine_pause(n):
    return (30 + (n * 7) % 40) / 10.0


def shine(n):
    x, y = REWARDS[n - 1]
    return lambda: "\n".join([
        "-- A glint on reward %d of the menu's shelf: it starts at once; the menu" % (n - 1),
        "-- plays it as the reward is shown, then after each of the reward's pauses.",
        "Shine%d = {" % n,
        '  { Sprite = { Image = "sparkle.png", Pos = {%d, %d}, BlendMode = "add",' % (x + 30, y + 14),
        "               Animation = { Loop = 1, Speed = 12, FramesCols = 4, FramesRows = 1 } },",
        "    PartSysLifeTime = 6, ParticlesQuota = 6, PerSecond = 8,",
        "    RandPos = {10, 10}, LifeTime = 60, Velocity = 0,",
        "    SizeList = { {40, 40, 0}, {160, 160, 50}, {40, 40, 100} },",
        "    ColourList = { {1, 1, 0.8, 0, 0}, {1, 1, 0.8, 1, 50}, {1, 1, 0.8, 0, 100} } },",
        "}"]) + "\n"


TEXTS = {
    "menu_background.lua": lua_background,
    "menu_button.lua": lua_button,
    "menu_leaves.lua": lua_leaves,
    "menu_girl.lua": lua_girl,
    "menu_animated_object.lua": lua_mill,
    "menu_thief.mesh": lua_thief,
    "menu_fly.lua": lua_fly,
    "menu_rewards.lua": lua_rewards,
}
for _n in range(1, 16):
    TEXTS["shine%d.particle" % _n] = shine(_n)


def main(argv):
    return imagegen.run(argv, IMAGES, TEXTS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
