#!/usr/bin/python3
"""Makes the seed corpus of each fuzz target from the demo data set, the test
fixtures, the hand-written seeds of tests/fuzz/seeds/<target>/ and the
findings kept in tests/fixtures/fuzz/<target>/.

Each corpus holds copies named by content hash, so a run of the fuzzer may
add to a working copy without touching these."""
import argparse
import hashlib
import io
import pathlib
import shutil
import struct
import zlib

# Which files of the data set and the fixtures seed which target.
SUFFIXES = {
    "lua_data": (".lua", ".audio", ".cfg"),
    "strings_xml": (".xml",),
    "png": (".png",),
    "jpeg": (".jpg",),
    "ogg": (".ogg",),
    "sound_list": (".audio",),
    "sprite": (".lua",),
    "animated_sprite": (".lua",),
    "mesh": (".lua", ".mesh", ".building"),
    "font": (".fnt",),
    "particle": (".particle",),
    "skeleton": (".lua",),
    "gui_layout": (".gui",),
    "level_file": (".lev",),
    "pers_animation": (".lua",),
    "hint_file": (".lua",),
    "screen_data": (".lua",),
}
# Definition files are told apart by what their names hold.
NAME_HINTS = {
    "sprite": ("sprite", "sky", "birds", "animal", "animbk", "shop", "rope"),
    "animated_sprite": ("sprite", "sky", "birds", "animal", "animbk", "shop", "plants", "seeds", "waterwell",
                        "garden"),
    "mesh": ("mesh", "water", "building"),
    "skeleton": ("skeleton", "figure"),
    "pers_animation": ("anilist",),
    "hint_file": ("hint", "education"),
    "screen_data": ("map", "animal", "fly", "competeboard", "menu_leaves", "menu_girl", "menu_rewards", "aboutgui"),
}
# Fixtures that take seconds per run by design (they load up to a cap):
# as seeds they would spend the fuzzer's time on their mutations.
SLOW_FIXTURES = {"amplifying_mesh.lua", "incomplete_mesh_frames.lua", "colliding_strings.lua"}


def store_cell_seeds():
    """Store-cell records as the game writes them, after the grid byte: a
    storehouse with goods resting, arriving and leaving, and an empty shelf."""
    import struct
    seeds = []
    for grid, columns, rows in ((0, 3, 4), (1, 4, 3)):
        record = struct.pack("<Biii", grid, columns, rows, columns * rows)
        for k in range(columns * rows):
            good, progress, rate = 0, 0.0, 0.0
            if grid == 0 and k < 3:
                good, progress, rate = (84, 0.5, 0.0) if k == 0 else (85, 0.25, 1.0) if k == 1 else (98, 0.125, -1.0)
            record += struct.pack("<BHfBfff", good, 0, progress, 1, 10.0 + 30 * k, 300.0, rate)
        seeds.append(record)
    return seeds


def copy_journal_seeds():
    """Journals of copies under way as the game writes them: none, one copy,
    two copies from one id."""
    return [struct.pack("<II", 877, 0), struct.pack("<IIII", 877, 1, 0, 1),
            struct.pack("<IIIIII", 877, 2, 0, 2, 0, 3)]


# PNG colour types with their samples a pixel and the bit depths each allows.
PNG_KINDS = {0: (1, (1, 2, 4, 8, 16)), 2: (3, (8, 16)), 3: (1, (1, 2, 4, 8)), 4: (2, (8, 16)), 6: (4, (8, 16))}
# Adam7: first column and row, then the steps, of each pass.
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


DIALOG_FILES = ("gamemenu.gui", "yesnoalertgui.gui", "startnewlevelgui.gui", "continuelevelgui.gui",
                "exitgui.gui", "clip_gui.lua", "clip_text.lua", "scene_text_data.lua", "storeshop.gui",
                "storeshop1.gui", "tasklevelgui.gui", "levelstatistics.lua", "achievementgui.lua")


