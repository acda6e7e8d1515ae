"""Debian's Chromium, headless, driven through chromium-driver: one browser at
one device scale factor, a viewport of a chosen size in CSS pixels, and the
pages of the web edition loaded from their files."""

import contextlib
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# The machine's network is closed: without the switches that stop the
# browser's own background connections, they are refused and logged.
QUIET_SWITCHES = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--hide-scrollbars"]


class Browser:
    def __init__(self, web_dir, scale=1, switches=()):
        self.web_dir = web_dir
        self.profile = tempfile.mkdtemp(prefix="plasma-web-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for switch in QUIET_SWITCHES + [f"--user-data-dir={self.profile}",
                                        f"--force-device-scale-factor={scale}", *switches]:
            options.add_argument(switch)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.driver = webdriver.Chrome(service=Service(driver), options=options)
        self.driver.set_script_timeout(20)

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def viewport(self, width, height):
        """The page's viewport in CSS pixels; the device scale factor stays."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 0, "mobile": False})

    def open(self, page, query=""):
        self.driver.get(f"file://{self.web_dir}/{page}{query}")

    def run(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def wait_for(self, script, what, seconds=10):
        """Polls until the script returns a true value."""
        end = time.monotonic() + seconds
        while not self.run(script):
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.05)

    def next_frames(self, count=3):
        """Returns after the browser has shown a few more animation frames."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; let left = arguments[0];"
            "const step = () => (--left > 0 ? requestAnimationFrame(step) : done());"
            "requestAnimationFrame(step);", count)

    def wait_for_full_canvas(self, selector="canvas"):
        """Waits until the canvas's drawing buffer covers its box in device
        pixels and a few frames have been shown since."""
        self.wait_for(f"const c = document.querySelector('{selector}');"
                      "const box = c.getBoundingClientRect();"
                      "return c.width === Math.round(box.width * devicePixelRatio) &&"
                      "       c.height === Math.round(box.height * devicePixelRatio);",
                      "the canvas to take the device's pixel size")
        self.next_frames()

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def console(self, level="SEVERE"):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == level]


@contextlib.contextmanager
def browser(web_dir, scale=1, switches=()):
    session = Browser(web_dir, scale, switches)
    try:
        yield session
    finally:
        session.close()


def check_screenshot(screenshot_check, program, path, *arguments, passing=True, quiet=False):
    """Runs screenshot_check on one screenshot; True when it passes, or with
    passing=False when it reads the screenshot and finds it does not. quiet
    leaves out what it prints."""
    result = subprocess.run([screenshot_check, program, path, *map(str, arguments)],
                            capture_output=True, text=True)
    if not quiet:
        print(result.stdout, end="")
        print(result.stderr, end="")
    return result.returncode == (0 if passing else 1)


class CheckList:
    """The checks of one run: each reported as it is made, the failed ones
    counted, and the screenshots kept in a scratch folder only when one failed."""

    def __init__(self, prefix):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.failures = []

    def expect(self, condition, what):
        print(("ok: " if condition else "FAIL: ") + what, flush=True)
        if not condition:
            self.failures.append(what)

    def finish(self):
        if self.failures:
            print(f"{len(self.failures)} of the checks failed; the screenshots are in {self.work}")
        else:
            shutil.rmtree(self.work, ignore_errors=True)
            print("every check passed")
        return 1 if self.failures else 0
