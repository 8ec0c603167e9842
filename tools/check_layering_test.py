#!/usr/bin/env python3
"""Cases for check_layering.py: small source trees that follow or break a
three-folder layering."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("check_layering.py")

README = """# x
<!-- layering begin -->
  - `low`: nothing
  - `mid`: `low`
  - `top`: `low`, `mid`
<!-- layering end -->
"""

CLEAN = {
    "src/low/a.h": "#pragma once\n",
    "src/low/CMakeLists.txt": "add_library(t_low STATIC a.cpp)\n",
    "src/mid/b.cpp": '#include "low/a.h"\n#include "mid/b.h"\n',
    "src/mid/b.h": "#pragma once\n",
    "src/mid/CMakeLists.txt": "add_library(t_mid STATIC b.cpp)\ntarget_link_libraries(t_mid PUBLIC t_low)\n",
    "src/top/c.cpp": '#include "mid/b.h"\n#include "low/a.h"\n#include <vector>\n',
    "src/top/CMakeLists.txt": "add_library(t_top STATIC c.cpp)\ntarget_link_libraries(t_top PUBLIC t_mid\n  t_low)\n",
}

# Each case: what it changes in the clean tree, and whether the check passes.
CASES = [
    ("clean tree", {}, None, True),
    ("include going up", {"src/low/a.cpp": '#include "top/c.cpp"\n'}, None, False),
    ("link going up", {"src/low/CMakeLists.txt": "add_library(t_low STATIC a.cpp)\ntarget_link_libraries(t_low PUBLIC t_mid)\n"}, None, False),
    ("folder outside the list", {"src/other/d.cpp": "int d;\n"}, None, False),
    ("list that calls a folder below it", {}, README.replace("`mid`: `low`", "`mid`: `low`, `top`"), False),
    ("include of a file that is not in src", {"src/low/e.cpp": '#include "cbflib/cbf.h"\n'}, None, True),
    ("folder of 40 sources", {f"src/low/s{i}.cpp": "int s;\n" for i in range(40)}, None, True),
    ("folder of 41 sources", {f"src/low/s{i}.cpp": "int s;\n" for i in range(41)}, None, False),
    ("41 sources grouped in folders", {f"src/low/{'g' if i % 2 else 'h'}/s{i}.cpp": "int s;\n" for i in range(41)}, None, True),
]


def run_case(changes, readme):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "README.md").write_text(readme or README)
        for name, text in {**CLEAN, **changes}.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        result = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
        return result.returncode == 0, result.stdout


def main():
    failures = 0
    for name, changes, readme, passes in CASES:
        passed, output = run_case(changes, readme)
        if passed != passes:
            failures += 1
            print(f"FAIL {name}: expected {'pass' if passes else 'failure'}\n{output}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
