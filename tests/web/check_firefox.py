#!/usr/bin/python3
"""The web edition's pages in Debian's Firefox ESR, held against the CPU model
through screenshot_check. There is no driver for Firefox here: pages are
opened from the command line and read back by screenshots through X.

usage: check_firefox.py CHECK WEB_DIR SCREENSHOT_CHECK [PROGRAM...]

CHECK is one of:
  stills PROGRAM...  under Xvfb (Firefox's headless mode has no WebGL here),
                     each program's page with ?t= at 3.2 s and after 1 h,
                     2.8 h, 10 h, 24 h, 7 days, 30 days and a year of running
                     (and arcs' latest times with a picture that is not
                     nearly uniform), its window's screenshot (576x432) at
                     that exact effect time; then the page started at 7 days
                     with ?motion, its screenshot fitted to the effect times
                     its clock can have reached
  no_webgl           in Firefox's headless mode, which has no WebGL: the page
                     shows its sentence (light text on black) and no effect
Exit code 0 when every case passes, 1 otherwise."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import CheckList, check_screenshot  # noqa: E402
from check_pages import (LATEST_ARCS_SECONDS, LIVE_START_SECONDS, LONG_RUNNING_SECONDS,  # noqa: E402
                         WEEKS_RUNNING_SECONDS, float32)

FIREFOX = shutil.which("firefox-esr") or "/usr/bin/firefox-esr"
STILL_SECONDS = (3.2,) + LONG_RUNNING_SECONDS + WEEKS_RUNNING_SECONDS

# A quiet profile: no first-run pages, no update, telemetry or network
# probes (the machine's network is closed).
PREFERENCES = """
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.safebrowsing.update.enabled", false);
"""


class Firefox:
    """A private X server and one Firefox in kiosk mode on it, with a
    profile and home of its own."""

    def __init__(self, work):
        self.home = os.path.join(work, "home")
        self.profile = os.path.join(work, "profile")
        os.makedirs(self.home)
        os.makedirs(self.profile)
        with open(os.path.join(self.profile, "user.js"), "w") as out:
            out.write(PREFERENCES)
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                      "640x480x24", "-nolisten", "tcp"],
                                     pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as number:
            self.display = ":" + number.readline().strip()
        self.environment = dict(os.environ, DISPLAY=self.display, HOME=self.home)
        self.environment.pop("WAYLAND_DISPLAY", None)
        self.firefox = None

    def open(self, url):
        """The first page starts Firefox; later ones open in it as a new tab,
        which kiosk mode shows in the same window."""
        command = [FIREFOX, "--profile", self.profile]
        if self.firefox is None:
            self.firefox = subprocess.Popen(command + ["--kiosk", url], env=self.environment,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        else:
            subprocess.run(command + ["--new-tab", url], env=self.environment,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def x(self, *command):
        return subprocess.run(command, env=self.environment, capture_output=True, text=True)

    def window(self):
        """The browser window's id, once it is mapped. Without a window
        manager kiosk mode cannot take the whole screen: the window keeps the
        size Firefox gives it (576x432 on this screen), and the page fills it."""
        for line in self.x("xwininfo", "-root", "-tree").stdout.splitlines():
            if '"Navigator"' in line:
                return line.split()[0]
        return None

    def screenshot(self, path):
        window = self.window()
        return window is not None and self.x("import", "-window", window, path).returncode == 0

    def close(self):
        for process in (self.firefox, self.xvfb):
            if process is None:
                continue
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Checks(CheckList):
    def __init__(self, web_dir, screenshot_check):
        super().__init__("plasma-firefox-")
        self.web_dir = web_dir
        self.screenshot_check = screenshot_check

    def stills(self, *programs):
        firefox = Firefox(self.work)
        try:
            # The first page waits for Firefox to start on a new profile.
            wait = 90
            for program in programs:
                late = LATEST_ARCS_SECONDS if program == "arcs" else ()
                for seconds in STILL_SECONDS + late:
                    firefox.open(f"file://{self.web_dir}/{program}.html?t={seconds!r}")
                    effect_time = repr(float(seconds) * self.speed(program))
                    self.expect(self.shows(firefox, program, wait, "--effect-time", effect_time),
                                f"{program} after {seconds} s of running in Firefox")
                    wait = 30
                self.live_from(firefox, program, LIVE_START_SECONDS)
        finally:
            firefox.close()

    def live_from(self, firefox, program, seconds):
        """The page with its motion started after the given running time: a
        screenshot a few seconds on shows one of the effect times its clock
        can have reached since it opened (a single-precision clock of some
        days moves in steps of whole units, or stops, and runs at most twice
        as fast as the running time once it rounds its increments)."""
        speed = self.speed(program)
        start = float32(seconds * speed)
        opened = time.monotonic()
        firefox.open(f"file://{self.web_dir}/{program}.html?t={seconds!r}&motion")
        time.sleep(3.0)
        latest = lambda: repr(float32(start + 2 * (time.monotonic() - opened + 1) * speed))
        self.expect(self.shows(firefox, program, 30, "--effect-time-between", repr(start), latest),
                    f"{program} started at {seconds} s of running, moving, in Firefox")

    def speed(self, program):
        """The page's speed factor, as its effect object states it."""
        with open(os.path.join(self.web_dir, f"{program}.html")) as page:
            return int(re.search(r"const effect = \{.*, speed: (\d+),", page.read()).group(1))

    def shows(self, firefox, program, seconds, *timing):
        """Shoots the window until it agrees with the model at the effect
        time the screenshot_check arguments give (a callable among them is
        called for each shot) or the time is up; the last shot's check is
        what counts."""
        path = os.path.join(self.work, "shot.png")
        end = time.monotonic() + seconds
        while True:
            time.sleep(1.0)
            shot = firefox.screenshot(path)
            arguments = [value() if callable(value) else value for value in timing]
            if shot and check_screenshot(self.screenshot_check, program, path, *arguments,
                                         quiet=True):
                return check_screenshot(self.screenshot_check, program, path, *arguments)
            if time.monotonic() > end:
                if os.path.exists(path):
                    check_screenshot(self.screenshot_check, program, path, *arguments)
                return False

    def no_webgl(self):
        path = os.path.join(self.work, "headless.png")
        home = os.path.join(self.work, "headless-home")
        os.makedirs(home)
        subprocess.run([FIREFOX, "--headless", "--no-remote", "--profile",
                        tempfile.mkdtemp(dir=self.work), "--window-size=640,480",
                        "--screenshot", path, f"file://{self.web_dir}/ripple.html?t=1.2"],
                       env=dict(os.environ, HOME=home), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        self.expect(os.path.exists(path), "headless Firefox took a screenshot")
        if not os.path.exists(path):
            return
        self.expect(check_screenshot(self.screenshot_check, "ripple", path, "--effect-time",
                                     "36.0", passing=False, quiet=True),
                    "no effect is drawn")
        light = self.light_pixels(path)
        self.expect(light > 300, f"the page shows its sentence: {light} light pixels of text")

    def light_pixels(self, path):
        """Pixels of the message's light grey text: every channel above 160,
        on a picture otherwise black."""
        result = subprocess.run(["convert", path, "-colorspace", "Gray", "-threshold", "63%",
                                 "-format", "%[fx:mean*w*h]", "info:"],
                                capture_output=True, text=True)
        try:
            return int(float(result.stdout.strip()))
        except ValueError:
            return 0


def main(argv):
    if len(argv) < 4 or argv[1] not in ("stills", "no_webgl"):
        print(__doc__, file=sys.stderr)
        return 2
    check, web_dir, screenshot_check = argv[1:4]
    checks = Checks(os.path.abspath(web_dir), screenshot_check)
    getattr(checks, check)(*argv[4:])
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
