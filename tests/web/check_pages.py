#!/usr/bin/python3
"""The web edition's pages in Debian's Chromium, held against the CPU model
through screenshot_check.

usage: check_pages.py CHECK WEB_DIR SCREENSHOT_CHECK [PROGRAM]

CHECK is one of:
  stills PROGRAM  the page with ?t= at two times, two viewport sizes and device
                  scale factors 1 and 2, each screenshot at that exact effect
                  time; at effect times 1000 and 10000; after 1 h, 2.8 h,
                  10 h and 24 h of running; after 7 days, 30 days and a year
                  (and, for arcs, whose picture is dark by then but for a
                  few pixels, after 10 and 13 minutes, when it still shows
                  its arcs); and a live page started at 7 days (?t= with
                  ?motion), its screenshot fitted to the effect times its
                  clock showed around it
  reduced_motion  with reduced motion asked for, a page holds its still until
                  its button starts the motion, ?motion starts it at once, and
                  the gallery's tiles are stills
  served          a page and the gallery from a local web server: one request
                  each and nothing in the console
  live            a running page: frames advance and fit the model, ?fps counts
                  them, the cursor hides, a click asks for full screen
  gallery         the five tiles, each at the still's exact time, no console
                  error, a tile opens its effect's page with ?t and ?fps, each
                  tile counts its frames with ?fps; in a phone-sized window the
                  tiles below the fold draw nothing until scrolled to, then go
                  on at the gallery's clock
  no_webgl2       with the browser's WebGL 2 turned off, the pages say so
  broken_text     a text that does not compile: the page says so and the
                  console has the compiler's message
  context_loss    a lost context, restored, draws again
Exit code 0 when every case passes, 1 otherwise."""

import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import CheckList, browser, check_screenshot  # noqa: E402

# Effect times up to 96 (arcs, speed 25: up to 80), where the agreement rule
# holds every pixel beyond 3 levels to an index step.
STILL_SECONDS = (1.2, 3.2)
# 401 by 321 puts a pixel centre on the ripple and swirl centre point.
VIEWPORTS = ((320, 240), (401, 321))
SCALES = (1, 2)
FAR_EFFECT_TIMES = (1000, 10000)
# Running times of 1 h, 2.8 h, 10 h and 24 h, where the effect time keeps few
# fractional bits and the picture follows each rounding of it bit for bit.
LONG_RUNNING_SECONDS = (3600, 10080, 36000, 86400)
# 7 days, 30 days and a year: sin and cos take arguments up to 1e8.
WEEKS_RUNNING_SECONDS = (7 * 86400, 30 * 86400, 365 * 86400)
# arcs' raw value drifts downwards as it runs: from about 20 minutes on its
# picture is the dark colour but for some 0.03 % of the pixels at its centre,
# which a wrong sine could change without failing the share of 99.9 %. These
# are the last running times at which its arcs still light 4 % and 1.5 % of
# the pixels.
LATEST_ARCS_SECONDS = (600, 800)
# The live page starts here.
LIVE_START_SECONDS = WEEKS_RUNNING_SECONDS[0]


def float32(value):
    """The single-precision number nearest to value, as the pages' clock
    keeps it."""
    return struct.unpack("f", struct.pack("f", value))[0]


def float32_below(value, steps):
    """The single-precision number steps below value."""
    bits = struct.unpack("I", struct.pack("f", float32(value)))[0]
    return struct.unpack("f", struct.pack("I", bits - steps))[0]


