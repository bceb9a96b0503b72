#!/usr/bin/python3
"""Makes the seed corpus of each fuzz target from the demo data set, the test
fixtures, the hand-written seeds of tests/fuzz/seeds/<target>/ and the
findings kept in tests/fixtures/fuzz/<target>/.

Each corpus holds copies named by content hash, so a run of the fuzzer may
add to a working copy without touching these."""
import argparse
import hashlib
import pathlib
import shutil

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
}
# Definition files are told apart by what their names hold.
NAME_HINTS = {
    "sprite": ("sprite", "sky", "birds", "animal", "animbk", "shop", "rope"),
    "animated_sprite": ("sprite", "sky", "birds", "animal", "animbk", "shop", "plants", "seeds", "waterwell",
                        "garden"),
    "mesh": ("mesh", "water", "building"),
    "skeleton": ("skeleton", "figure"),
    "pers_animation": ("anilist",),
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
        if target == "jpeg":
            inputs.extend(jpeg_pairs(args.media))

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
