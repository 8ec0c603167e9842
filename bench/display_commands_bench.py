#!/usr/bin/env python3
"""Keyboard display commands and STATISTICS of whole programs, side by side.

Each program given runs the same keyboard session (`-key -com`, commands on
standard input) with a graphics window: an image made with CREATE DATA and a
wide GAUSSIAN, the display settings of a mode, then PLOT DATA (or
STATISTICS) M times, each typed once the program asks for the next command.
A command's time is from its line being sent to the next command prompt:
wall time, and processor time as the run time of all the program's threads
(/proc/PID/task/*/schedstat) over the same span. The first command of the
session and the median of the others (warm) are given; sessions of the
programs are interleaved and repeated, and medians of the sessions shown,
beside a plain pass over a 2048 x 2048 image timed in the same rounds
(`--plain`, a benchmark program that has BM_PlainCopy).

Run under a virtual X server, e.g.
  xvfb-run -a -s "-screen 0 1600x1200x24" taskset -c 2-5 python3 \\
      bench/display_commands_bench.py --program ref=OLD/talvo --program now=NEW/talvo \\
      --plain build/bench/bench/clean_image_bench
"""
import argparse
import os
import re
import statistics
import struct
import subprocess
import sys
import tempfile
import time

MODES = {
    "linear": "Z-SCALE\n\nNO\n",
    "log": "Z-SCALE\n\nYES\n",
    "temperature": "Z-SCALE\n\nNO\nCOLOUR TABLE\nTEMPERATURE\n\n",
    "grey": "Z-SCALE\n\nNO\nCOLOUR TABLE\nGREY-SCALE\n\n",
    "wheel": "Z-SCALE\n\nNO\nCOLOUR TABLE\nCOLOUR WHEEL\n\n",
    "log-zoomed": "Z-SCALE\n\nYES\nPIXEL REGION\n{x4}\n{y4}\n{x2}\n{y2}\n",
    "zoomed": "Z-SCALE\n\nNO\nPIXEL REGION\n{x4}\n{y4}\n{x2}\n{y2}\n",
    "masked": "Z-SCALE\n\nNO\nLOAD MASK\n{mask}\n",
    "statistics": "",
}


PROMPT = b"ENTER COMMAND"


