#!/usr/bin/env python3
"""Builds the seed corpus of each fuzzing harness.

make_seeds.py SEED_WRITER CORPUS_ROOT

Image readers: every file the reader tests' scripts write, the committed
TIFF and CBF fixtures and the program's own native files, each once per
reader (the harness takes its reader from the first byte). The program's
own files come from the seed writer; the macro seeds are committed.
"""
import glob
import zlib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TEST_DATA = os.path.join(ROOT, "tests", "fileio", "data")
# At least as many as the harness has readers; a larger number only repeats.
READER_SELECTORS = 40
LARGEST_SEED = 256 * 1024


def files_under(folder):
    for path in sorted(glob.glob(os.path.join(folder, "**", "*"), recursive=True)):
        if os.path.isfile(path) and os.path.getsize(path) <= LARGEST_SEED:
            yield path


def put(corpus, name, data):
    os.makedirs(corpus, exist_ok=True)
    with open(os.path.join(corpus, name), "wb") as out:
        out.write(data)


def main():
    seed_writer, corpus_root = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        own = os.path.join(work, "own")
        os.makedirs(own)
        subprocess.run([seed_writer, own], check=True, stdout=subprocess.DEVNULL)
        for script in sorted(glob.glob(os.path.join(TEST_DATA, "make_*.py"))):
            out = os.path.join(work, os.path.basename(script))
            os.makedirs(out)
            subprocess.run([sys.executable, script, out], check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        images = [p for p in files_under(work) if not p.endswith((".py", ".sh"))]
        images += [p for p in files_under(TEST_DATA) if p.endswith((".tif", ".cbf"))]
        for n, path in enumerate(images):
            data = open(path, "rb").read()
            for selector in range(READER_SELECTORS):
                put(os.path.join(corpus_root, "image_readers"), f"{n:04d}_{selector:02d}", bytes([selector]) + data)
        for path in files_under(own):
            data = open(path, "rb").read()
            name = os.path.basename(path)
            if name.endswith(".tlv"):
                for selector in range(16):
                    put(os.path.join(corpus_root, "native_format"), f"{name}_{selector}", bytes([selector]) + data)
            elif name.endswith(".msk"):
                for selector in range(16):
                    put(os.path.join(corpus_root, "mask_files"), f"{name}_{selector}", bytes([selector]) + data)
            elif name.endswith(".def"):
                put(os.path.join(corpus_root, "defaults_file"), name, data)
            elif name.endswith(".spline"):
                put(os.path.join(corpus_root, "spline_file"), name, data)
            elif name.endswith(".dclt"):
                put(os.path.join(corpus_root, "lut_file"), name, data)
            elif name.endswith(".geo"):
                put(os.path.join(corpus_root, "geometry_file"), name, data)
    for path in files_under(os.path.join(HERE, "seeds", "macro")):
        data = open(path, "rb").read()
        name = os.path.basename(path)
        for harness in ("macro_translate", "macro_statements"):
            put(os.path.join(corpus_root, harness), name, data)
        for line in data.splitlines():
            if line.strip():
                put(os.path.join(corpus_root, "macro_evaluate"), f"{name}_{zlib.crc32(line):08x}", line)


if __name__ == "__main__":
    main()
