#!/usr/bin/env python3
"""A download area for the update manager's picture: the version directory
"updater6.con" with the size and SHA-256 of every item, and the items, served
on 127.0.0.1 at a free port, slowly (so that a download can be seen in
progress). Writes the area's address into the file named on the command line.

    python3 serve_area.py ADDRESS_FILE [bytes per second] [port]
"""
import hashlib
import http.server
import random
import sys
import time

RATE = int(sys.argv[2]) if len(sys.argv) > 2 else 40000


def body(size, seed):
    rnd = random.Random(seed)
    return bytes(rnd.getrandbits(8) for _ in range(size))


FILES = {
    "updater.exe": body(40000, 1),
    "installer.exe": body(20000, 2),
    "addons/adkpack.exe": body(700000, 3),
    "cribbage/cbfull.exe": body(2400000, 4),
    "cribbage/cbupd.exe": body(1300000, 5),
    "speech/wsp202.exe": body(900000, 6),
}


def record(name, version, build, folder, main, alt, code, alt_min=0):
    def check(path):
        if not path:
            return ["", ""]
        data = FILES[folder + path]
        return [str(len(data)), hashlib.sha256(data).hexdigest()]
    m, a = check(main), check(alt)
    fields = [name, version, str(build), folder, main, alt, "", "0", "", str(alt_min),
              m[0], m[1], "n", code, a[0], a[1], ""]
    return ",".join('"%s"' % f for f in fields)


DIRECTORY = "\r\n".join([
    "Live",
    record("Update Manager", "5.0", 501, "", "updater.exe", "installer.exe", "upd"),
    record("Card Back Add-On Pack", "1.0", 101, "addons/", "adkpack.exe", "", "adk"),
    record("Voice Pack", "2.0", 202, "speech/", "wsp202.exe", "", "wsp"),
    record("Duravozo", "2008", 71209, "cribbage/", "cbfull.exe", "cbupd.exe", "cb", 70000),
]) + "\r\n"
FILES["updater6.con"] = DIRECTORY.encode("latin-1")


class Area(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def _head(self):
        path = self.path[len("/area/"):] if self.path.startswith("/area/") else None
        data = FILES.get(path)
        if data is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        return data

    def do_HEAD(self):
        self._head()

    def do_GET(self):
        data = self._head()
        if data is None:
            return
        piece = max(1024, RATE // 20)
        for start in range(0, len(data), piece):
            try:
                self.wfile.write(data[start:start + piece])
                self.wfile.flush()
            except OSError:
                return
            time.sleep(piece / RATE)


def main():
    port = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Area)
    with open(sys.argv[1], "w") as f:
        f.write("http://127.0.0.1:%d/area" % server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
