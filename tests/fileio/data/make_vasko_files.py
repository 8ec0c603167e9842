#!/usr/bin/env python3
"""Writes small ".mdf" (VASKO) files into the folder named on the command
line: text headers in braces of "Key = Value;" lines, each followed by its
data in the byte order and element type the header names."""
import os
import struct
import sys


def section(lines, data, line_end="\n", pad_to=None):
    text = "{" + line_end + "".join(line + line_end for line in lines)
    if pad_to is not None:
        text += " " * (pad_to - 2 - len(text))
    return (text + "}\n").encode("latin-1") + data


def write(folder, name, *sections):
    with open(os.path.join(folder, name), "wb") as f:
        for s in sections:
            f.write(s)


def main():
    folder = sys.argv[1]
    # Two sections: big-endian signed shorts with a title, then unsigned
    # bytes with keys in lower case, blanks around the separators and
    # carriage-return line ends.
    first = section([
        "HeaderID = MH:000001:000000:000000;",
        "Image = 1;",
        "ByteOrder = HighByteFirst;",
        "DataType = SignedShort;",
        "Dim_1 = 3;",
        "Dim_2 = 2;",
        "Size = 12;",
        "Title = First Section;",
    ], struct.pack(">6h", 1, -2, 300, 4, 5, -6), pad_to=512)
    second = section([
        "  image   =   2  ;",
        "datatype = unsignedbyte ;",
        "byteorder = lowbytefirst;",
        "dim_1 = 4;",
        "DIM_2=2;",
        "size = 8;",
    ], bytes([0, 1, 2, 250, 255, 7, 8, 9]), line_end="\r\n")
    write(folder, "two.mdf", first, second)
    # One section headed by a whole block, as the graphical input's content
    # test asks of a "VASKO" file.
    write(folder, "block.mdf", section([
        "Image = 1;",
        "ByteOrder = LowByteFirst;",
        "DataType = SignedShort;",
        "Dim_1 = 3;",
        "Dim_2 = 2;",
        "Size = 12;",
    ], struct.pack("<6h", 1, -2, 300, 4, 5, -6), pad_to=1024))

    # Three images of reals whose data hold the byte "{" (251.0 is
    # 00 00 7B 43 in little-endian order): each is found by stepping over
    # the data before it by their "Size".
    brace = struct.pack("<f", 251.0)
    assert b"{" in brace
    images = [[1.5, 251.0, -2.0, 3.25], [251.0, 8.5], [-1.0, 251.0, 251.0]]
    write(folder, "braces.mdf", *[section([
        "Image = %d;" % (n + 1),
        "DataType = FloatValue;",
        "Dim_1 = %d;" % len(values),
        "Dim_2 = 1;",
        "Size = %d;" % (4 * len(values)),
    ], struct.pack("<%df" % len(values), *values)) for n, values in enumerate(images)])

    # A "Size" beyond the end of the file: the search goes on from the
    # first data byte.
    write(folder, "oversize.mdf", section([
        "Image = 1;", "DataType = FloatValue;", "Dim_1 = 2;", "Dim_2 = 1;", "Size = 100000;",
    ], struct.pack("<2f", 1.0, 2.0)), section([
        "Image = 2;", "Dim_1 = 1;", "Size = 4;",
    ], struct.pack("<f", 6.5)))

    # A section without "Size": a search past it cannot go on.
    write(folder, "nosize.mdf", section([
        "Image = 1;", "DataType = FloatValue;", "Dim_1 = 1;", "Dim_2 = 1;",
    ], struct.pack("<f", 1.5)))

    # Other element types and byte orders, one section each.
    write(folder, "int64.mdf", section([
        "Image = 1;", "ByteOrder = HighByteFirst;", "DataType = Signed64;",
        "Dim_1 = 2;", "Dim_2 = 1;", "Size = 16;",
    ], struct.pack(">2q", -5, 2 ** 33)))
    write(folder, "uint32.mdf", section([
        "Image = 1;", "DataType = UnsignedLong;", "Dim_1 = 2;", "Dim_2 = 1;",
    ], struct.pack("<2I", 7, 4000000000)))
    write(folder, "float_be.mdf", section([
        "Image = 1;", "ByteOrder = HIGHBYTEFIRST;", "DataType = REAL;",
        "Dim_1 = 2;", "Dim_2 = 1;",
    ], struct.pack(">2f", 2.5, -1.0e-3)))

    # Files that must be refused.
    write(folder, "compressed.mdf", section([
        "Image = 1;", "Compression = JPEG;", "DataType = FloatValue;",
        "Dim_1 = 1;", "Dim_2 = 1;",
    ], struct.pack("<f", 1.0)))
    write(folder, "double.mdf", section([
        "Image = 1;", "Title = Not taken;", "DataType = DoubleValue;",
        "Dim_1 = 1;", "Dim_2 = 1;",
    ], struct.pack("<d", 1.0)))
    write(folder, "short_data.mdf", section([
        "Image = 1;", "DataType = FloatValue;", "Dim_1 = 100000;", "Dim_2 = 100000;",
    ], struct.pack("<3f", 1.0, 2.0, 3.0)))
    with open(os.path.join(folder, "cut_key.mdf"), "wb") as f:
        f.write(b"{\nImage = 1;\nDataTy")
    with open(os.path.join(folder, "cut_value.mdf"), "wb") as f:
        f.write(b"{\nImage = 1;\nDataType = Flo")
    with open(os.path.join(folder, "no_brace.mdf"), "wb") as f:
        f.write(bytes(range(0, 120)))
    open(os.path.join(folder, "empty.mdf"), "wb").close()


if __name__ == "__main__":
    main()