def dialog_seeds(media):
    """Each dialog layout and cut-scene file alone, and each followed by one
    of the scenes' mesh lists."""
    texts = [(media / name).read_bytes() for name in DIALOG_FILES if (media / name).exists()]
    meshes = sorted(p for p in media.iterdir()
                    if p.name.startswith("scene_") and p.suffix == ".anim" or p.name.endswith("_cup.ani"))
    seeds = list(texts)
    for k, mesh in enumerate(meshes):
        if texts:
            seeds.append(texts[k % len(texts)] + b"\n--meshes\n" + mesh.read_bytes())
    return seeds


MENU_FILES = ("menu_leaves.lua", "menu_girl.lua", "menu_rewards.lua", "aboutgui.lua")


def menu_seeds(media):
    """The menu's leaves, girl, shelf and about page as one text, as the
    screen target reads one input as all of them."""
    texts = [(media / name).read_bytes() for name in MENU_FILES if (media / name).exists()]
    return [b"\n".join(texts)] if texts else []


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, bits, used = bytearray(), 0, 0
    for sample in samples:
        bits, used = bits << depth | sample, used + depth
        if used == 8:
            out.append(bits)
            bits, used = 0, 0
    if used:
        out.append(bits << (8 - used))
    return bytes(out)


def png_seed(colour, depth, interlaced, width=7, height=5, extra=(), idat_parts=1):
    """A small PNG written field by field: every row takes the next filter
    type, and an interlaced one has passes of every shape."""
    samples, _ = PNG_KINDS[colour]
    levels = min(1 << depth, 6) if colour == 3 else 1 << depth
    raw = bytearray()
    for x0, y0, dx, dy in ADAM7 if interlaced else ((0, 0, 1, 1),):
        columns, rows = range(x0, width, dx), range(y0, height, dy)
        if not columns or not rows:
            continue
        for n, y in enumerate(rows):
            raw.append(n % 5)
            raw += png_row([(x * 37 + y * 91 + c * 53) * 997 % levels for x in columns for c in range(samples)], depth)
    data = zlib.compress(bytes(raw), 9)
    cut = [len(data) * k // idat_parts for k in range(idat_parts + 1)]
    chunks = [png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, int(interlaced)))]
    if colour == 3:
        chunks.append(png_chunk(b"PLTE", bytes(range(0, 18 * 8, 8))))
    chunks += [png_chunk(kind, body) for kind, body in extra]
    chunks += [png_chunk(b"IDAT", data[cut[k]:cut[k + 1]]) for k in range(idat_parts)]
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks) + png_chunk(b"IEND", b"")


def png_seeds():
    """Every colour type at every bit depth, plain and interlaced; then
    transparency, colour-space and text chunks, and image data split."""
    seeds = [png_seed(colour, depth, interlaced)
             for colour, (_, depths) in sorted(PNG_KINDS.items()) for depth in depths for interlaced in (False, True)]
    transparent = {0: struct.pack(">H", 1), 2: struct.pack(">HHH", 1, 2, 3), 3: bytes((0, 128, 255))}
    for colour, key in transparent.items():
        for depth in (PNG_KINDS[colour][1][0], 8):
            seeds.append(png_seed(colour, depth, False, extra=[(b"tRNS", key)]))
    gamma = (b"gAMA", struct.pack(">I", 45455))
    chromaticity = (b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000))
    seeds += [
        png_seed(6, 16, False, extra=[gamma]),
        png_seed(2, 8, True, extra=[gamma, chromaticity]),
        png_seed(6, 8, False, extra=[(b"sRGB", b"\0")]),
        png_seed(4, 8, False, extra=[(b"bKGD", struct.pack(">H", 40)), (b"sBIT", b"\x05\x05")]),
        png_seed(3, 4, False, extra=[(b"tEXt", b"Title\0farm"), (b"zTXt", b"Comment\0\0" + zlib.compress(b"seed"))]),
        png_seed(6, 8, False, width=33, height=17, idat_parts=3),
        png_seed(0, 8, False, width=1, height=1),
    ]
    return seeds


