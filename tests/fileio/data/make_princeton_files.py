#!/usr/bin/python3
"""Writes small Princeton CCD (.spe) files for the reader tests.

The header is 4100 bytes, least significant byte first: rows (old style) at
34, values per row at 42, data type at 108, rows at 656, 32-bit rows at 664
(old style, when 34 holds -1), 32-bit frame count at 1446.  The frames follow
from byte 4100, each Y rows of X values, row 0 first.
Usage: make_princeton_files.py OUTPUT_FOLDER
"""
import os
import struct
import sys


def header(x, y, dtype, frames, old_rows=0, rows32=0):
    h = bytearray(4100)
    struct.pack_into('<h', h, 34, old_rows)
    struct.pack_into('<h', h, 42, x)
    struct.pack_into('<h', h, 108, dtype)
    struct.pack_into('<h', h, 656, y)
    struct.pack_into('<i', h, 664, rows32)
    struct.pack_into('<i', h, 1446, frames)
    return h


def value(frame, row, col):
    """Pixel value of frame (from 1), file row and column (from 0)."""
    return frame * 1000 + row * 10 + col


def frames_of(code, x, y, count, first_frame=1):
    out = bytearray()
    for f in range(first_frame, first_frame + count):
        for r in range(y):
            for c in range(x):
                out += struct.pack('<' + code, value(f, r, c))
    return out


def write(folder, name, data):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def main():
    folder = sys.argv[1]
    # Three frames of 6 x 5 unsigned 2-byte values.
    write(folder, 'three_frames.spe', header(6, 5, 3, 3) + frames_of('H', 6, 5, 3))
    # One frame of each data type; the last value of the first row has every
    # bit set (reals: -2.5).
    for dtype, code, full in ((0, 'f', -2.5), (1, 'I', 0xFFFFFFFF), (2, 'h', -1), (3, 'H', 0xFFFF)):
        body = bytearray(frames_of(code, 4, 3, 1))
        struct.pack_into('<' + code, body, 3 * struct.calcsize(code), full)
        write(folder, 'type%d.spe' % dtype, header(4, 3, dtype, 1) + body)
    # Old headers: frame count 0 with the rows at 34, or with 34 at -1 and
    # the rows at 664 (656 then holds the rows of all frames together).
    write(folder, 'old_rows.spe', header(6, 99, 0, 0, old_rows=5) + frames_of('H', 6, 5, 1))
    write(folder, 'old_frames.spe', header(6, 10, 0, 0, old_rows=-1, rows32=5) + frames_of('H', 6, 5, 2))


if __name__ == '__main__':
    main()
