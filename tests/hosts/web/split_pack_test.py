#!/usr/bin/env python3
"""hosts/web/split-pack.py: the page's two parts of the pack hold every file once, the
streamed part in the order the parts file gives (cut into parts of at most the size asked,
which put together give the files back), and a file named but not in the pack stops the build.

  python3 tests/hosts/web/split_pack_test.py
"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

SPLIT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'hosts', 'web', 'split-pack.py')


def read_stream(out):
    """The stream's header and its files as {path: bytes}, in their order, from its parts."""
    with open(os.path.join(out, 'rest.data'), 'rb') as f:
        data = f.read()
    assert data[:4] == b'LTPK', data[:4]
    (length,) = struct.unpack('<I', data[4:8])
    header = json.loads(data[8:8 + length])
    body = data[8 + length:]
    for name, size in header['parts'][1:]:
        with open(os.path.join(out, name), 'rb') as f:
            body += f.read()
    assert len(body) == sum(size for _, size in header['parts']), 'a part is not the size its header says'
    files, at = {}, 0
    for name, size in header['files']:
        files[name] = body[at:at + size]
        at += size
    assert at == len(body), 'bytes after the last file'
    return header, files


class SplitPackTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.TemporaryDirectory(prefix='lantag-split-')
        self.pack = os.path.join(self.top.name, 'pack')
        self.contents = {'a.png': b'A' * 10, 'b.plist': b'<b/>', 'c.mp3': b'C' * 300, 'd.ttf': b'D',
                         'e.png': b'', 'licences/x.txt': b'licence'}
        for name, data in self.contents.items():
            os.makedirs(os.path.dirname(os.path.join(self.pack, name)), exist_ok=True)
            with open(os.path.join(self.pack, name), 'wb') as f:
                f.write(data)

    def tearDown(self):
        self.top.cleanup()

    def split(self, parts, *more):
        with open(os.path.join(self.top.name, 'parts.txt'), 'w') as f:
            f.write(parts)
        out = os.path.join(self.top.name, 'out')
        done = subprocess.run([sys.executable, SPLIT, self.pack, out, '--parts', f.name, *more],
                              capture_output=True, text=True)
        return done, out

    def test_every_file_once_in_the_order_asked(self):
        done, out = self.split('# a comment\n[first]\nd.ttf\na.png  # the splash\n[menu]\nc.mp3\nb.plist\n[later]\ne.png\n')
        self.assertEqual(done.returncode, 0, done.stderr)
        first = {}
        for folder, _, names in os.walk(os.path.join(out, 'first')):
            for name in names:
                with open(os.path.join(folder, name), 'rb') as f:
                    first[os.path.relpath(os.path.join(folder, name), os.path.join(out, 'first'))] = f.read()
        self.assertEqual(first, {'d.ttf': b'D', 'a.png': b'A' * 10})
        header, streamed = read_stream(out)
        self.assertEqual(list(streamed), ['c.mp3', 'b.plist', 'e.png', 'licences/x.txt'])
        self.assertEqual(header['menu'], 2)
        self.assertEqual(header['parts'], [['rest.data', 311]])
        self.assertEqual({**first, **streamed}, self.contents)

    def test_the_stream_in_parts_gives_its_files_back(self):
        parts = '[first]\nd.ttf\n[menu]\nc.mp3\n'
        self.split(parts, '--part-bytes', '64')
        # Cut again in larger parts: the parts of the first cut that are not made again go.
        done, out = self.split(parts, '--part-bytes', '128')
        self.assertEqual(done.returncode, 0, done.stderr)
        header, streamed = read_stream(out)
        self.assertEqual([name for name, _ in header['parts']], ['rest.data', 'rest-1.data', 'rest-2.data'])
        self.assertEqual([size for _, size in header['parts']], [128, 128, 65])  # c.mp3 straddles all three
        self.assertEqual(sorted(n for n in os.listdir(out) if n.endswith('.data')), ['rest-1.data', 'rest-2.data', 'rest.data'])
        self.assertEqual(streamed, {name: self.contents[name] for name in ('c.mp3', 'a.png', 'b.plist', 'e.png', 'licences/x.txt')})

    def test_a_file_named_but_not_in_the_pack_or_named_twice_stops_it(self):
        for parts, said in (('[first]\na.png\n[menu]\ngone.png\n', 'gone.png'),
                            ('[first]\na.png\n[later]\na.png\n', 'a.png'),
                            ('a.png\n', 'before any')):
            with self.subTest(parts=parts):
                done, _ = self.split(parts)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(said, done.stderr)


if __name__ == '__main__':
    unittest.main()
