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
SPLIT = b"@@TALVO-SPLIT@@"
FAMILY_SELECTORS = (0, 1, 2, 0xC0)

# Family: glob patterns, under the folder of generated files and under the
# test data, of the files the family reads first.
FAMILY_FILES = {
    "tiff_reader": ["own/tiff_reader/*", "tiff/*.tif", "make_tiff_fixtures*/*"],
    "cbf_reader": ["own/cbf_reader/*", "cbf_tool/*.cbf", "make_experiment_cif*/*.cif"],
    "pilatus_reader": ["make_pilatus_files*/*"],
    "adsc_reader": ["make_detector_files*/adsc_*"],
    "mar_reader": ["own/mar_reader/*", "make_detector_files*/*.mar2300", "make_detector_files*/*.image",
                   "make_detector_files*/*.pck"],
    "bruker_reader": ["make_detector_files*/*.sfrm"],
    "fuji_reader": ["make_fuji_files*/*.inf"],
    "princeton_reader": ["make_princeton_files*/*"],
    "gas_detector_reader": ["make_gas2d_files*/*[!m]"],
    "hamamatsu_reader": ["make_hamamatsu_files*/*"],
    "dip2000_reader": ["make_dip2000_files*/*"],
    "vasko_reader": ["own/vasko_reader/*", "make_vasko_files*/*"],
    "bsl_reader": ["own/bsl_reader/*", "make_bsl_files*/*"],
    "binary_reader": ["own/binary_reader/*.bin"],
    "ascii_2d_reader": ["own/ascii_2d_reader/*"],
    "text_1d_reader": ["own/text_1d_reader/*", "own/jcpds_cif_reader/*"],
    "jcpds_cif_reader": ["own/jcpds_cif_reader/*", "make_jcpds_cards*/*"],
    "compressed_reader": ["own/compressed_reader/*"],
}

# Hand-made seeds of the small text files.
TEXT_SEEDS = {
    "info_header_file": [],  # the seed writer's descriptions are added below
    "calibrant_dspacings": [b"3.1355\n1.9201\n1.6375\n1.3577\n1.2459\n1.1086\n", b"4.0\n-1\n0\n2.0e38\nx\n"],
    "ub_matrix_file": [b"0.1\n0.0\n0.0\n0.0\n0.1\n0.0\n0.0\n0.0\n0.1\n", b"1 2 3\n4 5 6\n7 8 9\n"],
    "command_options": [b"-dim200x100 -var -com -key", b"-mac macro.mac -gmm", b"-SYM X 3 -IVAR N 5 -id=12",
                        b"-DIM1024 +nogr -keyboard"],
    "result_files": [bytes([0, 3]) + bytes(range(64)), bytes([1]) + bytes(range(80)) + b"image.tif",
                     bytes([2, 3, 3, 3]) + bytes(range(200))],
}


def companion(family, path):
    """The file read beside a family's first file, and whether the first names it."""
    if family == "binary_reader":
        return path + ".info", False
    if family == "fuji_reader":
        stem = path[:-4]
        for ext in (".img", ".IMG"):
            if os.path.exists(stem + ext):
                return stem + ext, False
        return None, False
    if family == "gas_detector_reader":
        return path + "hm", False
    if family == "bsl_reader":
        folder = os.path.dirname(path)
        for line in open(path, "rb").read().splitlines():
            name = line.strip().decode("latin-1")
            if name and name != os.path.basename(path) and os.path.isfile(os.path.join(folder, name)):
                return os.path.join(folder, name), True
    return None, False


def family_seed(family, path):
    data = open(path, "rb").read()
    second, named = companion(family, path)
    if family in ("binary_reader", "fuji_reader", "gas_detector_reader", "bsl_reader"):
        rest = open(second, "rb").read() if second and os.path.exists(second) else b""
        if named:
            data = data.replace(os.path.basename(second).encode(), b"@DATA@", 1)
        data += SPLIT + rest
    return data


def family_corpora(roots, corpus_root):
    for family, patterns in FAMILY_FILES.items():
        paths = []
        for pattern in patterns:
            for root in roots:
                paths += [p for p in sorted(glob.glob(os.path.join(root, pattern)))
                          if os.path.isfile(p) and os.path.getsize(p) <= LARGEST_SEED]
        for n, path in enumerate(dict.fromkeys(paths)):
            data = family_seed(family, path)
            for selector in FAMILY_SELECTORS:
                put(os.path.join(corpus_root, family), f"{n:03d}_{selector:02x}", bytes([selector]) + data)
    for harness, seeds in TEXT_SEEDS.items():
        for n, data in enumerate(seeds):
            put(os.path.join(corpus_root, harness), f"{n:02d}", data)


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
        family_corpora([work, TEST_DATA], corpus_root)
        for n, path in enumerate(glob.glob(os.path.join(own, "*", "*.info"))):
            put(os.path.join(corpus_root, "info_header_file"), f"{n:02d}", open(path, "rb").read())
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
