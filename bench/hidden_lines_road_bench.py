#!/usr/bin/env python3
"""The graphical road of the 3-D line plot, whole programs side by side.

Each program given runs the road of the image processing interface with
its menus on standard input (`-com`): IMAGE PROCESSING (GENERAL), INPUT of
a powder image, DISPLAY, 3-D LINES, and the end of the input, which leaves
the program; and the same road without 3-D LINES (the floor). With
`--display contour` the road's display is CONTOUR PLOT of the same menu. The image,
rings about the centre on a background of 50 with counting noise, is made
once for each size by the first program (CREATE DATA, CADD, RING (ADD
POWDER RING), POISSONIAN NOISE, OUTPUT DATA). A run's wall time, its
processor time (user and system, every thread) and its peak resident memory
are taken from the system's account of the finished process; each run
starts from an empty home directory and has a virtual X server (Xvfb) of
its own, so that no run waits for the server to draw what the run before
sent. The server may still be drawing when the program has ended: the time
until it has drawn everything (its processor time no longer grows) is
given as "drawn", with the server's processor time. Programs are
interleaved and the rounds repeated; medians of the rounds are given, with
the 3-D LINES step alone (the road less its floor) and the growth from the
first size to the others, beside a plain pass over a 2048 x 2048 image
timed in the same rounds (`--plain`, a benchmark program that has
BM_PlainCopy).

  python3 bench/hidden_lines_road_bench.py --program ref=OLD/talvo --program now=NEW/talvo \\
      --plain build/bench/bench/clean_image_bench
(`--pin 3` runs the programs on processor 3 alone.)
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from contextlib import contextmanager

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


def cpu_seconds(pid):
    """User and system seconds of a process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


@contextmanager
def x_server():
    """A virtual X server of its own: its display name and process."""
    number = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X{n}-lock"))
    display = f":{number}"
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(250):
            if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.02)
        else:
            raise RuntimeError("the virtual X server did not start")
        yield display, server
    finally:
        server.terminate()
        server.wait()


def until_idle(server, start):
    """Seconds from start until the server's processor time stops growing."""
    last, changed = cpu_seconds(server.pid), time.perf_counter()
    while time.perf_counter() - changed < 0.1:
        time.sleep(0.01)
        now = cpu_seconds(server.pid)
        if now != last:
            last, changed = now, time.perf_counter()
    return changed - start


DISPLAYS = {"lines": "3-D LINES\n", "contour": "CONTOUR PLOT\n"}


def one_run(program, size, image, lines, pin, display="lines"):
    """Wall and processor seconds, peak resident MB, the seconds until the
    server has drawn everything and the server's processor seconds, of one
    road (`lines`: with its display)."""
    road = f"IMAGE PROCESSING (GENERAL)\nINPUT\n{image}\nDISPLAY\n" + (DISPLAYS[display] if lines else "")
    command = (["taskset", "-c", pin] if pin else []) + [program, *dimension(size), "-com"]
    with tempfile.TemporaryDirectory() as home, x_server() as (display, server):
        server_before = cpu_seconds(server.pid)
        start = time.perf_counter()
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=home, DISPLAY=display))
        process.stdin.write(road.encode())
        process.stdin.close()
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        drawn = max(wall, until_idle(server, start))
        server_cpu = cpu_seconds(server.pid) - server_before
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{program} ended with status {status} on the road of {size}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, drawn, server_cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", action="append", required=True, help="LABEL=PATH")
    parser.add_argument("--sizes", default="1024,2048")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--pin", help="the processor the programs run on")
    parser.add_argument("--plain")
    parser.add_argument("--display", choices=sorted(DISPLAYS), default="lines")
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.program]
    sizes = [int(s) for s in args.sizes.split(",")]
    results = {}  # (size, label, "floor" | "lines") -> list of (wall, cpu, MB, drawn, server cpu)
    plain = []
    with tempfile.TemporaryDirectory() as folder:
        images = {size: make_image(programs[0][1], size, folder) for size in sizes}
        for _ in range(args.rounds):
            if args.plain:
                plain.append(plain_pass(args.plain))
            for size in sizes:
                for label, program in programs:
                    for kind in ("floor", "lines"):
                        run = one_run(program, size, images[size], kind == "lines", args.pin, args.display)
                        results.setdefault((size, label, kind), []).append(run)
    if plain:
        print(f"plain copy of 2048 x 2048 floats (processor time): median {statistics.median(plain):.3f} ms "
              f"over {len(plain)} rounds")
    print("size  program  road: wall s  cpu s  peak MB  drawn s  server s | floor: wall s  peak MB "
          f"| {DISPLAYS[args.display].strip()}: wall s  cpu s | growth of road (step) from the first size, wall")
    step = {}
    for size in sizes:
        for label, _ in programs:
            floor = results[(size, label, "floor")]
            lines = results[(size, label, "lines")]
            median = [statistics.median(r[i] for r in lines) for i in range(5)]
            floor_median = [statistics.median(r[i] for r in floor) for i in range(5)]
            step[(size, label)] = (median[0], median[0] - floor_median[0])
            growth = ""
            if size != sizes[0]:
                road0, step0 = step[(sizes[0], label)]
                growth = f"{median[0] / road0:5.2f} ({(median[0] - floor_median[0]) / step0:5.2f})"
            print(f"{size:<5} {label:<8} {median[0]:12.3f} {median[1]:6.3f} {median[2]:8.1f} {median[3]:8.3f} "
                  f"{median[4]:9.3f} | {floor_median[0]:12.3f} {floor_median[2]:8.1f} | "
                  f"{median[0] - floor_median[0]:15.3f} {median[1] - floor_median[1]:6.3f} | {growth}")
    sys.stdout.flush()


if __name__ == "__main__":
    main()
