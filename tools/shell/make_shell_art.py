#!/usr/bin/python3
"""Draws the game shell's demo images: the two start-up logos, the loading
screen, the main menu's background, the window icon and the dialog art.

`make_shell_art.py --list` prints the names; `make_shell_art.py OUTDIR
[NAME...]` writes them. The same bytes on every run.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "goods"))
import goods  # noqa: E402
import imagegen  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def vertical_gradient(width, height, top, bottom):
    image = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / max(1, height - 1)
        draw.line([(0, y), (width, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    return image


def centred_text(draw, box, text, size, fill):
    font = ImageFont.truetype(FONT, size)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=font)
    x = box[0] + (box[2] - box[0] - (right - left)) // 2 - left
    y = box[1] + (box[3] - box[1] - (bottom - top)) // 2 - top
    draw.text((x, y), text, font=font, fill=fill)


def logo(name, subtitle, colour):
    image = Image.new("RGB", (1024, 768), colour)
    draw = ImageDraw.Draw(image)
    centred_text(draw, (0, 260, 1024, 420), name, 96, (250, 244, 220))
    centred_text(draw, (0, 430, 1024, 480), subtitle, 28, (220, 210, 180))
    return image


def load_background():
    image = vertical_gradient(1024, 768, (120, 180, 230), (90, 160, 70))
    draw = ImageDraw.Draw(image)
    draw.ellipse([-200, 520, 1224, 1100], fill=(80, 140, 60))
    centred_text(draw, (0, 220, 1024, 340), "Verdalia", 88, (255, 250, 230))
    return image


def progress_bar():
    """The bar's image, 520 x 28: a green fill the screen shows from the
    right-hand side as loading goes on."""
    image = Image.new("RGBA", (520, 28), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 2, 519, 25], radius=10, fill=(110, 200, 60, 255))
    draw.rectangle([4, 5, 515, 10], fill=(170, 235, 120, 255))
    return image


def progress_panel():
    """The frame over the bar, 540 x 48, open in the middle."""
    image = Image.new("RGBA", (540, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, 539, 47], radius=16, outline=(90, 60, 30, 255), width=8)
    return image


def menu_background():
    image = vertical_gradient(1024, 768, (150, 200, 240), (240, 230, 190))
    draw = ImageDraw.Draw(image)
    draw.ellipse([-300, 480, 700, 1000], fill=(110, 170, 80))
    draw.ellipse([300, 520, 1400, 1050], fill=(90, 150, 60))
    draw.rectangle([620, 360, 820, 560], fill=(190, 80, 60))
    draw.polygon([(600, 370), (720, 270), (840, 370)], fill=(120, 60, 40))
    draw.rectangle([695, 470, 745, 560], fill=(90, 50, 30))
    return image


def icon():
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([2, 2, 61, 61], radius=12, fill=(90, 160, 60, 255))
    draw.ellipse([16, 10, 48, 42], fill=(240, 120, 40, 255))
    draw.polygon([(32, 8), (26, 0), (38, 0)], fill=(60, 130, 40, 255))
    centred_text(draw, (0, 40, 64, 62), "V", 18, (255, 250, 230, 255))
    return image


def dialog_sheet():
    """One sheet for the dialog windows: a framed panel 96 x 96 (corners 32)
    and a button of four looks, 192 x 48 each, below it."""
    image = Image.new("RGBA", (192, 288), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, 95, 95], radius=24, fill=(245, 230, 190, 255), outline=(110, 70, 30, 255), width=6)
    for i, fill in enumerate([(120, 170, 70), (150, 200, 90), (90, 140, 50), (160, 160, 160)]):
        top = 96 + i * 48
        draw.rounded_rectangle([2, top + 2, 189, top + 45], radius=14, fill=fill + (255,), outline=(60, 40, 20, 255), width=3)
    return image


ARROW_TOP = 14


def hint_arrow():
    """A downward arrow, 64 x 96, its tip at the bottom centre; its shaft
    starts ARROW_TOP down, so that in the map shop, where it stands over a
    slot's picture, it stays clear of the slot's name as it bobs."""
    image = Image.new("RGBA", (64, 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([20, ARROW_TOP, 43, 56], fill=(250, 200, 40, 255), outline=(120, 70, 10, 255), width=3)
    draw.polygon([(2, 52), (61, 52), (32, 94)], fill=(250, 200, 40, 255), outline=(120, 70, 10, 255))
    return image


def figure(colour, hat):
    """A standing figure, 96 x 160, for the level loading screen."""
    image = Image.new("RGBA", (96, 160), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([24, 56, 72, 140], radius=12, fill=colour + (255,))
    draw.ellipse([28, 12, 68, 52], fill=(240, 200, 160, 255))
    draw.rectangle([30, 140, 44, 158], fill=(70, 50, 30, 255))
    draw.rectangle([52, 140, 66, 158], fill=(70, 50, 30, 255))
    draw.polygon([(22, 18), (74, 18), (48, 0)], fill=hat + (255,))
    return image


def level_load_background():
    image = vertical_gradient(1024, 768, (140, 190, 235), (200, 225, 160))
    draw = ImageDraw.Draw(image)
    centred_text(draw, (0, 80, 1024, 180), "Verdalia", 72, (255, 250, 230))
    return image


def fence(width, height, colour):
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, height // 3, width - 1, height // 3 + 10], fill=colour + (255,))
    draw.rectangle([0, 2 * height // 3, width - 1, 2 * height // 3 + 10], fill=colour + (255,))
    for x in range(0, width, 48):
        draw.polygon([(x + 6, 12), (x + 18, 0), (x + 30, 12), (x + 30, height - 1), (x + 6, height - 1)],
                     fill=colour + (255,), outline=(90, 60, 30, 255))
    return image


def ground():
    image = Image.new("RGBA", (1024, 120), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 20, 1023, 119], fill=(110, 80, 50, 255))
    draw.rectangle([0, 10, 1023, 30], fill=(90, 160, 60, 255))
    return image


def loading_piece(colour):
    """A round sprout, 64 x 64, that the loading lists grow."""
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([8, 8, 56, 56], fill=colour + (255,), outline=(60, 40, 20, 255), width=3)
    draw.polygon([(32, 0), (26, 12), (38, 12)], fill=(60, 140, 40, 255))
    return image


def panel_sheet():
    """The HUD under the field, 1024 x 512, drawn at y 635 of the screen:
    {0, 0, 1024, 135} the strip with one raised part (x 0..188, the top
    40 rows) for the untabbed sub-panels; {0, 136, 1024, 271} the strip
    with two tabs (x 0..188 and 188..360); {0, 272, 1024, 367} the strip
    alone (95 rows); {0, 368, 172, 408} the selected tab's glow; upgrade
    dots 16 x 16 at y 410 (x 0 empty, x 16 filled); square buttons 80 x 72
    at y 432 in the looks normal, over, pressed, disabled from x 0 by 80;
    wide buttons 160 x 40 at y 432 in the same looks from x 320 by 160."""
    image = Image.new("RGBA", (1024, 512), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    wood, rim, light = (150, 98, 46, 255), (92, 56, 24, 255), (196, 142, 78, 255)

    def strip(top):
        draw.rectangle([0, top, 1023, top + 94], fill=wood, outline=rim, width=4)
        for y in range(top + 16, top + 94, 16):
            draw.line([(6, y), (1017, y)], fill=(132, 84, 38, 255), width=2)
        draw.line([(4, top + 5), (1019, top + 5)], fill=light, width=2)

    def tab(left, right, top, fill):
        draw.rounded_rectangle([left, top, right - 1, top + 48], radius=10, fill=fill, outline=rim, width=4)

    tab(0, 188, 0, wood)
    strip(40)
    tab(0, 188, 136, wood)
    tab(188, 360, 136, (128, 82, 38, 255))
    strip(176)
    strip(272)
    draw.rounded_rectangle([2, 372, 169, 407], radius=8, outline=(250, 220, 90, 255), width=4)
    draw.ellipse([2, 412, 13, 423], fill=(90, 60, 30, 255), outline=rim)
    draw.ellipse([18, 412, 29, 423], fill=(250, 210, 60, 255), outline=rim)
    looks = [((120, 170, 70), 0), ((150, 200, 90), 0), ((90, 140, 50), 2), ((160, 160, 160), 0)]
    for i, (fill, drop) in enumerate(looks):
        x = i * 80
        draw.rounded_rectangle([x + 2, 434 + drop, x + 77, 501 + drop], radius=10, fill=fill + (255,),
                               outline=(60, 40, 20, 255), width=3)
        x = 320 + i * 160
        draw.rounded_rectangle([x + 2, 434 + drop, x + 157, 469 + drop], radius=10, fill=fill + (255,),
                               outline=(60, 40, 20, 255), width=3)
    return image


def panel_icons():
    """The pictures on the HUD's buttons, 512 x 512, frames 48 x 40:
    order icons {0, 0, 480, 160} (10 columns, 34 frames: 0 a padlock, then
    three per building kind from frame 1, in the order of the product codes:
    its product's picture, one, two and three of it, with its count);
    characters {0, 160, 192, 200} (4 frames: none, worker boy, fairy,
    gardener);
    upgrade {0, 200, 96, 240} (2 frames: an arrow up, a padlock); buy
    {96, 200, 144, 240} (coins and a plus: the buy buttons of a plot, a
    garden for sale and a rope); the firing's backing {0, 300, 330, 360},
    border {0, 400, 305, 449} and bar {15, 465, 310, 504}, which fills
    leftwards."""
    image = Image.new("RGBA", (512, 512), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    ink = (50, 32, 16, 255)

    def padlock(left, top):
        draw.arc([left + 15, top + 3, left + 33, top + 25], 180, 360, fill=ink, width=4)
        draw.rounded_rectangle([left + 11, top + 15, left + 37, top + 37], radius=4, fill=(200, 160, 60, 255),
                               outline=ink, width=2)
        draw.ellipse([left + 21, top + 21, left + 27, top + 27], fill=ink)

    def cell(frame, columns=10, top=0):
        return (frame % columns) * 48, top + (frame // columns) * 40

    padlock(*cell(0))
    for kind, building in enumerate(goods.BUILDINGS):
        for units in range(3):
            left, top = cell(1 + kind * 3 + units)
            image.alpha_composite(goods.picture(building.product + units, 35, 38), (left, top + 1))
            # The count on a small plate at the lower right, beside the picture.
            draw.rounded_rectangle([left + 35, top + 24, left + 47, top + 39], radius=3, fill=(250, 240, 210, 255),
                                   outline=ink, width=1)
            centred_text(draw, (left + 35, top + 24, left + 48, top + 40), "x%d" % (units + 1), 9, ink)
    # Characters: nobody (a question), the boy in blue, the fairy in violet.
    left, top = cell(0, top=160)
    centred_text(draw, (left, top, left + 48, top + 40), "?", 26, ink)
    for frame, (body, hat) in ((1, ((70, 110, 200), (200, 60, 50))), (2, ((200, 120, 220), (250, 220, 90))),
                               (3, ((80, 140, 60), (170, 120, 60)))):
        left, top = cell(frame, top=160)
        draw.ellipse([left + 16, top + 3, left + 32, top + 19], fill=(250, 215, 180, 255), outline=ink)
        draw.rounded_rectangle([left + 12, top + 19, left + 36, top + 38], radius=6, fill=body + (255,), outline=ink)
        draw.polygon([(left + 14, top + 7), (left + 34, top + 7), (left + 24, top)], fill=hat + (255,), outline=ink)
    left, top = cell(0, top=200)
    draw.polygon([(left + 24, top + 3), (left + 42, top + 21), (left + 31, top + 21), (left + 31, top + 37),
                  (left + 17, top + 37), (left + 17, top + 21), (left + 6, top + 21)],
                 fill=(120, 200, 80, 255), outline=ink)
    padlock(*cell(1, top=200))
    # Buy: a stack of coins with a plus beside it.
    left, top = cell(2, top=200)
    gold, rim = (240, 196, 60, 255), (150, 100, 20, 255)
    for k in range(3):
        y = top + 24 - 7 * k
        draw.ellipse([left + 6, y, left + 30, y + 12], fill=gold, outline=rim, width=2)
    draw.text((left + 15, top + 10), "$", fill=rim)
    draw.rectangle([left + 34, top + 17, left + 46, top + 21], fill=(60, 150, 50, 255))
    draw.rectangle([left + 38, top + 13, left + 42, top + 25], fill=(60, 150, 50, 255))
    # The firing bar's backing, its border and the bar itself.
    draw.rounded_rectangle([0, 300, 329, 359], radius=12, fill=(110, 70, 34, 255), outline=ink, width=3)
    draw.rounded_rectangle([0, 400, 304, 448], radius=8, outline=(250, 220, 120, 255), width=5)
    for x in range(15, 310):
        t = (x - 15) / 295
        draw.line([(x, 465), (x, 503)], fill=(int(230 - 60 * t), int(70 + 60 * t), 40, 255))
    return image


IMAGES = {
    "hintarrow.png": hint_arrow,
    "level_load_bg.jpg": level_load_background,
    "level_load_fence.png": lambda: fence(1024, 110, (230, 210, 170)),
    "level_load_bgfence.png": lambda: fence(1024, 90, (180, 160, 120)),
    "level_load_ground.png": ground,
    "level_load_fairy.png": lambda: figure((200, 120, 220), (250, 220, 90)),
    "level_load_gardener.png": lambda: figure((80, 130, 60), (160, 110, 50)),
    "level_load_girl.png": lambda: figure((230, 110, 130), (240, 200, 80)),
    "level_load_boy.png": lambda: figure((70, 110, 200), (200, 60, 50)),
    "loading_piece.png": lambda: loading_piece((240, 150, 60)),
    "logo1.jpg": lambda: logo("Verdalia", "a farm and a shop", (46, 90, 40)),
    "logo2.jpg": lambda: logo("Orvik", "a small 2D engine", (40, 50, 90)),
    "main_load_bg.jpg": load_background,
    "main_load_bar.png": progress_bar,
    "main_load_panel.png": progress_panel,
    "menu_background.jpg": menu_background,
    "icon.png": icon,
    "dialog.png": dialog_sheet,
    "panel.png": panel_sheet,
    "panel_icons.png": panel_icons,
}


def main(argv):
    return imagegen.run(argv, IMAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
