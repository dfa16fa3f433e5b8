#!/usr/bin/env python3
"""A stranger on the network against the running console, on loopback: the
console runs under the usual desktop limit of 1,024 open files with its
remote on, and is tried with 1,100 idle connections, 100 request heads
trickling a byte at a time and two heads of 300 MB each. It must live, keep
sending 20 frames a second, let the operator's keyed remote in and obey its
press, close the strangers within the head's time limit and grow its memory
by less than 20 MB. Then two strangers, one on the operator's own address
and one on another, each make 300 keyless requests a second and keep every
answered socket open: the operator's page and socket still come through at
least 39 times in 40, and a page already open keeps working.

usage: remote_attacks.py <console program>"""
import base64
import os
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

from remote_helpers import KEY, PICTURE_CHANNEL, PICTURE_LEVEL, channel, console_home, stop, wait_for

HEAD_LIMIT_S = 3.0  # the console's time to send a request head


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def frames(capture):
    try:
        with open(capture, "rb") as f:
            return f.read().count(b"\xff\xf1\xff\xff")
    except FileNotFoundError:
        return 0


def frames_per_second(capture, seconds=2.0):
    before = frames(capture)
    time.sleep(seconds)
    return (frames(capture) - before) / seconds


class KeyedRemote:
    """The operator's phone: a WebSocket from the page's own origin, keyed."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        nonce = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /socket?key={KEY} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                           f"Origin: http://127.0.0.1:{port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {nonce}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            part = self.sock.recv(4096)
            if not part:
                break
            answer += part
        assert answer.startswith(b"HTTP/1.1 101"), answer[:80]
        self.rest = answer[answer.index(b"\r\n\r\n") + 4:]  # the first frames, read with the head

    def send(self, text, opcode=0x1):
        payload = text.encode() if isinstance(text, str) else text
        mask = os.urandom(4)
        self.sock.sendall(bytes([0x80 | opcode, 0x80 | len(payload)]) + mask +
                          bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def answer_pings(self):
        """Keeps the page alive as a browser does: every ping is answered,
        on a thread of its own, until the socket closes."""
        def run():
            data = self.rest
            try:
                while True:
                    part = self.sock.recv(65536)
                    if not part:
                        return
                    data += part
                    while len(data) >= 2:
                        length, head = data[1] & 0x7F, 2
                        if length == 126:
                            length, head = int.from_bytes(data[2:4], "big"), 4
                        elif length == 127:
                            length, head = int.from_bytes(data[2:10], "big"), 10
                        if len(data) < head + length:
                            break
                        if data[0] & 0x0F == 0x9:
                            self.send(data[head:head + length], opcode=0xA)
                        data = data[head + length:]
            except OSError:
                return
        self.sock.settimeout(None)
        threading.Thread(target=run, daemon=True).start()
        return self

    def close(self):
        self.sock.close()


class KeylessFlood:
    """A stranger that makes `rate` complete keyless requests a second from
    `source` and keeps every socket open (closing only what the console
    closed, and its oldest beyond what it may hold itself)."""

    def __init__(self, port, source, rate=300, keep=2000):
        self.port, self.source, self.rate, self.keep = port, source, rate, keep
        self.stop = threading.Event()
        self.made = 0
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        held = []
        started = time.monotonic()
        while not self.stop.is_set():
            due = int((time.monotonic() - started) * self.rate)
            while self.made < due and not self.stop.is_set():
                self.made += 1
                try:
                    s = socket.socket()
                    s.bind((self.source, 0))
                    s.settimeout(1)
                    s.connect(("127.0.0.1", self.port))
                    s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n")
                    s.setblocking(False)
                    held.append(s)
                except OSError:
                    pass
            while len(held) > self.keep:
                held.pop(0).close()
            time.sleep(0.005)
        for s in held:
            s.close()

    def end(self):
        self.stop.set()
        self.thread.join()


def keyed_page_load(port):
    """The operator's phone opening the remote: the keyed address, the page
    with the session cookie it gave, and the socket. True when all came."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=3) as s:
            s.sendall(f"GET /?key={KEY} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n".encode())
            answer = s.recv(4096)
        if not answer.startswith(b"HTTP/1.1 303"):
            return False
        cookie = [line.split(b":", 1)[1].split(b";")[0].strip() for line in answer.split(b"\r\n")
                  if line.lower().startswith(b"set-cookie:")][0]
        with socket.create_connection(("127.0.0.1", port), timeout=3) as s:
            s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nCookie: %s\r\n\r\n" % (port, cookie))
            if not s.recv(4096).startswith(b"HTTP/1.1 200"):
                return False
        KeyedRemote(port).close()
        return True
    except (OSError, AssertionError, IndexError):
        return False


