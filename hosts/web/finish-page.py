#!/usr/bin/env python3
"""Finishes the browser page after emscripten made it.

  finish-page.py PAGE_DIR --source HOSTS_WEB_DIR [--art PAGE_ART_DIR] [--shots SCREENSHOTS_DIR]
                 [--rest REST_DATA]

Copies the page's icons and background (drawn by the asset generator), the manifest's
screenshots (taken by the headless driver), the pack's streamed parts (rest.data and
the parts its header names, from split-pack.py) and its web app manifest beside the page, writes the service worker with this build's name (a hash of every
file it caches) and writes precompressed copies (.gz, and .br where the brotli tool is
installed) of the files worth compressing. Run again on a changed page, it makes a new build.
"""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys

ART = ['icon-16.png', 'icon-32.png', 'icon-180.png', 'icon-192.png', 'icon-512.png',
       'icon-maskable-192.png', 'icon-maskable-512.png', 'page-bg.png']
SHOTS = ['screenshot-menu.png', 'screenshot-match.png']
PAGE = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest']
COMPRESSED = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'sw.js']


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, 'wb') as f:
        f.write(data)


def compress(page, name):
    path = os.path.join(page, name)
    with open(path, 'rb') as f:
        data = f.read()
    write_if_changed(path + '.gz', gzip.compress(data, compresslevel=9, mtime=0))
    brotli = shutil.which('brotli')
    if not brotli:
        if os.path.exists(path + '.br'):
            os.remove(path + '.br')  # an old copy would no longer match
        return
    # The pack's pictures and sounds hardly compress: a quicker quality does as well there.
    quality = '9' if len(data) > (1 << 20) else '11'
    subprocess.run([brotli, '--force', '--quality=' + quality, '--output=' + path + '.br', path], check=True)


def stream_parts(rest):
    """The names of the pack's streamed parts, from the header of the first (split-pack.py)."""
    with open(rest, 'rb') as f:
        head = f.read(8)
        (length,) = struct.unpack('<I', head[4:8])
        return [name for name, _ in json.loads(f.read(length))['parts']]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('page')
    parser.add_argument('--source', required=True)
    parser.add_argument('--art')
    parser.add_argument('--shots')
    parser.add_argument('--rest')
    args = parser.parse_args()
    page = args.page
    for folder, names in ((args.art, ART), (args.shots, SHOTS)):
        for name in names if folder else []:
            shutil.copyfile(os.path.join(folder, name), os.path.join(page, name))
    # The stream's parts, from the split pack or, finishing a page again, from the page itself.
    rest = args.rest or os.path.join(page, 'rest.data')
    stream = stream_parts(rest) if os.path.exists(rest) else []
    for name in stream if args.rest else []:
        with open(os.path.join(os.path.dirname(args.rest), name), 'rb') as f:
            write_if_changed(os.path.join(page, name), f.read())
    shutil.copyfile(os.path.join(args.source, 'manifest.webmanifest'), os.path.join(page, 'manifest.webmanifest'))

    cached = [name for name in PAGE + stream + ART + SHOTS if os.path.exists(os.path.join(page, name))]
    digest = hashlib.sha256()
    for name in cached:
        digest.update(name.encode() + b'\0')
        with open(os.path.join(page, name), 'rb') as f:
            digest.update(f.read())
    version = digest.hexdigest()[:16]
    with open(os.path.join(args.source, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    worker = worker.replace('@VERSION@', version).replace('@FILES@', json.dumps(cached))
    write_if_changed(os.path.join(page, 'sw.js'), worker.encode())
    for name in COMPRESSED + stream:
        if os.path.exists(os.path.join(page, name)):
            compress(page, name)
    with open(os.path.join(page, 'version.txt'), 'w') as f:
        f.write(version + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