def jpeg_seeds():
    """JPEGs of the kinds the demo tools' encoder can make, small: grey and
    colour, every chroma subsampling, optimised and progressive, and a
    progressive picture with its grey "_a.jpg" companion after it."""
    from PIL import Image
    colour = Image.new("RGB", (24, 16))
    colour.putdata([((x * 11) % 256, (y * 16) % 256, (x * y) % 256) for y in range(16) for x in range(24)])
    grey = colour.convert("L")

    def encode(image, **options):
        out = io.BytesIO()
        image.save(out, format="JPEG", quality=80, **options)
        return out.getvalue()

    seeds = [encode(colour, subsampling=k) for k in (0, 1, 2)]
    seeds += [encode(colour, optimize=True), encode(colour, progressive=True),
              encode(colour, progressive=True, subsampling=0), encode(grey, progressive=True), encode(grey)]
    seeds.append(encode(colour, progressive=True) + encode(grey))
    return seeds


def files_under(folder):
    if not folder.is_dir():
        return []
    return sorted(p for p in folder.rglob("*") if p.is_file())


def jpeg_pairs(media):
    """A JPEG and its "_a.jpg" companion as one input, as the target cuts it."""
    for image in sorted(media.glob("*.jpg")):
        companion = image.with_name(image.stem + "_a.jpg")
        if companion.exists() and not image.stem.endswith("_a"):
            yield image.read_bytes() + companion.read_bytes()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--media", type=pathlib.Path, required=True)
    parser.add_argument("--fixtures", type=pathlib.Path, required=True)
    parser.add_argument("--seeds", type=pathlib.Path, required=True)
    parser.add_argument("--out", type=pathlib.Path, required=True)
    parser.add_argument("targets", nargs="+")
    args = parser.parse_args()

    for target in args.targets:
        suffixes = SUFFIXES.get(target, ())
        hint = NAME_HINTS.get(target)
        inputs = []
        def named(path):
            return not hint or any(h in path.name.lower() for h in hint)

        for path in files_under(args.media):
            if path.suffix.lower() in suffixes and named(path):
                inputs.append(path.read_bytes())
        for path in files_under(args.fixtures):
            if path.name in SLOW_FIXTURES:
                continue
            if path.suffix.lower() in suffixes and named(path):
                inputs.append(path.read_bytes())
        inputs.extend(p.read_bytes() for p in files_under(args.seeds / target))
        # Findings kept as fixtures: inputs that once failed the target.
        inputs.extend(p.read_bytes() for p in files_under(args.fixtures / "fuzz" / target))
        if target == "lua_data":
            for other in ("sprite", "animated_sprite", "mesh", "sound_list", "skeleton", "particle"):
                inputs.extend(p.read_bytes() for p in files_under(args.seeds / other))
        if target == "store_cells":
            inputs.extend(store_cell_seeds())
        if target == "copy_journal":
            inputs.extend(copy_journal_seeds())
        if target == "jpeg":
            inputs.extend(jpeg_pairs(args.media))
            inputs.extend(jpeg_seeds())
        if target == "png":
            inputs.extend(png_seeds())
        if target == "dialogs":
            inputs.extend(dialog_seeds(args.media))
        if target == "screen_data":
            inputs.extend(menu_seeds(args.media))

        corpus = args.out / target
        if corpus.exists():
            shutil.rmtree(corpus)
        corpus.mkdir(parents=True)
        for data in inputs:
            (corpus / hashlib.sha1(data).hexdigest()).write_bytes(data)
        if not inputs:
            # libFuzzer starts from an empty input when the folder is empty.
            (corpus / "empty").write_bytes(b"")


if __name__ == "__main__":
    main()
