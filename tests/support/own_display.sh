#!/usr/bin/env bash
# Runs a test program under a virtual X server of its own.
#   own_display.sh SERVER [SERVER OPTION...] -- PROGRAM [ARGUMENT...]
# The server chooses a free display number itself and writes it on a pipe
# once it accepts connections (-displayfd): any number of these can start at
# the same moment, on this machine, without two taking one display. The
# program runs with DISPLAY set to it; the server is stopped when the program
# ends, and the program's exit status is returned.
set -u

server=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  server+=("$1")
  shift
done
if [ $# -lt 2 ] || [ ${#server[@]} -eq 0 ]; then
  echo "usage: $0 SERVER [SERVER OPTION...] -- PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
shift

folder=$(mktemp -d "${TMPDIR:-/tmp}/own_display.XXXXXX") || exit 1
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$folder"
}
trap stop_server EXIT

mkfifo "$folder/number" || exit 1
"${server[@]}" -displayfd 3 -nolisten tcp 3>"$folder/number" >"$folder/server.log" 2>&1 </dev/null &
server_pid=$!
# The number comes once the server is ready; a server that fails closes the
# pipe without one.
number=
read -r -t 60 number <"$folder/number"
case "$number" in
  '' | *[!0-9]*)
    echo "$0: the virtual X server did not start:" >&2
    cat "$folder/server.log" >&2
    exit 1
    ;;
esac

DISPLAY=":$number" "$@"
