"""What the remote's end-to-end tests share: the show they play, the
captured frames, the key and the waiting."""
import os
import signal
import socket
import struct
import subprocess
import time

KEY = "5f0e3c2a9b8d7e6f1a2b3c4d5e6f7a8b"
PICTURE_CHANNEL, PICTURE_LEVEL = 3, 91


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_show(path):
    show = bytearray(81920)
    show[132] = 1    # two scenes
    show[133] = 10   # a scene every 100 ms once playing
    for c in range(256):
        show[256 + c] = 255  # every channel reaches its level at once
    show[16384 + 256 + 1] = 50  # scene 1: channel 1 at 50 (scene 0 leaves it dark)
    show[4608 + PICTURE_CHANNEL] = 1  # picture "1" lights channel 3
    show[4608 + 256 + PICTURE_CHANNEL] = PICTURE_LEVEL
    with open(path, "wb") as f:
        f.write(show)


def last_frame(capture):
    try:
        with open(capture, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return None
    end = data.rfind(b"\xff\xf1\xff\xff")
    start = data.rfind(b"\xff\xf0", 0, end)
    if start < 0:
        return None
    return data[start + 2:end].replace(b"\xff\xf7", b"\xff")


def wait_for(what, test, seconds=3.0):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        if test():
            return
        time.sleep(0.02)
    raise AssertionError("timed out: " + what)


def channel(capture, n):
    frame = last_frame(capture)
    return frame[n] if frame and len(frame) > n else -1


def stop(console):
    """Ends the console as a service manager would: SIGTERM, then, after ten
    seconds, SIGKILL."""
    if not console:
        return
    console.send_signal(signal.SIGTERM)
    try:
        console.wait(10)
    except subprocess.TimeoutExpired:
        console.kill()


def console_home(work, show_name):
    """A working folder for the console in work: the test show, its rig and
    settings that open it with the remote on at a free port. Returns the
    port, the capture file and the console's environment."""
    os.makedirs(f"{work}/SHOW")
    with open(f"{work}/SHOW/orvaEdit.col", "wb") as f:
        f.write(bytes(16384))
    write_show(f"{work}/SHOW/{show_name}")
    port = free_port()
    with open(f"{work}/SHOW/Orvy.ini", "w") as f:
        f.write(f"[LastFile]\nPath={work}/SHOW/{show_name}\n[Remote]\nEnabled=1\nPort={port}\nKey={KEY}\n")
    capture = f"{work}/capture.dmx"
    env = dict(os.environ, ORVANTIS_HOME=work, ORVANTIS_DMX_CAPTURE=capture, ORVANTIS_REALTIME="none",
               QT_QPA_PLATFORM="offscreen", HOME=work, XDG_RUNTIME_DIR=work)
    return port, capture, env


def osc_int(address, value):
    """An OSC message with one int argument."""
    def padded(b):
        b += b"\0"
        return b + b"\0" * (-len(b) % 4)
    return padded(address.encode()) + padded(b",i") + struct.pack(">i", value)
