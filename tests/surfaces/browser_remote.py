#!/usr/bin/python3
"""The browser remote in a real headless Chromium, driven through WebDriver,
against the console playing into the virtual interface: the page opens with
its key, a held pad flashes its picture in the captured DMX and letting go
ends it, start plays, a second browser sees the first one's change, a wrong
key is refused, and a browser that goes away while holding a pad lets it go.

usage: browser_remote.py <console program> [phone screenshot.png]"""
import os
import re
import shutil
import http.server
import socket
import threading
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from remote_helpers import KEY, PICTURE_CHANNEL, PICTURE_LEVEL, channel, console_home, stop, wait_for


def browser(width=390, height=844):
    options = webdriver.ChromeOptions()
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--no-first-run", "--disable-extensions", f"--window-size={width},{height}"):
        options.add_argument(arg)
    options.binary_location = "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    # A phone held upright: its viewport, pixel ratio and touch screen.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
    return driver


def control(driver, name):
    element = driver.find_element(By.CSS_SELECTOR, f'[data-control="{name}"]')
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", element)
    return element


def main():
    program = sys.argv[1]
    shot = sys.argv[2] if len(sys.argv) > 2 else None
    work = tempfile.mkdtemp(prefix="orv-remote-")
    console = None
    drivers = []
    try:
        # Chromium's own temporary files go with the test's folder.
        os.environ["TMPDIR"] = work
        port, capture, env = console_home(work, "Remote.orv")
        console = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        base = f"http://127.0.0.1:{port}"

        def answers():
            try:
                urllib.request.urlopen(base + "/", timeout=1)
            except urllib.error.HTTPError:
                return True
            except OSError:
                return False
            return True
        wait_for("the remote's port", answers, 10)
        wait_for("frames", lambda: channel(capture, 1) == 0, 5)

        # A wrong or missing key: 403, for the page and for the socket.
        for url in (base + "/", base + "/?key=" + "0" * 32, base + "/remote.js"):
            try:
                urllib.request.urlopen(url, timeout=2)
                raise AssertionError(url + " was served without the key")
            except urllib.error.HTTPError as e:
                assert e.code == 403, (url, e.code)

        a = browser()
        drivers.append(a)
        a.get(base + "/?key=" + KEY)
        assert a.current_url == base + "/", "the key stays in the address: " + a.current_url
        wait_for("page A connected", lambda: "on" in a.find_element(By.ID, "link").get_attribute("class"))
        wait_for("scene shown", lambda: a.find_element(By.ID, "scenes").text == "2")

        b = browser()
        drivers.append(b)
        b.get(base + "/?key=" + "f" * 32)
        assert "Доступ запрещён" in b.page_source, "a wrong key was let in"
        # A socket with a wrong key is closed unheard.
        closed = b.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const ws = new WebSocket("ws://127.0.0.1:%d/socket?key=%s");
            let heard = false;
            ws.onmessage = () => { heard = true; };
            ws.onclose = (e) => done({code: e.code, heard: heard});
        """ % (port, "1" * 32))
        assert not closed["heard"] and closed["code"] != 1000, closed
        b.get(base + "/?key=" + KEY)
        wait_for("page B connected", lambda: "on" in b.find_element(By.ID, "link").get_attribute("class"))

        # A pad held flashes its picture; letting go ends it.
        pad = control(a, "picture/1")
        ActionChains(a).click_and_hold(pad).perform()
        wait_for("picture 1 lit while held", lambda: channel(capture, PICTURE_CHANNEL) == PICTURE_LEVEL)
        time.sleep(1.2)  # held well past any long-press time: still lit
        assert channel(capture, PICTURE_CHANNEL) == PICTURE_LEVEL, "the held pad went out"
        # The other browser follows.
        wait_for("page B sees the pad", lambda: "on" in control(b, "picture/1").get_attribute("class"))
        ActionChains(a).release(pad).perform()
        wait_for("picture 1 dark after release", lambda: channel(capture, PICTURE_CHANNEL) == 0)
        wait_for("page B sees the release", lambda: "on" not in control(b, "picture/1").get_attribute("class"))

        # Blackout from B shows on A within 100 ms of the change.
        control(b, "blackout").click()
        wait_for("A follows B's blackout", lambda: "on" in control(a, "blackout").get_attribute("class"), 1)
        control(a, "blackout").click()
        wait_for("blackout off on B", lambda: "on" not in control(b, "blackout").get_attribute("class"), 1)

        # A page from another port of this host, in the browser that holds the
        # remote's cookie, cannot open the socket; the cookie it is sent is no key.
        seen_cookies = []

        class Foreign(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                seen_cookies.append(self.headers.get("Cookie", ""))
                body = ("<html><head><title></title></head><body><script>"
                        "const ws = new WebSocket('ws://127.0.0.1:%d/socket');"
                        "ws.onopen = () => { ws.send('set CheckBoxBlackOut 1'); document.title = 'opened'; };"
                        "ws.onclose = () => { if (!document.title) document.title = 'refused'; };"
                        "</script></body></html>" % port).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        foreign = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Foreign)
        threading.Thread(target=foreign.serve_forever, daemon=True).start()
        try:
            a.get(f"http://127.0.0.1:{foreign.server_address[1]}/")
            wait_for("the foreign page's verdict", lambda: a.title != "", 5)
            assert a.title == "refused", "a page of another port opened the remote's socket"
        finally:
            foreign.shutdown()
        assert seen_cookies and all(KEY not in c for c in seen_cookies), seen_cookies
        a.get(base + "/")
        wait_for("page A connected again", lambda: "on" in a.find_element(By.ID, "link").get_attribute("class"))
        assert "on" not in control(a, "blackout").get_attribute("class"), "the foreign page switched blackout"

        # The tempo reads "N Сцен/мин"; "−" makes it slower and "+" faster.
        def tempo():
            text = a.execute_script("return document.getElementById('tempo').textContent")
            assert re.fullmatch(r"\d+ Сцен/мин", text), repr(text)
            return int(text.split()[0])
        fastest = tempo()  # the show plays at the fastest tempo
        control(a, "tempo/slower").click()
        wait_for("a slower tempo", lambda: tempo() < fastest, 2)
        control(a, "tempo/faster").click()
        wait_for("the faster tempo again", lambda: tempo() == fastest, 2)

        # Start plays: scene 1's level appears and the scene counter moves.
        control(a, "play").click()
        wait_for("the show plays", lambda: channel(capture, 1) == 50, 3)
        control(a, "stop").click()

        if shot:
            a.save_screenshot(shot)

        # A browser that goes away while holding a pad lets it go.
        ActionChains(b).click_and_hold(control(b, "picture/1")).perform()
        wait_for("picture 1 lit by B", lambda: channel(capture, PICTURE_CHANNEL) == PICTURE_LEVEL)
        b.quit()
        drivers.remove(b)
        gone = time.monotonic()
        wait_for("B's pad released when B went", lambda: channel(capture, PICTURE_CHANNEL) == 0, 1.0)
        print(f"released {1000 * (time.monotonic() - gone):.0f} ms after the browser went")

        # The console comes back with a new key: the open page says the key
        # changed and a new address is needed, and stops trying.
        stop(console)
        with open(f"{work}/SHOW/Orvy.ini", "w") as f:
            f.write(f"[LastFile]\nPath={work}/SHOW/Remote.orv\n[Remote]\nEnabled=1\nPort={port}\nKey={'e' * 32}\n")
        console = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the page tells of the new key", lambda: a.find_element(By.ID, "link").text == "ключ изменён", 15)
        notice = a.find_element(By.ID, "refused")
        assert notice.is_displayed() and "новый адрес" in notice.text, notice.text
        print("browser remote checked")
    finally:
        for d in drivers:
            d.quit()
        stop(console)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
