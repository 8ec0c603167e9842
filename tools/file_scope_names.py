#!/usr/bin/env python3
"""Lists the names that two sources of one library both define at file level.

The libraries compile their sources several to a translation unit, so a
name defined at file level (in the unnamed namespace, or static) is seen by
the sources after it in its batch. Where two files define the same name
with the same type the build stops; where they define functions of one name
with different parameters, a call in the later file could silently take the
earlier file's function. This script finds both kinds before they meet.

  tools/file_scope_names.py BUILD_DIR

BUILD_DIR is a build made with each source its own translation unit and
every file-level function kept, for example:

  cmake -S . -B build/names -G Ninja -DTALVO_TESTS=OFF -DTALVO_LIBRARY_BATCH=1 \
        -DCMAKE_BUILD_TYPE=Debug \
        "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -fkeep-inline-functions -fkeep-static-functions"
  cmake --build build/names -- -k 0

(the program's own link fails with these options; the libraries' objects
are what is read).

Exit status 1 when a name is found in two sources of one library.
"""
import collections
import pathlib
import re
import subprocess
import sys


def without_template_arguments(text):
    out, depth = [], 0
    for ch in text:
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def file_level_names(obj):
    """The names an object file defines in the unnamed namespace or static."""
    listing = subprocess.run(['nm', '--defined-only', str(obj)], capture_output=True,
                             text=True, check=True).stdout
    mangled = [f[2] for f in (line.split() for line in listing.splitlines())
               if len(f) == 3 and f[1] in 'tbdr' and f[2].startswith('_Z')
               and ('_GLOBAL__N_1' in f[2] or f[2].startswith('_ZL'))]
    if not mangled:
        return set()
    plain = subprocess.run(['c++filt'], input='\n'.join(mangled), capture_output=True,
                           text=True, check=True).stdout.splitlines()
    names = set()
    for symbol in plain:
        if symbol.startswith(('guard variable', 'typeinfo', 'vtable', 'std::')) or 'lambda' in symbol:
            continue
        symbol = without_template_arguments(symbol.replace('(anonymous namespace)', 'ANON'))
        head = symbol.split('(')[0].split()
        if not head:
            continue
        name = head[-1]
        if ('ANON' not in name and '::' in name) or name.startswith('_') or name == 'decltype':
            continue  # a member, a named namespace's, or the system headers' own
        # One file's helper in talvo's unnamed namespace and another's in
        # the global one still meet under "using namespace talvo".
        names.add(re.sub(r'^(talvo::)?ANON::', '', name))
    return names


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1])
    libraries = collections.defaultdict(list)
    for obj in sorted(build.glob('src/**/*.o')):
        match = re.search(r'CMakeFiles/([^/]+)\.dir/', str(obj))
        if match and '/Unity/' not in str(obj):
            libraries[match.group(1)].append(obj)
    found = 0
    for library, objects in sorted(libraries.items()):
        where = collections.defaultdict(list)
        for obj in objects:
            for name in file_level_names(obj):
                where[name].append(obj.name.removesuffix('.o'))
        for name, sources in sorted(where.items()):
            if len(sources) > 1:
                found += 1
                print(f'{library}: {name}: {", ".join(sources)}')
    sys.exit(1 if found else 0)


if __name__ == '__main__':
    main()
