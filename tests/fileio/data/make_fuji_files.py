#!/usr/bin/python3
"""Writes small Fuji BAS-2000 scans for the reader tests.

A scan is a text header NAME.inf (lines: free text, free text, free text,
X pixel size in micrometres, Y pixel size, bits per pixel, pixels in X,
pixels in Y, sensitivity, latitude) and NAME.img: rows of unsigned pixels,
one byte each for 8 bits, else two bytes, most significant first.
Usage: make_fuji_files.py OUTPUT_FOLDER
"""
import os
import struct
import sys


def header(folder, name, x_size, y_size, bits, width, height, sensitivity, latitude):
    lines = ['BAS_IMAGE_FILE', 'a scan for the tests ' + 'x' * 100, 'IP-25', x_size, y_size,
             str(bits), str(width), str(height), str(sensitivity), str(latitude)]
    with open(os.path.join(folder, name), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def data(folder, name, bits, values):
    code = 'B' if bits == 8 else 'H'
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(struct.pack('>%d%s' % (len(values), code), *values))


def main():
    folder = sys.argv[1]
    # 8 bits, 4 x 2: 0, 64, 128, 255 become 1, 10, 100 and about 9646.6.
    header(folder, 'scan8.inf', '100', '50.0  ', 8, 4, 2, 4000, 4)
    data(folder, 'scan8.img', 8, [0, 64, 128, 255, 1, 2, 3, 4])
    # 16 bits, 3 x 1: 32768 becomes 40; only an upper-case data file.
    header(folder, 'scan16.inf', '200', '200', 16, 3, 1, 10000, 5)
    data(folder, 'scan16.IMG', 16, [32768, 0, 65535])
    # 12 bits, 2 x 1: the bytes 01 00 are 256; 5000 exceeds 12 bits.
    header(folder, 'scan12.inf', 'abc', '100', 12, 2, 1, 4000, 4)
    data(folder, 'scan12.img', 12, [256, 5000])


if __name__ == '__main__':
    main()
