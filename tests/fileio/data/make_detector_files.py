#!/usr/bin/env python3
"""Writes small detector image files in their published byte layouts, for the
tests of the ADSC, MarResearch and Bruker readers.

Usage: make_detector_files.py OUTPUT_FOLDER

Every file holds a known image (see pattern()), so a test can compare what a
reader stores with the values written here. Packed images are encoded by the
CCP4 packing rules: each pixel is predicted from its decoded neighbours and
the differences are written in blocks of 2**N fields of a common width,
least significant bit first.
"""

import os
import struct
import sys


def pattern(x, y):
    """Pixel values of an image of x by y pixels, in row order (row 0 first):
    three rows over the whole unsigned 16-bit range, three rows of zeros and
    a gentle slope, so the packed stream holds fields of every width."""
    values = []
    for r in range(y):
        for c in range(x):
            if r < 3:
                v = (c * 97 + r * 1031 + ((c * r) % 7) * 9000) % 65536
            elif r < 6:
                v = 0
            else:
                v = 100 + 3 * c + r + (c * r) % 5
            values.append(v)
    values[0] = 40000
    return values


# ---------------------------------------------------------------- packing

def signed16(v):
    return v - 65536 if v >= 32768 else v


def predict(v, p, x):
    """Prediction of pixel p from the pixels before it (as signed 16-bit)."""
    if p == 0:
        return 0
    if p <= x:
        return signed16(v[p - 1])
    total = signed16(v[p - 1]) + signed16(v[p - x + 1]) + signed16(v[p - x]) + signed16(v[p - x - 1]) + 2
    q = abs(total) // 4
    return q if total >= 0 else -q


WIDTHS = [0, 4, 5, 6, 7, 8, 16, 32]


def fits(d, w):
    if w == 0:
        return d == 0
    return -(1 << (w - 1)) <= d < (1 << (w - 1))


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, width):
        value &= (1 << width) - 1 if width else 0
        self.acc |= value << self.n
        self.n += width
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def finish(self):
        if self.n:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


def pack(values, x, y):
    """The identifier line and the bit stream of the image."""
    diffs = []
    for p, v in enumerate(values):
        pred = predict(values, p, x)
        d = v - pred
        if p != 0:
            # Any difference congruent modulo 2**16 decodes alike; keep it small.
            d = signed16(d % 65536)
        diffs.append(d)
    bits = BitWriter()
    # Block lengths cycle so that single values, long runs and partly used
    # last blocks all occur.
    cycle = [0, 2, 3, 1, 2, 4, 3, 5, 2, 7, 6]
    p = 0
    k = 0
    while p < len(diffs):
        n = cycle[k % len(cycle)]
        k += 1
        block = diffs[p:p + (1 << n)]
        width_code = next(i for i, w in enumerate(WIDTHS) if all(fits(d, w) for d in block))
        bits.put(n, 3)
        bits.put(width_code, 3)
        for d in block:
            bits.put(d, WIDTHS[width_code])
        # A block may announce more values than pixels remain.
        for _ in range((1 << n) - len(block)):
            bits.put(0, WIDTHS[width_code])
        p += len(block)
    identifier = ("\nCCP4 packed image, X: %04d, Y: %04d\n" % (x, y)).encode()
    return identifier + bits.finish()


# ---------------------------------------------------------------- mar345

def mar345(path, order, x, y, overflows):
    e = '<' if order == 'little' else '>'
    words = [1234, x, len(overflows), 0, 0, x * y, 150, 100, 1541800, 250000, 1500, 2500, 0, 0, 0, 0]
    out = bytearray(struct.pack(e + '16i', *words))
    records = [b"PROGRAM        mar345 test writer",
               b"DATE Mon Dec 14 12:34:56 2026",
               b"END OF HEADER"]
    for r in records:
        out += r.ljust(64, b' ')
    out += b' ' * (4096 - len(out))
    pairs = bytearray()
    for address, value in overflows:
        pairs += struct.pack(e + '2i', address, value)
    while len(pairs) % 64:
        pairs += b'\0'
    out += pairs
    values = pattern(x, y)
    out += pack(values, x, y)
    with open(path, 'wb') as f:
        f.write(out)


# ---------------------------------------------------------------- old format

def old_mar(path, order, x, y, packed, overflows):
    e = '<' if order == 'little' else '>'
    header = bytearray(2 * x)
    struct.pack_into(e + '2i', header, 0, x, y)
    struct.pack_into(e + 'i', header, 16, len(overflows))
    struct.pack_into(e + '4f', header, 76, 1.5418, 120.5, 10.0, 11.25)
    header[100:124] = b"14-DEC-2026 12:34:56    "
    per_record = x // 4
    records = bytearray()
    for i in range(0, len(overflows), per_record):
        rec = bytearray(2 * x)
        for k, (address, value) in enumerate(overflows[i:i + per_record]):
            struct.pack_into(e + '2i', rec, 8 * k, address, value)
        records += rec
    values = pattern(x, y)
    if packed:
        out = header + records + pack(values, x, y)
    else:
        out = header + struct.pack(e + '%dH' % len(values), *values) + records
    with open(path, 'wb') as f:
        f.write(out)


