#!/usr/bin/env python3
"""tools/web-server at its edges, on 127.0.0.1: what it may send (nothing outside its folder,
links and compressed copies included), bad paths, conditional requests, idle and surplus
connections.

  python3 tests/hosts/web/web_server_test.py
"""

import gzip
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'web-server')
IDLE_TIMEOUT = 1.0
MAX_CONNECTIONS = 4


def request(port, target, headers=(), method='GET'):
    """One request on its own connection: (status, headers as a dict, body)."""
    with socket.create_connection(('127.0.0.1', port), timeout=5) as s:
        lines = [f'{method} '.encode() + target + b' HTTP/1.1', b'Host: 127.0.0.1', b'Connection: close']
        lines += [h.encode() for h in headers]
        s.sendall(b'\r\n'.join(lines) + b'\r\n\r\n')
        return parse(read_all(s))


def read_all(s):
    data = b''
    while True:
        chunk = s.recv(65536)
        if not chunk:
            return data
        data += chunk


def parse(data):
    head, _, body = data.partition(b'\r\n\r\n')
    lines = head.decode('latin-1').split('\r\n')
    fields = {}
    for line in lines[1:]:
        name, _, value = line.partition(':')
        fields[name.strip().lower()] = value.strip()
    return int(lines[0].split()[1]), fields, body


class WebServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.TemporaryDirectory(prefix='lantag-web-server-')
        top = cls.top.name
        page = os.path.join(top, 'page')
        os.makedirs(os.path.join(page, 'sub'))
        with open(os.path.join(top, 'secret.txt'), 'w') as f:
            f.write('secret')
        with open(os.path.join(top, 'secret.txt.gz'), 'wb') as f:
            f.write(gzip.compress(b'secret'))
        for name, text in (('index.html', 'page'), ('sub/index.html', 'sub page'), ('app.js', 'script'),
                           ('caf\u00e9.txt', 'accented')):
            with open(os.path.join(page, name), 'w', encoding='utf-8') as f:
                f.write(text)
        with open(os.path.join(page, 'app.js.gz'), 'wb') as f:
            f.write(gzip.compress(b'script'))
        # Links out of the folder: a file, a compressed copy beside a real file, a folder.
        os.symlink(os.path.join(top, 'secret.txt'), os.path.join(page, 'linked.txt'))
        with open(os.path.join(page, 'plain.txt'), 'w') as f:
            f.write('plain')
        os.symlink(os.path.join(top, 'secret.txt.gz'), os.path.join(page, 'plain.txt.gz'))
        os.symlink(top, os.path.join(page, 'up'))
        # A link that stays inside is followed.
        os.symlink(os.path.join(page, 'app.js'), os.path.join(page, 'alias.js'))
        cls.server = subprocess.Popen(
            [sys.executable, SERVER, page, '--idle-timeout', str(IDLE_TIMEOUT),
             '--max-connections', str(MAX_CONNECTIONS)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = cls.server.stdout.readline()
        cls.port = int(line.rsplit(':', 1)[1].strip('/\n'))

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.server.wait()
        cls.server.stdout.close()
        cls.top.cleanup()

    def test_sends_only_files_inside_its_folder(self):
        cases = [
            (b'/', 200, b'page'),
            (b'/sub/', 200, b'sub page'),
            (b'/alias.js', 200, b'script'),
            (b'/caf%C3%A9.txt', 200, b'accented'),
            (b'/linked.txt', 404, None),
            (b'/up/secret.txt', 404, None),
            (b'/no-such-file', 404, None),
        ]
        for target, status, body in cases:
            with self.subTest(target=target):
                got, _, got_body = request(self.port, target)
                self.assertEqual(got, status)
                if body is not None:
                    self.assertEqual(got_body, body)

    def test_a_compressed_copy_outside_the_folder_is_never_sent(self):
        status, fields, body = request(self.port, b'/plain.txt', ['Accept-Encoding: gzip'])
        self.assertEqual((status, body), (200, b'plain'))
        self.assertNotIn('content-encoding', fields)
        # A copy inside is sent as it should be.
        status, fields, body = request(self.port, b'/app.js', ['Accept-Encoding: gzip'])
        self.assertEqual((status, fields.get('content-encoding')), (200, 'gzip'))
        self.assertEqual(gzip.decompress(body), b'script')

    def test_bad_paths_are_answered_400(self):
        for target in (b'/index.html%00.js', b'/a\x00b', b'/../secret.txt', b'/%2e%2e/secret.txt',
                       b'/sub/%2E%2E/%2e%2e/secret.txt', b'/%ff%fe.txt', b'/caf\xe9.txt', b'index.html'):
            with self.subTest(target=target):
                self.assertEqual(request(self.port, target)[0], 400)

    def test_conditional_requests(self):
        _, fields, _ = request(self.port, b'/app.js')
        tag = fields['etag']
        self.assertTrue(tag.startswith('"'), tag)
        cases = [
            (f'If-None-Match: {tag}', 304),
            (f'If-None-Match: "other", {tag}', 304),
            (f'If-None-Match: "other",{tag} , "more"', 304),
            (f'If-None-Match: W/{tag}', 304),
            ('If-None-Match: *', 304),
            ('If-None-Match: "other", W/"more"', 200),
            # If-None-Match decides alone; If-Modified-Since counts only without it.
            (f'If-Modified-Since: {fields["last-modified"]}', 304),
            ('If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT', 200),
            ('If-Modified-Since: not a date', 200),
        ]
        for header, status in cases:
            with self.subTest(header=header):
                got, got_fields, body = request(self.port, b'/app.js', [header])
                self.assertEqual(got, status)
                if status == 304:
                    self.assertEqual(body, b'')
                    self.assertEqual(got_fields['etag'], tag)
        both = [f'If-None-Match: "other"', f'If-Modified-Since: {fields["last-modified"]}']
        self.assertEqual(request(self.port, b'/app.js', both)[0], 200)
        # `*` matches only a file that is there.
        self.assertEqual(request(self.port, b'/no-such-file', ['If-None-Match: *'])[0], 404)

    def test_idle_connections_are_closed_and_their_number_bounded(self):
        held = []
        try:
            # Half-sent requests hold every slot; one more is refused at once.
            for _ in range(MAX_CONNECTIONS):
                s = socket.create_connection(('127.0.0.1', self.port), timeout=5)
                s.sendall(b'GET /index.html HTTP/1.1\r\nHost: 127')
                held.append(s)
            time.sleep(0.2)
            self.assertEqual(request(self.port, b'/index.html')[0], 503)
            # The server closes them once they have said nothing for its idle time.
            started = time.monotonic()
            for s in held:
                s.settimeout(IDLE_TIMEOUT + 4)
                self.assertEqual(read_all(s), b'')
            self.assertLess(time.monotonic() - started, IDLE_TIMEOUT + 4)
        finally:
            for s in held:
                s.close()
        time.sleep(0.2)
        self.assertEqual(request(self.port, b'/index.html')[0], 200)

    def test_a_kept_alive_connection_serves_several_requests(self):
        with socket.create_connection(('127.0.0.1', self.port), timeout=5) as s:
            for _ in range(2):
                s.sendall(b'GET /app.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n')
                data = b''
                while not data.endswith(b'script'):
                    chunk = s.recv(65536)
                    self.assertTrue(chunk, 'the connection closed early')
                    data += chunk
                self.assertTrue(data.startswith(b'HTTP/1.1 200'))


if __name__ == '__main__':
    unittest.main()
