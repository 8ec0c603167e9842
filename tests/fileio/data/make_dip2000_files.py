#!/usr/bin/python3
"""Writes small DIP-2000 image-plate files for the reader tests.

A DIP-2000 file is records of 5000 bytes, record j being image row j of 2500
signed 2-byte values; the full scan has 2500 records, these files only the
first few.  The values are in the writing machine's byte order.
Value (row j, column i), both from 1: j * 100 + i, except 1000, -1 and
-32768 in columns 1 to 3 of row 1.
Usage: make_dip2000_files.py OUTPUT_FOLDER
"""
import os
import struct
import sys


def rows(count):
    out = []
    for j in range(1, count + 1):
        row = [j * 100 + i for i in range(1, 2501)]
        if j == 1:
            row[0:3] = [1000, -1, -32768]
        out.append(row)
    return out


def write(folder, name, order, count):
    with open(os.path.join(folder, name), 'wb') as f:
        for row in rows(count):
            f.write(struct.pack(order + '2500h', *row))


def main():
    folder = sys.argv[1]
    native = '<' if sys.byteorder == 'little' else '>'
    other = '>' if native == '<' else '<'
    write(folder, 'native.dip', native, 3)
    write(folder, 'swapped.dip', other, 3)
    # One record of the bytes 01 02 repeated.
    with open(os.path.join(folder, 'bytes.dip'), 'wb') as f:
        f.write(b'\x01\x02' * 2500)


if __name__ == '__main__':
    main()
