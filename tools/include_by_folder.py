#!/usr/bin/env python3
"""Writes every quoted include of a project header as its path below src/.

    python3 tools/include_by_folder.py            rewrite the files in place
    python3 tools/include_by_folder.py --check    change nothing; exit 1 and list the files that
                                                  would change

src/ is the one include root, so `#include "ZRData.h"` becomes `#include "Model/ZRData.h"` and
each include shows the layer it reaches into. Headers are found by file name anywhere under src/
(new files and new folders included), which is why two headers may not share a name. Headers of
the tests, benchmarks and fuzzers (fixtures, support) are not under src/ and stay as written.

Each block of consecutive quoted includes is sorted by path, a .cpp file's own header first, so
the includes of one layer stand together. Running it again on its own output changes nothing.

It also checks that the layers point one way: a file under src/ includes only headers of its own
layer or a lower one (LAYERS, lowest first). An include that points up is listed and fails the
check in both modes; it is a design fault, not a spelling the tool can mend.
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_ROOT = 'src'
TREES = ('src', 'tests', 'bench', 'fuzz', 'tools')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')
HEADER_SUFFIXES = ('.h', '.hpp')
SKIP_DIRS = {'.git', 'build', '__pycache__'}

INCLUDE = re.compile(r'^(\s*#\s*include\s*)"([^"]+)"(.*)$')

# Folders below src/ by layer, lowest first. Sync/Formats is part of the store's library; Imaging
# and Desktop (notifications, reminders) stand side by side above it.
LAYERS = {
    'Model': 0, 'Sync/Formats': 0,
    'Imaging': 1, 'Desktop': 1,
    'Sync': 2,
    'Views': 3,
    'ViewControllers': 4,
    'App': 5,
}


def layer_of(path):
    """The layer folder a path below src/ belongs to, or None."""
    for folder in sorted(LAYERS, key=len, reverse=True):
        if path.startswith(folder + '/'):
            return folder
    return None


def upward_includes():
    """'file -> header' for every include of a higher layer by a file under src/."""
    found = []
    for path in walk(SOURCE_ROOT):
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        rel = os.path.relpath(path, SOURCE_ROOT).replace(os.sep, '/')
        own = layer_of(rel)
        if own is None:
            continue
        with open(path, encoding='utf-8', errors='replace') as fh:
            for line in fh:
                m = INCLUDE.match(line)
                target = layer_of(m.group(2)) if m else None
                if target is not None and LAYERS[target] > LAYERS[own]:
                    found.append(f'  src/{rel} -> {m.group(2)}')
    return found


def walk(top):
    for folder, dirs, files in os.walk(top):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith('build'))
        for name in sorted(files):
            yield os.path.join(folder, name)


def project_headers():
    """File name → path below src/. Stops on a name used twice: an include could not say which."""
    where = {}
    clashes = []
    for path in walk(SOURCE_ROOT):
        if not path.endswith(HEADER_SUFFIXES):
            continue
        name = os.path.basename(path)
        rel = os.path.relpath(path, SOURCE_ROOT).replace(os.sep, '/')
        if name in where:
            clashes.append(f'  {name}: src/{where[name]} and src/{rel}')
        else:
            where[name] = rel
    # A header beside a test with the name of a project header would be read as the project's.
    for top in TREES:
        if top == SOURCE_ROOT or not os.path.isdir(top):
            continue
        for path in walk(top):
            name = os.path.basename(path)
            if path.endswith(HEADER_SUFFIXES) and name in where:
                clashes.append(f'  {name}: src/{where[name]} and {path}')
    if clashes:
        sys.exit('include_by_folder: two headers share a name, so an include cannot name one by '
                 'its folder; rename one of each pair:\n' + '\n'.join(clashes))
    return where


def sort_key(line):
    return INCLUDE.match(line).group(2).lower()


def is_sortable(line):
    m = INCLUDE.match(line)
    return m is not None and not m.group(2).endswith('.moc')


def rewrite(path, where):
    """The new text of one file, or None when it stays as it is."""
    with open(path, encoding='utf-8', newline='') as fh:
        text = fh.read()
    lines = text.split('\n')
    here = os.path.dirname(path)
    in_src = path.startswith(SOURCE_ROOT + os.sep)

    out = []
    for line in lines:
        m = INCLUDE.match(line)
        if m:
            prefix, name, rest = m.groups()
            base = os.path.basename(name)
            beside = os.path.exists(os.path.join(here, name))
            # Outside src/, a header found beside the file is the test's own fixture.
            if base in where and (in_src or not beside) and name != where[base]:
                line = f'{prefix}"{where[base]}"{rest}'
        out.append(line)

    own = None
    if path.endswith(('.cpp', '.cc')):
        own = os.path.splitext(os.path.basename(path))[0]
    i = 0
    while i < len(out):
        if not is_sortable(out[i]):
            i += 1
            continue
        j = i
        while j < len(out) and is_sortable(out[j]):
            j += 1
        block = out[i:j]
        head = []
        first = os.path.splitext(os.path.basename(INCLUDE.match(block[0]).group(2)))[0]
        if own is not None and first == own:
            head, block = block[:1], block[1:]
        out[i:j] = head + sorted(block, key=sort_key)
        i = j

    new_text = '\n'.join(out)
    return None if new_text == text else new_text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--check', action='store_true',
                        help='change nothing; exit 1 if a file would change')
    args = parser.parse_args()

    os.chdir(ROOT)
    if not os.path.isdir(SOURCE_ROOT):
        sys.exit(f'include_by_folder: no {SOURCE_ROOT}/ folder in {ROOT}')
    where = project_headers()

    changed = []
    for top in TREES:
        if not os.path.isdir(top):
            continue
        for path in walk(top):
            if not path.endswith(SOURCE_SUFFIXES):
                continue
            new_text = rewrite(path, where)
            if new_text is None:
                continue
            changed.append(path)
            if not args.check:
                with open(path, 'w', encoding='utf-8', newline='') as fh:
                    fh.write(new_text)

    upward = upward_includes()
    if upward:
        print('include_by_folder: these files include a header of a higher layer '
              '(Model, Sync/Formats < Imaging, Desktop < Sync < Views < ViewControllers < App):')
        print('\n'.join(upward))
    if args.check:
        if changed:
            print('include_by_folder: these files include project headers other than by their '
                  'folder below src/ (run python3 tools/include_by_folder.py):')
            for path in changed:
                print('  ' + path)
            return 1
        return 1 if upward else 0
    print(f'include_by_folder: {len(changed)} file(s) rewritten')
    return 1 if upward else 0


if __name__ == '__main__':
    sys.exit(main())
