#!/usr/bin/python3
"""Checks that the manual (README.md and docs/*.md) says what is true of the
tree it stands in and of its build:

- every relative link leads to a file or folder, and a #heading in it to a
  heading of the page it names;
- every path in backticks that starts with a top-level folder or file of the
  repository (`host/frame_step.h`, `tools/web/`, `CMakeLists.txt`) exists in
  the source folder, and every one that starts with build/linux/ exists in the
  build; a word in capitals stands for any name (`scripts/sets/SET.packages`:
  some file must match it), and a path with any other placeholder in it
  (<program>, $x, *, ...) is a pattern and not checked;
- every code block that follows a line <!-- runnable --> (or
  <!-- runnable in FOLDER -->, FOLDER relative to the source folder) runs with
  bash as written and ends with code 0. Each runs in a scratch folder of its
  own that stands for the source folder: build/linux leads to the build, docs/
  is a copy (the gallery's command writes there), the rest leads to the
  source. Finding no runnable block at all is a failure too: the marks must
  not be lost.

usage: check_manual.py SOURCE_DIR BUILD_DIR [--no-run]
Exit code 0 when all holds, 1 when something does not (each fault on a line
of its own), 2 on bad input.
"""
import os
import glob
import re
import shutil
import subprocess
import sys
import tempfile

LINK = re.compile(r'!?\[[^\]]*\]\(([^)\s]+)\)')
CODE_SPAN = re.compile(r'`([^`\n]+)`')
RUNNABLE = re.compile(r'^<!-- runnable(?: in (\S+))? -->$')
PATH_CHARACTERS = re.compile(r'^[A-Za-z0-9_.@+/-]+$')
CAPITALS = re.compile(r'(?<![A-Za-z])[A-Z]{2,}(?![A-Za-z])')
HEADING = re.compile(r'^(#{1,6}) (.*)$')
RUN_TIMEOUT_SECONDS = 900


def pages_of(source_dir):
    docs = os.path.join(source_dir, 'docs')
    pages = [os.path.join(source_dir, 'README.md')]
    pages += sorted(os.path.join(docs, name) for name in os.listdir(docs) if name.endswith('.md'))
    return pages


def split_code(text):
    """The page's lines, each with whether it lies in a code block (indented
    by four spaces after a blank line or a code line, or fenced)."""
    lines = text.split('\n')
    marked = []
    fenced = False
    previous_blank_or_code = True
    for line in lines:
        if line.startswith('```'):
            fenced = not fenced
            marked.append((line, True))
            continue
        indented = line.startswith('    ') and previous_blank_or_code
        in_code = fenced or indented
        marked.append((line, in_code))
        previous_blank_or_code = line.strip() == '' or in_code
    return marked


def anchor_of(heading):
    """The anchor a heading gets: lower case, punctuation dropped but for
    hyphens, spaces turned into hyphens."""
    text = re.sub(r'[`*_]', '', heading.strip().lower())
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def anchors_of(path):
    anchors = set()
    for line, in_code in split_code(open(path, encoding='utf-8').read()):
        match = HEADING.match(line)
        if match and not in_code:
            anchor = anchor_of(match.group(2))
            # A repeated heading gets -1, -2, ... after it.
            suffix, candidate = 0, anchor
            while candidate in anchors:
                suffix += 1
                candidate = f'{anchor}-{suffix}'
            anchors.add(candidate)
    return anchors


def check_links(page, marked, faults):
    for number, (line, in_code) in enumerate(marked, 1):
        if in_code:
            continue
        for target in LINK.findall(line):
            if re.match(r'^[a-z]+:', target):
                continue  # an address on the web, not a file of ours
            file_part, _, anchor = target.partition('#')
            path = os.path.normpath(os.path.join(os.path.dirname(page), file_part)) if file_part else page
            if not os.path.exists(path):
                faults.append(f'{page}:{number}: link to a missing file: {target}')
            elif anchor and path.endswith('.md') and anchor not in anchors_of(path):
                faults.append(f'{page}:{number}: link to a missing heading: {target}')


def repository_tops(source_dir):
    return {name for name in os.listdir(source_dir)
            if not name.startswith('.') and name != 'build'}


