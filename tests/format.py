#!/usr/bin/env python3
"""The tree's layout: .clang-format over the C++ and .editorconfig over every
file (its character set, line ends, final newline, blanks at line ends and
tabs in indents). With --check it changes nothing and names each file out of
format, exiting 1; without, it rewrites those files (a tab in an indent or a
file that is not UTF-8 it only names: those take a person).

    tests/format.py [--check] [JOBS]
"""
import concurrent.futures
import os
import re
import subprocess
import sys

import editorconfig

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLANG_FORMAT = 'clang-format-14'
CPP = re.compile(r'\.(cpp|h)$|^tests/windows/visual_cpp_standin/[^/.]+$')


def tree_files():
    """Every file git tracks, and every new one it would: not what .gitignore leaves out."""
    out = subprocess.run(['git', 'ls-files', '-z', '--cached', '--others', '--exclude-standard'], cwd=ROOT,
                         capture_output=True, check=True).stdout
    return sorted({name for name in out.decode().split('\0') if name and os.path.isfile(os.path.join(ROOT, name))})


def laid_out(path, data):
    """The file as .editorconfig has it, and what it cannot mend by itself."""
    rules = editorconfig.get_properties(os.path.join(ROOT, path))
    problems = []
    if b'\0' in data and rules.get('charset') is None:
        return data, problems  # bytes, not text
    if rules.get('charset') == 'utf-8':
        try:
            data.decode('utf-8')
        except UnicodeDecodeError as error:
            problems.append(f'not UTF-8 at byte {error.start}')
            return data, problems
        if data.startswith(b'\xef\xbb\xbf'):
            data = data[3:]
    if rules.get('end_of_line') == 'lf':
        data = data.replace(b'\r\n', b'\n')
    if rules.get('trim_trailing_whitespace') == 'true':
        data = re.sub(rb'[ \t]+$', b'', data, flags=re.M)
    if rules.get('insert_final_newline') == 'true' and data and not data.endswith(b'\n'):
        data += b'\n'
    if rules.get('indent_style') == 'space':
        for number, line in enumerate(data.split(b'\n'), 1):
            if re.match(rb'^ *\t', line):
                problems.append(f'line {number} indents with a tab')
                break
    return data, problems


def formatted(path):
    """(path, the file's bytes, the bytes in format, what needs a person)."""
    with open(os.path.join(ROOT, path), 'rb') as file:
        data = file.read()
    wanted, problems = laid_out(path, data)
    if CPP.search(path):
        wanted = subprocess.run([CLANG_FORMAT, '--style=file', '--assume-filename=' + path], cwd=ROOT,
                                input=wanted, capture_output=True, check=True).stdout
    return path, data, wanted, problems


def main():
    arguments = sys.argv[1:]
    check = '--check' in arguments
    arguments = [a for a in arguments if a != '--check']
    jobs = int(arguments[0]) if arguments else os.cpu_count() or 2
    failed = False
    files = tree_files()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for path, data, wanted, problems in pool.map(formatted, files):
            for problem in problems:
                print(f'{path}: {problem}')
                failed = True
            if wanted == data:
                continue
            if check:
                tool = 'clang-format or .editorconfig' if CPP.search(path) else '.editorconfig'
                print(f'{path}: out of format ({tool}); ./dev format rewrites it')
                failed = True
            else:
                with open(os.path.join(ROOT, path), 'wb') as file:
                    file.write(wanted)
                print(f'{path}: rewritten')
    if check and not failed:
        print(f'format: {len(files)} files, each in format')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
