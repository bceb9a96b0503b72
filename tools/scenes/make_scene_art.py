#!/usr/bin/python3
"""Draws the six cut-scenes: their pictures and their mesh lists.

Each scene has one or more layers (mesh-list files, ".anim"); a layer is a
list of quads, each cut from the scene's parts sheet ("sceneN_parts.png")
or its backgrounds ("sceneN_*.jpg") and moved between key frames. The
black bars at the top and bottom of the screen close every layer, so the
captions read on black.

`make_scene_art.py --list` prints the names; `make_scene_art.py OUTDIR
[NAME...]` writes them. The same bytes on every run.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont
sys.dont_write_bytecode = True  # nothing generated lands in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import imagegen  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
W, H = 1024, 768
TOP, BOTTOM = 48, 648          # the picture between the bars
SHEET_W = 2048  # a parts sheet; as tall as its parts need

# ---------------------------------------------------------------- drawing


def font(size):
    return ImageFont.truetype(FONT, size)


def gradient(draw, box, top, bottom):
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        draw.line([(x0, y), (x1, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))


def landscape(sky_top, sky_bottom, hills, ground, road=None):
    image = Image.new("RGB", (W, H), (0, 0, 0))
    d = ImageDraw.Draw(image)
    gradient(d, (0, 0, W, 420), sky_top, sky_bottom)
    d.ellipse([-300, 300, 600, 700], fill=hills[0])
    d.ellipse([350, 280, 1350, 720], fill=hills[1])
    d.rectangle([0, 470, W, H], fill=ground)
    if road:
        d.polygon([(0, 560), (W, 540), (W, 600), (0, 625)], fill=road)
    return image


def person(d, x, y, s, shirt, hair=(90, 60, 30), hat=None, skin=(240, 200, 160), legs=(60, 60, 110)):
    """A figure standing with its feet at (x, y), s pixels per unit (40 units tall)."""
    u = s
    d.rectangle([x - 5 * u, y - 14 * u, x - 1 * u, y], fill=legs)
    d.rectangle([x + 1 * u, y - 14 * u, x + 5 * u, y], fill=legs)
    d.rounded_rectangle([x - 7 * u, y - 28 * u, x + 7 * u, y - 13 * u], radius=3 * u, fill=shirt)
    d.ellipse([x - 5 * u, y - 39 * u, x + 5 * u, y - 28 * u], fill=skin)
    d.chord([x - 5 * u, y - 40 * u, x + 5 * u, y - 30 * u], 180, 360, fill=hair)
    d.ellipse([x - 3 * u, y - 35 * u, x - 1.5 * u, y - 33.5 * u], fill=(30, 30, 30))
    d.ellipse([x + 1.5 * u, y - 35 * u, x + 3 * u, y - 33.5 * u], fill=(30, 30, 30))
    if hat:
        d.rectangle([x - 8 * u, y - 39 * u, x + 8 * u, y - 37.5 * u], fill=hat)
        d.rectangle([x - 4.5 * u, y - 44 * u, x + 4.5 * u, y - 38 * u], fill=hat)


def vosk(d, x, y, s):
    """The rival: tall black hat, purple coat, a moustache."""
    person(d, x, y, s, (110, 50, 120), hair=(40, 30, 30), hat=(30, 25, 35), legs=(40, 40, 50))
    d.line([(x - 3 * s, y - 31 * s), (x + 3 * s, y - 31 * s)], fill=(40, 30, 30), width=max(2, int(1.2 * s)))


def tree(d, x, y, s, leaves=(60, 140, 60), fruit=None):
    d.rectangle([x - 3 * s, y - 20 * s, x + 3 * s, y], fill=(110, 75, 40))
    d.ellipse([x - 16 * s, y - 46 * s, x + 16 * s, y - 14 * s], fill=leaves)
    if fruit:
        for fx, fy in ((-8, -30), (5, -36), (9, -24), (-3, -22), (0, -40)):
            d.ellipse([x + (fx - 2) * s, y + (fy - 2) * s, x + (fx + 2) * s, y + (fy + 2) * s], fill=fruit)


def house(d, box, wall=(235, 220, 190), roof=(170, 60, 50), lit=False):
    x0, y0, x1, y1 = box
    mid = (x0 + x1) / 2
    top = y0 + (y1 - y0) * 0.4
    d.rectangle([x0, top, x1, y1], fill=wall, outline=(90, 60, 40), width=2)
    d.polygon([(x0 - 10, top), (mid, y0), (x1 + 10, top)], fill=roof)
    w = (x1 - x0)
    window = (255, 220, 110) if lit else (150, 200, 230)
    d.rectangle([x0 + w * 0.15, top + 18, x0 + w * 0.35, top + 44], fill=window, outline=(90, 60, 40))
    d.rectangle([x0 + w * 0.65, top + 18, x0 + w * 0.85, top + 44], fill=window, outline=(90, 60, 40))
    d.rectangle([mid - w * 0.08, y1 - 46, mid + w * 0.08, y1], fill=(120, 70, 40))


def label(d, box, text, fill=(250, 240, 210), ink=(90, 50, 20), size=22):
    d.rounded_rectangle(box, radius=8, fill=fill, outline=ink, width=3)
    f = font(size)
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    x = box[0] + (box[2] - box[0] - (r - l)) / 2 - l
    y = box[1] + (box[3] - box[1] - (b - t)) / 2 - t
    d.text((x, y), text, font=f, fill=ink)


def wheel(d, w, h, tyre=(40, 40, 40), hub=(200, 60, 40)):
    r = min(w, h) / 2 - 1
    c = (w / 2, h / 2)
    d.ellipse([c[0] - r, c[1] - r, c[0] + r, c[1] + r], fill=tyre)
    d.ellipse([c[0] - r * 0.7, c[1] - r * 0.7, c[0] + r * 0.7, c[1] + r * 0.7], fill=(170, 170, 160))
    for k in range(6):
        a = k * math.pi / 3
        d.line([c, (c[0] + r * 0.7 * math.cos(a), c[1] + r * 0.7 * math.sin(a))], fill=hub, width=4)
    d.ellipse([c[0] - r * 0.2, c[1] - r * 0.2, c[0] + r * 0.2, c[1] + r * 0.2], fill=hub)


def cloud(d, w, h):
    for bx, by, br in ((0.3, 0.6, 0.28), (0.5, 0.42, 0.36), (0.72, 0.6, 0.26)):
        d.ellipse([(bx - br) * w, (by - br) * h * 1.4, (bx + br) * w, (by + br) * h * 1.4], fill=(255, 255, 255, 235))


def bird(d, w, h, colour=(40, 40, 50)):
    d.arc([0, h * 0.2, w / 2, h], 200, 340, fill=colour, width=3)
    d.arc([w / 2, h * 0.2, w, h], 200, 340, fill=colour, width=3)


def chicken(d, w, h):
    d.ellipse([w * 0.1, h * 0.35, w * 0.8, h * 0.9], fill=(250, 250, 245), outline=(120, 110, 90))
    d.ellipse([w * 0.55, h * 0.1, w * 0.9, h * 0.45], fill=(250, 250, 245), outline=(120, 110, 90))
    d.polygon([(w * 0.88, h * 0.25), (w, h * 0.3), (w * 0.88, h * 0.35)], fill=(240, 170, 40))
    d.ellipse([w * 0.64, h * 0.02, w * 0.76, h * 0.14], fill=(220, 40, 40))


def dog(d, w, h, coat=(170, 120, 70)):
    d.ellipse([w * 0.1, h * 0.35, w * 0.75, h * 0.8], fill=coat)
    d.ellipse([w * 0.6, h * 0.1, w * 0.95, h * 0.5], fill=coat)
    d.ellipse([w * 0.62, h * 0.1, w * 0.74, h * 0.36], fill=(110, 70, 40))
    for lx in (0.2, 0.55):
        d.rectangle([w * lx, h * 0.7, w * (lx + 0.08), h], fill=coat)
    d.ellipse([w * 0.83, h * 0.24, w * 0.88, h * 0.3], fill=(20, 20, 20))


def flowers(d, w, h, colours):
    d.rectangle([0, h * 0.6, w, h], fill=(70, 150, 60))
    for k in range(9):
        x = (k + 0.5) * w / 9
        y = h * (0.3 + 0.25 * ((k * 7) % 3) / 2)
        d.line([(x, y), (x, h * 0.7)], fill=(50, 120, 40), width=2)
        c = colours[k % len(colours)]
        d.ellipse([x - 6, y - 6, x + 6, y + 6], fill=c)


def bush(d, w, h, colour=(50, 130, 55)):
    for bx, br in ((0.3, 0.3), (0.55, 0.38), (0.78, 0.26)):
        d.ellipse([(bx - br) * w, h - 2 * br * h * 1.1, (bx + br) * w, h], fill=colour)


def goods(d, w, h, kind):
    if kind == "bread":
        for k in range(3):
            x = 10 + k * (w - 20) / 3
            d.ellipse([x, h * 0.3, x + (w - 20) / 3 - 4, h * 0.9], fill=(210, 150, 70), outline=(140, 90, 40))
    elif kind == "juice":
        for k in range(3):
            x = 8 + k * (w - 16) / 3
            d.rounded_rectangle([x, h * 0.15, x + (w - 16) / 3 - 6, h * 0.95], radius=4, fill=(250, 160, 40),
                                outline=(150, 90, 20))
    elif kind == "pie":
        d.ellipse([4, h * 0.35, w - 4, h * 0.95], fill=(200, 120, 60), outline=(120, 70, 30), width=2)
        for k in range(4):
            d.line([(12 + k * (w - 24) / 3, h * 0.45), (12 + k * (w - 24) / 3, h * 0.85)], fill=(150, 80, 40), width=2)
    elif kind == "cake":
        d.rectangle([8, h * 0.45, w - 8, h * 0.95], fill=(250, 220, 230), outline=(180, 100, 120), width=2)
        d.rectangle([8, h * 0.45, w - 8, h * 0.58], fill=(230, 90, 120))
        d.ellipse([w / 2 - 6, h * 0.25, w / 2 + 6, h * 0.45], fill=(220, 30, 40))


# ---------------------------------------------------------------- parts

class Sheet:
    """Parts packed in rows onto one sheet; positions come from the sizes
    alone, so the mesh lists can be written without drawing."""

    def __init__(self, name):
        self.name = name
        self.parts = {}
        self.order = []
        self.x = self.y = self.row = 2

    def add(self, key, w, h, paint):
        if self.x + w + 2 > SHEET_W:
            self.x, self.y, self.row = 2, self.y + self.row + 2, 2
        rect = (self.x, self.y, self.x + w, self.y + h)
        self.parts[key] = (rect, paint)
        self.order.append(key)
        self.x += w + 2
        self.row = max(self.row, h)
        return key

    def rect(self, key):
        return self.parts[key][0]

    def draw(self):
        height = max(rect[3] for rect, _ in self.parts.values()) + 2
        image = Image.new("RGBA", (SHEET_W, height), (0, 0, 0, 0))
        for key in self.order:
            rect, paint = self.parts[key]
            part = Image.new("RGBA", (rect[2] - rect[0], rect[3] - rect[1]), (0, 0, 0, 0))
            paint(ImageDraw.Draw(part), part)
            image.paste(part, rect[:2], part)
        return image


def painter(fn, *args, **kwargs):
    return lambda d, img: fn(d, img.size[0], img.size[1], *args, **kwargs)


def figure(shirt, hair=(90, 60, 30), hat=None, scale=2, **kw):
    return lambda d, img: person(d, img.size[0] / 2, img.size[1] - 1, scale, shirt, hair, hat, **kw)


def crop(background, box, then=None):
    """A part cut from a background picture, with something drawn on it."""
    def paint(d, img):
        img.paste(background().crop(box).convert("RGBA"), (0, 0))
        if then:
            then(ImageDraw.Draw(img), img)
    return paint


# ---------------------------------------------------------------- layers

class Layer:
    """A mesh list: quads in draw order, each from a sheet or a background."""

    def __init__(self, file, image_list=None):
        self.file = file
        self.image_list = image_list
        self.meshes = []

    def quad(self, name, image, src, frames, size=None):
        """frames: (time, x, y) of the top-left corner, or (time, x, y, w, h)."""
        w = size[0] if size else src[2] - src[0]
        h = size[1] if size else src[3] - src[1]
        keys = []
        for f in frames:
            t, x, y = f[:3]
            fw, fh = (f[3], f[4]) if len(f) > 3 else (w, h)
            keys.append((t, [x, y, x + fw, y, x, y + fh, x + fw, y + fh]))
        # Names are globals of the file: each one unique.
        self.meshes.append(("%s%d" % (name, len(self.meshes)), image, src, (w, h), keys))

    def bars(self, sheet):
        # The middle of the black square: filtering finds no other colour.
        x0, y0, x1, y1 = sheet.rect("black")
        src = (x0 + 8, y0 + 8, x1 - 8, y1 - 8)
        self.quad("BarTop", sheet.name, src, [(0, 0, 0, W, TOP)], size=(W, TOP))
        self.quad("BarBottom", sheet.name, src, [(0, 0, BOTTOM, W, H - BOTTOM)], size=(W, H - BOTTOM))

    def text(self):
        out = ["-- %s: generated by tools/scenes/make_scene_art.py." % self.file,
               "MeshList = { %s }" % ", ".join('"%s"' % m[0] for m in self.meshes)]
        if self.image_list:
            out.append('ImageList = { "%s" }' % self.image_list)
        for name, image, src, size, keys in self.meshes:
            out.append("%s = {" % name)
            out.append('  Image = "%s", NumsCell = {2, 2}, MeshSize = {%d, %d}, SrcRect = {%d, %d, %d, %d},'
                       % ((image, size[0], size[1]) + tuple(src)))
            out.append("  Animation = { FramesList = {")
            for t, pts in keys:
                out.append("    { %s, %s }," % (fmt(t), ", ".join(fmt(p) for p in pts)))
            out.append("  } },")
            out.append("}")
        return "\n".join(out) + "\n"


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


FULL = (0, 0, W, H)


def new_sheet(name):
    sheet = Sheet(name)
    sheet.add("black", 32, 32, lambda d, img: d.rectangle([0, 0, 32, 32], fill=(0, 0, 0, 255)))
    return sheet


def rect_part(colour):
    return lambda d, img: d.rectangle([0, 0, img.size[0], img.size[1]], fill=colour)


# Scene 1: the family arrives; the rival's van; the first morning.

def s1_road():
    image = landscape((110, 170, 235), (200, 230, 250), ((120, 180, 90), (100, 165, 80)), (110, 175, 80),
                      road=(190, 165, 120))
    d = ImageDraw.Draw(image)
    # The rival's house far on the hill, its chimney smoking.
    house(d, (860, 300, 930, 350), wall=(200, 190, 210), roof=(90, 60, 110))
    d.rectangle([905, 292, 913, 320], fill=(80, 60, 70))
    return image


def s1_shop():
    image = landscape((150, 190, 230), (230, 220, 210), ((140, 170, 110), (120, 160, 100)), (150, 160, 110),
                      road=(170, 150, 120))
    d = ImageDraw.Draw(image)
    house(d, (80, 200, 420, 520), wall=(210, 200, 225), roof=(90, 60, 110))
    label(d, (120, 280, 380, 330), "VOSK & SONS", fill=(80, 50, 100), ink=(250, 230, 120), size=26)
    house(d, (800, 380, 900, 470))
    return image


def s1_yard():
    image = landscape((250, 200, 150), (250, 235, 200), ((130, 180, 90), (110, 170, 80)), (120, 170, 80))
    d = ImageDraw.Draw(image)
    house(d, (560, 260, 840, 520))
    d.rectangle([80, 520, 480, 600], fill=(130, 95, 60))
    for k in range(6):
        d.line([(90, 530 + k * 12), (470, 530 + k * 12)], fill=(100, 70, 45), width=3)
    return image


def tractor(d, img):
    w, h = img.size
    d.rounded_rectangle([0, h * 0.35, w * 0.75, h * 0.8], radius=8, fill=(200, 50, 40), outline=(110, 30, 20), width=3)
    d.rectangle([w * 0.55, h * 0.08, w * 0.95, h * 0.6], fill=(210, 60, 45), outline=(110, 30, 20), width=3)
    d.rectangle([w * 0.62, h * 0.16, w * 0.88, h * 0.4], fill=(170, 210, 235))
    d.rectangle([w * 0.12, 0, w * 0.2, h * 0.38], fill=(70, 70, 70))
    d.rectangle([w * 0.75, h * 0.55, w, h * 0.8], fill=(150, 110, 60), outline=(90, 60, 30), width=2)


def scene1():
    sheet = new_sheet("scene1_parts.png")
    bg = {"scene1_road.jpg": s1_road, "scene1_shop.jpg": s1_shop, "scene1_yard.jpg": s1_yard}
    p = sheet.add
    p("farmhouse", 260, 240, lambda d, img: house(d, (10, 4, 250, 238)))
    p("barn", 200, 190, lambda d, img: house(d, (10, 4, 190, 188), wall=(180, 60, 50), roof=(120, 40, 35)))
    p("fence", 300, 60, lambda d, img: [d.rectangle([0, 14, 300, 22], fill=(160, 120, 70)),
                                         d.rectangle([0, 38, 300, 46], fill=(160, 120, 70))] +
      [d.rectangle([k * 30 + 4, 0, k * 30 + 14, 60], fill=(180, 140, 90)) for k in range(10)])
    p("sign", 240, 110, lambda d, img: [d.rectangle([112, 50, 128, 110], fill=(110, 75, 40)),
                                        label(d, (0, 0, 240, 60), "VERDALIA FARM")])
    p("tractor", 260, 130, tractor)
    p("wheelF", 64, 64, painter(wheel))
    p("wheelB", 100, 100, painter(wheel))
    p("farmer", 50, 92, figure((60, 120, 200), hat=(200, 170, 90)))
    p("dog", 70, 50, painter(dog))
    p("bush1", 160, 80, painter(bush))
    p("bush2", 200, 90, painter(bush, (40, 115, 50)))
    p("flowers1", 220, 60, painter(flowers, [(240, 80, 90), (250, 220, 60), (250, 250, 250)]))
    p("treeR", 150, 210, lambda d, img: tree(d, 75, 210, 4.4, (50, 125, 55)))
    p("grass", 300, 40, lambda d, img: [d.polygon([(k * 20, 40), (k * 20 + 10, 0), (k * 20 + 20, 40)],
                                                  fill=(60, 140, 50)) for k in range(15)])
    p("mailbox", 50, 90, lambda d, img: [d.rectangle([22, 30, 28, 90], fill=(110, 75, 40)),
                                         d.rounded_rectangle([0, 0, 50, 34], radius=10, fill=(60, 90, 170))])
    p("van", 300, 150, lambda d, img: [
        d.rounded_rectangle([0, 10, 300, 120], radius=14, fill=(110, 50, 120), outline=(60, 20, 70), width=3),
        d.rectangle([200, 25, 280, 70], fill=(170, 210, 235)),
        label(d, (20, 40, 180, 90), "VOSK", fill=(250, 220, 90), ink=(80, 30, 90), size=30)])
    p("vanwheel", 60, 60, painter(wheel, hub=(110, 50, 120)))
    p("vosk", 50, 100, lambda d, img: vosk(d, 25, 99, 2))
    p("cloud", 220, 90, painter(cloud))
    p("bird", 40, 20, painter(bird))
    p("sun", 120, 120, lambda d, img: d.ellipse([4, 4, 116, 116], fill=(255, 210, 80)))
    p("mother", 50, 92, figure((220, 90, 120), hair=(150, 80, 40)))
    p("kid", 36, 62, lambda d, img: person(d, 18, 61, 1.4, (250, 200, 60), (200, 140, 60)))
    p("chicken", 50, 44, painter(chicken))
    p("dogYard", 70, 50, painter(dog, (120, 90, 60)))

    def put(layer, key, frames):
        layer.quad(key.capitalize(), sheet.name, sheet.rect(key), frames)

    # The scene draws meshes 0 to 17 of this list in passes of its own:
    # 3, 4 and 11 to 17 are the foreground, 16 and 17 the bars.
    m1 = Layer("scene_1.anim")
    m1.quad("Road", "scene1_road.jpg", FULL, [(0, 0, 0)])       # 0
    put(m1, "farmhouse", [(0, 700, 250)])                        # 1
    put(m1, "barn", [(0, 480, 300)])                             # 2
    put(m1, "fence", [(0, 640, 586)])                            # 3
    put(m1, "mailbox", [(0, 560, 520)])                          # 4
    put(m1, "sign", [(0, 610, 420)])                             # 5
    # The tractor drives in from the left and stops by the gate at 9 s.
    start, stop = -300, 330
    road = 560

    def drive(dx, dy):
        return [(0, start + dx, road + dy), (9.0, stop + dx, road + dy)]
    put(m1, "tractor", drive(0, -140))                           # 6
    put(m1, "wheelF", drive(170, -64))                           # 7
    put(m1, "wheelB", drive(30, -100))                           # 8
    put(m1, "farmer", drive(150, -190))                          # 9
    put(m1, "dog", drive(-10, -120))                             # 10
    put(m1, "bush1", [(0, 0, 560)])                              # 11
    put(m1, "bush2", [(0, 830, 560)])                            # 12
    put(m1, "flowers1", [(0, 40, 590)])                          # 13
    put(m1, "treeR", [(0, 890, 380)])                            # 14
    put(m1, "grass", [(0, 300, 608)])                            # 15
    bars = Layer("")
    bars.bars(sheet)
    m1.meshes.extend(bars.meshes)                                # 16, 17
    for k, mesh in enumerate(m1.meshes):
        m1.meshes[k] = ("%s%d" % (mesh[0].rstrip("0123456789"), k),) + mesh[1:]

    m2 = Layer("scene_1.1.anim")
    m2.quad("Shop", "scene1_shop.jpg", FULL, [(0, 0, 0)])
    put(m2, "cloud", [(0, 500, 80), (13, 300, 90)])
    put(m2, "bird", [(0, 900, 150), (6, 600, 110), (13, 200, 160)])
    m2.bars(sheet)

    rival = Layer("scene_1.1.vosk.anim", image_list=sheet.name)
    # Drawn 87 lower than written; the whole van slides left by itself.
    put(rival, "van", [(0, 640, 330)])
    put(rival, "vanwheel", [(0, 680, 420), (0.15, 680, 417), (0.3, 680, 420)])
    put(rival, "vosk", [(0, 860, 300)])
    put(rival, "vanwheel", [(0, 860, 420)])

    m3 = Layer("scene_1.2.anim")
    m3.quad("Yard", "scene1_yard.jpg", FULL, [(0, 0, 0)])
    put(m3, "sun", [(0, 100, 460), (14, 140, 70)])
    put(m3, "farmer", [(0, 900, 470), (6, 420, 470), (14, 300, 470)])
    put(m3, "mother", [(0, 640, 470), (14, 520, 470)])
    put(m3, "kid", [(0, 700, 500), (5, 600, 500), (14, 240, 500)])
    put(m3, "dogYard", [(0, 760, 550), (5, 560, 550), (14, 180, 550)])
    put(m3, "chicken", [(0, 420, 600), (7, 460, 596), (14, 500, 600)])
    m3.bars(sheet)
    return sheet, bg, [m1, m2, rival, m3]


# Scene 2: the first market day; the rival's shop across the road.

def s2_farm():
    image = landscape((120, 180, 240), (210, 235, 250), ((120, 180, 90), (105, 170, 85)), (115, 175, 85),
                      road=(190, 165, 120))
    d = ImageDraw.Draw(image)
    house(d, (80, 220, 330, 500), wall=(200, 170, 120), roof=(130, 90, 50))
    label(d, (120, 360, 290, 400), "STOREHOUSE", size=18)
    return image


def s2_road():
    image = landscape((140, 190, 240), (225, 235, 245), ((130, 175, 100), (115, 165, 95)), (140, 170, 100),
                      road=(180, 160, 125))
    d = ImageDraw.Draw(image)
    d.rectangle([470, 470, 554, 560], fill=(180, 160, 125))
    return image


def shop_front(d, img, name, wall, roof, ink, shutters=False):
    w, h = img.size
    house(d, (12, 6, w - 12, h - 2), wall=wall, roof=roof)
    label(d, (30, h * 0.42, w - 30, h * 0.42 + 44), name, fill=roof, ink=ink, size=24)
    if shutters:
        d.rectangle([w * 0.2, h * 0.62, w * 0.8, h * 0.86], fill=(120, 90, 60), outline=(70, 50, 30), width=3)


def scene2():
    sheet = new_sheet("scene2_parts.png")
    bg = {"scene2_farm.jpg": s2_farm, "scene2_road.jpg": s2_road}
    p = sheet.add
    p("stall", 300, 240, lambda d, img: shop_front(d, img, "FRESH!", (240, 225, 190), (60, 140, 70), (250, 250, 230)))
    p("shutter", 180, 60, lambda d, img: d.rectangle([0, 0, 180, 60], fill=(120, 90, 60), outline=(70, 50, 30), width=3))
    p("crate", 60, 46, lambda d, img: [d.rectangle([0, 0, 60, 46], fill=(180, 130, 70), outline=(110, 70, 30), width=3),
                                        d.ellipse([10, 4, 28, 20], fill=(230, 60, 50)),
                                        d.ellipse([30, 4, 48, 20], fill=(240, 150, 40))])
    p("farmer", 50, 92, figure((60, 120, 200), hat=(200, 170, 90)))
    p("buyer1", 50, 92, figure((90, 170, 110), hair=(60, 40, 20)))
    p("buyer2", 50, 92, figure((230, 170, 60), hair=(180, 120, 50)))
    p("ourshop", 300, 250, lambda d, img: shop_front(d, img, "VERDALIA", (240, 225, 190), (60, 140, 70), (250, 250, 230)))
    p("voskshop", 320, 270, lambda d, img: shop_front(d, img, "VOSK & SONS", (210, 200, 225), (90, 60, 110), (250, 230, 120)))
    p("vosk", 60, 120, lambda d, img: vosk(d, 30, 119, 2.4))

    def put(layer, key, frames):
        layer.quad(key.capitalize(), sheet.name, sheet.rect(key), frames)

    m1 = Layer("scene_2.anim")
    m1.quad("Farm", "scene2_farm.jpg", FULL, [(0, 0, 0)])
    put(m1, "stall", [(0, 600, 300)])
    put(m1, "shutter", [(0, 660, 448), (3, 660, 448), (5, 660, 400, 180, 8)])
    put(m1, "crate", [(0, 420, 520), (4, 330, 470), (8, 200, 470)])
    put(m1, "farmer", [(0, 440, 474), (4, 350, 424), (8, 220, 424), (11, 520, 474)])
    put(m1, "buyer1", [(0, 1040, 470), (6, 860, 470), (11, 760, 470)])
    m1.bars(sheet)

    m2 = Layer("scene_2.1.anim")
    m2.quad("Road", "scene2_road.jpg", FULL, [(0, 0, 0)])
    put(m2, "ourshop", [(0, 60, 250)])
    put(m2, "voskshop", [(0, 640, 230)])
    put(m2, "vosk", [(0, 760, 430), (1, 760, 420), (2, 760, 430), (3, 760, 420), (4, 760, 430)])
    put(m2, "buyer1", [(0, 420, 480), (6, 560, 470), (12, 700, 470)])
    put(m2, "buyer2", [(0, 340, 490), (7, 480, 480), (12, 620, 480)])
    m2.bars(sheet)
    return sheet, bg, [m1, m2]


# Scene 3: evening falls.

def s3_day():
    return landscape((100, 170, 240), (200, 230, 250), ((120, 180, 90), (100, 165, 80)), (110, 175, 80))


def s3_night():
    image = landscape((10, 15, 50), (50, 50, 100), ((30, 50, 60), (25, 45, 55)), (30, 55, 45))
    d = ImageDraw.Draw(image)
    d.ellipse([780, 90, 860, 170], fill=(250, 245, 210))
    d.ellipse([800, 80, 880, 160], fill=(20, 25, 70))
    for k in range(40):
        x, y = (k * 263) % W, 60 + (k * 97) % 300
        d.ellipse([x, y, x + 3, y + 3], fill=(255, 255, 230))
    return image


def scene3():
    sheet = new_sheet("scene3_parts.png")
    bg = {"scene3_day.jpg": s3_day, "scene3_night.jpg": s3_night}
    p = sheet.add
    p("sun", 120, 120, lambda d, img: d.ellipse([4, 4, 116, 116], fill=(255, 210, 80)))
    p("cloud", 220, 90, painter(cloud))
    p("field", 600, 100, lambda d, img: [d.rectangle([0, 0, 600, 100], fill=(130, 95, 60))] +
      [d.line([(0, 10 + k * 16), (600, 10 + k * 16)], fill=(80, 150, 60), width=6) for k in range(6)])
    p("bird", 40, 20, painter(bird))
    p("house", 280, 260, lambda d, img: house(d, (12, 4, 268, 258), lit=True))
    p("family", 160, 100, lambda d, img: [d.rectangle([0, 70, 160, 82], fill=(120, 80, 40)),
                                          person(d, 40, 99, 2, (60, 120, 200), hat=(200, 170, 90)),
                                          person(d, 90, 99, 2, (220, 90, 120), (150, 80, 40)),
                                          person(d, 132, 99, 1.3, (250, 200, 60), (200, 140, 60))])
    p("butterfly", 30, 24, lambda d, img: [d.ellipse([0, 0, 14, 14], fill=(250, 160, 40)),
                                           d.ellipse([16, 0, 30, 14], fill=(250, 160, 40)),
                                           d.line([(15, 2), (15, 22)], fill=(40, 30, 20), width=3)])
    p("chicken", 50, 44, painter(chicken))

    def put(layer, key, frames):
        layer.quad(key.capitalize(), sheet.name, sheet.rect(key), frames)

    m1 = Layer("scene_3.anim")
    m1.quad("Day", "scene3_day.jpg", FULL, [(0, 0, 0)])
    put(m1, "sun", [(0, 200, 80), (12, 420, 380)])
    put(m1, "cloud", [(0, 600, 90), (20, 300, 100)])
    put(m1, "field", [(0, 40, 520)])
    put(m1, "bird", [(0, 1000, 160), (10, 500, 120), (20, -60, 170)])
    m1.quad("Night", "scene3_night.jpg", FULL, [(0, 0, 0)])
    put(m1, "house", [(0, 650, 280)])
    put(m1, "family", [(0, 480, 450)])
    put(m1, "butterfly", [(0, 260, 460), (3, 320, 420), (6, 380, 470), (9, 440, 430)])
    put(m1, "chicken", [(0, 300, 580), (8, 380, 584), (16, 330, 580)])
    m1.bars(sheet)
    return sheet, bg, [m1]


# Scene 4: the new shop.

def s4_valley():
    image = landscape((120, 180, 240), (215, 235, 250), ((125, 180, 95), (110, 170, 85)), (120, 175, 85),
                      road=(190, 165, 120))
    d = ImageDraw.Draw(image)
    for k, x in enumerate((120, 260, 420)):
        house(d, (x, 300 - k * 10, x + 110, 400 - k * 10), wall=(230, 215, 190), roof=(160, 70, 60))
    house(d, (700, 330, 860, 470))
    return image


def s4_site():
    image = landscape((130, 185, 240), (220, 235, 245), ((125, 180, 95), (110, 170, 85)), (130, 170, 95),
                      road=(185, 165, 125))
    return image


HOLE = (300, 250, 700, 560)


def scene4():
    sheet = new_sheet("scene4_parts.png")
    bg = {"scene4_valley.jpg": s4_valley, "scene4_site.jpg": s4_site}
    p = sheet.add
    hw, hh = HOLE[2] - HOLE[0], HOLE[3] - HOLE[1]
    p("oldstall", hw, hh, crop(s4_site, HOLE, lambda d, img: [
        d.rectangle([110, 170, 290, 300], fill=(170, 130, 80), outline=(100, 70, 40), width=3),
        d.polygon([(96, 176), (200, 120), (304, 176)], fill=(150, 110, 70))]))
    p("oldsign", 150, 44, lambda d, img: label(d, (0, 0, 150, 44), "stall", fill=(220, 200, 160), size=20))
    p("newshop", hw, hh, crop(s4_site, HOLE, lambda d, img: [
        house(d, (40, 20, 360, 300), wall=(245, 230, 200), roof=(60, 140, 70)),
        label(d, (80, 150, 320, 196), "VERDALIA SHOP", fill=(60, 140, 70), ink=(250, 250, 230), size=22)]))
    p("queue", 300, 100, lambda d, img: [person(d, 30 + k * 60, 99, 2, c, h) for k, (c, h) in enumerate(
        [((90, 170, 110), (60, 40, 20)), ((230, 170, 60), (180, 120, 50)), ((200, 80, 80), (40, 30, 20)),
         ((120, 120, 200), (220, 200, 120)), ((160, 100, 60), (90, 60, 30))])])
    p("farmer", 50, 92, figure((60, 120, 200), hat=(200, 170, 90)))
    p("cart", 140, 70, lambda d, img: [d.rectangle([0, 10, 140, 46], fill=(160, 120, 70), outline=(100, 70, 40), width=3)] +
      [d.rectangle([10, 2 + k * 8, 130, 8 + k * 8], fill=(210, 180, 120)) for k in range(3)] +
      [d.ellipse([x, 40, x + 28, 68], fill=(60, 50, 40)) for x in (14, 96)])
    p("vosk", 50, 100, lambda d, img: vosk(d, 25, 99, 2))
    p("messenger", 50, 92, figure((200, 60, 60), hair=(40, 30, 20), hat=(60, 60, 60)))
    p("buyers", 160, 100, lambda d, img: [person(d, 30 + k * 50, 99, 2, c) for k, c in
                                          enumerate([(90, 170, 110), (230, 170, 60), (120, 120, 200)])])

    def put(layer, key, frames):
        layer.quad(key.capitalize(), sheet.name, sheet.rect(key), frames)

    m1 = Layer("scene_4.anim")
    m1.quad("Valley", "scene4_valley.jpg", FULL, [(0, 0, 0)])
    put(m1, "buyers", [(0, -160, 480), (9, 560, 480)])
    put(m1, "messenger", [(0, 1040, 470), (5, 820, 470), (9, 760, 470)])
    m1.bars(sheet)

    m2 = Layer("scene_4.1.anim")
    put(m2, "oldstall", [(0, HOLE[0], HOLE[1])])
    put(m2, "oldsign", [(0, 425, 430)])
    # The site around the hole, in four strips.
    for name, box in (("Sky", (0, 0, W, HOLE[1])), ("Left", (0, HOLE[1], HOLE[0], HOLE[3])),
                      ("Right", (HOLE[2], HOLE[1], W, HOLE[3])), ("Ground", (0, HOLE[3], W, H))):
        m2.quad(name, "scene4_site.jpg", box, [(0, box[0], box[1])])
    put(m2, "farmer", [(0, 200, 470), (4, 240, 466), (8, 200, 470), (16, 260, 470), (26, 200, 470)])
    put(m2, "cart", [(0, -160, 500), (8, 120, 500)])
    put(m2, "vosk", [(0, 1040, 470), (12, 900, 470), (26, 1040, 470)])
    put(m2, "newshop", [(0, HOLE[0], HOLE[1])])
    put(m2, "queue", [(0, 620, 560), (6, 560, 560)])
    m2.bars(sheet)
    return sheet, bg, [m1, m2]


# Scene 5: the harvest fair; stalls fill one by one.

def s5_fair():
    image = landscape((110, 180, 245), (220, 235, 250), ((125, 185, 95), (110, 170, 85)), (140, 185, 100))
    d = ImageDraw.Draw(image)
    d.rectangle([0, 520, W, 640], fill=(200, 180, 130))
    return image


def tent(d, img, colour):
    w, h = img.size
    d.polygon([(0, h), (w / 2, 0), (w, h)], fill=colour)
    for k in range(4):
        d.polygon([(w / 2, 0), (k * w / 4, h), (k * w / 4 + w / 8, h)], fill=(250, 250, 240))


def stall_table(d, img, colour):
    w, h = img.size
    d.rectangle([0, h * 0.45, w, h * 0.6], fill=(170, 120, 70), outline=(100, 70, 40), width=3)
    d.rectangle([10, h * 0.6, 20, h], fill=(120, 80, 40))
    d.rectangle([w - 20, h * 0.6, w - 10, h], fill=(120, 80, 40))
    d.rectangle([0, 0, w, h * 0.14], fill=colour)
    d.rectangle([8, h * 0.14, 16, h * 0.45], fill=(120, 80, 40))
    d.rectangle([w - 16, h * 0.14, w - 8, h * 0.45], fill=(120, 80, 40))


def scene5():
    sheet = new_sheet("scene5_parts.png")
    bg = {"scene5_fair.jpg": s5_fair}
    p = sheet.add
    p("flags", 1000, 40, lambda d, img: [d.line([(0, 4), (1000, 4)], fill=(80, 60, 40), width=2)] +
      [d.polygon([(k * 40, 4), (k * 40 + 30, 4), (k * 40 + 15, 36)], fill=c) for k, c in
       enumerate([(230, 60, 60), (250, 200, 50), (60, 140, 220), (80, 180, 80)] * 7)])
    p("tentL", 220, 200, lambda d, img: tent(d, img, (220, 70, 70)))
    p("tentR", 220, 200, lambda d, img: tent(d, img, (70, 110, 220)))
    p("ourstall", 360, 180, lambda d, img: stall_table(d, img, (60, 140, 70)))
    p("bread", 110, 50, painter(goods, "bread"))
    p("crowd", 600, 90, lambda d, img: [person(d, 30 + k * 60, 89, 1.8, c) for k, c in enumerate(
        [(90, 170, 110), (230, 170, 60), (200, 80, 80), (120, 120, 200), (160, 100, 60),
         (90, 170, 110), (230, 120, 60), (150, 80, 150), (60, 140, 140), (200, 200, 90)])])
    p("voskstall", 260, 170, lambda d, img: [stall_table(d, img, (110, 50, 120)), vosk(d, 130, 100, 1.8)])
    p("balloon", 50, 90, lambda d, img: [d.ellipse([0, 0, 50, 60], fill=(230, 60, 90)),
                                         d.line([(25, 60), (25, 90)], fill=(60, 60, 60), width=2)])
    p("judge", 50, 100, figure((40, 40, 60), hair=(200, 200, 200), hat=(40, 40, 60)))
    p("kid", 36, 62, lambda d, img: person(d, 18, 61, 1.4, (250, 200, 60), (200, 140, 60)))
    p("dog", 70, 50, painter(dog))
    p("musician", 60, 96, lambda d, img: [person(d, 30, 95, 2, (160, 60, 60), (40, 30, 20)),
                                          d.ellipse([34, 40, 58, 66], fill=(200, 150, 60))])
    p("tree", 140, 200, lambda d, img: tree(d, 70, 200, 4.2))
    p("juice", 100, 56, painter(goods, "juice"))
    p("pies", 90, 44, painter(goods, "pie"))
    p("cake", 80, 60, painter(goods, "cake"))
    p("cloud", 220, 90, painter(cloud))
    p("bird", 40, 20, painter(bird))
    p("tagBread", 90, 30, lambda d, img: label(d, (0, 0, 90, 30), "bread", size=16))
    p("tagCake", 90, 30, lambda d, img: label(d, (0, 0, 90, 30), "cake", size=16))
    p("tagPies", 90, 30, lambda d, img: label(d, (0, 0, 90, 30), "pies", size=16))
    p("farmer", 50, 92, figure((60, 120, 200), hat=(200, 170, 90)))
    p("ribbon", 70, 90, lambda d, img: [d.polygon([(20, 40), (10, 90), (30, 76)], fill=(60, 90, 200)),
                                        d.polygon([(50, 40), (60, 90), (40, 76)], fill=(60, 90, 200)),
                                        d.ellipse([5, 0, 65, 60], fill=(250, 200, 40), outline=(170, 120, 20), width=4),
                                        d.text((24, 12), "1", font=font(30), fill=(120, 70, 10))])
    p("tagJuice", 90, 30, lambda d, img: label(d, (0, 0, 90, 30), "juice", size=16))

    def put(layer, key, frames):
        layer.quad(key.capitalize(), sheet.name, sheet.rect(key), frames)

    m1 = Layer("scene_5.anim")
    m1.quad("Fair", "scene5_fair.jpg", FULL, [(0, 0, 0)])                     # 0
    put(m1, "flags", [(0, 12, 70)])                                            # 1
    put(m1, "tentL", [(0, 20, 300)])                                           # 2
    put(m1, "tentR", [(0, 790, 300)])                                          # 3
    put(m1, "ourstall", [(0, 330, 380)])                                       # 4
    put(m1, "bread", [(0, 350, 410)])                                          # 5  K3
    put(m1, "crowd", [(0, 200, 280), (14, 230, 280), (28, 200, 280)])          # 6
    put(m1, "voskstall", [(0, 740, 440)])                                      # 7
    put(m1, "balloon", [(0, 120, 420), (28, 180, 60)])                         # 8
    put(m1, "judge", [(0, 1040, 520), (16, 600, 520), (28, 560, 520)])         # 9
    put(m1, "kid", [(0, 240, 560), (10, 300, 556), (20, 250, 560)])            # 10
    put(m1, "dog", [(0, 160, 580), (14, 220, 580), (28, 180, 580)])            # 11
    put(m1, "musician", [(0, 80, 500), (1, 80, 496), (2, 80, 500)])            # 12
    put(m1, "tree", [(0, 900, 330)])                                           # 13
    put(m1, "juice", [(0, 470, 404)])                                          # 14 K4
    put(m1, "pies", [(0, 580, 416)])                                           # 15 K1
    put(m1, "cake", [(0, 400, 340)])                                           # 16 K2
    put(m1, "cloud", [(0, 600, 100), (28, 350, 110)])                          # 17
    put(m1, "bird", [(0, 1000, 180), (14, 500, 140), (28, -50, 200)])          # 18
    put(m1, "tagBread", [(0, 355, 468)])                                       # 19 K3
    put(m1, "tagCake", [(0, 395, 310)])                                        # 20 K2
    put(m1, "tagPies", [(0, 580, 468)])                                        # 21 K1
    put(m1, "farmer", [(0, 520, 470), (14, 500, 470), (28, 520, 470)])         # 22
    put(m1, "ribbon", [(0, 700, 360)])                                         # 23 K4
    put(m1, "tagJuice", [(0, 470, 468)])                                       # 24 K4
    m1.bars(sheet)
    return sheet, bg, [m1]


# Scene 6: the ending.

def s6_valley():
    return landscape((100, 170, 240), (210, 235, 250), ((110, 180, 90), (95, 165, 80)), (105, 170, 80))


def s6_road():
    image = landscape((140, 190, 240), (230, 235, 240), ((130, 175, 100), (115, 165, 95)), (140, 170, 100),
                      road=(180, 160, 125))
    d = ImageDraw.Draw(image)
    house(d, (40, 220, 330, 500), wall=(240, 225, 190), roof=(60, 140, 70))
    house(d, (700, 220, 990, 500), wall=(210, 200, 225), roof=(90, 60, 110))
    return image


def s6_evening():
    image = landscape((60, 50, 110), (230, 140, 90), ((80, 90, 70), (70, 85, 65)), (80, 100, 60))
    d = ImageDraw.Draw(image)
    house(d, (620, 240, 900, 500), lit=True)
    return image


def s6_sunset():
    image = Image.new("RGB", (W, H))
    d = ImageDraw.Draw(image)
    gradient(d, (0, 0, W, 500), (70, 40, 100), (250, 150, 70))
    d.rectangle([0, 500, W, H], fill=(40, 50, 40))
    return image


def silhouette(colour):
    def paint(d, img):
        w, h = img.size
        d.ellipse([-200, 0, w * 0.6, h * 2], fill=colour)
        d.ellipse([w * 0.4, h * 0.2, w + 200, h * 2], fill=colour)
    return paint


def sails(d, img):
    w, h = img.size
    c = (w / 2, h / 2)
    for k in range(4):
        a = k * math.pi / 2 + math.pi / 4
        tip = (c[0] + math.cos(a) * w * 0.48, c[1] + math.sin(a) * h * 0.48)
        side = (math.cos(a + math.pi / 2) * 14, math.sin(a + math.pi / 2) * 14)
        d.polygon([c, (tip[0] + side[0], tip[1] + side[1]), tip], fill=(240, 230, 200), outline=(60, 40, 30))
        d.line([c, tip], fill=(60, 40, 30), width=4)
    d.ellipse([c[0] - 10, c[1] - 10, c[0] + 10, c[1] + 10], fill=(60, 40, 30))


def scene6():
    sheet = new_sheet("scene6_parts.png")
    bg = {"scene6_valley.jpg": s6_valley, "scene6_road.jpg": s6_road, "scene6_evening.jpg": s6_evening,
          "scene6_sunset.jpg": s6_sunset}
    p = sheet.add
    p("hills", 1024, 160, silhouette((80, 150, 80)))
    p("river", 1024, 50, lambda d, img: d.polygon([(0, 30), (300, 10), (700, 40), (1024, 15), (1024, 50), (0, 50)],
                                                   fill=(90, 160, 220)))
    p("farmhouse", 280, 250, lambda d, img: house(d, (12, 4, 268, 248)))
    p("barn", 200, 190, lambda d, img: house(d, (10, 4, 190, 188), wall=(180, 60, 50), roof=(120, 40, 35)))
    p("mill", 90, 200, lambda d, img: [d.polygon([(15, 200), (30, 30), (60, 30), (75, 200)], fill=(220, 210, 190),
                                                 outline=(100, 80, 60)),
                                       d.polygon([(20, 34), (45, 0), (70, 34)], fill=(150, 70, 50))])
    p("storehouse", 180, 150, lambda d, img: house(d, (8, 4, 172, 148), wall=(200, 170, 120), roof=(130, 90, 50)))
    p("shop", 200, 170, lambda d, img: [house(d, (8, 4, 192, 168), wall=(245, 230, 200), roof=(60, 140, 70))])
    p("trees", 300, 120, lambda d, img: [tree(d, 40 + k * 70, 120, 2.4, (50, 130 + k * 10, 55)) for k in range(4)])
    p("fence", 400, 50, lambda d, img: [d.rectangle([0, 12, 400, 20], fill=(160, 120, 70)),
                                         d.rectangle([0, 32, 400, 40], fill=(160, 120, 70))] +
      [d.rectangle([k * 30 + 4, 0, k * 30 + 14, 50], fill=(180, 140, 90)) for k in range(14)])
    p("path", 200, 140, lambda d, img: d.polygon([(80, 0), (120, 0), (200, 140), (0, 140)], fill=(200, 180, 130)))
    for key, rows in (("fieldBare", (130, 95, 60)), ("fieldGreen", (80, 160, 60)), ("fieldGold", (230, 190, 70))):
        p(key, 320, 110, lambda d, img, c=rows: [d.rectangle([0, 0, 320, 110], fill=(130, 95, 60))] +
          [d.line([(0, 8 + k * 18), (320, 8 + k * 18)], fill=c, width=9) for k in range(6)])
    p("orchardBare", 260, 110, lambda d, img: [tree(d, 40 + k * 60, 110, 2.2, (110, 140, 80)) for k in range(4)])
    p("orchardFruit", 260, 110, lambda d, img: [tree(d, 40 + k * 60, 110, 2.2, (50, 140, 60), (230, 50, 40))
                                                for k in range(4)])
    p("scarecrow", 60, 110, lambda d, img: [d.line([(30, 20), (30, 110)], fill=(110, 75, 40), width=5),
                                            d.line([(0, 40), (60, 40)], fill=(110, 75, 40), width=5),
                                            person(d, 30, 80, 1.5, (200, 120, 60), hat=(180, 150, 80))])
    for key, colours in (("seedlings", [(90, 170, 70)]), ("gardenFlowers", [(240, 80, 90), (250, 220, 60)]),
                         ("pumpkins", [(240, 140, 30)])):
        p(key, 220, 60, painter(flowers, colours))
    p("cow", 100, 70, lambda d, img: [d.ellipse([0, 10, 80, 56], fill=(250, 250, 250), outline=(60, 60, 60)),
                                      d.ellipse([20, 20, 40, 36], fill=(40, 40, 40)),
                                      d.ellipse([70, 4, 100, 32], fill=(250, 250, 250), outline=(60, 60, 60)),
                                      d.rectangle([10, 50, 18, 70], fill=(60, 60, 60)),
                                      d.rectangle([58, 50, 66, 70], fill=(60, 60, 60))])
    p("chicken", 50, 44, painter(chicken))
    p("tag", 110, 30, lambda d, img: label(d, (0, 0, 110, 30), "new seeds", size=15))
    p("farmer", 60, 120, figure((60, 120, 200), hat=(200, 170, 90), scale=2.6))
    p("vosk", 60, 125, lambda d, img: vosk(d, 30, 124, 2.5))
    p("hat", 50, 24, lambda d, img: [d.rectangle([0, 18, 50, 24], fill=(30, 25, 35)), d.rectangle([10, 0, 40, 19],
                                                                                                fill=(30, 25, 35))])
    p("table", 420, 90, lambda d, img: [d.rectangle([0, 20, 420, 40], fill=(170, 120, 70), outline=(100, 70, 40), width=3),
                                        d.rectangle([20, 40, 32, 90], fill=(120, 80, 40)),
                                        d.rectangle([388, 40, 400, 90], fill=(120, 80, 40))] +
      [d.ellipse([30 + k * 60, 0, 80 + k * 60, 24], fill=c) for k, c in
       enumerate([(210, 150, 70), (250, 160, 40), (200, 120, 60), (250, 220, 230), (230, 60, 50), (240, 200, 90)])])
    p("family", 240, 110, lambda d, img: [person(d, 40, 109, 2.4, (60, 120, 200), hat=(200, 170, 90)),
                                          person(d, 110, 109, 2.4, (220, 90, 120), (150, 80, 40)),
                                          person(d, 170, 109, 1.6, (250, 200, 60), (200, 140, 60))])
    p("guests", 240, 110, lambda d, img: [vosk(d, 40, 109, 2.4),
                                          person(d, 120, 109, 2.4, (90, 170, 110), (60, 40, 20)),
                                          person(d, 190, 109, 2.4, (230, 170, 60), (180, 120, 50))])
    p("lanterns", 600, 60, lambda d, img: [d.line([(0, 6), (600, 6)], fill=(60, 40, 30), width=2)] +
      [d.ellipse([20 + k * 80, 14, 50 + k * 80, 50], fill=(255, 210, 90)) for k in range(7)])
    p("sunset", 160, 160, lambda d, img: d.ellipse([4, 4, 156, 156], fill=(255, 190, 90)))
    p("darkhills", 1024, 200, silhouette((50, 45, 60)))
    p("darkhouse", 240, 200, lambda d, img: house(d, (10, 4, 230, 198), wall=(45, 40, 55), roof=(35, 30, 45), lit=True))
    p("tower", 90, 220, lambda d, img: [d.polygon([(10, 220), (30, 20), (60, 20), (80, 220)], fill=(45, 40, 55)),
                                        d.polygon([(20, 26), (45, 0), (70, 26)], fill=(35, 30, 45))])
    p("sails", 240, 240, sails)
    p("birds", 120, 40, lambda d, img: [bird(d, 40, 20), d.arc([70, 10, 90, 30], 200, 340, fill=(40, 40, 50), width=3),
                                        d.arc([90, 10, 110, 30], 200, 340, fill=(40, 40, 50), width=3)])

    def put(layer, key, frames):
        layer.quad(key.capitalize(), sheet.name, sheet.rect(key), frames)

    m1 = Layer("scene_6.anim")
    m1.quad("Valley", "scene6_valley.jpg", FULL, [(0, 0, 0)])   # 0
    put(m1, "hills", [(0, 0, 330)])                              # 1
    put(m1, "river", [(0, 0, 470)])                              # 2
    put(m1, "farmhouse", [(0, 640, 230)])                        # 3
    put(m1, "barn", [(0, 440, 290)])                             # 4
    put(m1, "mill", [(0, 920, 270)])                             # 5
    put(m1, "storehouse", [(0, 60, 330)])                        # 6
    put(m1, "shop", [(0, 250, 310)])                             # 7
    put(m1, "trees", [(0, 700, 380)])                            # 8
    put(m1, "fence", [(0, 20, 480)])                             # 9
    put(m1, "path", [(0, 440, 480)])                             # 10
    put(m1, "fieldBare", [(0, 40, 520)])                         # 11
    put(m1, "fieldGreen", [(0, 40, 520)])                        # 12
    put(m1, "fieldGold", [(0, 40, 520)])                         # 13
    put(m1, "orchardBare", [(0, 720, 500)])                      # 14
    put(m1, "orchardFruit", [(0, 720, 500)])                     # 15
    put(m1, "scarecrow", [(0, 370, 500), (6, 370, 496), (12, 370, 500)])  # 16
    put(m1, "seedlings", [(0, 470, 570)])                        # 17
    put(m1, "gardenFlowers", [(0, 470, 570)])                    # 18
    put(m1, "pumpkins", [(0, 470, 570)])                         # 19
    put(m1, "cow", [(0, 620, 540), (12, 680, 540)])              # 20
    put(m1, "chicken", [(0, 900, 590), (6, 860, 594), (12, 900, 590)])  # 21
    put(m1, "tag", [(0, 520, 548)])                              # 22
    m1.bars(sheet)

    m2 = Layer("scene_6.1.anim")
    m2.quad("Road", "scene6_road.jpg", FULL, [(0, 0, 0)])
    put(m2, "farmer", [(0, 320, 470), (5, 420, 470)])
    put(m2, "vosk", [(0, 700, 465), (5, 490, 465)])
    put(m2, "hat", [(0, 705, 465), (5, 495, 465), (6, 495, 440), (7, 495, 465)])
    m2.bars(sheet)

    m3 = Layer("scene_6.2.anim")
    m3.quad("Evening", "scene6_evening.jpg", FULL, [(0, 0, 0)])
    put(m3, "lanterns", [(0, 200, 150)])
    put(m3, "family", [(0, 200, 460)])
    put(m3, "guests", [(0, 1040, 460), (3, 540, 460)])
    put(m3, "table", [(0, 260, 510)])
    m3.bars(sheet)

    m4 = Layer("scene_6.3.anim")
    m4.quad("Sunset", "scene6_sunset.jpg", FULL, [(0, 0, 0)])   # 0
    put(m4, "sunset", [(0, 430, 180), (14, 430, 420)])           # 1
    put(m4, "darkhills", [(0, 0, 400)])                          # 2
    put(m4, "darkhouse", [(0, 620, 420)])                        # 3
    put(m4, "tower", [(0, 260, 380)])                            # 4
    put(m4, "sails", [(0, 185, 270)])                            # 5
    put(m4, "birds", [(0, 1000, 160), (14, 100, 120)])           # 6
    m4.bars(sheet)
    return sheet, bg, [m1, m2, m3, m4]


# ---------------------------------------------------------------- files

SCENES = (scene1, scene2, scene3, scene4, scene5, scene6)


def outputs():
    files = {}
    for scene in SCENES:
        sheet, backgrounds, layers = scene()
        files[sheet.name] = ("image", sheet.draw)
        for name, paint in backgrounds.items():
            files[name] = ("image", paint)
        for layer in layers:
            files[layer.file] = ("text", layer.text)
    return files


def main(argv):
    files = outputs()
    if len(argv) >= 2 and argv[1] == "--list":
        print(";".join(sorted(files)))
        return 0
    if len(argv) < 2:
        print("usage: make_scene_art.py --list | OUTDIR [NAME...]", file=sys.stderr)
        return 2
    outdir = argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name in argv[2:] or sorted(files):
        if name not in files:
            print("unknown file: " + name, file=sys.stderr)
            return 1
        kind, make = files[name]
        path = os.path.join(outdir, name)
        if kind == "image":
            imagegen.save(make(), path)
        else:
            with open(path + ".tmp", "w") as out:
                out.write(make())
            os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
