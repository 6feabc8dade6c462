#!/usr/bin/env python3
"""Splits the asset pack for the browser page (hosts/web/pack-parts.txt says how).

  split-pack.py PACK_DIR OUT_DIR --parts PARTS_FILE [--names NAMES_JSON]

Writes OUT_DIR/first/, the files the page downloads before the game starts (emscripten packs
them into index.data), and the stream: every other file of the pack in the order the game
needs them, which the page streams in while the game runs. The stream's bytes are the files'
bytes one after the other, cut into parts of at most PART_BYTES (--part-bytes; the end of a
big download costs the browser's page thread time in proportion to its size, so none is
large): OUT_DIR/rest.data is "LTPK", the length of a JSON header (4 bytes, little-endian), the
header {"files": [[PATH, SIZE], ...], "menu": N, "parts": [[NAME, SIZE], ...]} (the first N
files are the ones the main menu waits for; the parts in their order, rest.data first), then
the first part's bytes; OUT_DIR/rest-1.data, rest-2.data, ... hold the others. The parts file names files by the constants of the build's table of names
(assets::kMenuAtlas, read from NAMES_JSON; an atlas stands for its plist and its texture) or
by their file names.
"""

import argparse
import json
import os
import shutil
import struct
import sys

MAGIC = b'LTPK'
PART_BYTES = 512 * 1024


def read_parts(path):
    """The parts file's sections: {name: [file, ...]} in their order."""
    sections, current = {}, None
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            if line.startswith('[') and line.endswith(']'):
                current = sections.setdefault(line[1:-1], [])
            elif current is None:
                raise SystemExit(f'split-pack: {path}:{number}: a file before any [section]')
            else:
                current.append(line)
    return sections


def resolve(sections, names_file):
    """The sections with each constant (assets::kMenuAtlas) replaced by its files."""
    names = {}
    if names_file:
        with open(names_file, encoding='utf-8') as f:
            for namespace, constants in json.load(f).items():
                for constant, value in constants.items():
                    names[f'{namespace}::{constant}'] = value
    resolved = {}
    for section, entries in sections.items():
        files = resolved.setdefault(section, [])
        for entry in entries:
            if '::' not in entry:
                files.append(entry)
                continue
            if entry not in names:
                raise SystemExit(f'split-pack: no name {entry} in the table of names')
            value = names[entry]
            files.append(value)
            if value.endswith('.plist'):
                files.append(value[:-len('.plist')] + '.png')
    return resolved


def pack_files(pack):
    found = []
    for folder, _, names in os.walk(pack):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), pack).replace(os.sep, '/'))
    return sorted(found)


def part_name(index):
    return 'rest.data' if index == 0 else f'rest-{index}.data'


def write_stream(out, files, menu, body, part_bytes):
    """The stream's parts (see above); parts of an earlier split that are no longer made go."""
    cuts = list(range(0, len(body), part_bytes)) or [0]
    parts = [[part_name(i), len(body[at:at + part_bytes])] for i, at in enumerate(cuts)]
    header = json.dumps({'files': files, 'menu': menu, 'parts': parts}, separators=(',', ':')).encode()
    for i, at in enumerate(cuts):
        with open(os.path.join(out, part_name(i)), 'wb') as f:
            if i == 0:
                f.write(MAGIC + struct.pack('<I', len(header)) + header)
            f.write(body[at:at + part_bytes])
    for name in os.listdir(out):
        if name.startswith('rest-') and name.endswith('.data') and name not in {n for n, _ in parts}:
            os.remove(os.path.join(out, name))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('pack')
    parser.add_argument('out')
    parser.add_argument('--parts', required=True)
    parser.add_argument('--names', help="the build's names.json, for the constants the parts file names")
    parser.add_argument('--part-bytes', type=int, default=PART_BYTES)
    args = parser.parse_args()
    sections = resolve(read_parts(args.parts), args.names)
    first, menu, later = (sections.get(name, []) for name in ('first', 'menu', 'later'))
    present = pack_files(args.pack)
    named = first + menu + later
    missing = [name for name in named if name not in present]
    if missing:
        raise SystemExit('split-pack: not in the pack: ' + ', '.join(missing))
    twice = sorted({name for name in named if named.count(name) > 1})
    if twice:
        raise SystemExit('split-pack: named twice: ' + ', '.join(twice))
    streamed = menu + later + [name for name in present if name not in named]

    first_dir = os.path.join(args.out, 'first')
    shutil.rmtree(first_dir, ignore_errors=True)
    for name in first:
        os.makedirs(os.path.dirname(os.path.join(first_dir, name)), exist_ok=True)
        shutil.copy2(os.path.join(args.pack, name), os.path.join(first_dir, name))
    files, body = [], []
    for name in streamed:
        with open(os.path.join(args.pack, name), 'rb') as f:
            data = f.read()
        files.append([name, len(data)])
        body.append(data)
    write_stream(args.out, files, len(menu), b''.join(body), args.part_bytes)
    return 0


if __name__ == '__main__':
    sys.exit(main())
