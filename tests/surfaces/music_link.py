"""The console in an Ableton Link session with real peers, all in a
private network namespace (loopback only): --play with [Sync] Source=link
sees a peer built on the Link library's headers, follows its tempo change
within a second, and a tempo set on the console (OSC, the desk's tempo
control) reaches the peer; then the library's own LinkHut (on a JACK dummy
server of the test's own) joins: the console counts two peers and follows
LinkHut's tempo key.
usage: scripts/in-private-network.sh music_link.py <console program> <link_peer program>"""
import os
import socket
import subprocess
import sys
import tempfile
import time
import shutil

sys.path.insert(0, os.path.dirname(__file__))
from remote_helpers import osc_int, channel, console_home, free_port, stop, wait_for  # noqa: E402


class Peer:
    def __init__(self, program, bpm):
        self.p = subprocess.Popen([program, str(bpm)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        return self.p.stdout.readline().split()

    def status(self):
        words = self.ask("status")  # peers N tempo X
        return int(words[1]), float(words[3])

    def close(self):
        self.p.stdin.close()
        self.p.wait(5)


def main():
    program, peer_program = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="orv-link-")
    player = peer = None
    try:
        _, capture, env = console_home(work, "Play.orv")
        env["ORVANTIS_MIDI_API"] = "none"
        osc_port = free_port()
        with open(f"{work}/SHOW/Orvy.ini", "a") as f:
            f.write(f"[OSC]\nEnabled=1\nPort={osc_port}\nAddress=loopback\n[Sync]\nSource=link\nBeats=1\n")
        peer = Peer(peer_program, 128)
        # Two sessions that meet keep the older one (by more than half a
        # second; closer than that, the lower session id): the DJ's session,
        # running first, is the one the console joins.
        assert peer.status()[0] == 0
        time.sleep(1.5)
        out = open(f"{work}/play.log", "w")
        player = subprocess.Popen([program, "--play", f"{work}/SHOW/Play.orv"], env=env, stdout=out,
                                  stderr=subprocess.STDOUT)

        def log():
            with open(f"{work}/play.log") as f:
                return f.read()
        wait_for("the console joined the peer's session",
                 lambda: "синхронизация: Ableton Link, участников: 1, 128 BPM" in log(), 15)
        assert peer.status()[0] == 1, "the peer does not see the console"

        # The scenes step on the session's beat: channel 1 is 50 in scene 1, 0 in scene 0.
        seen = set()
        until = time.monotonic() + 2
        while time.monotonic() < until:
            seen.add(channel(capture, 1))
            time.sleep(0.01)
        assert {0, 50} <= seen, f"the scenes do not step on the beat: {seen}"

        # The peer moves the tempo: the console follows within a second.
        assert peer.ask("tempo 140") == ["ok"]
        start = time.monotonic()
        wait_for("the console followed the peer's tempo", lambda: "Ableton Link, участников: 1, 140 BPM" in log(), 1.0)
        print(f"followed the peer's tempo in {time.monotonic() - start:.2f} s")

        # The console's tempo (t = 20: a scene every 400 ms, 150 BPM) leads the session.
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.sendto(osc_int("/orvantis/tempo", 20), ("127.0.0.1", osc_port))
        start = time.monotonic()
        wait_for("the peer took the console's tempo", lambda: abs(peer.status()[1] - 150.0) < 0.01, 1.0)
        print(f"the peer took the console's tempo in {time.monotonic() - start:.2f} s")

        # LinkHut, the Link library's own example, on a JACK server of ours.
        server = f"orvantis-link-{os.getpid()}"
        env_jack = dict(os.environ, JACK_DEFAULT_SERVER=server, JACK_NO_START_SERVER="1", JACK_NO_AUDIO_RESERVATION="1")
        jackd = subprocess.Popen(["jackd", "-n", server, "--no-realtime", "-d", "dummy", "-r", "48000",
                                  "-p", "256"], env=env_jack, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the JACK server", lambda: os.path.exists(f"/dev/shm/jack_{server}_{os.getuid()}_0"), 15)
        time.sleep(0.5)
        hut_log = open(f"{work}/linkhut.log", "w")
        hut = subprocess.Popen(["LinkHut"], env=env_jack, stdin=subprocess.PIPE, stdout=hut_log,
                               stderr=subprocess.STDOUT)
        try:
            def hut_lines():
                with open(f"{work}/linkhut.log") as f:
                    return f.read().replace("\r", "\n").splitlines()

            def hut_says(enabled, peers, tempo):
                for line in reversed(hut_lines()[-5:]):
                    cols = [c.strip() for c in line.split("|")]
                    if len(cols) >= 5 and cols[0] == enabled and cols[1] == str(peers):
                        return abs(float(cols[4]) - tempo) < 0.01
                return False
            wait_for("LinkHut running", lambda: any(l.startswith("no ") for l in hut_lines()), 15)
            hut.stdin.write(b"a")  # LinkHut joins the session
            hut.stdin.flush()
            wait_for("LinkHut in the session at the console's tempo", lambda: hut_says("yes", 2, 150.0), 10)
            wait_for("the console counts two peers", lambda: "Ableton Link, участников: 2, 150 BPM" in log(), 5)
            hut.stdin.write(b"e")  # one beat a minute faster
            hut.stdin.flush()
            start = time.monotonic()
            wait_for("the console followed LinkHut", lambda: "Ableton Link, участников: 2, 151 BPM" in log(), 1.0)
            print(f"followed LinkHut's tempo in {time.monotonic() - start:.2f} s")
        finally:
            try:
                hut.stdin.write(b"q")  # LinkHut's own quit leaves the JACK server cleanly
                hut.stdin.flush()
                hut.wait(5)
            except (OSError, subprocess.TimeoutExpired):
                hut.kill()
            jackd.terminate()
            try:
                jackd.wait(10)
            except subprocess.TimeoutExpired:
                jackd.kill()
        print("music_link: ok")
    finally:
        stop(player)
        if peer:
            peer.close()
        if os.environ.get("KEEP_WORK"):
            print("work kept in", work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
