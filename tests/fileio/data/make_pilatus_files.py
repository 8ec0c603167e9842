#!/usr/bin/env python3
"""Writes the pixel-array detector test files into the folder named by the
first argument, from the published layout: a text header of "#" lines and
MIME lines, the binary start marker 0C 1A 04 D5, then the pixels as
byte-offset differences (one signed byte; 0x80 then a 16-bit difference;
0x80, 0x8000 then a 32-bit difference; little-endian). Beside each image a
.raw file holds the pixel values as little-endian 32-bit integers."""

import base64
import hashlib
import struct
import sys
from pathlib import Path


def byte_offset(values):
    out = bytearray()
    previous = 0
    for v in values:
        # The detector's running value is a 32-bit counter: steps wrap.
        d = (v - previous + 2**31) % 2**32 - 2**31
        if -127 <= d <= 127:
            out += struct.pack('<b', d)
        elif -32767 <= d <= 32767:
            out += b'\x80' + struct.pack('<h', d)
        else:
            out += b'\x80' + struct.pack('<h', -32768) + struct.pack('<i', d)
        previous = v
    return bytes(out)


def pilatus_file(nx, ny, data, extra_header=(), sizes=True):
    md5 = base64.b64encode(hashlib.md5(data).digest()).decode()
    lines = [
        '###CBF: VERSION 1.5, CBFlib v0.7.8 - PILATUS detectors',
        '',
        'data_test_image',
        '',
        '_array_data.header_convention "PILATUS_1.2"',
        '_array_data.header_contents',
        ';',
        '# Detector: PILATUS 300K, S/N 3-0101, test',
        '# Pixel_size 172e-6 m x 172e-6 m',
        '# Wavelength 1.0332 A',
        '# Detector_Distance 0.25000 m',
        *extra_header,
        ';',
        '',
        '_array_data.data',
        ';',
        '--CIF-BINARY-FORMAT-SECTION--',
        'Content-Type: application/octet-stream;',
        '     conversions="x-CBF_BYTE_OFFSET"',
        'Content-Transfer-Encoding: BINARY',
        'X-Binary-Size: %d' % len(data),
        'X-Binary-ID: 1',
        'X-Binary-Element-Type: "signed 32-bit integer"',
        'X-Binary-Element-Byte-Order: LITTLE_ENDIAN',
        'Content-MD5: ' + md5,
        'X-Binary-Number-of-Elements: %d' % (nx * ny),
    ]
    if sizes:
        lines += ['X-Binary-Size-Fastest-Dimension: %d' % nx,
                  'X-Binary-Size-Second-Dimension: %d' % ny]
    lines += ['X-Binary-Size-Padding: 4095', '']
    head = ('\r\n'.join(lines) + '\r\n').encode('ascii')
    tail = b'\x00' * 4095 + b'\r\n--CIF-BINARY-FORMAT-SECTION----\r\n;\r\n\r\n'
    return head + b'\x0c\x1a\x04\xd5' + data + tail


def raw(values):
    return struct.pack('<%di' % len(values), *values)


def small_values(nx, ny):
    """Small steps, 16-bit and 32-bit steps, negative values and the
    largest and smallest 32-bit values."""
    values = []
    seed = 12345
    for k in range(nx * ny):
        seed = (seed * 1103515245 + 12345) % 2147483648
        kind = k % 11
        if kind == 3:
            v = 20000 + seed % 10000
        elif kind == 7:
            v = -(seed % 3000000)
        elif kind == 9:
            v = 2147483647 if k % 2 else -2147483647
        else:
            v = seed % 200
        values.append(v)
    return values


def large_values(count):
    """Mostly 16-bit steps, so that the compressed image passes a megabyte."""
    values = []
    for k in range(count):
        if k % 97 == 0:
            values.append(5000000 + k)
        else:
            values.append((k * 7919) % 30000)
    return values


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)

    nx, ny = 487, 195
    values = small_values(nx, ny)
    data = byte_offset(values)
    (out / 'pilatus_small.cbf').write_bytes(pilatus_file(nx, ny, data))
    (out / 'pilatus_small.raw').write_bytes(raw(values))

    # A file cut inside the image: the last rows are missing.
    whole = pilatus_file(nx, ny, data)
    cut = whole.index(b'\x0c\x1a\x04\xd5') + 4 + len(data) // 2
    (out / 'pilatus_truncated.cbf').write_bytes(whole[:cut])

    # A file whose last difference is cut inside its 32-bit escape.
    end = byte_offset([0, 0, 5000000])
    cut_file = pilatus_file(3, 1, end)
    marker = cut_file.index(b'\x0c\x1a\x04\xd5') + 4
    (out / 'pilatus_cut_escape.cbf').write_bytes(cut_file[:marker + len(end) - 2])

    # Compressed data longer than the reader's one-megabyte buffer.
    lx, ly = 700, 600
    big = large_values(lx * ly)
    (out / 'pilatus_large.cbf').write_bytes(pilatus_file(lx, ly, byte_offset(big)))
    (out / 'pilatus_large.raw').write_bytes(raw(big))

    # Binary sections (X-Binary-Size) that hold fewer elements than the
    # header's sizes give, followed by the padding of zeros: 192 of the
    # 16 x 24 elements; 380000 of the 700 x 600, the section ending beyond
    # the reader's first megabyte; 192 of 384 with no padding after the
    # section, the file ending with it.
    ramp = byte_offset(list(range(192)))
    (out / 'pilatus_short_section.cbf').write_bytes(pilatus_file(16, 24, ramp))
    (out / 'pilatus_large_short_section.cbf').write_bytes(pilatus_file(lx, ly, byte_offset(big[:380000])))
    unpadded = pilatus_file(16, 24, ramp)
    (out / 'pilatus_short_section_unpadded.cbf').write_bytes(unpadded[:unpadded.index(b'\x0c\x1a\x04\xd5') + 4 + 192])

    # A header whose sizes are far beyond any data array.
    tiny = byte_offset([1, 2, 3, 4])
    huge = pilatus_file(2, 2, tiny).replace(b'Fastest-Dimension: 2', b'Fastest-Dimension: 100000')
    (out / 'pilatus_huge.cbf').write_bytes(huge)
    (out / 'pilatus_nosize.cbf').write_bytes(pilatus_file(2, 2, tiny, sizes=False))
    no_marker = pilatus_file(2, 2, tiny).replace(b'\x0c\x1a\x04\xd5', b'\x0c\x1a\x04\x00')
    (out / 'pilatus_nomarker.cbf').write_bytes(no_marker)


if __name__ == '__main__':
    main()
