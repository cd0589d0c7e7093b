#!/usr/bin/env python3
"""Serves the browser build's page folder as a phone's browser needs it (scripts/serve-web.sh).

    serve_web.py FOLDER PORT [--bind ADDRESS] [--cert FILE --key FILE] [--extra NAME=FILE]

- Each file is sent in its brotli form (NAME.br, made when the page is built) to a browser that
  accepts it, with Content-Encoding: br and the type of the file itself; otherwise as it is.
- Every answer may be kept but is checked again (Cache-Control: no-cache, with Last-Modified and
  ETag, so an unchanged file costs a 304): the service worker keeps the game for offline play,
  and a new build reaches it at once.
- With a certificate and key, HTTPS (browsers run a service worker only on a secure origin:
  localhost, or HTTPS with a certificate they trust).
- Only files inside FOLDER are served (and the --extra files by their names); nothing is listed.
"""

import argparse
import email.utils
import hashlib
import http.server
import os
import posixpath
import ssl
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".crt": "application/x-x509-ca-cert",
}


class PageHandler(http.server.BaseHTTPRequestHandler):
    folder = "."
    extra = {}
    server_version = "zuzod-serve-web"
    sys_version = ""

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if self.server.verbose:
            super().log_message(format, *args)

    def resolve(self):
        path = urllib.parse.urlsplit(self.path).path
        path = posixpath.normpath(urllib.parse.unquote(path))
        if path in ("/", "."):
            path = "/index.html"
        name = path.lstrip("/")
        if name in self.extra:
            return self.extra[name], name
        if name.startswith("..") or "/." in path or name.endswith(".br"):
            return None, name
        full = os.path.join(self.folder, *name.split("/"))
        if not os.path.realpath(full).startswith(os.path.realpath(self.folder) + os.sep) or not os.path.isfile(full):
            return None, name
        return full, name

    def do_HEAD(self):  # noqa: N802 (the base class's name)
        self.answer(send_body=False)

    def do_GET(self):  # noqa: N802
        self.answer(send_body=True)

    def answer(self, send_body):
        full, name = self.resolve()
        if full is None:
            self.send_error(404, "Not found")
            return
        accepts = self.headers.get("Accept-Encoding", "")
        encodings = [part.split(";")[0].strip() for part in accepts.split(",")]
        sent = full
        encoding = None
        if "br" in encodings and os.path.isfile(full + ".br") and os.path.getmtime(full + ".br") >= os.path.getmtime(full):
            sent, encoding = full + ".br", "br"
        stat = os.stat(sent)
        tag = '"' + hashlib.sha1(f"{sent}:{stat.st_size}:{stat.st_mtime_ns}".encode()).hexdigest()[:20] + '"'
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        fresh = False
        if self.headers.get("If-None-Match"):
            fresh = tag in [t.strip() for t in self.headers["If-None-Match"].split(",")]
        elif self.headers.get("If-Modified-Since"):
            since = email.utils.parsedate_to_datetime(self.headers["If-Modified-Since"])
            fresh = since is not None and int(stat.st_mtime) <= since.timestamp()
        self.send_response(304 if fresh else 200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Last-Modified", modified)
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if fresh:
            self.end_headers()
            return
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if send_body:
            with open(sent, "rb") as f:
                while True:
                    chunk = f.read(64 * 1024)
                    if not chunk:
                        break
                    self.wfile.write(chunk)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build's page folder.")
    parser.add_argument("folder")
    parser.add_argument("port", type=int)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--extra", action="append", default=[], help="NAME=FILE, served as /NAME")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    PageHandler.folder = os.path.abspath(args.folder)
    for item in args.extra:
        name, _, file = item.partition("=")
        PageHandler.extra[name] = os.path.abspath(file)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), PageHandler)
    server.verbose = args.verbose
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
