#!/usr/bin/env python3
"""Instructions of the display commands of whole programs, side by side.

Each program given runs, under callgrind, the roads of the displays on a
powder image (rings about the centre on a background of 50 with counting
noise, made once for each size by the first program as
hidden_lines_road_bench.py makes it):
  image     keyboard: INPUT DATA of the image, PLOT DATA;
  graph     keyboard: INPUT DATA, PIXEL REGION of the middle row, PLOT DATA;
  contour   keyboard: INPUT DATA, CONTOUR PLOT;
  3-D lines the image processing interface: INPUT, DISPLAY, 3-D LINES;
  lines-print the same with PRINT of the 3-D line plot to a PostScript
            file after it (its floor is the 3-D LINES road; the page's size
            is given);
and each road's floor, the same road without its display command. The
display's instructions are the road's less its floor; machine load does not
change them. The inclusive instructions of the display's own routine are
given beside them. Each run starts from an empty home directory and has a
virtual X server of its own. A program's start and its waits for the
window vary by some 0.1 to 0.3 million instructions from run to run, which
is much of a small display's count: `--repeat N` runs each road and floor N
times and gives the medians.

  python3 bench/display_road_instructions.py --program ref=OLD/talvo --program now=NEW/talvo
(`--displays contour,lines --sizes 1024` for a part; `--keep DIR` keeps the
callgrind files for callgrind_annotate.)
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

from hidden_lines_road_bench import dimension, make_image, x_server

KEYBOARD_INPUT = "INPUT DATA\nTALVO STANDARD FORMAT\n{image}\n"
KEYBOARD_END = "EXIT\nYES\n"


def middle_row(size):
    return f"PIXEL REGION\n1\n{size // 2}\n{size}\n{size // 2}\n"


# display -> (keyboard or not, the road before the command, the command,
# the routine whose inclusive count is given)
DISPLAYS = {
    "image": (True, lambda size: "", "PLOT DATA\n", "GS_MPLOT"),
    "graph": (True, middle_row, "PLOT DATA\n", "GS_MPLOT"),
    "contour": (True, lambda size: "", "CONTOUR PLOT\n", "GS_2DCONTOUR"),
    "lines": (False, lambda size: "DISPLAY\n", "3-D LINES\n", "GS_3DLINES"),
    "lines-print": (False, lambda size: "DISPLAY\n3-D LINES\n", "PRINT\n{page}\n", "TVO_PRINT"),
}


def page_of(image):
    """The PostScript file a printing road writes."""
    return image + ".ps"


def road(display, size, image, floor):
    keyboard, before, command, _ = DISPLAYS[display]
    body = before(size) + ("" if floor else command.format(page=page_of(image)))
    if keyboard:
        return KEYBOARD_INPUT.format(image=image) + body + KEYBOARD_END
    # The end of the input leaves the interfaces and the program.
    return f"IMAGE PROCESSING (GENERAL)\nINPUT\n{image}\n" + body


def totals(path):
    with open(path) as f:
        for line in f:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    raise RuntimeError(f"no totals in {path}")


def inclusive(path, routine):
    """Inclusive instructions of the routine (by its plain name)."""
    out = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", path],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True).stdout
    pattern = re.compile(r"^\s*([\d,]+)\s.*[\s:]" + re.escape(routine) + r"\(")
    for line in out.splitlines():
        m = pattern.match(line)
        if m:
            return int(m.group(1).replace(",", ""))
    return 0


def one_run(label, program, display, size, image, floor, keep):
    keyboard = DISPLAYS[display][0]
    arguments = [*dimension(size), "-com"] + (["-key"] if keyboard else [])
    with tempfile.TemporaryDirectory() as home, x_server() as (name, _):
        out = os.path.join(keep or home, f"{label}-{display}-{size}-{'floor' if floor else 'road'}.callgrind")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", program, *arguments],
                       input=road(display, size, image, floor).encode(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=home, DISPLAY=name), check=True)
        return totals(out), (0 if floor else inclusive(out, DISPLAYS[display][3]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", action="append", required=True, help="LABEL=PATH")
    parser.add_argument("--sizes", default="1024,2048")
    parser.add_argument("--displays", default=",".join(DISPLAYS))
    parser.add_argument("--keep", help="a folder for the callgrind files")
    parser.add_argument("--repeat", type=int, default=1)
    args = parser.parse_args()
    programs = [p.split("=", 1) for p in args.program]
    sizes = [int(s) for s in args.sizes.split(",")]
    displays = args.displays.split(",")
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    print("display  size  program   road Mi   floor Mi   display Mi   routine Mi   ratio display (routine)")
    with tempfile.TemporaryDirectory() as folder:
        images = {size: make_image(programs[0][1], size, folder) for size in sizes}
        for display in displays:
            for size in sizes:
                first = None
                for label, program in programs:
                    roads = [one_run(label, program, display, size, images[size], False, args.keep)
                             for _ in range(args.repeat)]
                    floors = [one_run(label, program, display, size, images[size], True, args.keep)[0]
                              for _ in range(args.repeat)]
                    road_total = statistics.median(r[0] for r in roads)
                    routine = statistics.median(r[1] for r in roads)
                    floor_total = statistics.median(floors)
                    step = road_total - floor_total
                    ratio = ""
                    if first is None:
                        first = (step, routine)
                    elif first[0] > 0 and first[1] > 0:
                        ratio = f"{step / first[0]:6.3f} ({routine / first[1]:6.3f})"
                    page = ""
                    if os.path.exists(page_of(images[size])):
                        page = f"   page {os.path.getsize(page_of(images[size])) / 1e6:.1f} MB"
                        os.remove(page_of(images[size]))
                    print(f"{display:<8} {size:<5} {label:<8} {road_total / 1e6:9.1f} {floor_total / 1e6:10.1f} "
                          f"{step / 1e6:12.1f} {routine / 1e6:12.1f}   {ratio}{page}")
                    sys.stdout.flush()


if __name__ == "__main__":
    main()
