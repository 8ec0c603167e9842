#!/usr/bin/env python3
"""Writes the small TIFF files that the TIFF reader tests read.

Each file is laid out by hand from the published TIFF 6.0 byte layout: the
8-byte header, the pixel strips, then one image file directory. Pixel values
follow the patterns that the tests compute again (see pixel()).

Run from any folder: python3 make_tiff_fixtures.py  (writes into ./tiff/)
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tiff")

WIDTH, HEIGHT = 5, 4  # an odd width: a 12-bit row ends with a spare half-byte

SHORT, LONG = 3, 4


def pixel(bits, kind, column, row):
    """Value of the pixel at column and row (both from 0, row 0 the top)."""
    n = row * WIDTH + column
    if bits == 8:
        return (n * 13 + 7) % 256
    if bits == 12:
        return (n * 211 + 5) % 4096
    if bits == 16:
        return (n * 3001 + 11) % 65536
    if kind == "float":
        return n * 0.5 - 3.25
    return n * 123457 - 1000000


def row_bytes(order, bits, kind, row):
    values = [pixel(bits, kind, c, row) for c in range(WIDTH)]
    if bits == 8:
        return bytes(values)
    if bits == 12:
        out = bytearray()
        for i in range(0, WIDTH, 2):
            a = values[i]
            b = values[i + 1] if i + 1 < WIDTH else 0
            out += bytes([a >> 4, ((a & 15) << 4) | (b >> 8), b & 255])
        return bytes(out[: (3 * WIDTH + 1) // 2])
    code = {16: "H", 32: "f" if kind == "float" else "i"}[bits]
    return struct.pack(order + code * WIDTH, *values)


def entry(order, tag, typ, count, value):
    """One 12-byte directory entry; value is bytes (left-aligned) or an int."""
    if isinstance(value, int):
        value = struct.pack(order + ("H" if typ == SHORT else "I"), value)
    return struct.pack(order + "HHI", tag, typ, count) + value.ljust(4, b"\0")


def tiff(order, bits, kind="int", rows_per_strip=None, extra=(), drop=(), ifd_offset=None, offsets=None,
         header_mark=None, strips_at=None, truncate=None):
    mark = b"II" if order == "<" else b"MM"
    strips = []
    rps = rows_per_strip or HEIGHT
    for first in range(0, HEIGHT, rps):
        strips.append(b"".join(row_bytes(order, bits, kind, r) for r in range(first, min(first + rps, HEIGHT))))
    data = bytearray()
    starts = []
    for s in strips:
        starts.append(8 + len(data))
        data += s
    if strips_at is not None:
        starts = [strips_at + (s - 8) for s in starts]
    if offsets is not None:
        starts = offsets
    if len(data) % 2:
        data += b"\0"
    ifd = 8 + len(data)
    entries = {
        256: (LONG, 1, WIDTH),
        257: (LONG, 1, HEIGHT),
        258: (SHORT, 1, bits),
        259: (SHORT, 1, 1),
        262: (SHORT, 1, 1),
        277: (SHORT, 1, 1),
    }
    if rows_per_strip:
        entries[278] = (LONG, 1, rows_per_strip)
    if bits == 32:
        entries[339] = (SHORT, 1, 3 if kind == "float" else 2)
    for tag, typ, count, value in extra:
        entries[tag] = (typ, count, value)
    for tag in drop:
        entries.pop(tag, None)
    # Strip offsets and byte counts: in the entry when one, else behind the
    # directory.
    count = len(entries) + (0 if 273 in entries else 1) + (0 if 279 in entries else 1)
    behind = ifd + 2 + 12 * count + 4
    tail = b""
    sizes = [len(s) for s in strips]
    if len(starts) == 1 and 273 not in entries:
        entries[273] = (LONG, 1, starts[0])
    elif 273 not in entries:
        entries[273] = (LONG, len(starts), behind)
        tail += struct.pack(order + "I" * len(starts), *starts)
    if len(sizes) == 1:
        entries[279] = (LONG, 1, sizes[0])
    else:
        entries[279] = (LONG, len(sizes), behind + len(tail))
        tail += struct.pack(order + "I" * len(sizes), *sizes)
    body = b"".join(entry(order, t, *entries[t]) for t in sorted(entries))
    directory = struct.pack(order + "H", len(entries)) + body + struct.pack(order + "I", 0) + tail
    head = (header_mark or mark) + struct.pack(order + "HI", 42, ifd if ifd_offset is None else ifd_offset)
    out = head + bytes(data) + directory
    return out[:truncate] if truncate else out


def write(name, content):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(content)


def main():
    os.makedirs(HERE, exist_ok=True)
    for order, tag in (("<", "ii"), (">", "mm")):
        write(f"u8_{tag}.tif", tiff(order, 8))
        write(f"u12_{tag}.tif", tiff(order, 12, rows_per_strip=3))
        write(f"u16_{tag}.tif", tiff(order, 16, rows_per_strip=3))
        write(f"i32_{tag}.tif", tiff(order, 32))
        write(f"f32_{tag}.tif", tiff(order, 32, "float", rows_per_strip=1))
    # The 32-bit reals of f32_ii.tif without SampleFormat: unsigned integers.
    write("f32_no_format_ii.tif", tiff("<", 32, "float", rows_per_strip=1, drop=(339,)))
    # RowsPerStrip 0 from a careless writer: the image is one strip.
    write("rps_zero_ii.tif", tiff("<", 16, extra=((278, LONG, 1, 0),)))

    # Damaged and unsupported files.
    write("ifd_past_end.tif", tiff("<", 8, ifd_offset=1_000_000))
    write("strips_past_end.tif", tiff("<", 16, rows_per_strip=3, strips_at=50_000))
    write("truncated.tif", tiff("<", 16, strips_at=300)[:200])
    write("few_offsets.tif", tiff("<", 8, rows_per_strip=2, offsets=[8]))
    write("huge.tif", tiff("<", 8, extra=((256, LONG, 1, 0xFFFFFFF0), (257, LONG, 1, 0xFFFFFFF0))))
    write("lzw.tif", tiff("<", 8, extra=((259, SHORT, 1, 5),)))
    write("bits_24.tif", tiff("<", 8, extra=((258, SHORT, 1, 24),)))
    write("rgb.tif", tiff("<", 8, extra=((258, SHORT, 3, 2000),)))
    write("no_width.tif", tiff("<", 8, drop=(256,)))
    write("bad_version.tif", b"II" + struct.pack("<HI", 43, 8) + bytes(40))
    write("not_tiff.tif", b"GIF89a\x05\x00" + bytes(40))
    write("empty.tif", b"")
    # More strip addresses than the reader keeps (SHORT values, 20 kbytes).
    many = tiff("<", 8)
    many_count = 10001
    ifd = len(many)
    entries = [entry("<", 256, LONG, 1, WIDTH), entry("<", 257, LONG, 1, HEIGHT), entry("<", 258, SHORT, 1, 8),
               entry("<", 273, SHORT, many_count, ifd + 2 + 12 * 3 + 4)]
    directory = struct.pack("<H", 4) + b"".join(entries) + struct.pack("<I", 0)
    many = b"II" + struct.pack("<HI", 42, ifd) + many[8:] + directory + struct.pack("<" + "H" * many_count,
                                                                                     *([8] * many_count))
    write("many_strips.tif", many)


if __name__ == "__main__":
    main()
