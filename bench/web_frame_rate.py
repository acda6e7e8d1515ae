#!/usr/bin/python3
"""Frames a second of the web pages in Debian's Chromium, headless (its
software renderer), for two folders of pages side by side: so that the cost
of a change to the translated texts shows against the pages before it. Not
a test: the figures depend on the machine and on what else it is doing.

usage: bench/web_frame_rate.py WEB_DIR [OTHER_WEB_DIR] [--size WxH] [--seconds S] [--runs N]

Each run opens each program's page in each folder in turn (so that any other
load falls on all of them alike), waits for its first frames, then counts the
frames it draws in S seconds (default 5). Prints, per program and folder, the
median [min-max] of the runs' rates."""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import browser  # noqa: E402

PROGRAMS = ("ripple", "ripple2", "swirl", "swirl2", "arcs")


def rate(session, program, seconds):
    session.open(f"{program}.html")
    session.wait_for_full_canvas()
    frames, since = session.run("return [view.frames, performance.now()]")
    time.sleep(seconds)
    now_frames, now = session.run("return [view.frames, performance.now()]")
    return (now_frames - frames) * 1000 / (now - since)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folders", nargs="+")
    parser.add_argument("--size", default="640x480")
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--runs", type=int, default=3)
    arguments = parser.parse_args()
    width, height = map(int, arguments.size.split("x"))
    rates = {(folder, program): [] for folder in arguments.folders for program in PROGRAMS}
    sessions = [browser(os.path.abspath(folder)) for folder in arguments.folders]
    opened = [session.__enter__() for session in sessions]
    try:
        for session in opened:
            session.viewport(width, height)
        for _ in range(arguments.runs):
            for program in PROGRAMS:
                for folder, session in zip(arguments.folders, opened):
                    rates[folder, program].append(rate(session, program, arguments.seconds))
    finally:
        for session in sessions:
            session.__exit__(None, None, None)
    print(f"frames a second at {width}x{height} CSS pixels, {arguments.runs} runs of "
          f"{arguments.seconds:g} s: median [min-max]")
    for program in PROGRAMS:
        cells = [f"{statistics.median(r):6.1f} [{min(r):.1f}-{max(r):.1f}]"
                 for r in (rates[folder, program] for folder in arguments.folders)]
        print(f"{program:8s} " + "   ".join(cells))
    print("columns: " + ", ".join(arguments.folders))


if __name__ == "__main__":
    main()