# ---------------------------------------------------------------- ADSC

def adsc(path, order, x, y, entries=None):
    if entries is None:
        entries = ["HEADER_BYTES=  512", "DIM=2", "BYTE_ORDER=%s_endian" % order, "TYPE=unsigned_short",
                   "SIZE1=%d" % x, "SIZE2=%d" % y, "PIXEL_SIZE=0.1024", "WAVELENGTH=1.0"]
    text = "{\n" + "".join(entry + ";\n" for entry in entries) + "}\n"
    header = text.encode().ljust(512, b' ')
    e = '<' if order == 'little' else '>'
    values = pattern(x, y)
    values[1] = 65535
    with open(path, 'wb') as f:
        f.write(header + struct.pack(e + '%dH' % len(values), *values))


# ---------------------------------------------------------------- Bruker

def bruker_line(keyword, values):
    return (keyword.ljust(7) + ":" + values).ljust(80).encode()


def bruker(path, fmt, x, y, npixelb, noverfl, pixels, tables):
    blocks = 5
    lines = [bruker_line("FORMAT", str(fmt)), bruker_line("VERSION", "1"), bruker_line("HDRBLKS", str(blocks)),
             bruker_line("TYPE", "test frame"), bruker_line("NPIXELB", "%d 1" % npixelb),
             bruker_line("NROWS", str(y)), bruker_line("NCOLS", str(x)), bruker_line("NOVERFL", noverfl)]
    header = b"".join(lines)
    header += b"\x1a\x04" * ((512 * blocks - len(header)) // 2)
    code = {1: 'B', 2: 'H', 4: 'i'}[npixelb]
    out = header + struct.pack('<%d%s' % (len(pixels), code), *pixels) + tables
    with open(path, 'wb') as f:
        f.write(out)


def padded(data):
    return data + b'\0' * ((-len(data)) % 16)


def bruker_frames(folder):
    x, y = 16, 16
    # Format 100, 1-byte pixels: three pixels of 255 in file order take the
    # 2-byte values 300, 65535 and 1000; the 65535 takes the 4-byte value.
    pixels = [(c + 3 * r) % 200 for r in range(y) for c in range(x)]
    for p in (5, 40, 255):
        pixels[p] = 255
    table2 = padded(struct.pack('<3H', 300, 65535, 1000))
    table4 = padded(struct.pack('<I', 123456))
    bruker(os.path.join(folder, "frame100.sfrm"), 100, x, y, 1, "-1 3 1", pixels, table2 + table4)
    # The same frame with a 2-byte table that ends early.
    bruker(os.path.join(folder, "frame100_short.sfrm"), 100, x, y, 1, "-1 3 1", pixels,
           struct.pack('<1H', 300))
    # Format 100, 2-byte pixels, no tables.
    pixels2 = [(c * 1000 + r * 17) % 65535 for r in range(y) for c in range(x)]
    bruker(os.path.join(folder, "frame100_2byte.sfrm"), 100, x, y, 2, "-1 0 0", pixels2, b"")
    # Format 86 with two overflow records: value in 9 characters, position
    # counted from 0 in file order in 7.
    records = b"%9d%7d" % (70000, 17) + b"%9d%7d" % (99999, 255)
    bruker(os.path.join(folder, "frame86.sfrm"), 86, x, y, 2, "2", pixels2, records)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    # mar345: an overflow in the last column of row 1, one far inside, one
    # whose address is invalid.
    overflows = [(16, 70000), (16 * 5 + 3, 131000), (0, 5)]
    mar345(os.path.join(folder, "image_le.mar2300"), 'little', 16, 16, overflows)
    mar345(os.path.join(folder, "image_be.mar2300"), 'big', 16, 16, overflows)
    # Older format: rows of 1200 pixels, 301 overflow pairs (two records).
    old = [(1 + 7 * k, 100000 + k) for k in range(301)]
    old_mar(os.path.join(folder, "old_le.image"), 'little', 1200, 4, False, old)
    old_mar(os.path.join(folder, "old_be.image"), 'big', 1200, 4, False, old)
    old_mar(os.path.join(folder, "old_packed_be.pck"), 'big', 1200, 4, True, old)
    old_mar(os.path.join(folder, "old_packed_le.pck"), 'little', 1200, 4, True, old)
    adsc(os.path.join(folder, "adsc_le.img"), 'little', 32, 64)
    adsc(os.path.join(folder, "adsc_be.img"), 'big', 32, 64)
    adsc(os.path.join(folder, "adsc_lower.img"), 'big', 32, 64,
         ["header_bytes=512", "size1=3 2", "Size2=64", "byte_order=Big_Endian", "type=unsigned_short"])
    bruker_frames(folder)


if __name__ == '__main__':
    main()
