"""A throw-away FTP server for the forum tests: one account (or, for the
user "anonymous", a site open to anyone), one folder,
on 127.0.0.1 at a port the system chooses. It prints "PORT <n>" once it
listens and "LOGIN <user>" whenever a login succeeds, and stops when its
standard input closes, so it never outlives the test that started it."""

import argparse
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--greeting-delay", type=float, default=0.0,
                        help="seconds before each new connection is greeted, as a slow site would")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    if args.user == "anonymous":
        # A site open to anyone: any password is let in.
        import warnings
        warnings.simplefilter("ignore")
        authorizer.add_anonymous(args.root, perm="elradfmw")
    else:
        authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")

    class Handler(FTPHandler):
        def on_login(self, username):
            print("LOGIN", username, flush=True)

        def handle(self):
            if args.greeting_delay > 0:
                self.ioloop.call_later(args.greeting_delay, FTPHandler.handle, self)
            else:
                FTPHandler.handle(self)

    handler = Handler
    handler.authorizer = authorizer
    # File names keep their own bytes, as on a Unix server: one that is no
    # UTF-8 is listed, renamed and deleted as it stands.
    handler.unicode_errors = "surrogateescape"
    handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT", server.address[1], flush=True)

    def stop_when_orphaned():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_orphaned, daemon=True).start()
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    main()
