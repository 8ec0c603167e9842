#!/usr/bin/env bash
# Checks own_display.sh: programs started at the same moment each get a
# display of their own, served while the program runs and stopped after it;
# each program's exit status comes back; a server that cannot start is
# reported and the program is not run.
#   own_display_test.sh XVFB
set -u
here=$(cd "$(dirname "$0")" && pwd)
xvfb=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/own_display_test.XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Each program notes its display, whose socket must be there, and the
# server that the wrapper started beside it, then ends with its own status.
runs=8
pids=()
for i in $(seq "$runs"); do
  "$here/own_display.sh" "$xvfb" -screen 0 64x64x24 -- sh -c '
    n=${DISPLAY#:}
    server=$(ps -o pid=,comm= --ppid "$PPID" | awk "\$2 == \"Xvfb\" { print \$1 }")
    [ -S "/tmp/.X11-unix/X$n" ] && [ -n "$server" ] || exit 99
    echo "$n $server" >"$1"
    exit "$2"' sh "$folder/run$i" "$i" &
  pids+=($!)
done
for i in $(seq "$runs"); do
  wait "${pids[$((i - 1))]}"
  status=$?
  [ "$status" -eq "$i" ] || fail "run $i ended with status $status"
  [ -s "$folder/run$i" ] || fail "run $i had no display served"
done
displays=$(cat "$folder"/run* 2>/dev/null | cut -d' ' -f1 | sort -u | wc -l)
[ "$displays" -eq "$runs" ] || fail "$runs runs started at once had $displays displays: $(cat "$folder"/run*)"
for f in "$folder"/run*; do
  [ -s "$f" ] || continue
  read -r n server <"$f"
  ! kill -0 "$server" 2>/dev/null || fail "the server of :$n (process $server) still runs after its program"
done

# A server that fails: reported, the program not run, a failing status.
"$here/own_display.sh" "$xvfb" -no-such-option -- touch "$folder/ran" 2>"$folder/errors"
status=$?
[ "$status" -ne 0 ] || fail "a server that could not start gave status 0"
[ ! -e "$folder/ran" ] || fail "the program ran without its server"
grep -q "did not start" "$folder/errors" || fail "no report of the server that did not start: $(cat "$folder/errors")"

[ "$failures" -eq 0 ] && echo "own_display.sh: all checks passed"
exit $((failures > 0))
