"""The command line every image generator shares.

    script --list            the names it makes, separated by ";"
    script OUTDIR [NAME...]  draws the named images (all by default) into OUTDIR

A table maps each file name to a function that returns a Pillow image;
".png" names are saved as PNG, anything else as JPEG. A second, optional
table maps names of text files (layouts, effects) to functions that return
their text, written as UTF-8 with "\n" line ends. Each file is written
whole under a temporary name and renamed, so a broken run leaves no half
image behind, and the bytes are the same every run.
"""
import os
import sys


def save(image, path):
    tmp = path + ".tmp"
    if path.endswith(".png"):
        image.save(tmp, format="PNG", optimize=False)
    else:
        image.convert("RGB").save(tmp, format="JPEG", quality=90, optimize=False)
    os.replace(tmp, path)


def write_text(text, path):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def run(argv, images, texts=None):
    texts = texts or {}
    script = os.path.basename(argv[0]) if argv else "generator"
    if len(argv) >= 2 and argv[1] == "--list":
        print(";".join(sorted(list(images) + list(texts))))
        return 0
    if len(argv) < 2:
        print("usage: %s --list | OUTDIR [NAME...]" % script, file=sys.stderr)
        return 2
    outdir = argv[1]
    names = argv[2:] or sorted(list(images) + list(texts))
    os.makedirs(outdir, exist_ok=True)
    for name in names:
        if name in texts:
            write_text(texts[name](), os.path.join(outdir, name))
        elif name in images:
            save(images[name](), os.path.join(outdir, name))
        else:
            print("unknown file: " + name, file=sys.stderr)
            return 1
    return 0
