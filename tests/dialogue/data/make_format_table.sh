#!/bin/sh
# Writes format_table.txt, the expected texts of the fixed-field number
# formats, from gfortran's edit descriptors. Run once by hand; the table is
# kept as test data.
set -e
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gfortran -O0 -o "$tmp/make_format_table" "$here/make_format_table.f90"
"$tmp/make_format_table" > "$here/format_table.txt"
echo "$(wc -l < "$here/format_table.txt") rows written to $here/format_table.txt"
