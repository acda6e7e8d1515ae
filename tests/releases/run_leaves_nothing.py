#!/usr/bin/env python3
"""A run in a release root leaves nothing behind, however it ends: its
command's own exit code, SIGINT, SIGTERM, or the run killed outright (whose
scratch layer the next run clears). After each: the run's exit code says how
it ended, none of its processes is left, nothing of the roots' cache is
mounted in this machine's mount table, and no scratch layer stays.

usage: run_leaves_nothing.py RELEASE_ROOT_SCRIPT"""
import glob
import os
import signal
import subprocess
import sys
import time

script = sys.argv[1]
cache = os.environ.get("RELEASE_ROOT_CACHE", "/var/cache/plasma-release-roots")
marker = "release-root-probe-%d" % os.getpid()
failures = []


def start(command):
    return subprocess.Popen([script, "run", "trixie", "base", "--", "sh", "-c", command])


def running(*user):
    """Whether a process with the marker in its command line runs (of the
    root's user: the command inside, which starts last)."""
    found = subprocess.run(["pgrep", *user, "-f", marker], capture_output=True, text=True)
    return found.returncode == 0


def inner_running():
    return running("-u", "1000")


def layers_of(pid):
    """The scratch layers a run made (others may run beside this test)."""
    owned = []
    for layer in glob.glob(os.path.join(cache, "run.*")):
        try:
            with open(os.path.join(layer, "owner")) as owner:
                if owner.read().strip() == str(pid):
                    owned.append(layer)
        except OSError:
            pass
    return owned


def left_behind(pid):
    problems = []
    if running():
        problems.append("processes still running")
    with open("/proc/self/mountinfo") as table:
        mounted = [line for line in table if cache in line]
    if mounted:
        problems.append("mounted: " + "".join(mounted))
    layers = layers_of(pid)
    if layers:
        problems.append("scratch layers left: %s" % layers)
    return problems


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.1)
    return False


def case(name, ending, expected_code, command="sleep 600 & sleep 601; : " + marker):
    run = start(command)
    if not wait_for(inner_running, 60):
        print("FAIL: %s: the command never started" % name)
        failures.append(name)
        run.kill()
        run.wait()
        return
    ending(run)
    code = run.wait(timeout=60)
    # Processes killed by the kernel with their namespace may take a moment to go.
    wait_for(lambda: not running(), 10)
    if name == "killed outright":
        # The next run clears what a killed one left.
        subprocess.run([script, "run", "trixie", "base", "--", "true"], check=True)
    problems = left_behind(run.pid)
    status = "ok" if code == expected_code and not problems else "FAIL"
    print("%s: %s, exit code %s (expected %s)%s" % (
        status, name, code, expected_code, "; " + "; ".join(problems) if problems else ""))
    if status != "ok":
        failures.append(name)


case("its own exit code", lambda run: None, 7,
     command="sleep 1 # %s\nexit 7" % marker)
case("SIGINT", lambda run: run.send_signal(signal.SIGINT), 130)
case("SIGTERM", lambda run: run.send_signal(signal.SIGTERM), 143)
case("killed outright", lambda run: run.kill(), -signal.SIGKILL)
sys.exit(1 if failures else 0)