class Checks(CheckList):
    def __init__(self, web_dir, screenshot_check):
        super().__init__("plasma-web-shots-")
        self.web_dir = web_dir
        self.screenshot_check = screenshot_check
        self.shots = 0

    def passed(self, what):
        """Reports a step whose waiting raised on failure."""
        print("ok: " + what, flush=True)

    def shot_path(self):
        self.shots += 1
        return os.path.join(self.work, f"shot{self.shots}.png")

    def still_agrees(self, session, program, seconds, selector="canvas"):
        """Opens the page at ?t=SECONDS and holds its screenshot against the
        model at exactly that effect time."""
        session.open(f"{program}.html", f"?t={seconds!r}")
        session.wait_for_full_canvas(selector)
        effect_time = float(seconds) * session.run("return effect.speed")
        path = self.shot_path()
        session.screenshot(path)
        return check_screenshot(self.screenshot_check, program, path,
                                "--effect-time", repr(effect_time))

    def stills(self, program):
        for scale in SCALES:
            with browser(self.web_dir, scale) as session:
                for width, height in VIEWPORTS:
                    session.viewport(width, height)
                    for seconds in STILL_SECONDS:
                        self.expect(self.still_agrees(session, program, seconds),
                                    f"{program} at t={seconds}, {width}x{height} CSS pixels, "
                                    f"scale {scale}")
                # Far on, the displaced position keeps few fractional bits.
                session.viewport(*VIEWPORTS[0])
                speed = session.run("return effect.speed")
                for effect_time in FAR_EFFECT_TIMES:
                    self.expect(self.still_agrees(session, program, effect_time / speed),
                                f"{program} at effect time {effect_time}, scale {scale}")
                if scale == 1:
                    late = LATEST_ARCS_SECONDS if program == "arcs" else ()
                    for seconds in LONG_RUNNING_SECONDS + WEEKS_RUNNING_SECONDS + late:
                        self.expect(self.still_agrees(session, program, seconds),
                                    f"{program} after {seconds} s of running, scale 1")
                    self.live_from(session, program, LIVE_START_SECONDS)

    def live_from(self, session, program, seconds):
        """A page whose motion starts after the given running time (?t= with
        ?motion): it draws frame after frame, and a screenshot taken a few
        seconds on shows one of the effect times its clock went through
        around it (few at such times: a single-precision clock of some
        days moves in steps of whole units, or stops)."""
        session.open(f"{program}.html", f"?t={seconds!r}&motion")
        session.wait_for_full_canvas()
        start = float32(seconds * session.run("return effect.speed"))
        frames = session.run("return view.frames")
        time.sleep(3.0)
        before = session.run("return view.effectTime")
        path = self.shot_path()
        session.screenshot(path)
        after = session.run("return view.effectTime")
        self.expect(session.run("return view.frames") > frames + 10,
                    f"{program} started at {seconds} s draws frame after frame")
        self.expect(start <= before <= after,
                    f"its clock starts at {start} and does not go back: {before}, {after}")
        # The frame on screen may be one or two frames older than the one
        # the script drew last.
        self.expect(check_screenshot(self.screenshot_check, program, path,
                                     "--effect-time-between",
                                     repr(max(start, float32_below(before, 8))), repr(after)),
                    f"the live {program} page started at {seconds} s fits the model")

    def live(self):
        program = "swirl"
        with browser(self.web_dir, 1) as session:
            # The size of the programs' screen tests: the fit of a frame's
            # unknown time needs the pixels.
            session.viewport(1024, 768)
            opened = time.monotonic()
            session.open(f"{program}.html")
            session.wait_for_full_canvas()
            first, second = self.shot_path(), self.shot_path()
            session.screenshot(first)
            time.sleep(0.5)
            session.screenshot(second)
            running = time.monotonic() - opened + 1.0
            with open(first, "rb") as a, open(second, "rb") as b:
                self.expect(a.read() != b.read(), "two screenshots half a second apart differ")
            for path in (first, second):
                self.expect(check_screenshot(self.screenshot_check, program, path,
                                             f"{running:.1f}"),
                            f"a frame of the running page fits the model within {running:.1f} s")
            session.open(f"{program}.html", "?fps")
            session.wait_for("return /^[1-9][0-9]* fps$/.test("
                             "document.getElementById('fps').textContent)",
                             "the fps counter to count frames")
            self.passed("?fps shows a frame rate: " +
                        session.run("return document.getElementById('fps').textContent"))
        self.cursor_and_full_screen(program)

    def cursor_and_full_screen(self, program):
        from selenium.webdriver.common.action_chains import ActionChains
        with browser(self.web_dir, 1) as session:
            session.viewport(*VIEWPORTS[0])
            session.open(f"{program}.html")
            session.wait_for_full_canvas()
            idle = "return document.body.classList.contains('idle')"
            canvas = session.driver.find_element("css selector", "canvas")
            ActionChains(session.driver).move_to_element(canvas).perform()
            self.expect(not session.run(idle), "the cursor shows after a movement")
            time.sleep(1.0)
            self.expect(not session.run(idle), "the cursor still shows after one second")
            session.wait_for(idle, "the cursor to hide", seconds=3)
            self.passed("the cursor hides after two seconds without movement")
            ActionChains(session.driver).move_by_offset(5, 5).perform()
            self.expect(not session.run(idle), "the cursor shows again on movement")
            full = "return document.fullscreenElement !== null"
            self.expect(not session.run(full), "the page starts in a window")
            ActionChains(session.driver).send_keys("x").perform()
            session.wait_for(full, "full screen after a key", seconds=5)
            self.passed("a key other than Escape asks for full screen")
            session.run("return document.exitFullscreen()")
            session.wait_for("return document.fullscreenElement === null", "the window again")
            ActionChains(session.driver).click(canvas).perform()
            session.wait_for(full, "full screen after a click", seconds=5)
            self.passed("a click asks for full screen")
            self.expect(session.console() == [], "no console error")

    def gallery(self):
        from selenium.webdriver.common.by import By
        with browser(self.web_dir, 1) as session:
            session.viewport(1100, 900)
            session.open("index.html", f"?t={STILL_SECONDS[1]!r}")
            tiles = session.driver.find_elements(By.CSS_SELECTOR, "main a")
            names = [tile.get_attribute("id") for tile in tiles]
            with open(os.path.join(os.path.dirname(self.web_dir), "programs.txt")) as listed:
                programs = listed.read().split()
            self.expect(names == programs, f"the gallery's tiles are the programs: {names}")
            for tile in tiles:
                name = tile.get_attribute("id")
                session.wait_for_full_canvas(f"#{name} canvas")
                canvas = tile.find_element(By.CSS_SELECTOR, "canvas")
                path = self.shot_path()
                with open(path, "wb") as out:
                    out.write(canvas.screenshot_as_png)
                speed = session.run(
                    f"return effects.find((effect) => effect.name === '{name}').speed")
                self.expect(check_screenshot(self.screenshot_check, name, path, "--effect-time",
                                             repr(STILL_SECONDS[1] * speed)),
                            f"the {name} tile at its exact effect time")
                self.expect(tile.get_attribute("href").endswith(
                                f"/{name}.html?t={STILL_SECONDS[1]!r}"),
                            f"the {name} tile links to {name}.html with the gallery's ?t")
            self.expect(session.console() == [], "no console error while the gallery loads")
            session.open("index.html", "?fps")
            session.wait_for("return [...document.querySelectorAll('.fps')].every("
                             "(c) => /^[1-9][0-9]* fps$/.test(c.textContent))",
                             "every tile to count its frames")
            self.passed("?fps counts each tile's frames")
            self.expect(session.console() == [], "no console error while the tiles run")
            session.driver.find_element(By.CSS_SELECTOR, "main a").click()
            session.wait_for(f"return location.pathname.endsWith('/{programs[0]}.html') &&"
                             "location.search === '?fps'",
                             "the first tile to open its page with ?fps")
            self.passed(f"the first tile opens {programs[0]}.html?fps")
        self.gallery_on_a_phone(programs)

    def gallery_on_a_phone(self, programs):
        """A phone-sized window shows three tiles: the two below the fold draw
        no frame until scrolled to, then draw at the gallery's clock."""
        frames = "return Object.fromEntries(Object.entries(views).map(([n, v]) => [n, v.frames]))"
        with browser(self.web_dir, 1) as session:
            session.viewport(390, 844)
            session.open("index.html")
            session.wait_for_full_canvas(f"#{programs[0]} canvas")
            time.sleep(1.0)
            counted = session.run(frames)
            below = [name for name in programs
                     if session.run(f"return document.getElementById('{name}')"
                                    ".getBoundingClientRect().top >= innerHeight")]
            self.expect(len(below) == 2, f"two tiles below the fold: {below}")
            self.expect(all(counted[name] == 0 for name in below) and
                        all(counted[name] > 10 for name in programs if name not in below),
                        f"only the tiles in sight draw: frames {counted}")
            session.run(f"document.getElementById('{programs[-1]}').scrollIntoView()")
            session.next_frames(10)
            counted = session.run(frames)
            self.expect(counted[programs[-1]] > 0, f"the last tile draws in sight: {counted}")
            # The gallery's clock as an animation frame reads it, beside the
            # tile's last frame: the same frame or the one before.
            clock, seconds = session.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "requestAnimationFrame((now) => done([(now - origin) / 1000,"
                f"                                    views['{programs[-1]}'].seconds]));")
            self.expect(abs(clock - seconds) < 1.0 and clock > 2.0,
                        f"it goes on at the gallery's clock: {seconds:.2f} s of {clock:.2f} s")
            before = session.run(frames)[programs[0]]
            session.next_frames(10)
            self.expect(session.run(frames)[programs[0]] == before,
                        "the first tile, scrolled out of sight, draws nothing")
            self.expect(session.console() == [], "no console error")

    def reduced_motion(self):
        from selenium.webdriver.common.by import By
        program, seconds = "swirl", STILL_SECONDS[1]
        with browser(self.web_dir, 1, ["--force-prefers-reduced-motion"]) as session:
            session.viewport(*VIEWPORTS[0])
            for query, shown_time in (("", 0.0), (f"?t={seconds!r}", seconds)):
                session.open(f"{program}.html", query)
                session.wait_for_full_canvas()
                first, second = self.shot_path(), self.shot_path()
                session.screenshot(first)
                time.sleep(1.0)
                session.screenshot(second)
                with open(first, "rb") as a, open(second, "rb") as b:
                    self.expect(a.read() == b.read(),
                                f"{program}.html{query} holds still for a second")
                button = session.driver.find_element(By.ID, "motion")
                self.expect(button.is_displayed() and "motion" in button.text,
                            f"a button offers the motion: {button.text!r}")
                # The picture without the button over it, at the still's time.
                session.run("document.getElementById('motion').style.visibility = 'hidden'")
                path = self.shot_path()
                session.screenshot(path)
                effect_time = shown_time * session.run("return effect.speed")
                self.expect(check_screenshot(self.screenshot_check, program, path,
                                             "--effect-time", repr(effect_time)),
                            f"the still is the picture at {shown_time} s")
                session.run("document.getElementById('motion').style.visibility = ''")
            button.click()
            self.expect(session.run("return document.fullscreenElement === null"),
                        "the button does not ask for full screen")
            session.next_frames(3)
            first, second = self.shot_path(), self.shot_path()
            session.screenshot(first)
            time.sleep(1.0)
            session.screenshot(second)
            with open(first, "rb") as a, open(second, "rb") as b:
                self.expect(a.read() != b.read(), "the button starts the motion")
            self.expect(session.run("return view.seconds") > seconds,
                        "the motion goes on from the still's time")
            session.open(f"{program}.html", "?motion")
            session.wait_for_full_canvas()
            frames = session.run("return view.frames")
            session.next_frames(5)
            self.expect(session.run("return view.frames") > frames and
                        not session.driver.find_element(By.ID, "motion").is_displayed(),
                        "?motion moves at once, with no button")
            session.viewport(1100, 900)
            session.open("index.html")
            session.wait_for_full_canvas(f"#{program} canvas")
            session.next_frames(10)
            counted = session.run("return Object.values(views).map((v) => v.frames)")
            self.expect(counted == [1] * 5, f"the gallery's tiles are stills: frames {counted}")
            self.expect(session.console() == [], "no console error")

    def served(self):
        """The pages from a local static web server: each asks for itself and
        nothing else (no favicon.ico), and logs nothing."""
        import http.server
        import threading
        requests = []

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(handler, *arguments, **named):
                super().__init__(*arguments, directory=self.web_dir, **named)

            def log_message(handler, form, *arguments):
                requests.append(handler.path)

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            with browser(self.web_dir, 1, ["--enable-unsafe-swiftshader"]) as session:
                session.viewport(*VIEWPORTS[0])
                for page in ("ripple.html", "index.html"):
                    requests.clear()
                    session.driver.get(f"http://127.0.0.1:{server.server_port}/{page}")
                    session.wait_for("return document.readyState === 'complete'",
                                     "the page to load")
                    session.next_frames(10)
                    time.sleep(0.5)
                    self.expect(requests == [f"/{page}"], f"{page}: one request: {requests}")
                    # Chromium's software renderer notes, as a warning, each
                    # time the browser itself reads a frame of the canvas back
                    # for its software compositor ("GPU stall due to
                    # ReadPixels"): the browser's own diagnostic, not the page's.
                    logged = [entry["message"] for entry in session.driver.get_log("browser")
                              if "GL Driver Message (OpenGL, Performance" not in entry["message"]]
                    self.expect(logged == [], f"{page}: nothing in the console: {logged}")
        finally:
            server.shutdown()

    def message_shown(self, session, selector, words):
        """The text of a visible message element, when it says the words."""
        text = session.run(f"const m = document.querySelector('{selector}');"
                           "return m && !m.hidden && m.getClientRects().length ? m.textContent : ''")
        return words in text, text

    def no_webgl2(self):
        with browser(self.web_dir, 1, ["--disable-webgl2"]) as session:
            session.viewport(*VIEWPORTS[0])
            session.open("ripple.html")
            session.wait_for("return document.readyState === 'complete'", "the page to load")
            shown, text = self.message_shown(session, "#message", "no WebGL 2")
            self.expect(shown, f"the page says it has no WebGL 2: {text!r}")
            self.expect(session.run("return document.querySelector('canvas').hidden"),
                        "the page hides its canvas")
            session.open("index.html")
            session.wait_for("return document.readyState === 'complete'", "the gallery to load")
            messages = session.run("return [...document.querySelectorAll('main .message')]"
                                   ".map((m) => m.textContent)")
            self.expect(len(messages) == 5 and all("no WebGL 2" in m for m in messages),
                        f"each gallery tile says it has no WebGL 2: {len(messages)} messages")

    def broken_text(self):
        # Every effect text handed to the browser's compiler gets a line that
        # is not the shading language.
        breaking = ("const source = WebGL2RenderingContext.prototype.shaderSource;"
                    "WebGL2RenderingContext.prototype.shaderSource = function (shader, text) {"
                    "  source.call(this, shader, text.includes('plasma_colour') ?"
                    "              text + '\\nnot a statement' : text); };")
        with browser(self.web_dir, 1) as session:
            session.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                           {"source": breaking})
            session.viewport(*VIEWPORTS[0])
            session.open("arcs.html")
            session.wait_for("return document.readyState === 'complete'", "the page to load")
            shown, text = self.message_shown(session, "#message", "did not compile")
            self.expect(shown, f"the page says its text did not compile: {text!r}")
            errors = session.console()
            self.expect(any("did not compile" in e and "ERROR" in e and "syntax error" in e
                            for e in errors),
                        f"the console has the compiler's message: {errors}")

    def context_loss(self):
        lose = ("window.plasmaLoss = document.querySelector('canvas').getContext('webgl2')"
                ".getExtension('WEBGL_lose_context'); plasmaLoss.loseContext();")
        lost = "return document.querySelector('canvas').getContext('webgl2').isContextLost()"
        program, seconds = "ripple2", STILL_SECONDS[0]
        with browser(self.web_dir, 1) as session:
            session.viewport(*VIEWPORTS[0])
            self.expect(self.still_agrees(session, program, seconds), "the still before the loss")
            session.run(lose)
            session.wait_for(lost, "the context to be lost")
            session.next_frames()
            path = self.shot_path()
            session.screenshot(path)
            effect_time = repr(seconds * session.run("return effect.speed"))
            self.expect(check_screenshot(self.screenshot_check, program, path, "--effect-time",
                                         effect_time, passing=False),
                        "the lost context shows no effect")
            session.run("plasmaLoss.restoreContext()")
            session.wait_for(lost.replace("return ", "return !"), "the context to come back")
            session.next_frames()
            path = self.shot_path()
            session.screenshot(path)
            self.expect(check_screenshot(self.screenshot_check, program, path,
                                         "--effect-time", effect_time),
                        "the restored context draws the still again")
            # A running page goes on after its context comes back.
            session.open(f"{program}.html")
            session.wait_for_full_canvas()
            session.run(lose)
            session.wait_for(lost, "the running page's context to be lost")
            session.run("plasmaLoss.restoreContext()")
            session.wait_for(lost.replace("return ", "return !"), "the context to come back")
            frames = session.run("return view.frames")
            session.next_frames(5)
            self.expect(session.run("return view.frames") > frames,
                        "the running page draws frames again")
            self.expect(session.console() == [], "no console error")


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    check, web_dir, screenshot_check = argv[1:4]
    checks = Checks(os.path.abspath(web_dir), screenshot_check)
    method = getattr(checks, check, None)
    if method is None or check == "finish":
        print(__doc__, file=sys.stderr)
        return 2
    method(*argv[4:])
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
