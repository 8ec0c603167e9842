#!/usr/bin/python3
"""Writes small Hamamatsu C4880 CCD files for the reader tests.

"IM" layout: "IM", comment length at 2, width at 4, height at 6, X and Y
offsets at 8 and 10, file type at 12 (2: 2-byte pixels, else 1-byte); the
pixels follow the 64-byte header and the comment.  Other layout: X and Y
offsets at 16 and 18, width at 20, height at 22, bits per pixel at 48,
2-byte pixels from byte 256.  Every value is least significant byte first.
Pixel (row r, column c) counted from 0 holds r * 16 + c + 1, except where
noted.
Usage: make_hamamatsu_files.py OUTPUT_FOLDER
"""
import os
import struct
import sys


def pixels(width, height, code):
    return [[r * 16 + c + 1 for c in range(width)] for r in range(height)]


def pack(rows, code):
    return b''.join(struct.pack('<' + code, v) for row in rows for v in row)


def write(folder, name, data):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def main():
    folder = sys.argv[1]
    # 2-byte "IM" file with a 50-character comment (the reader takes 128
    # header bytes, so the file is at least that long); two special values.
    rows = pixels(4, 2, 'H')
    rows[0][1] = 256
    rows[1][3] = 65535
    head = bytearray(64)
    head[0:2] = b'IM'
    struct.pack_into('<hhhhhh', head, 2, 50, 4, 2, 7, -3, 2)
    write(folder, 'im_two_byte.img', bytes(head) + b'c' * 50 + pack(rows, 'H'))
    # 1-byte "IM" file without a comment, 22 x 3.
    rows = pixels(22, 3, 'B')
    rows[1][2] = 255
    head = bytearray(64)
    head[0:2] = b'IM'
    struct.pack_into('<hhhhhh', head, 2, 0, 22, 3, 0, 0, 0)
    write(folder, 'im_one_byte.img', bytes(head) + pack(rows, 'B'))
    # Other layout, 5 x 3, 12 bits per pixel.
    head = bytearray(256)
    struct.pack_into('<hhhh', head, 16, 11, 12, 5, 3)
    struct.pack_into('<h', head, 48, 12)
    write(folder, 'plain.img', bytes(head) + pack(pixels(5, 3, 'H'), 'H'))


if __name__ == '__main__':
    main()