def main():
    program = sys.argv[1]
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 8192), hard))
    work = tempfile.mkdtemp(prefix="orv-attacks-")
    console = None
    strangers = []
    try:
        port, capture, env = console_home(work, "Attacks.orv")
        # The usual desktop limit: beyond 1,024 open files the console would die.
        console = subprocess.Popen(["prlimit", "--nofile=1024:1024", program], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def listening():
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return True
            except OSError:
                return False
        wait_for("the remote's port", listening, 10)
        wait_for("frames", lambda: frames(capture) > 5, 5)
        memory_before = resident_kb(console.pid)
        files_before = len(os.listdir(f"/proc/{console.pid}/fd"))

        # 1,100 connections that send nothing.
        for _ in range(1100):
            s = socket.socket()
            s.setblocking(False)
            s.connect_ex(("127.0.0.1", port))
            strangers.append(s)
        time.sleep(1.0)
        assert console.poll() is None, "the console died under 1,100 idle connections"
        # What strangers may make it hold is a fixed budget of connections.
        held = len(os.listdir(f"/proc/{console.pid}/fd")) - files_before
        assert held <= 96, f"the console holds {held} more files for strangers"
        rate = frames_per_second(capture)
        assert rate >= 15, f"{rate} frames a second under 1,100 idle connections"  # 20, less what a busy machine delays
        remote = KeyedRemote(port)
        remote.send("hold CheckBoxChs1 1")
        wait_for("the keyed remote's pad in the frames", lambda: channel(capture, PICTURE_CHANNEL) == PICTURE_LEVEL, 3)
        remote.send("hold CheckBoxChs1 0")
        wait_for("the pad let go", lambda: channel(capture, PICTURE_CHANNEL) == 0, 3)
        for s in strangers:
            s.close()
        strangers.clear()

        # 100 heads trickling a byte at a time, and two endless heads of 300 MB.
        trickling = []
        for _ in range(100):
            s = socket.create_connection(("127.0.0.1", port), timeout=5)
            s.setblocking(False)
            trickling.append(s)
        endless = []
        for _ in range(2):
            s = socket.create_connection(("127.0.0.1", port), timeout=5)
            s.setblocking(False)
            s.send(b"GET / HTTP/1.1\r\nX-Long: ")
            endless.append([s, 0])
        started = time.monotonic()
        chunk = b"a" * 65536
        closed_at = {}
        peak = memory_before
        while time.monotonic() - started < HEAD_LIMIT_S + 4 and len(closed_at) < len(trickling) + len(endless):
            for i, s in enumerate(trickling):
                if i in closed_at:
                    continue
                try:
                    s.send(b"G")
                    if s.recv(4096) == b"":
                        closed_at[i] = time.monotonic() - started
                except BlockingIOError:
                    pass
                except OSError:
                    closed_at[i] = time.monotonic() - started
            for k, entry in enumerate(endless):
                key = 1000 + k
                if key in closed_at:
                    continue
                try:
                    while entry[1] < 300 * 1024 * 1024:
                        entry[1] += entry[0].send(chunk)
                except BlockingIOError:
                    pass
                except OSError:
                    closed_at[key] = time.monotonic() - started
            peak = max(peak, resident_kb(console.pid))
            time.sleep(0.2)
        never = len(trickling) + len(endless) - len(closed_at)
        assert never == 0, f"{never} strangers were never closed"
        late = [t for t in closed_at.values() if t > HEAD_LIMIT_S + 2]
        assert not late, f"closed past the head's time limit: {late[:5]}"
        assert all(entry[1] < 8 * 1024 * 1024 for entry in endless), [entry[1] for entry in endless]
        grown = peak - memory_before
        assert grown < 20 * 1024, f"the console grew by {grown} KB"
        assert console.poll() is None
        rate = frames_per_second(capture)
        assert rate >= 15, f"{rate} frames a second after the strangers"
        print(f"1,100 idle: lived; heads closed after {max(closed_at.values()):.1f} s at most; memory +{grown} KB")
        for s in trickling:
            s.close()
        for entry in endless:
            entry[0].close()
        remote.close()

        # Strangers holding answered keyless connections, on the operator's
        # address and on another; an open page, and the operator's new loads.
        open_page = KeyedRemote(port).answer_pings()
        floods = [KeylessFlood(port, "127.0.0.1"), KeylessFlood(port, "127.0.0.2")]
        time.sleep(2.0)
        loads = 0
        for _ in range(40):
            loads += keyed_page_load(port)
            time.sleep(0.1)
        open_page.send("hold CheckBoxChs1 1")
        wait_for("the open page's pad under the flood", lambda: channel(capture, PICTURE_CHANNEL) == PICTURE_LEVEL, 3)
        open_page.send("hold CheckBoxChs1 0")
        wait_for("its pad let go", lambda: channel(capture, PICTURE_CHANNEL) == 0, 3)
        made = [f.made for f in floods]
        for f in floods:
            f.end()
        open_page.close()
        assert console.poll() is None
        assert loads >= 39, f"the operator's page came through {loads} times in 40"
        print(f"keyless floods ({made[0]} and {made[1]} requests): the operator's page came through {loads} times in 40")
        print("remote attacks checked")
    finally:
        for s in strangers:
            s.close()
        stop(console)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
