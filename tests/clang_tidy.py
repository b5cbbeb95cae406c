#!/usr/bin/env python3
"""clang-tidy, with the checks of .clang-tidy, over every file of ours that a
build compiles: the Linux build's compile database first, then the files only
the Windows build or the page's build compiles, each with its build's target
and system headers, which the cross compilers know and clang is told. Runs the
files in parallel and prints each warning once; exits 1 if there is any.

    tests/clang_tidy.py JOBS BUILD_DIR... [--skip BUILD_DIR...]

The builds are named by their folders, build/linux first; with --skip, the
files of the builds after it are left out (checked by an earlier run).
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OURS = re.compile(r'^(src|sim|tests|benchmarks)/')
TIDY = 'clang-tidy-14'


def compiler_of(entry):
    words = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
    return words[0]


def mingw_arguments(compiler):
    """The MinGW compiler's C++ and Windows headers, its target: clang finds neither alone.
    GCC's own intrinsics headers stay out; clang brings its own."""
    out = subprocess.run([compiler, '-x', 'c++', '-E', '-v', os.devnull], capture_output=True, text=True).stderr
    folders = out.split('#include <...> search starts here:\n', 1)[1].split('End of search list.', 1)[0].split()
    folders = [f for f in folders if not re.search(r'/lib/gcc/[^/]+/[^/]+/include(-fixed)?$', f)]
    return ['--extra-arg-before=--target=x86_64-w64-mingw32'] + ['--extra-arg=-isystem' + f for f in folders]


def emscripten_arguments(compiler):
    """emscripten's target, system root and definitions, as its driver hands them to clang."""
    out = subprocess.run([compiler, '-x', 'c++', '-E', '-v', os.devnull], capture_output=True, text=True).stderr
    line = next(line for line in out.splitlines() if '-target' in line and 'clang' in line)
    words = shlex.split(line)
    arguments = ['--extra-arg-before=--target=' + words[words.index('-target') + 1]]
    # -iwithsysroot: the compat headers (xlocale.h, which libc++'s <locale> needs there).
    arguments += ['--extra-arg=' + w for w in words if w.startswith(('--sysroot=', '-D', '-iwithsysroot'))]
    return arguments + ['--extra-arg=-fwasm-exceptions']


def target_arguments(compiler):
    name = os.path.basename(compiler)
    if 'mingw32' in name:
        return mingw_arguments(compiler)
    if name.startswith('em++'):
        return emscripten_arguments(compiler)
    return []


def files_of(build):
    for entry in json.load(open(os.path.join(build, 'compile_commands.json'))):
        yield os.path.relpath(os.path.join(entry['directory'], entry['file']), ROOT)


def jobs_of(build_dirs, skipped_dirs):
    seen = {path for build in skipped_dirs for path in files_of(build)}
    for build in build_dirs:
        entries = json.load(open(os.path.join(build, 'compile_commands.json')))
        files = []
        for entry in entries:
            path = os.path.relpath(os.path.join(entry['directory'], entry['file']), ROOT)
            if OURS.match(path) and path not in seen:
                seen.add(path)
                files.append(path)
        if files:
            arguments = target_arguments(compiler_of(entries[0]))
            for path in files:
                yield [TIDY, '--quiet', '-p', build] + arguments + [path]


def run(command):
    done = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
    return done.returncode, done.stdout


def main():
    jobs = int(sys.argv[1])
    builds = sys.argv[2:]
    skipped = builds[builds.index('--skip') + 1:] if '--skip' in builds else []
    builds = builds[:len(builds) - len(skipped) - (1 if skipped else 0)]
    commands = list(jobs_of(builds, skipped))
    failed = False
    shown = set()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for status, out in pool.map(run, commands):
            failed = failed or status != 0
            # A warning in a header comes once for every file that includes it.
            for warning in re.split(r'\n(?=\S+:\d+:\d+: )', out.strip()):
                if warning and warning not in shown:
                    shown.add(warning)
                    print(warning)
    print(f'clang-tidy: {len(commands)} files, ' + ('warnings above' if failed else 'no warning'))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