def check_paths(page, marked, source_dir, build_dir, faults):
    tops = repository_tops(source_dir)
    for number, (line, in_code) in enumerate(marked, 1):
        if in_code:
            continue
        for span in CODE_SPAN.findall(line):
            if not PATH_CHARACTERS.match(span):
                continue  # a command line, or a path with a placeholder
            if span.startswith('build/linux/'):
                top, inside = build_dir, span[len('build/linux/'):]
            elif span.split('/')[0] in tops and (
                    '/' in span or os.path.isfile(os.path.join(source_dir, span))):
                top, inside = source_dir, span
            else:
                continue
            pattern = os.path.join(glob.escape(top), CAPITALS.sub('*', glob.escape(inside)))
            if not glob.glob(pattern):
                faults.append(f'{page}:{number}: names a missing path: {span}')


def runnable_blocks(page, marked):
    """(line number, folder, script) for each code block after a mark."""
    blocks = []
    number = 0
    while number < len(marked):
        match = RUNNABLE.match(marked[number][0].strip())
        number += 1
        if not match:
            continue
        while number < len(marked) and marked[number][0].strip() == '':
            number += 1
        start = number
        body = []
        fenced = number < len(marked) and marked[number][0].startswith('```')
        if fenced:
            number += 1
            while number < len(marked) and not marked[number][0].startswith('```'):
                body.append(marked[number][0])
                number += 1
            number += 1
        else:
            while number < len(marked) and (marked[number][1] or marked[number][0].strip() == ''):
                if marked[number][0].strip() == '' and not (
                        number + 1 < len(marked) and marked[number + 1][1]):
                    break
                body.append(marked[number][0][4:])
                number += 1
        blocks.append((start + 1, match.group(1) or '.', '\n'.join(body).strip('\n')))
    return blocks


def scratch_source(source_dir, build_dir):
    """A folder that stands for the source folder: build/linux leads to the
    build, docs/ is a copy, every other top-level entry leads to the source."""
    scratch = tempfile.mkdtemp(prefix='manual-')
    for name in os.listdir(source_dir):
        if name in ('build', 'docs', '.git'):
            continue
        os.symlink(os.path.join(source_dir, name), os.path.join(scratch, name))
    shutil.copytree(os.path.join(source_dir, 'docs'), os.path.join(scratch, 'docs'))
    os.makedirs(os.path.join(scratch, 'build'))
    os.symlink(build_dir, os.path.join(scratch, 'build', 'linux'))
    return scratch


def run_block(page, line, folder, script, source_dir, build_dir, faults):
    if not script:
        faults.append(f'{page}:{line}: a runnable mark with no code block after it')
        return
    scratch = scratch_source(source_dir, build_dir)
    try:
        print(f'--- {os.path.relpath(page, source_dir)}:{line} (in {folder})\n{script}', flush=True)
        try:
            result = subprocess.run(['bash', '-e', '-o', 'pipefail', '-c', script],
                                    cwd=os.path.join(scratch, folder), stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    timeout=RUN_TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            faults.append(f'{page}:{line}: did not end within {RUN_TIMEOUT_SECONDS} s')
            return
        output = result.stdout.decode(errors='replace')
        print(output[-3000:], flush=True)
        if result.returncode != 0:
            faults.append(f'{page}:{line}: ended with code {result.returncode}')
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    arguments = [argument for argument in sys.argv[1:] if argument != '--no-run']
    if len(arguments) != 2 or not os.path.isdir(arguments[0]) or not os.path.isdir(arguments[1]):
        print('usage: check_manual.py SOURCE_DIR BUILD_DIR [--no-run]', file=sys.stderr)
        return 2
    source_dir, build_dir = (os.path.abspath(argument) for argument in arguments)
    running = '--no-run' not in sys.argv[1:]
    faults = []
    blocks = []
    for page in pages_of(source_dir):
        marked = split_code(open(page, encoding='utf-8').read())
        check_links(page, marked, faults)
        check_paths(page, marked, source_dir, build_dir, faults)
        blocks += [(page, *block) for block in runnable_blocks(page, marked)]
    if not blocks:
        faults.append('no code block is marked <!-- runnable -->: the marks are lost')
    for page, line, folder, script in blocks if running else []:
        run_block(page, line, folder, script, source_dir, build_dir, faults)
    for fault in faults:
        print('FAIL:', fault)
    print(f'{len(pages_of(source_dir))} pages, {len(blocks)} runnable blocks'
          + ('' if running else ' (not run)') + (', all true' if not faults else ''))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
