#!/usr/bin/env python3
"""The graphical road of the 3-D line plot, whole programs side by side.

Each program given runs the road of the image processing interface with
its menus on standard input (`-com`): IMAGE PROCESSING (GENERAL), INPUT of
a powder image, DISPLAY, 3-D LINES, and the end of the input, which leaves
the program; and the same road without 3-D LINES (the floor). The image,
rings about the centre on a background of 50 with counting noise, is made
once for each size by the first program (CREATE DATA, CADD, RING (ADD
POWDER RING), POISSONIAN NOISE, OUTPUT DATA). A run's wall time, its
processor time (user and system, every thread) and its peak resident memory
are taken from the system's account of the finished process; each run
starts from an empty home directory. Programs are interleaved and the
rounds repeated; medians of the rounds are given, with the 3-D LINES step
alone (the road less its floor) and the growth from the first size to the
others, beside a plain pass over a 2048 x 2048 image timed in the same
rounds (`--plain`, a benchmark program that has BM_PlainCopy).

Run under a virtual X server, e.g.
  xvfb-run -a -s "-screen 0 1600x1200x24" python3 bench/hidden_lines_road_bench.py \\
      --program ref=OLD/talvo --program now=NEW/talvo --plain build/bench/bench/clean_image_bench
(`--pin 3` runs the programs on processor 3 alone.)
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

from display_commands_bench import plain_pass

RINGS = ("3.0", "4.9", "6.7", "8.5", "10.4", "12.1", "13.3")


def image_commands(size, path):
    centre = size / 2 + 0.5
    text = f"CREATE DATA\n{size}\n{size}\nCADD\n50\n"
    for angle in RINGS:
        text += f"RING (ADD POWDER RING)\n100\n100\n{centre}\n{centre}\n100\n0\n0\n{angle}\n800\n1.5\n"
    return text + f"POISSONIAN NOISE\nOUTPUT DATA\nTALVO STANDARD FORMAT\n{path}\nEXIT\nyes\n"


def dimension(size):
    return [] if size <= 1024 else [f"-dim{size}x{size}"]


def make_image(program, size, folder):
    path = os.path.join(folder, f"powder{size}.tvo")
    with tempfile.TemporaryDirectory() as home:
        subprocess.run([program, "-nogr", *dimension(size), "-com"], input=image_commands(size, path).encode(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=home),
                       check=True)
    if not os.path.exists(path):
        raise RuntimeError(f"no image made at {path}")
    return path


def one_run(program, size, image, lines, pin):
    """Wall and processor seconds and peak resident MB of one road."""
    road = f"IMAGE PROCESSING (GENERAL)\nINPUT\n{image}\nDISPLAY\n" + ("3-D LINES\n" if lines else "")
    command = (["taskset", "-c", pin] if pin else []) + [program, *dimension(size), "-com"]
    with tempfile.TemporaryDirectory() as home:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=home))
        process.stdin.write(road.encode())
        process.stdin.close()
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{program} ended with status {status} on the road of {size}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", action="append", required=True, help="LABEL=PATH")
    parser.add_argument("--sizes", default="1024,2048")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--pin", help="the processor the programs run on")
    parser.add_argument("--plain")
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.program]
    sizes = [int(s) for s in args.sizes.split(",")]
    results = {}  # (size, label, "floor" | "lines") -> list of (wall, cpu, MB)
    plain = []
    with tempfile.TemporaryDirectory() as folder:
        images = {size: make_image(programs[0][1], size, folder) for size in sizes}
        for _ in range(args.rounds):
            if args.plain:
                plain.append(plain_pass(args.plain))
            for size in sizes:
                for label, program in programs:
                    for kind in ("floor", "lines"):
                        run = one_run(program, size, images[size], kind == "lines", args.pin)
                        results.setdefault((size, label, kind), []).append(run)
    if plain:
        print(f"plain copy of 2048 x 2048 floats (processor time): median {statistics.median(plain):.3f} ms "
              f"over {len(plain)} rounds")
    print("size  program  road: wall s  cpu s   peak MB  | floor: wall s  peak MB | 3-D LINES: wall s  cpu s"
          "  | growth of road (step) from the first size, wall")
    step = {}
    for size in sizes:
        for label, _ in programs:
            floor = results[(size, label, "floor")]
            lines = results[(size, label, "lines")]
            median = [statistics.median(r[i] for r in lines) for i in range(3)]
            floor_median = [statistics.median(r[i] for r in floor) for i in range(3)]
            step[(size, label)] = (median[0], median[0] - floor_median[0])
            growth = ""
            if size != sizes[0]:
                road0, step0 = step[(sizes[0], label)]
                growth = f"{median[0] / road0:5.2f} ({(median[0] - floor_median[0]) / step0:5.2f})"
            print(f"{size:<5} {label:<8} {median[0]:12.3f} {median[1]:6.3f} {median[2]:9.1f}  | "
                  f"{floor_median[0]:12.3f} {floor_median[2]:8.1f} | {median[0] - floor_median[0]:15.3f} "
                  f"{median[1] - floor_median[1]:6.3f}  | {growth}")
    sys.stdout.flush()


if __name__ == "__main__":
    main()
