#!/usr/bin/env python3
"""A small HTTPS server standing in for the maker's site in the update tests.

Serves the files under --root as they are, plus the special answers listed in
--routes (JSON: {"/path": {"status": 302, "location": "...", "body": "..."}}). Every
request's path is appended to --log, so a test can tell that a refused address was
never contacted. Prints the port it listens on, then serves until killed.
"""
import argparse
import http.server
import json
import os
import ssl
import sys


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--routes")
    p.add_argument("--log")
    args = p.parse_args()

    def routes():
        # Read at every request: a test may write routes that name the port.
        if not args.routes:
            return {}
        with open(args.routes) as f:
            return json.load(f)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def do_GET(self):
            path = self.path.split("?", 1)[0]
            if args.log:
                with open(args.log, "a") as log:
                    log.write(self.path + "\n")
            route = routes().get(path)
            if route:
                body = route.get("body", "").encode()
                self.send_response(route.get("status", 200))
                if "location" in route:
                    self.send_header("Location", route["location"])
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            file = os.path.realpath(os.path.join(args.root, path.lstrip("/")))
            if not file.startswith(os.path.realpath(args.root) + os.sep) or not os.path.isfile(file):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            size = os.path.getsize(file)
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            with open(file, "rb") as f:
                while True:
                    chunk = f.read(1 << 20)
                    if not chunk:
                        break
                    self.wfile.write(chunk)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
