#!/usr/bin/python3
# Frame time of the same run natively, under qemu-user (the ARM64 build) and in headless Chromium
# (the web build), and the page's figures: what the default page loads (gzipped) and the time to its
# first picture, each printed with its goal.
#   bench/cross_frame_time.py NATIVE_BUILD [--arm64 BUILD] [--site DIR] [--frames N] [--runs R]
# A frame is one mouse event of a script that turns the mesh (each gives a projection, a depth sort
# and a redraw); the frame time is the difference between a run of N frames and a run of none, over
# N, the median of R runs each. The mesh is the 100,000-face torus simplified to 3195 faces (--faces 3200).
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "reference"))
import browser_check  # noqa: E402


def write_script(path, frames):
    with open(path, "w") as f:
        for i in range(frames):
            f.write("mouse %d %d 1\n" % (i % 180, (i * 7) % 90))


def time_native(command, folder, runs):
    times = []
    for _ in range(runs):
        started = time.monotonic()
        subprocess.run(command, cwd=folder, input=b"\n", stdout=subprocess.DEVNULL, check=True)
        times.append(time.monotonic() - started)
    return statistics.median(times) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("native")
    parser.add_argument("--arm64")
    parser.add_argument("--site")
    parser.add_argument("--frames", type=int, default=2000)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="velaro-bench-")
    try:
        subprocess.run([os.path.join(options.native, "tools", "make_samples"), "--torus-stl", "250", "200",
                        os.path.join(work, "big.stl")], check=True, stdout=subprocess.DEVNULL)
        write_script(os.path.join(work, "frames.script"), options.frames)
        write_script(os.path.join(work, "none.script"), 0)
        results = []
        for program in ("velaro-stereo", "velaro-mono"):
            targets = [("native x86-64", [os.path.join(os.path.abspath(options.native), program)])]
            if options.arm64:
                targets.append(("ARM64 under qemu-user", ["qemu-aarch64-static",
                                                          os.path.join(os.path.abspath(options.arm64), program)]))
            for label, command in targets:
                full = time_native(command + ["--faces", "3200", "--script", "frames.script", "big.stl"], work, options.runs)
                empty = time_native(command + ["--faces", "3200", "--script", "none.script", "big.stl"], work, options.runs)
                results.append((program, label, (full - empty) / options.frames, empty))
            if options.site:
                results.append((program, "browser (Chromium)") + time_browser(options, work, program))
        print("%-14s %-24s %14s %22s" % ("program", "where", "ms per frame", "ms for a run of none"))
        for program, label, frame, empty in results:
            print("%-14s %-24s %14.3f %22.1f" % (program, label, frame, empty))
        frame_goal(results)
        if options.site:
            page_figures(options, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def with_browser(options, work, action):
    site = os.path.join(work, "site")
    if not os.path.exists(site):
        shutil.copytree(options.site, site)
        here = os.path.dirname(browser_check.__file__)
        for name in ("check.html", "check.js"):
            shutil.copy(os.path.join(here, "browser", name), site)
        os.makedirs(os.path.join(site, "data"))
        for name in ("big.stl", "frames.script", "none.script"):
            shutil.copy(os.path.join(work, name), os.path.join(site, "data"))
    server = browser_check.serve(site)
    base = "http://127.0.0.1:%d" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    browser = browser_check.Browser(profile, work)
    try:
        return action(browser, base)
    finally:
        browser.close()
        server.shutdown()


def time_browser(options, work, program):
    def action(browser, base):
        browser.navigate(base + "/check.html")
        full, empty = [], []
        for _ in range(options.runs):
            full.append(browser.evaluate("timeRun('%s', ['--faces', '3200', '--script', '../frames.script', '../big.stl'], "
                                         "['big.stl', 'frames.script'])" % program))
            empty.append(browser.evaluate("timeRun('%s', ['--faces', '3200', '--script', '../none.script', '../big.stl'], "
                                          "['big.stl', 'none.script'])" % program))
        return ((statistics.median(full) - statistics.median(empty)) / options.frames, statistics.median(empty))
    return with_browser(options, work, action)


GOAL_PAGE_GZIPPED_MB = 1.5  # the default page, everything it loads, gzipped
GOAL_FIRST_PICTURE_MS = 300  # a first visit from 127.0.0.1 with the cache off
GOAL_FRAME_RATIO = 2.0       # a stereo frame in Chromium against the native one


def frame_goal(results):
    """The stereo frame in Chromium against the native one, with its goal."""
    times = dict(((program, label), frame) for program, label, frame, _ in results)
    native, browser = times.get(("velaro-stereo", "native x86-64")), times.get(("velaro-stereo", "browser (Chromium)"))
    if native and browser:
        print("stereo frame: Chromium %.3f ms against native %.3f ms: %.1f x (goal at most %.0f x)"
              % (browser, native, browser / native, GOAL_FRAME_RATIO))


def page_figures(options, work):
    total = raw = 0
    for name in sorted(os.listdir(options.site)):
        path = os.path.join(options.site, name)
        if os.path.isfile(path):
            data = open(path, "rb").read()
            raw += len(data)
            total += len(gzip.compress(data, 9))
    print("site: %.1f MB (%.1f MB gzipped): every program, the importer's module and the page's files"
          % (raw / 1e6, total / 1e6))

    def action(browser, base):
        times, loaded = [], set()
        for _ in range(options.runs):
            # A fresh load each time, from 127.0.0.1, with the browser's cache off. The run's start
            # is posted once the program first gives the browser its turn, after its first picture.
            browser.call("Network.enable")
            browser.call("Network.setCacheDisabled", cacheDisabled=True)
            browser.navigate(base + "/index.html")
            browser.wait_for("window.velaroFirstStart !== undefined", "the first run")
            times.append(browser.evaluate("window.velaroFirstStart"))
            for event in browser.events:
                if event.get("method") == "Network.requestWillBeSent":
                    url = event["params"]["request"]["url"]
                    if url.startswith(base + "/"):
                        loaded.add(url[len(base) + 1:].split("?")[0])
        return times, loaded
    times, loaded = with_browser(options, work, action)
    sizes = [(name, os.path.getsize(os.path.join(options.site, name)),
              len(gzip.compress(open(os.path.join(options.site, name), "rb").read(), 9)))
             for name in sorted(loaded) if os.path.isfile(os.path.join(options.site, name))]
    print("default page: %d files, %.2f MB (%.2f MB gzipped; goal at most %.1f MB gzipped)"
          % (len(sizes), sum(s for _, s, _ in sizes) / 1e6, sum(g for _, _, g in sizes) / 1e6, GOAL_PAGE_GZIPPED_MB))
    for name, size, zipped in sizes:
        if size > 100000:
            print("  %s: %.2f MB (%.2f MB gzipped)" % (name, size / 1e6, zipped / 1e6))
    print("first picture: median %.0f ms (%s; goal at most %d ms)"
          % (statistics.median(times), ", ".join("%.0f" % t for t in times), GOAL_FIRST_PICTURE_MS))


if __name__ == "__main__":
    main()