def write_mask(path, width, height):
    """A mask file masking every fifth row and a block of a ninth of the
    image: 32-bit little-endian words, a header of 256 (77, 65, 83, 75,
    width, height, 1, ...), then each row's bits from its first element."""
    words = (width + 31) // 32
    header = [77, 65, 83, 75, width, height, 1] + [0] * 249
    full, empty = b"\xff\xff\xff\xff" * words, b"\0" * (4 * words)
    block = bytearray(empty)
    for x in range(width // 3, 2 * width // 3):
        block[x // 8] |= 1 << (x % 8)
    with open(path, "wb") as f:
        f.write(struct.pack("<256i", *header))
        for y in range(height):
            f.write(full if y % 5 == 0 else bytes(block) if height // 3 <= y < 2 * height // 3 else empty)


def setup(width, height, mode, home="."):
    mask = os.path.join(home, f"mask{width}x{height}.msk")
    if mode == "masked" and not os.path.exists(mask):
        write_mask(mask, width, height)
    setting = MODES[mode].format(x4=width // 4, y4=height // 4, x2=width // 2, y2=height // 2, mask=mask)
    return f"CREATE DATA\n{width}\n{height}\nGAUSSIAN\n\n\n\n\n{width / 4}\n{height / 4}\n" + setting


def cpu_ns(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


class Session:
    def __init__(self, program, width, height, home):
        self.process = subprocess.Popen(
            [program, "-key", "-com", f"-dim{width}x{height}"],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            env=dict(os.environ, HOME=home),
        )
        self.seen = b""

    def prompts(self):
        return self.seen.count(PROMPT)

    def wait_for(self, count):
        """Reads output until `count` command prompts have been seen."""
        while self.prompts() < count:
            chunk = os.read(self.process.stdout.fileno(), 1 << 16)
            if not chunk:
                raise RuntimeError("the program ended early")
            self.seen += chunk

    def send(self, text):
        self.process.stdin.write(text.encode())
        self.process.stdin.flush()

    def timed(self, line):
        """Processor and wall milliseconds of one command."""
        count = self.prompts() + 1
        cpu0, wall0 = cpu_ns(self.process.pid), time.perf_counter()
        self.send(line)
        self.wait_for(count)
        wall = time.perf_counter() - wall0
        return (cpu_ns(self.process.pid) - cpu0) / 1e6, wall * 1000

    def end(self):
        self.send("EXIT\nYES\n")
        self.process.stdin.close()
        while os.read(self.process.stdout.fileno(), 1 << 16):
            pass
        self.process.wait()


def one_session(program, width, height, mode, m, home):
    s = Session(program, width, height, home)
    text = setup(width, height, mode, home)
    s.send(text)
    # The first prompt, and one after each command of the set-up.
    s.wait_for(1 + setup_commands(text))
    command = "STATISTICS\n" if mode == "statistics" else "PLOT DATA\n"
    times = [s.timed(command) for _ in range(m)]
    s.end()
    return times


def setup_commands(text):
    """The commands the set-up types (each answer line that is a command)."""
    commands = ("CREATE DATA", "GAUSSIAN", "Z-SCALE", "COLOUR TABLE", "PIXEL REGION", "LOAD MASK")
    return sum(1 for line in text.split("\n") if line in commands)


def plain_pass(program):
    """Processor milliseconds of the plain copy."""
    out = subprocess.run(
        [program, "--benchmark_filter=BM_PlainCopy$", "--benchmark_color=false"],
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        check=True,
    ).stdout
    for line in out.splitlines():
        fields = re.sub(r"\x1b\[[0-9;]*m", " ", line).split()
        if fields and fields[0] == "BM_PlainCopy":
            return float(fields[3])  # name, real time, unit, processor time, unit
    return float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", action="append", required=True, help="LABEL=PATH")
    parser.add_argument("--sizes", default="1024x1024,2048x2048,2463x2527")
    parser.add_argument("--modes", default=",".join(MODES))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--displays", type=int, default=15, help="M")
    parser.add_argument("--plain")
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.program]
    sizes = [tuple(int(v) for v in s.split("x")) for s in args.sizes.split(",")]
    modes = args.modes.split(",")
    m = args.displays
    # results[(size, mode, label, kind)] = list of (cpu, wall) in ms
    results = {}
    plain = []
    with tempfile.TemporaryDirectory() as home:
        for _ in range(args.rounds):
            if args.plain:
                plain.append(plain_pass(args.plain))
            for width, height in sizes:
                for mode in modes:
                    for label, program in programs:
                        times = one_session(program, width, height, mode, m, home)
                        warm = tuple(statistics.median(t[i] for t in times[1:]) for i in range(2))
                        results.setdefault((width, height, mode, label, "first"), []).append(times[0])
                        results.setdefault((width, height, mode, label, "warm"), []).append(warm)
    if plain:
        print(f"plain copy of 2048 x 2048 floats (processor time): median {statistics.median(plain):.3f} ms over {len(plain)} rounds")
    labels = [label for label, _ in programs]
    print("size       mode         kind   " + "  ".join(f"{l:>17}" for l in labels) + "   ratio cpu (wall)")
    for width, height in sizes:
        for mode in modes:
            for kind in ("first", "warm"):
                cells, medians = [], []
                for label in labels:
                    values = results[(width, height, mode, label, kind)]
                    cpu = statistics.median(v[0] for v in values)
                    wall = statistics.median(v[1] for v in values)
                    medians.append((cpu, wall))
                    cells.append(f"{cpu:7.2f} ({wall:7.2f})")
                ratio = ""
                if len(medians) == 2 and medians[0][0] > 0 and medians[0][1] > 0:
                    ratio = f"{medians[1][0] / medians[0][0]:5.2f} ({medians[1][1] / medians[0][1]:5.2f})"
                print(f"{width}x{height:<6} {mode:<12} {kind:<6} " + "  ".join(cells) + "   " + ratio)
    sys.stdout.flush()


if __name__ == "__main__":
    main()
