#!/usr/bin/python3
"""Frames a second of the web pages in Debian's Chromium, headless (its
software renderer), for one or more folders of pages side by side: so that
the cost of a change to the translated texts shows against the pages before
it. Not a test: the figures depend on the machine and on what else it is
doing.

usage: bench/web_frame_rate.py WEB_DIR [OTHER_WEB_DIR...] [--size WxH] [--seconds S] [--runs N]
                               [--at SECONDS]

Each run opens each program's page in each folder in turn (so that any other
load falls on all of them alike), waits for its first frames, then counts the
frames it draws in S seconds (default 5) and the processor time the browser
(all its processes) spent meanwhile. Prints, per program and folder, the
median [min-max] of the runs' frames per second of wall-clock time and per
second of the browser's processor time, and each page's median rate over
arcs' page in the same folder and run. The processor-time rate is the one to
compare on a busy machine, where the browser gets an unknown share of the
processors. --at starts each page's motion at that running time (?t= with
?motion), where sin and cos take their largest arguments."""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import browser  # noqa: E402

PROGRAMS = ("ripple", "ripple2", "swirl", "swirl2", "arcs")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def descendants(pid):
    """The process and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, waiting = [], [pid]
    while waiting:
        current = waiting.pop()
        found.append(current)
        waiting.extend(children.get(current, []))
    return found


def processor_seconds(pid):
    """User and system time of the process tree under pid, in seconds."""
    total = 0
    for process in descendants(pid):
        try:
            with open(f"/proc/{process}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / CLOCK_TICKS


def rate(session, program, seconds, query):
    session.open(f"{program}.html", query)
    session.wait_for_full_canvas()
    driver_pid = session.driver.service.process.pid
    frames, since = session.run("return [view.frames, performance.now()]")
    used = processor_seconds(driver_pid)
    time.sleep(seconds)
    now_frames, now = session.run("return [view.frames, performance.now()]")
    used = processor_seconds(driver_pid) - used
    drawn = now_frames - frames
    return drawn * 1000 / (now - since), drawn / used if used > 0 else float("nan")


def summary(values):
    return f"{statistics.median(values):6.2f} [{min(values):.2f}-{max(values):.2f}]"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folders", nargs="+")
    parser.add_argument("--size", default="640x480")
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--at", type=float, default=None)
    arguments = parser.parse_args()
    width, height = map(int, arguments.size.split("x"))
    query = "" if arguments.at is None else f"?t={arguments.at!r}&motion"
    wall = {(folder, program): [] for folder in arguments.folders for program in PROGRAMS}
    processor = {key: [] for key in wall}
    sessions = [browser(os.path.abspath(folder)) for folder in arguments.folders]
    opened = [session.__enter__() for session in sessions]
    try:
        for session in opened:
            session.viewport(width, height)
        for _ in range(arguments.runs):
            for program in PROGRAMS:
                for folder, session in zip(arguments.folders, opened):
                    frames, per_processor = rate(session, program, arguments.seconds, query)
                    wall[folder, program].append(frames)
                    processor[folder, program].append(per_processor)
    finally:
        for session in sessions:
            session.__exit__(None, None, None)
    print(f"{width}x{height} CSS pixels{'' if arguments.at is None else f', from {arguments.at:g} s'}, "
          f"{arguments.runs} runs of {arguments.seconds:g} s: median [min-max]")
    for title, rates in (("frames a second", wall),
                         ("frames a second of the browser's processor time", processor)):
        print(title)
        for program in PROGRAMS:
            cells = [summary(rates[folder, program]) for folder in arguments.folders]
            print(f"  {program:8s} " + "   ".join(cells))
        print("  over arcs' page, median of the runs")
        for program in PROGRAMS[:-1]:
            cells = [f"{statistics.median(r / s for r, s in zip(rates[folder, program], rates[folder, 'arcs'])):6.2f}"
                     for folder in arguments.folders]
            print(f"  {program:8s} " + "            ".join(cells))
    print("columns: " + ", ".join(arguments.folders))


if __name__ == "__main__":
    main()
