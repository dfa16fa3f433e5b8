"""An unattended show (--play) driven from a phone and an OSC tablet: the
web remote's page in headless Chromium holds a picture pad and the frames
carry it while held; an OSC message to the name by meaning "blackout"
darkens them. usage: play_surfaces.py <console program>"""
import os
import socket
import subprocess
import sys
import tempfile
import time
import shutil

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "surfaces"))
from remote_helpers import osc_int, KEY, PICTURE_CHANNEL, PICTURE_LEVEL, channel, console_home, free_port, stop, wait_for  # noqa: E402
from browser_remote import browser, control  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="orv-play-")
    player = None
    driver = None
    try:
        os.environ["TMPDIR"] = work
        port, capture, env = console_home(work, "Play.orv")
        osc_port = free_port()
        with open(f"{work}/SHOW/Orvy.ini", "a") as f:
            f.write(f"[OSC]\nEnabled=1\nPort={osc_port}\nAddress=loopback\n")
        out = open(f"{work}/play.log", "w")
        player = subprocess.Popen([program, "--play", f"{work}/SHOW/Play.orv"], env=env, stdout=out,
                                  stderr=subprocess.STDOUT)
        wait_for("frames from --play", lambda: channel(capture, PICTURE_CHANNEL) == 0, 10)

        def log():
            with open(f"{work}/play.log") as f:
                return f.read()
        wait_for("the remote's state in the status lines", lambda: f"ждёт на порту {port}" in log(), 10)
        # Not a terminal: the key stays out of the journal.
        assert KEY not in log(), "the remote's key went into the log"

        driver = browser()
        driver.get(f"http://127.0.0.1:{port}/?key={KEY}")
        wait_for("the page connected", lambda: "on" in driver.find_element(By.ID, "link").get_attribute("class"), 10)
        # The show plays a scene every 100 ms: the page's scene follows the beats.
        scenes = set()
        until = time.monotonic() + 3
        while time.monotonic() < until and scenes != {"1", "2"}:
            scenes.add(driver.find_element(By.ID, "scene").text)
            time.sleep(0.02)
        assert scenes == {"1", "2"}, f"the page's scene does not follow the player's beats: {scenes}"
        pad = control(driver, "picture/1")
        ActionChains(driver).click_and_hold(pad).perform()
        wait_for("picture 1 lit while held", lambda: channel(capture, PICTURE_CHANNEL) == PICTURE_LEVEL)
        time.sleep(0.5)
        assert channel(capture, PICTURE_CHANNEL) == PICTURE_LEVEL, "the held pad went out"

        # OSC by the name by meaning, while the pad is held: dark.
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.sendto(osc_int("/orvantis/blackout", 1), ("127.0.0.1", osc_port))
            wait_for("blackout from OSC", lambda: channel(capture, PICTURE_CHANNEL) == 0)
            # The page hears of it: the model told every surface.
            wait_for("the page shows blackout",
                     lambda: "on" in control(driver, "blackout").get_attribute("class"))
            s.sendto(osc_int("/orvantis/blackout", 0), ("127.0.0.1", osc_port))
            wait_for("blackout off", lambda: channel(capture, PICTURE_CHANNEL) == PICTURE_LEVEL)
        ActionChains(driver).release(pad).perform()
        wait_for("picture 1 dark after release", lambda: channel(capture, PICTURE_CHANNEL) == 0)
        print("ok")
    finally:
        if driver:
            driver.quit()
        stop(player)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
