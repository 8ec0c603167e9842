#!/usr/bin/python3
"""Writes small 2-D gas detector files for the reader tests.

A data set is a text header NAME, in which a "-1" marker line, two lines
later a "3" section line, then lines of bits per pixel, columns W, rows H
and frames F describe the image, and a binary file NAMEhm of F frames of H
rows of W values, most significant byte first, perhaps after a 512-byte
header record.  Value (frame f, row r, column c), all from 0 except f:
f * 100 + r * 10 + c.
Usage: make_gas2d_files.py OUTPUT_FOLDER
"""
import os
import struct
import sys


def header(folder, name, lines):
    with open(os.path.join(folder, name), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def frames(w, h, count, code, first=None):
    values = [f * 100 + r * 10 + c for f in range(1, count + 1) for r in range(h) for c in range(w)]
    if first is not None:
        values[0] = first
    return struct.pack('>%d%s' % (len(values), code), *values)


def description(bits, w, h, f):
    return ['-1', 'section', '3', str(bits), str(w), str(h), str(f)]


def main():
    folder = sys.argv[1]
    junk = ['run 129', '3', ' -1', 'x', '3', '-1', '3', 'y', '-1 x']
    # 3 x 2, three frames of 32 bits, no header record; the first value has
    # every bit set.  A "3" on line 2 without a marker would be a section:
    # this header's has none, so the description comes after line 9.
    header(folder, 'three', ['run 129', 'two'] + junk[2:] + description(32, 3, 2, 3))
    with open(os.path.join(folder, 'threehm'), 'wb') as f:
        f.write(frames(3, 2, 3, 'I', 0xFFFFFFFF))
    # One frame after a 512-byte header record.
    header(folder, 'one', junk[2:] + description(32, 3, 2, 1))
    with open(os.path.join(folder, 'onehm'), 'wb') as f:
        f.write(b'\xAA' * 512 + frames(3, 2, 1, 'i', -7))
    # 16 bits, 2 x 2, the section on line 2 with no marker.
    header(folder, 'short', ['run 7', '3', '16', '2', '2', '1'])
    with open(os.path.join(folder, 'shorthm'), 'wb') as f:
        f.write(frames(2, 2, 1, 'H', 0xFFFF))


if __name__ == '__main__':
    main()
