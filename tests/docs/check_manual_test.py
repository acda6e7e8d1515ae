#!/usr/bin/python3
"""The manual's check on small trees made for each case: a manual that holds
passes, and each kind of fault it must find fails it, named on its own line."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_manual.py')

GOOD_PAGE = '''# A page

## Set-up on Debian

See [the other page](other.md#a-heading-here) and [the top](../README.md).
The code is in `host/frame.h`, the folder `host/`, the build's `build/linux/tool`,
any header `host/NAME.h`;
`build/linux/<program>` and `plasma-NAME --x` are patterns, not paths.

<!-- runnable -->

    test -f host/frame.h
    echo made >docs/written.txt

<!-- runnable in host -->

    test -f frame.h

A block without the mark is not run:

    false
'''


def make_tree(page=GOOD_PAGE, other='## A heading, here\n'):
    root = tempfile.mkdtemp(prefix='manual-test-')
    source, build = os.path.join(root, 'source'), os.path.join(root, 'build-tree')
    os.makedirs(os.path.join(source, 'docs'))
    os.makedirs(os.path.join(source, 'host'))
    os.makedirs(build)
    open(os.path.join(source, 'host', 'frame.h'), 'w').close()
    open(os.path.join(build, 'tool'), 'w').close()
    open(os.path.join(source, 'README.md'), 'w').write('# top\n\n[page](docs/page.md)\n')
    open(os.path.join(source, 'docs', 'page.md'), 'w').write(page)
    open(os.path.join(source, 'docs', 'other.md'), 'w').write(other)
    return source, build


def check(test, page=GOOD_PAGE, other='## A heading, here\n'):
    source, build = make_tree(page, other)
    test.addCleanup(shutil.rmtree, os.path.dirname(source))
    result = subprocess.run([sys.executable, CHECK, source, build], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=120)
    return result.returncode, result.stdout.decode(), source


class ManualCheck(unittest.TestCase):
    def test_a_true_manual_passes_and_its_commands_write_only_in_scratch(self):
        code, output, source = check(self)
        self.assertEqual(code, 0, output)
        self.assertIn('2 runnable blocks', output)
        self.assertFalse(os.path.exists(os.path.join(source, 'docs', 'written.txt')))

    def test_each_fault_is_found(self):
        cases = [
            ('a link to a missing page', GOOD_PAGE.replace('other.md#', 'gone.md#'),
             'link to a missing file: gone.md'),
            ('a link to a missing heading', GOOD_PAGE.replace('#a-heading-here', '#no-such'),
             'link to a missing heading: other.md#no-such'),
            ('a missing source path', GOOD_PAGE.replace('`host/frame.h`', '`host/gone.h`'),
             'names a missing path: host/gone.h'),
            ('a name in capitals that matches nothing',
             GOOD_PAGE.replace('`host/NAME.h`', '`host/NAME.cpp`'),
             'names a missing path: host/NAME.cpp'),
            ('a missing build path', GOOD_PAGE.replace('build/linux/tool', 'build/linux/gone'),
             'names a missing path: build/linux/gone'),
            ('a runnable block that fails', GOOD_PAGE.replace('test -f frame.h', 'test -f gone.h'),
             'ended with code 1'),
            ('a failing first line of a block', GOOD_PAGE.replace('test -f host/frame.h',
                                                                   'false'),
             'ended with code 1'),
            ('no runnable block', GOOD_PAGE.replace('<!-- runnable', '<!-- ran'),
             'no code block is marked'),
        ]
        for name, page, fault in cases:
            with self.subTest(name):
                code, output, _ = check(self, page)
                self.assertEqual(code, 1, output)
                self.assertIn(fault, output)

    def test_code_is_not_read_as_links_or_paths(self):
        page = GOOD_PAGE + '\n    see [x](gone.md) and `host/gone.h` in code\n'
        code, output, _ = check(self, page)
        self.assertEqual(code, 0, output)


if __name__ == '__main__':
    unittest.main()
