#!/usr/bin/env python3
"""A lossy TCP proxy on 127.0.0.1 between two peer-link ends.

Usage: lossy_proxy.py <target port> <random seed> [rate | burst] [all].
Prints the port it listens on, takes one connection, and forwards both ways.
Once the first move ("OR") has passed, every whole numbered message of a
move, a receipt or a confirmation may be dropped (about one in ten, or the
given rate) or sent twice, and every message is written in small pieces with
short pauses between them. With "all", every numbered message but the
leaving ("EX") may be lost, and the first message of each kind is: every
kind is lost at least once. Prints how many messages it dropped, repeated
and split when both sides close, the kinds it dropped, and how many receipts
or confirmations named two numbers (their digit and their data differing).

With "burst" nothing is lost or repeated and nothing waits: from the first
byte on, the messages that come within a few milliseconds of each other are
written together, as one burst cut at random places, without a pause, the
way a peer that sends without waiting delivers them.
"""
import asyncio
import os
import random
import signal
import sys

LOSSY = (b"OR", b"xR", b"xZ")
# Ends the proxy in any case: the longest session a test may play through it.
SESSION_LIMIT_S = 600


class Proxy:
    def __init__(self, target, seed, rate, burst=False, every_kind=False):
        self.target = target
        self.rate = rate
        self.burst = burst
        self.every_kind = every_kind
        self.kinds = set()
        self.seen = set()
        self.mismatched = 0
        self.rng = random.Random(seed)
        self.armed = False
        self.dropped = self.repeated = self.split = self.bursts = 0
        self.done = asyncio.Event()

    async def write_in_pieces(self, writer, data):
        at = 0
        if len(data) > 2:
            self.split += 1
        while at < len(data):
            n = self.rng.randint(1, max(1, len(data) // 2))
            writer.write(data[at:at + n])
            await writer.drain()
            at += n
            await asyncio.sleep(self.rng.uniform(0, 0.003))

    async def pump(self, reader, writer):
        """Forwards one way until the sender closes, then closes the other end."""
        try:
            if self.burst:
                await self.pump_bursts(reader, writer)
            else:
                await self.pump_lossy(reader, writer)
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            try:
                writer.close()
            except Exception:
                pass
            # The figures so far, as each way ends: they stand even when the
            # proxy is ended from outside before the other way has drained.
            if self.every_kind:
                self.report()

    async def pump_bursts(self, reader, writer):
        """Gathers what comes within a moment and writes it cut anywhere."""
        while True:
            chunk = await reader.read(4096)
            if not chunk:
                return
            ended = False
            try:
                while True:
                    more = await asyncio.wait_for(reader.read(4096), 0.004)
                    if not more:
                        ended = True
                        break
                    chunk += more
            except asyncio.TimeoutError:
                pass
            if chunk.count(b"~M8") > 1:
                self.bursts += 1
            at = 0
            while at < len(chunk):
                n = self.rng.randint(1, len(chunk) - at)
                writer.write(chunk[at:at + n])
                if n < len(chunk) - at:
                    self.split += 1
                at += n
            await writer.drain()
            if ended:
                return

    async def pump_lossy(self, reader, writer):
        """Loses, repeats and splits the messages of the moves."""
        held = b""
        while True:
            chunk = await reader.read(4096)
            if not chunk:
                break
            held += chunk
            if not self.armed and b"%OR=" not in held:
                # The meeting goes through untouched.
                writer.write(held)
                await writer.drain()
                held = b""
                continue
            self.armed = True
            while b"\r\n" in held:
                end = held.index(b"\r\n") + 2
                frame, held = held[:end], held[end:]
                code = frame[6:8] if frame[5:6] == b"%" else b""
                if code in (b"xR", b"xZ") and frame[4:5] != frame[9:-2]:
                    self.mismatched += 1
                lossy = code != b"" and code != b"EX" if self.every_kind else code in LOSSY
                if lossy:
                    self.seen.add(code)
                if lossy and ((self.every_kind and code not in self.kinds) or self.rng.random() < self.rate):
                    self.dropped += 1
                    self.kinds.add(code)
                    continue
                await self.write_in_pieces(writer, frame)
                if lossy and self.rng.random() < self.rate:
                    self.repeated += 1
                    await self.write_in_pieces(writer, frame)
        if held:
            writer.write(held)
            await writer.drain()

    async def serve(self, reader, writer):
        up_reader, up_writer = await asyncio.open_connection("127.0.0.1", self.target)
        await asyncio.gather(self.pump(reader, up_writer), self.pump(up_reader, writer))
        self.done.set()

    async def run(self):
        server = await asyncio.start_server(self.serve, "127.0.0.1", 0)
        print(server.sockets[0].getsockname()[1], flush=True)
        async with server:
            await asyncio.wait_for(self.done.wait(), SESSION_LIMIT_S)
        self.report()

    def report(self):
        kinds = ",".join(sorted(k.decode() for k in self.kinds))
        seen = ",".join(sorted(k.decode() for k in self.seen))
        print(f"dropped={self.dropped} repeated={self.repeated} split={self.split} bursts={self.bursts} "
              f"kinds={kinds} seen={seen} mismatched={self.mismatched}", flush=True)


if __name__ == "__main__":
    burst = len(sys.argv) > 3 and sys.argv[3] == "burst"
    rate = 0.0 if burst else float(sys.argv[3]) if len(sys.argv) > 3 else 0.1
    every_kind = len(sys.argv) > 4 and sys.argv[4] == "all"
    proxy = Proxy(int(sys.argv[1]), int(sys.argv[2]), rate, burst, every_kind)
    # Ended from outside once both sides are gone: the figures still come.
    signal.signal(signal.SIGTERM, lambda *_: (proxy.report(), sys.stdout.flush(), os._exit(0)))
    asyncio.run(proxy.run())
