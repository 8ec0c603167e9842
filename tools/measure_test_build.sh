#!/usr/bin/env bash
# Measures what `make test` costs a newcomer: a fresh clone of the given
# commit (default HEAD), no compiler cache, from the first cmake to the last
# test. Prints wall time, user and system CPU time and the longest tests.
#   tools/measure_test_build.sh [COMMIT] [JOBS]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
jobs=${2:-$(nproc)}
work=$(mktemp -d /tmp/talvo-measure.XXXXXX)
trap 'rm -rf "$work"' EXIT
git clone -q "$repo" "$work/src"
git -C "$work/src" checkout -q "$commit"
# Packages first, so that their installation is not counted.
make -C "$work/src" deps >/dev/null
cd "$work/src"
export CCACHE_DISABLE=1
TIMEFORMAT='wall %R s, user %U s, system %S s'
log="$work/make-test.log"
{ time make test JOBS="$jobs" >"$log" 2>&1; } 2>"$work/time.txt" || { tail -40 "$log"; exit 1; }
echo "commit $(git rev-parse --short HEAD), $jobs jobs, $(nproc) processors"
cat "$work/time.txt"
awk '{ for (i = 1; i <= NF; i++) if ($i == "user" || $i == "system") { v = $(i + 1); sub(/,/, "", v); s += v } }
     END { printf "CPU %.1f minutes\n", s / 60 }' "$work/time.txt"
grep -E 'tests passed|Total Test time' "$log"
echo "longest tests:"
grep -E '^ *[0-9]+/[0-9]+ Test' "$log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' | sort -rn | head -5
