#!/usr/bin/env bash
# Runs every fuzzing harness of a fuzzing build for the given number of
# seconds, several at once, and writes a table of executions, coverage and
# findings.
#
# run_fuzzers.sh BUILD_FOLDER SECONDS [JOBS] [HARNESS ...]
# Corpora grow in BUILD_FOLDER/corpus/<harness> and are kept between runs;
# inputs that crashed, hung (over 1 s) or ran out of memory (over 2 GB) go
# to BUILD_FOLDER/findings.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
jobs=${3:-$(nproc)}
shift 3 || shift $#
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do
    name=$(basename "$program")
    [ "$name" = fuzz_seed_writer ] || harnesses+=("${name#fuzz_}")
  done
fi

dictionary() {
  case $1 in
    binary_reader|info_header_file) echo binary ;;
    fuji_reader|gas_detector_reader|bsl_reader) echo paired ;;
    ascii_2d_reader|text_1d_reader|jcpds_cif_reader|calibrant_dspacings|ub_matrix_file) echo text ;;
    command_options) echo options ;;
    image_readers|*_reader) echo images ;;
    native_format|mask_files|result_files) echo native ;;
    defaults_file|geometry_file|spline_file|lut_file) echo settings ;;
    *) echo macro ;;
  esac
}

# The longest input. A binary image family reads into a record of 64 x 64
# pixels, whose data take 16 KiB at four bytes a pixel: twice that leaves
# room for the header and for a file that asks for more than the record
# holds, while longer inputs would only spend the run on bytes no reader
# looks at.
max_length() {
  case $1 in
    image_readers|ascii_2d_reader|text_1d_reader|jcpds_cif_reader) echo 300000 ;;
    *_reader) echo 32768 ;;
    *) echo 300000 ;;
  esac
}

# The CBF library's parser keeps a token when it gives up on a damaged file
# (see lsan_suppressions.txt), so a leak check after each input would scan
# the whole heap after nearly every input of the harnesses that reach it.
# Those harnesses leave the check to the end of the run, where a leak that
# is not the library's own is still reported (and counted below).
leak_check_at_exit() {
  case $1 in
    cbf_reader|image_readers) return 0 ;;
    *) return 1 ;;
  esac
}

if [ ! -d "$build/corpus" ]; then
  python3 "$here/make_seeds.py" "$build/fuzz/fuzz_seed_writer" "$build/corpus"
fi
mkdir -p "$build/findings" "$build/logs"
export LSAN_OPTIONS="suppressions=$here/lsan_suppressions.txt"
# Two frames of the stack kept for each allocation, not thirty: recording
# them took a twentieth of the time of a reader's harness. A finding's full
# report comes from the regression test, which runs its kept input without
# this setting.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}malloc_context_size=2"
# The bodies write every input to a scratch file: in memory where the
# system has such a folder, so that no input waits for the disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

run_one() {
  local h=$1 leaks=1
  if leak_check_at_exit "$h"; then leaks=0; fi
  mkdir -p "$build/corpus/$h"
  "$build/fuzz/fuzz_$h" "$build/corpus/$h" -dict="$here/dict/$(dictionary "$h").dict" \
    -max_len="$(max_length "$h")" -detect_leaks=$leaks -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/$h-" -print_final_stats=1 > "$build/logs/$h.log" 2>&1 || true
}
export -f run_one dictionary max_length leak_check_at_exit
export build here seconds
printf '%s\n' "${harnesses[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

printf '%-20s %12s %8s %8s %8s\n' harness executions 'per s' edges findings | tee "$build/report.txt"
for h in "${harnesses[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$h.log" | grep -o '[0-9]*$' || echo 0)
  edges=$(grep -o 'cov: [0-9]*' "$build/logs/$h.log" | tail -1 | grep -o '[0-9]*' || echo 0)
  found=$(find "$build/findings" -name "$h-*" | wc -l)
  if leak_check_at_exit "$h" && grep -q 'ERROR: LeakSanitizer' "$build/logs/$h.log"; then found=$((found + 1)); fi
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$build/logs/$h.log" | grep -o '[0-9]*$' || echo 0)
  printf '%-20s %12s %8s %8s %8s\n' "$h" "${runs:-0}" "${rate:-0}" "${edges:-0}" "$found" | tee -a "$build/report.txt"
done
