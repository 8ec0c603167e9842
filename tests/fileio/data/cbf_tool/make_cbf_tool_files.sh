#!/bin/sh
# Writes the CBF files in this folder with the CBF library's own tools
# (Debian package cbflib-bin), which name the frame category
# "_diffrn_frame_data":
#   frame_packed.cbf       img2cif from a 5 x 4 ADSC image, packed compression
#   frame_byte_offset.cbf  cif2cbf of that file, byte-offset compression
#   frame_canonical.cbf    cif2cbf of that file, canonical compression
#   flat_packed.cbf        img2cif from a 200 x 200 ADSC image of 100
#                          throughout, packed compression
# The 5 x 4 ADSC input holds 20 unsigned 2-byte pixels, value
# n = (37 n + 5) mod 65000 for n = 0 .. 19 in file order; the tool writes
# them as an image 4 elements wide and 5 high, in the same order.
# Run from any folder: sh make_cbf_tool_files.sh
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 - "$WORK" <<'PY'
import struct, sys
def adsc(name, nx, ny, values):
    header = ("{\nHEADER_BYTES=512;\nDIM=2;\nBYTE_ORDER=little_endian;\nTYPE=unsigned_short;\n"
              "SIZE1=%d;\nSIZE2=%d;\nPIXEL_SIZE=0.1;\nDISTANCE=100.0;\nWAVELENGTH=1.0;\n}\n" % (nx, ny))
    with open(sys.argv[1] + "/" + name, "wb") as f:
        f.write(header.encode().ljust(512, b" "))
        f.write(struct.pack("<%dH" % (nx * ny), *values))
adsc("small.img", 5, 4, [(37 * n + 5) % 65000 for n in range(20)])
adsc("flat.img", 200, 200, [100] * 40000)
PY
img2cif -i "$WORK/small.img" -o "$HERE/frame_packed.cbf" -e none -c packed > /dev/null 2>&1
cif2cbf -i "$HERE/frame_packed.cbf" -o "$HERE/frame_byte_offset.cbf" -e none -c byte_offset -m headers > /dev/null 2>&1
cif2cbf -i "$HERE/frame_packed.cbf" -o "$HERE/frame_canonical.cbf" -e none -c canonical -m headers > /dev/null 2>&1
img2cif -i "$WORK/flat.img" -o "$HERE/flat_packed.cbf" -e none -c packed > /dev/null 2>&1
