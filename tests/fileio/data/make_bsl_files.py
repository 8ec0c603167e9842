#!/usr/bin/env python3
"""Writes small BSL/OTOKO header and data files into the folder named on the
command line: two text lines, then an indicator line and a data-file line
for each data set; data files hold their frames one after the other."""
import os
import struct
import sys


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def header(folder, name, lines):
    write(folder, name, ("\n".join(lines) + "\n").encode("latin-1"))


def main():
    folder = sys.argv[1]
    # Data set 1: three frames of 3 x 2 big-endian unsigned shorts (frame k
    # holds 100 k + i); data set 2: one frame of 2 x 2 little-endian signed
    # shorts; data set 3: 2 x 1 little-endian reals.
    frames = b"".join(struct.pack(">6H", *[100 * k + i for i in range(6)]) for k in (1, 2, 3))
    write(folder, "B01001.BSL", frames)
    write(folder, "B01002.BSL", struct.pack("<4h", -1, 2, -3, 32767))
    write(folder, "B01003.BSL", struct.pack("<2f", 0.5, -2.25))
    header(folder, "B01000.BSL", [
        "A title line", " ",
        "# a comment before the first data set",
        "       3       2       3       0       4       0       0       0       0       0",
        "B01001.BSL",
        "#",
        "2 2 1 1 3",
        "B01002.BSL",
        "2,1,1,1,0,7,7",
        "B01003.BSL" + " " * 70,
    ])
    write(folder, "B02001.BSL", struct.pack(">2H", 0xFFFF, 1))
    header(folder, "B02000.BSL", ["t", " ", "2 1 1 0 4", "B02001.BSL"])
    # Refused headers.
    header(folder, "bad_x.BSL", ["t", " ", "x 2 1 1 0", "D.BSL"])
    header(folder, "bad_type_token.BSL", ["t", " ", "2 2 1 1", "D.BSL"])
    header(folder, "type7.BSL", ["t", " ", "2 2 1 1 7", "D.BSL"])
    header(folder, "missing_data.BSL", ["t", " ", "2 2 1 1 0", "nothing.BSL"])
    header(folder, "short_data.BSL", ["t", " ", "1000 1000 1 1 0", "B01003.BSL"])


if __name__ == "__main__":
    main()
