#!/usr/bin/env python3
"""Writes small JCPDS version 4 card files into the folder named on the
command line: keyword lines of the published layout, some good cards and
some damaged ones."""
import os
import sys


def card(folder, name, lines, line_end="\n"):
    with open(os.path.join(folder, name), "w", newline="") as f:
        f.write(line_end.join(lines) + line_end)


def main():
    folder = sys.argv[1]
    card(folder, "gold.jcpds", [
        "VERSION: 4",
        "COMMENT: Gold, lower-case crystal system and keyword",
        "SYMMETRY: cubic",
        "A: 4.0",
        "a: 9.0",
        "K0: 167.0",
        "K0P: 5.5",
        "DIHKL: 2.355 100 1 1 1",
        "",
        "DIHKL: 2.039 52 2 0 0",
        "DIHKL:\t1.442, 32, 2, 2, 0",
    ], line_end="\r\n")
    card(folder, "zinc.jcpds", [
        "VERSION: 4", "SYMMETRY: HEXAGONAL", "A: 3.0", "C: 5.0", "VOLUME: 1.0", "K0: 100.0",
        "DIHKL: 2.47 53 1 0 0",
    ])
    card(folder, "many_lines.jcpds", ["SYMMETRY: CUBIC", "A: 3.0"] +
         ["DIHKL: 1.0 %d %d 0 0" % (i, i) for i in range(1, 56)])
    card(folder, "mono.jcpds", ["SYMMETRY: MONOCLINIC", "A: 2.0", "B: 3.0", "C: 4.0", "BETA: 100.0"])
    card(folder, "rhombo.jcpds", ["SYMMETRY: RHOMBOHEDRAL", "A: 5.0", "ALPHA: 60", "BETA: 60", "GAMMA: 60"])
    card(folder, "tric.jcpds", ["SYMMETRY: TRICLINIC", "A: 2.0", "B: 3.0", "C: 4.0",
                                "ALPHA: 90", "BETA: 90", "GAMMA: 90", "DIHKL: 1.0 10 1 0 0"])
    card(folder, "nosym.jcpds", ["A: 2.0", "B: 3.0", "C: 4.0"])

    # Damaged cards.
    card(folder, "bad_index.jcpds", ["SYMMETRY: CUBIC", "A: 4.0", "DIHKL: 2.355 100 1 1 1",
                                     "DIHKL: 2.039 52 1.5 0 0", "DIHKL: 1.442 32 2 2 0"])
    card(folder, "bad_cell.jcpds", ["SYMMETRY: CUBIC", "A: four"])
    card(folder, "bad_k0.jcpds", ["SYMMETRY: CUBIC", "A: 4.0", "K0: 1.6.7"])
    card(folder, "bad_symmetry.jcpds", ["SYMMETRY: CUBOID", "A: 4.0"])
    with open(os.path.join(folder, "truncated.jcpds"), "w") as f:
        f.write("SYMMETRY: CUBIC\nA: 4.0\nDIHKL: 2.355 100 1 1 1\nDIHKL: 2.039 52")
    with open(os.path.join(folder, "random.jcpds"), "wb") as f:
        f.write(bytes([0x00, 0xff, 0x41, 0x3a, 0x20, 0x80, 0x0a, 0x53, 0x59, 0x4d]) * 30)


if __name__ == "__main__":
    main()
