#!/usr/bin/python3
# The browser build in headless Chromium, driven through the DevTools protocol:
#  1. the reference runs (cases.txt) through the script backend, compared with pictures.sha256;
#  2. the page itself: real mouse, key and file-drop events on its canvas, each gesture ended with
#     F12, whose downloaded picture must be the one the same steps give scripted on this machine.
#  3. a program the page does not have is refused, never swapped for another.
#   browser_check.py SITE_DIR NATIVE_BUILD_DIR [--reference FILE] [--reference-only] [--screenshots DIR]
#   browser_check.py SITE_DIR NATIVE_BUILD_DIR --new-program NAME:TWIN   (a copied program on its page)
# SITE_DIR is the folder scripts/web.sh --build-only prints; NATIVE_BUILD_DIR holds the native
# velaro-stereo, velaro-mono and tools/make_samples.
import argparse
import base64
import functools
import hashlib
import http.server
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

import web_models

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PATIENCE = 120.0  # seconds for anything that should take well under one


def browser_binary():
    """The browser's own program: Debian's /usr/bin/chromium* are shell scripts that start it without
    exec, so that ending the script would leave the browser running."""
    for name in ("chromium-headless-shell", "chromium"):
        path = shutil.which(name)
        if not path:
            continue
        real = os.path.join("/usr/lib/chromium", name)
        with open(path, "rb") as head:
            script = head.read(2) == b"#!"
        return real if script and os.access(real, os.X_OK) else path
    sys.exit("neither chromium-headless-shell nor chromium is installed")


def become_subreaper():
    """Makes this process the parent of the browser's processes that lose theirs, so that it can
    wait for every one of them (a container's first process may never reap them)."""
    try:
        import ctypes
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    except (OSError, AttributeError):
        pass


class Browser:
    """One headless Chromium, in a process group of its own, and a DevTools connection to its page."""

    def __init__(self, profile, downloads, device_scale=1):
        path = browser_binary()
        args = [path, "--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-port=0",
                "--remote-allow-origins=*", "--user-data-dir=" + profile, "--window-size=1024,800",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-dev-shm-usage",
                "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
                "--force-device-scale-factor=%g" % device_scale, "about:blank"]
        # In a process group of its own, which close() ends whole: Chromium's helper processes too.
        become_subreaper()
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self.ws = None
        try:
            port_file = os.path.join(profile, "DevToolsActivePort")
            deadline = time.monotonic() + PATIENCE
            while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise RuntimeError("Chromium did not start its DevTools server")
                time.sleep(0.05)
            port = open(port_file).read().split()[0]
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port))
            page = next(t for t in targets if t["type"] == "page")
            self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=PATIENCE)
        except BaseException:
            self.close()
            raise
        self.next_id = 0
        self.events = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads, eventsEnabled=True)

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def wait_event(self, method, test=lambda params: True):
        deadline = time.monotonic() + PATIENCE
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method and test(event.get("params", {})):
                    return self.events.pop(i)["params"]
            if time.monotonic() > deadline:
                raise RuntimeError("no %s within %d s" % (method, PATIENCE))
            self.events.append(json.loads(self.ws.recv()))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True,
                           timeout=int(PATIENCE * 1000 * 10))
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise RuntimeError(details.get("exception", {}).get("description") or details.get("text"))
        return result["result"].get("value")

    def navigate(self, url):
        self.events.clear()
        self.call("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired")

    def wait_for(self, expression, what):
        deadline = time.monotonic() + PATIENCE
        while not self.evaluate(expression):
            if time.monotonic() > deadline:
                raise RuntimeError("waited in vain for " + what)
            time.sleep(0.05)

    def close(self):
        """Ends the browser's whole process group and waits until none of it is left."""
        try:
            if self.ws is not None:
                self.ws.close()
        finally:
            end_group(self.process.pid)


def end_group(group):
    """Ends every process of the group (SIGTERM, SIGKILL after PATIENCE) and reaps those that are
    this process's children; returns once the group is empty."""
    try:
        os.killpg(group, signal.SIGTERM)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + PATIENCE
    killed = False
    while True:
        try:
            while os.waitpid(-group, os.WNOHANG)[0] != 0:
                pass
        except ChildProcessError:
            pass  # none of the group is a child of this process (any longer)
        try:
            os.killpg(group, 0)
        except ProcessLookupError:
            return
        if time.monotonic() > deadline:
            if killed:
                raise RuntimeError("the browser's processes (group %d) outlived SIGKILL" % group)
            os.killpg(group, signal.SIGKILL)
            killed = True
            deadline = time.monotonic() + PATIENCE
        time.sleep(0.05)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def reference_check(browser, base, reference):
    browser.navigate(base + "/check.html")
    started = time.monotonic()
    listing = browser.evaluate("runAll()")
    seconds = time.monotonic() - started
    expected = open(reference).read()
    if listing == expected:
        print("browser: all %d reference entries identical (%.1f s)" % (len(expected.splitlines()), seconds))
        return True
    want = dict((line[66:], line[:64]) for line in expected.splitlines())
    got = dict((line[66:], line[:64]) for line in listing.splitlines())
    differing = sorted(name for name in set(want) | set(got) if want.get(name) != got.get(name))
    print("browser: %d of %d reference entries differ:" % (len(differing), len(want)))
    for name in differing[:40]:
        print("  %s: expected %s, the browser gave %s" % (name, want.get(name), got.get(name)))
    logs = [name for name in differing if name.endswith(".out")]
    if logs:
        print("what the browser printed in %s:" % logs[0])
        print(browser.evaluate("consoleTexts[%s]" % json.dumps(logs[0][:-4])))
    return False


def wheel_view(notches):
    """The script line of the first view at the distance wheel notches give (positive: away from the
    user): a tenth nearer a notch, as much farther the other way, kept as a single between notches."""
    single = lambda x: struct.unpack("f", struct.pack("f", x))[0]
    distance = 60.0
    for n in notches:
        distance = single(distance * 0.9 if n > 0 else distance / 0.9)
    return "view 1 6 %.9g\n" % distance


# The gestures: what the person does on the page, and the same steps as a script. Positions are
# frame columns and rows; "drop" drops a sample file on the page first.
GESTURES = [
    {"name": "left-drag", "steps": [("press", "left", 60, 30), ("move", "left", 40, 20), ("release", "left", 40, 20)],
     "script": "mouse 60 30 1\nmouse 40 20 1\nmouse 40 20\n"},
    {"name": "right-button-light", "steps": [("press", "right", 220, 150), ("release", "right", 220, 150)],
     "script": "mouse 220 150 2\nmouse 220 150\n"},
    {"name": "middle-button-centre", "steps": [("press", "middle", 120, 90), ("release", "middle", 120, 90)],
     "script": "mouse 120 90 4\nmouse 120 90\n"},
    {"name": "keys", "steps": [("move", None, 300, 190)] + [("key", k) for k in
                               ["ArrowLeft", "ArrowLeft", "ArrowUp", "Delete", "End", "-", "/", "1", "8", "3",
                                "Home", "PageDown", "+", "*", ".", ","]],
     "script": "mouse 300 190\nkey left\nkey left\nkey up\nkey del\nkey end\nkey -\nkey /\nkey 1\nkey 8\nkey 3\n"
               "key home\nkey pgdn\nkey +\nkey *\nkey .\nkey ,\n"},
    {"name": "wheel", "steps": [("move", None, 160, 100), ("wheel", -120), ("wheel", -120), ("wheel", 120)],
     "script": "mouse 160 100\n" + wheel_view([1, 1, -1])},
    {"name": "drop-torus-obj", "drop": ["torus.obj"], "steps": [("press", "left", 70, 45), ("release", "left", 70, 45)],
     "script": "mouse 70 45 1\nmouse 70 45\n"},
    # The importer's formats that read more than one file, or throw and catch inside the importer:
    # the files dropped together, side by side in the run's folder (web_models.py writes them).
    {"name": "drop-glb", "drop": ["torus.glb"], "steps": [("press", "left", 90, 60), ("release", "left", 90, 60)],
     "script": "mouse 90 60 1\nmouse 90 60\n"},
    {"name": "drop-gltf-and-bin", "drop": ["torus-buffer.bin", "torus-split.gltf"], "model": "torus-split.gltf",
     "steps": [("move", None, 10, 10)], "script": "mouse 10 10\n"},
    {"name": "drop-obj-and-mtl", "drop": ["torus-colours.mtl", "torus-coloured.obj"], "model": "torus-coloured.obj",
     "steps": [("move", None, 10, 10)], "script": "mouse 10 10\n"},
    # The same through the page's file choice (several files), a dropped folder and the folder choice.
    {"name": "choose-gltf-and-bin", "choose": "file", "drop": ["torus-buffer.bin", "torus-split.gltf"],
     "model": "torus-split.gltf", "steps": [("move", None, 10, 10)], "script": "mouse 10 10\n"},
    {"name": "drop-folder", "choose": "dropped-folder", "drop": ["torus-buffer.bin", "torus-split.gltf"],
     "model": "torus-split.gltf", "steps": [("move", None, 10, 10)], "script": "mouse 10 10\n"},
    {"name": "choose-folder", "choose": "folder", "drop": ["torus-colours.mtl", "torus-coloured.obj"],
     "model": "torus-coloured.obj", "steps": [("move", None, 10, 10)], "script": "mouse 10 10\n"},
    # The module traps (as on a crash in the importer) while it shows the dropped file: the page says
    # so, shows the box scene in a fresh frame, and that run answers as a new one does.
    {"name": "crash-then-box-scene", "drop": ["torus.obj"], "crash": "runtime.dynCall_v(0)",
     "steps": [("move", None, 100, 100)], "script": "mouse 100 100\n"},
    # A C++ exception that nothing catches reaches the page as a bare number: the page says it in words.
    {"name": "exception-in-words", "drop": ["torus.obj"], "crash": "throw 4605240", "says": "a C++ exception",
     "steps": [("move", None, 100, 100)], "script": "mouse 100 100\n"},
    # Samples taken from the page's menu: one for the ASCII reader, one for the importer.
    {"name": "sample-menu-icosphere", "sample": "icosphere.asc", "steps": [("press", "left", 60, 60), ("release", "left", 60, 60)],
     "script": "mouse 60 60 1\nmouse 60 60\n", "file": "icosphere.asc"},
    {"name": "sample-menu-torus-ply", "sample": "torus.ply", "steps": [("key", "ArrowUp")],
     "script": "key up\n", "file": "torus.ply"},
    {"name": "mono-keys", "program": "mono", "steps": [("move", None, 10, 10), ("key", "ArrowRight"), ("key", "End")],
     "script": "mouse 10 10\nkey right\nkey end\n"},
]

PAGE_SCALE = 3  # the scale the page's runs open at (they give no --scale), which F12 saves at

KEYS = {  # DOM key -> (code, Windows virtual key code)
    "ArrowLeft": ("ArrowLeft", 37), "ArrowUp": ("ArrowUp", 38), "ArrowRight": ("ArrowRight", 39),
    "ArrowDown": ("ArrowDown", 40), "Delete": ("Delete", 46), "End": ("End", 35), "Home": ("Home", 36),
    "PageDown": ("PageDown", 34), "F12": ("F12", 123), "Escape": ("Escape", 27),
    "-": ("Minus", 189), "/": ("Slash", 191), "+": ("Equal", 187), "*": ("Digit8", 56), ".": ("Period", 190),
    ",": ("Comma", 188), "1": ("Digit1", 49), "8": ("Digit8", 56), "3": ("Digit3", 51),
}


def canvas_point(browser, column, row):
    """The page coordinates of the middle of frame pixel (column, row)."""
    rect = browser.evaluate("(() => { const f = document.getElementById('run').getBoundingClientRect();"
                            " return [f.left, f.top, f.width, f.height]; })()")
    left, top, width, height = rect
    return left + (column + 0.5) * width / 320.0, top + (row + 0.5) * height / 200.0


BUTTON_BITS = {"left": 1, "right": 2, "middle": 4, None: 0}


def settle(browser, clip):
    """Waits until three screenshots of the picture in a row, 100 ms apart, are the same."""
    last, same = None, 0
    deadline = time.monotonic() + PATIENCE
    while same < 3:
        shot = browser.call("Page.captureScreenshot", format="png", clip=clip)["data"]
        same = same + 1 if shot == last else 0
        last = shot
        if time.monotonic() > deadline:
            raise RuntimeError("the picture did not settle")
        time.sleep(0.1)


def run_gesture(browser, base, gesture, native, downloads, work):
    program = gesture.get("program", "stereo")
    browser.navigate(base + "/index.html?program=" + program)
    browser.wait_for("document.getElementById('status').textContent === 'box scene'", "the box scene")
    if not program_started(browser, program):
        return False
    if "drop" in gesture and gesture.get("choose") == "dropped-folder":
        drop_folder(browser, gesture["drop"], gesture.get("model", gesture["drop"][0]))
        if not folder_holds(browser, gesture["drop"]):
            return False
    elif "drop" in gesture and "choose" in gesture:
        choose_files(browser, gesture["choose"], gesture["drop"], gesture.get("model", gesture["drop"][0]))
        if not folder_holds(browser, gesture["drop"]):
            return False
    elif "drop" in gesture:
        drop_files(browser, gesture["drop"], gesture.get("model", gesture["drop"][0]))
        if not gesture.get("crash") and not folder_holds(browser, gesture["drop"]):
            return False
    if "sample" in gesture:
        choose_sample(browser, gesture["sample"])
    if gesture.get("crash"):
        browser.evaluate("""(() => {
            const frame = document.getElementById('run');
            frame.dataset.old = '1';
            // A call through a null function pointer inside the module (a trap, as a crash would be),
            // or what the module throws on a C++ exception nothing catches.
            frame.contentWindow.eval("setTimeout(() => { %s; }, 0)");
        })()""" % gesture["crash"])
        browser.wait_for("!document.getElementById('run').dataset.old && "
                         "document.getElementById('status').textContent === 'box scene' && "
                         "document.getElementById('console').textContent.includes('could not be shown')",
                         "the box scene after the crash")
        said = browser.evaluate("document.getElementById('console').textContent")
        stopped = [line for line in said.splitlines() if line.startswith("The viewer stopped: ")]
        if not stopped or any(ch.isdigit() for ch in stopped[-1]) or gesture.get("says", "") not in stopped[-1]:
            print("page: %-22s the page said %r" % (gesture["name"], stopped[-1:]))
            return False
    rect = browser.evaluate("(() => { const f = document.getElementById('run').getBoundingClientRect();"
                            " return [f.left, f.top, f.width, f.height]; })()")
    clip = {"x": rect[0], "y": rect[1], "width": rect[2], "height": rect[3], "scale": 1}
    settle(browser, clip)
    held = 0
    for step in gesture["steps"]:
        kind = step[0]
        if kind in ("press", "move", "release"):
            x, y = canvas_point(browser, step[2], step[3])
            button = step[1] or "none"
            if kind == "press":
                held |= BUTTON_BITS[step[1]]
                browser.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button=button, buttons=held,
                             clickCount=1)
            elif kind == "release":
                held &= ~BUTTON_BITS[step[1]]
                browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button=button, buttons=held,
                             clickCount=1)
            else:
                browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button=button, buttons=held)
        elif kind == "wheel":
            x, y = canvas_point(browser, 160, 100)
            browser.call("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0, deltaY=step[1])
        elif kind == "key":
            press_key(browser, step[1])
        settle(browser, clip)
    before = set(os.listdir(downloads))
    press_key(browser, "F12")
    picture = wait_download(browser, downloads, before)
    expected = scripted_picture(native, gesture.get("twin", program), gesture, work)
    same = hashlib.sha256(open(picture, "rb").read()).hexdigest() == hashlib.sha256(open(expected, "rb").read()).hexdigest()
    print("page: %-22s %s" % (gesture["name"], "same picture as scripted" if same else "DIFFERS from the script's picture"))
    if not same:
        kept = os.path.join(work, gesture["name"] + "-browser.png")
        shutil.copy(picture, kept)
        print("  browser's picture kept as %s, the script's as %s" % (kept, expected))
    os.remove(picture)
    return same


def program_started(browser, program):
    """True when the run in the frame is velaro-PROGRAM: the page says so, and the frame loaded that
    program's module and no other; else says what it is."""
    facts = browser.evaluate("""(() => {
        const frame = document.getElementById('run');
        const scripts = Array.from(frame.contentDocument.scripts, (s) => s.src.slice(s.src.lastIndexOf('/') + 1));
        return { command: Array.from(document.querySelectorAll('#console .command')).pop().textContent.trim(),
                 modules: scripts.filter((name) => /^velaro-.*[.]js$/.test(name)) };
    })()""")
    wanted = "velaro-%s.js" % program
    if facts["command"].startswith("velaro-%s " % program) and facts["modules"] == [wanted]:
        return True
    print("page: the run of %s is not velaro-%s: the console says %r, the frame loaded %s" % (
        program, program, facts["command"], facts["modules"]))
    return False


def click_answer(browser, element):
    """Clicks the page's element as a person does and returns how many milliseconds after the click
    its handler ran, and whether the frame's import was still running then."""
    browser.evaluate("""(() => {
        window.velaroClicked = null;
        document.getElementById(%s).addEventListener('click', () => {
            const run = document.getElementById('run').contentWindow.eval('runtime');
            window.velaroClicked = { at: performance.now(), importing: Boolean(run && run.velaroImport) };
        }, { once: true });
    })()""" % json.dumps(element))
    x, y = browser.evaluate("(() => { const r = document.getElementById(%s).getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(element))
    before = browser.evaluate("performance.now()")
    browser.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", buttons=1, clickCount=1)
    browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", buttons=0, clickCount=1)
    browser.wait_for("window.velaroClicked !== null", "the click's handler")
    clicked = browser.evaluate("window.velaroClicked")
    return clicked["at"] - before, clicked["importing"]


def endless_import_check(browser, base, stop):
    """A file the importer never finishes (a PLY header without its end) is imported in a worker:
    the page's own controls answer while it runs, and stop (Escape, or the Stop button) ends the
    import; the page then shows the box scene and says why."""
    name = "endless-import-" + stop
    browser.navigate(base + "/index.html")
    browser.wait_for("document.getElementById('status').textContent === 'box scene'", "the box scene")
    drop_files(browser, ["endless-header.ply"], "endless-header.ply")
    browser.wait_for("(() => { const r = document.getElementById('run').contentWindow.eval('runtime');"
                     " return Boolean(r && r.velaroImport); })()", "the import to start")
    # The status line is a control that does nothing: clicked several times while the import runs.
    answers = [click_answer(browser, "status") for _ in range(5)]
    if not all(importing for _, importing in answers):
        print("page: %-22s the import ended before the page's clicks were answered" % name)
        return False
    if stop == "escape-in-picture":
        browser.evaluate("(() => { const f = document.getElementById('run'); f.focus();"
                         " f.contentDocument.getElementById('canvas').focus(); })()")
        press_key(browser, "Escape")
    elif stop == "escape-on-page":
        press_key(browser, "Escape")  # the clicks left the focus on the page around the picture
    else:
        click_answer(browser, "stop")
    said = "The import of endless-header.ply was stopped; the box scene instead."
    browser.wait_for("document.getElementById('console').textContent.includes(%s) && "
                     "document.getElementById('status').textContent === 'box scene'" % json.dumps(said),
                     "the box scene after the stopped import")
    print("page: %-22s the page answered while importing (clicks handled after %s ms), then stopped"
          % (name, ", ".join("%.0f" % ms for ms, _ in answers)))
    return True


def unknown_program_check(browser, base):
    """A program that the page does not have is an error, never another program: named in the
    address, the page says so and starts nothing; asked of the run's frame, the run stops with it."""
    ok = True
    browser.navigate(base + "/index.html?program=nosuch")
    said = "There is no program velaro-nosuch on this page"
    browser.wait_for("document.getElementById('console').textContent.includes(%s)" % json.dumps(said),
                     "the page to refuse velaro-nosuch")
    if browser.evaluate("document.getElementById('run').getAttribute('src')") != "about:blank":
        print("page: ?program=nosuch started a run")
        ok = False
    browser.navigate(base + "/index.html")
    browser.wait_for("document.getElementById('status').textContent === 'box scene'", "the box scene")
    browser.evaluate("""(() => {
        const frame = document.getElementById('run');
        frame.contentWindow.postMessage({ type: 'start', program: 'nosuch', args: [], files: [] }, location.origin);
    })()""")
    browser.wait_for("document.getElementById('console').textContent.includes("
                     "'The viewer stopped: there is no program velaro-nosuch on this page')",
                     "the frame to refuse velaro-nosuch")
    print("page: %-22s %s" % ("unknown-program", "refused" if ok else "NOT refused"))
    return ok


# The console view (console_view.js) as a terminal shows text: pieces as a program writes them, and
# the lines they leave. A line rewritten after "\r" shows once; "ESC [ K" cuts it at the cursor.
CONSOLE_CASES = [
    ("a line shown as it stood, then finished", ["\rLoading : ", "\rLoading : TORUS.OBJ\n"], ["Loading : TORUS.OBJ"]),
    ("the percentage in place, erased, then a line", ["\r87.7 %", "\r59.9 %", "\r 0.0 %", "\r\x1b[K", "MESH (0)\n"],
     ["MESH (0)"]),
    ("an escape cut between two pieces", ["\r100.0 %", "\r\x1b", "[KReady.\n"], ["Ready."]),
    ("a shorter text over a longer one keeps its rest", ["\r100.0 %", "\rReady.\n"], ["Ready.%"]),
    ("empty lines stay", ["Build the palette", "\rBuild the palette\n", "\n", "x\n"], ["Build the palette", "", "x"]),
    ("a line of the page's own after an open one", ["\r 50.0 %", ("line", "stopped")], [" 50.0 %", "stopped"]),
]


def console_check(browser, base, native, work):
    """The console's view of text against CONSOLE_CASES, and the page's console after a dropped
    samples/torus.obj: the lines after the run's command are the lines the native program prints for
    the same file (to a pipe, whole lines only), each once."""
    ok = True
    browser.navigate(base + "/index.html")
    browser.wait_for("document.getElementById('status').textContent === 'box scene'", "the box scene")
    for name, pieces, expected in CONSOLE_CASES:
        got = browser.evaluate("""((pieces) => {
            const pre = document.createElement('pre');
            const view = makeConsoleView(pre, 100);
            for (const piece of pieces) typeof piece === 'string' ? view.write(piece) : view.line(piece[1], 'error');
            return Array.from(pre.childNodes, (node) => node.textContent.replace(/\\n$/, ''));
        })(%s)""" % json.dumps(pieces))
        if got != expected:
            print("page: console %r: %r, not %r" % (name, got, expected))
            ok = False
    folder = os.path.join(work, "console")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(ROOT, "samples", "torus.obj"), folder)
    with open(os.path.join(folder, "none.script"), "w") as f:
        f.write("mouse 0 0\n")
    printed = subprocess.run([os.path.join(native, "velaro-stereo"), "--script", "none.script", "torus.obj"], cwd=folder,
                             stdout=subprocess.PIPE, check=True).stdout.decode().splitlines()
    drop_files(browser, ["torus.obj"], "torus.obj")
    lines_after = """(() => {
        const lines = document.getElementById('console').textContent.split('\\n');
        return lines.slice(lines.lastIndexOf('velaro-stereo torus.obj') + 1, -1);
    })()"""
    browser.wait_for("%s.length >= %d" % (lines_after, len(printed)), "the console's lines of torus.obj")
    shown = browser.evaluate(lines_after)
    if shown != printed:
        print("page: the console after dropping torus.obj shows %r, the program prints %r" % (shown, printed))
        ok = False
    print("page: %-22s %s" % ("console", "each line once, as printed" if ok else "DIFFERS"))
    return ok


def about_check(browser, base, native):
    """The page's text beside the picture, for each program, against what the native program says in
    its --help: the same formats (every extension of its opening paragraph), the same window keys
    (every Fn), its own keys (the eye step) only where it has them, and the glasses by their names;
    that files stay on the user's machine, and a README that the link reaches."""
    ok = True
    for program in ("stereo", "mono"):
        browser.navigate(base + "/index.html?program=" + program)
        browser.wait_for("document.getElementById('status').textContent === 'box scene'", "the box scene")
        browser.wait_for("document.getElementById('controls').textContent !== ''", "the controls of velaro-" + program)
        page = browser.evaluate("""({ text: document.getElementById('about').innerText,
                                     controls: document.getElementById('controls').textContent,
                                     formats: document.getElementById('formats').textContent })""")
        usage = subprocess.run([os.path.join(native, "velaro-" + program), "--help"], stdout=subprocess.PIPE,
                               check=True).stdout.decode()
        opening = usage.split("\n\n")[0]
        missing = [e for e in re.findall(r"(?<![\w.])\.[a-z0-9]+\b", opening) if e not in page["formats"].split(" ") and
                   "(" + e not in page["formats"] and e + ")" not in page["formats"]]
        controls = usage[usage.index("Controls:"):]
        keys = lambda text: sorted(set(re.findall(r"\bF\d+\b", text)))
        problems = []
        if missing:
            problems.append("formats missing: %s" % missing)
        if keys(controls) != keys(page["controls"]):
            problems.append("function keys %s, --help has %s" % (keys(page["controls"]), keys(controls)))
        if ("eye step" in controls) != ("eye step" in page["controls"]):
            problems.append("the eye step keys %s" % ("missing" if "eye step" in controls else "listed"))
        for words in ("red/green glasses", "Red-cyan", "red-blue", "Escape", "left button", "nothing is uploaded"):
            if words not in page["text"]:
                problems.append("no %r" % words)
        for problem in problems:
            print("page: the text of velaro-%s: %s" % (program, problem))
        ok = ok and not problems
    # On a narrow screen the page stacks the picture, the messages and the text and stays as wide as
    # the screen.
    browser.call("Emulation.setDeviceMetricsOverride", width=400, height=800, deviceScaleFactor=0, mobile=False)
    try:
        browser.wait_for("document.getElementById('stage').getBoundingClientRect().width <= 400", "the narrow layout")
        narrow = browser.evaluate("""(() => {
            const box = (id) => document.getElementById(id).getBoundingClientRect();
            return { wide: document.documentElement.scrollWidth,
                     stacked: box('under').top >= box('stage').bottom && box('about').top >= box('console').bottom };
        })()""")
    finally:
        browser.call("Emulation.clearDeviceMetricsOverride")
    if narrow["wide"] > 400 or not narrow["stacked"]:
        print("page: 400 pixels wide, the page is %d wide%s" % (narrow["wide"], "" if narrow["stacked"] else ", not stacked"))
        ok = False
    readme = browser.evaluate("""fetch(document.querySelector('#about a[href*="README"]').href)
                                 .then((r) => r.ok ? r.text() : 'HTTP ' + r.status)""")
    if not readme.startswith(open(os.path.join(ROOT, "README.md")).readline()):
        print("page: the README link gives %r" % readme[:80])
        ok = False
    print("page: %-22s %s" % ("about", "formats, keys and glasses as the programs say" if ok else "DIFFERS"))
    return ok


def escape_check(browser, base):
    """Escape ends the run: the frame keeps its last picture (the same pixels as before the key, not
    a black frame), the page offers Start again, the state stays one line; the button starts a run."""
    browser.navigate(base + "/index.html")
    browser.wait_for("document.getElementById('status').textContent === 'box scene'", "the box scene")
    rect = browser.evaluate("(() => { const f = document.getElementById('run').getBoundingClientRect();"
                            " return [f.left, f.top, f.width, f.height]; })()")
    clip = {"x": rect[0], "y": rect[1], "width": rect[2], "height": rect[3], "scale": 1}
    settle(browser, clip)
    before = browser.call("Page.captureScreenshot", format="png", clip=clip)["data"]
    header = browser.evaluate("document.querySelector('header').getBoundingClientRect().height")
    press_key(browser, "Escape")
    browser.wait_for("document.getElementById('status').textContent === 'ended' && "
                     "!document.getElementById('again').hidden", "the end of the run")
    settle(browser, clip)
    after = browser.call("Page.captureScreenshot", format="png", clip=clip)["data"]
    facts = browser.evaluate("""(() => {
        const last = document.getElementById('run').contentDocument.getElementById('last-picture');
        let lit = 0;
        if (last) {
            const data = last.getContext('2d').getImageData(0, 0, last.width, last.height).data;
            for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) lit += 1;
        }
        const status = document.getElementById('status');
        const again = document.getElementById('again').getBoundingClientRect();
        return { lit, header: document.querySelector('header').getBoundingClientRect().height,
                 statusFits: status.scrollWidth <= status.clientWidth && status.getClientRects().length === 1,
                 button: again.width > 0 && again.height > 0 };
    })()""")
    problems = []
    if facts["lit"] == 0:
        problems.append("the frame is black")
    if after != before:
        problems.append("the frame does not show the picture it showed before Escape")
    if not facts["button"]:
        problems.append("no Start again button")
    if not facts["statusFits"] or facts["header"] != header:
        problems.append("the state does not keep to its line")
    if not problems:
        browser.evaluate("document.getElementById('again').click()")
        browser.wait_for("document.getElementById('status').textContent === 'box scene' && "
                         "document.getElementById('again').hidden", "the box scene after Start again")
    for problem in problems:
        print("page: after Escape %s" % problem)
    print("page: %-22s %s" % ("escape", "last picture and Start again" if not problems else "FAILED"))
    return not problems


def new_program_check(browser, base, native, downloads, work, name, twin):
    """Program NAME, a copy of TWIN's folder, is in the page's list with its own entry and runs there
    as the native TWIN does."""
    browser.navigate(base + "/index.html")
    # The first program's run loaded whole, so that leaving the page cuts no download short.
    browser.wait_for("document.getElementById('status').textContent === 'box scene'", "the box scene")
    listed = browser.evaluate("Array.from(document.getElementById('program').options, (o) => [o.value, o.textContent])")
    names = [value for value, _ in listed]
    if name not in names or twin not in names:
        print("page: velaro-%s or velaro-%s is not in the page's list of programs: %s" % (name, twin, listed))
        return False
    title = dict(listed)[name]
    if not title.startswith("velaro-%s (" % name):
        print("page: the list's entry of velaro-%s is %r" % (name, title))
        return False
    print("page: %-22s %s" % ("list", ", ".join(names)))
    # The steps of the mono program's gesture, shown by the new program and scripted on its twin.
    steps = next(gesture for gesture in GESTURES if gesture["name"] == "mono-keys")
    gesture = dict(steps, name="new-program-" + name, program=name, twin=twin)
    return run_gesture(browser, base, gesture, native, downloads, work)


def press_key(browser, key):
    code, vk = KEYS.get(key, (key, 0))
    text = key if len(key) == 1 else ""
    browser.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, windowsVirtualKeyCode=vk,
                 nativeVirtualKeyCode=vk, text=text, unmodifiedText=text)
    browser.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk,
                 nativeVirtualKeyCode=vk)


def wait_download(browser, downloads, before):
    browser.wait_event("Browser.downloadProgress", lambda p: p.get("state") == "completed")
    fresh = [n for n in os.listdir(downloads) if n not in before and not n.endswith(".crdownload")]
    if len(fresh) != 1:
        raise RuntimeError("expected one downloaded picture, found %s" % fresh)
    return os.path.join(downloads, fresh[0])


def scripted_picture(native, program, gesture, work):
    folder = os.path.join(work, gesture["name"])
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "steps.script"), "w") as f:
        f.write(gesture["script"] + "save expected.png\n")
    # F12 saves the picture at the window's scale: the page's runs open at the default scale.
    args = [os.path.join(native, "velaro-" + program), "--scale", str(PAGE_SCALE), "--script", "steps.script"]
    if "drop" in gesture and not gesture.get("crash"):
        for name in gesture["drop"]:
            shutil.copy(source_file(name), folder)
        args.append(gesture.get("model", gesture["drop"][0]))
    elif "file" in gesture:
        shutil.copy(source_file(gesture["file"]), folder)
        args.append(gesture["file"])
    subprocess.run(args, cwd=folder, input=b"\n", stdout=subprocess.DEVNULL, check=True)
    return os.path.join(folder, "expected.png")


MODELS = None  # the folder of web_models.py's files, written in main()


def source_file(name):
    """A file the checks drop: a sample, a test's data file, or one of web_models.py's."""
    for folder in (os.path.join(ROOT, "samples"), os.path.join(ROOT, "tests", "data")):
        if os.path.exists(os.path.join(folder, name)):
            return os.path.join(folder, name)
    return os.path.join(MODELS, name)


def drop_files(browser, names, model):
    """Drags files together onto the middle of the picture and drops them there, as a person does;
    waits until the page shows the model of them."""
    x, y = canvas_point(browser, 160, 100)
    data = {"items": [], "files": [source_file(name) for name in names], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        browser.call("Input.dispatchDragEvent", type=kind, x=x, y=y, data=data)
    browser.wait_for("document.getElementById('status').textContent === %s" % json.dumps(model), "the dropped file")


def folder_of(names):
    """A folder holding just these files (for the folder choice and a dropped folder)."""
    folder = os.path.join(MODELS, "folder-" + "-".join(sorted(names)).replace(".", "_"))
    os.makedirs(folder, exist_ok=True)
    for name in names:
        shutil.copy(source_file(name), folder)
    return folder


def drop_folder(browser, names, model):
    """Drags a folder holding the files onto the picture and drops it there."""
    x, y = canvas_point(browser, 160, 100)
    data = {"items": [], "files": [folder_of(names)], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        browser.call("Input.dispatchDragEvent", type=kind, x=x, y=y, data=data)
    browser.wait_for("document.getElementById('status').textContent === %s" % json.dumps(model), "the dropped folder")


def choose_files(browser, chooser, names, model):
    """Hands files to the page's file choice (chooser "file": the files themselves) or to its folder
    choice ("folder": a folder holding just them), as the browser's dialog would; waits until the page
    shows the model of them."""
    if chooser == "folder":
        paths = [folder_of(names)]
    else:
        paths = [source_file(name) for name in names]
    document = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=document, selector="#" + chooser)["nodeId"]
    browser.call("DOM.setFileInputFiles", nodeId=node, files=paths)
    browser.wait_for("document.getElementById('status').textContent === %s" % json.dumps(model), "the chosen file")


def folder_holds(browser, names):
    """True when the run's folder holds exactly the dropped files, with their bytes; else says so."""
    listing = browser.evaluate("""(() => {
        const FS = document.getElementById('run').contentWindow.eval('runtime.FS');
        return FS.readdir('/work').filter((n) => n !== '.' && n !== '..').sort()
            .map((n) => [n, Array.from(FS.readFile('/work/' + n)).reduce((h, b) => (h * 31 + b) >>> 0, 7)]);
    })()""")
    want = []
    for name in sorted(names):
        h = 7
        for b in open(source_file(name), "rb").read():
            h = (h * 31 + b) & 0xFFFFFFFF
        want.append([name, h])
    if listing != want:
        print("page: the run's folder holds %s, not the dropped %s" % ([n for n, _ in listing], sorted(names)))
        return False
    return True


def choose_sample(browser, name):
    """Opens a sample from the page's menu, as a person picks it there."""
    offered = browser.evaluate("Array.from(document.getElementById('sample').options, (o) => o.value)")
    if name not in offered:
        raise RuntimeError("the page's menu of samples %s has no %s" % (offered, name))
    browser.evaluate("""(() => {
        const menu = document.getElementById('sample');
        menu.value = %s;
        menu.dispatchEvent(new Event('change'));
    })()""" % json.dumps(name))
    browser.wait_for("document.getElementById('status').textContent === %s" % json.dumps(name), "the sample " + name)


def take_screenshots(browser, base, folder):
    os.makedirs(folder, exist_ok=True)
    browser.navigate(base + "/index.html")
    browser.wait_for("document.getElementById('status').textContent === 'box scene'", "the box scene")
    shots = [("page-box-scene.png", None), ("page-dropped-torus-obj.png", "torus.obj")]
    for name, dropped in shots:
        if dropped:
            drop_files(browser, [dropped], dropped)
        rect = browser.evaluate("(() => { const f = document.getElementById('run').getBoundingClientRect();"
                                " return [f.left, f.top, f.width, f.height]; })()")
        settle(browser, {"x": rect[0], "y": rect[1], "width": rect[2], "height": rect[3], "scale": 1})
        shot = browser.call("Page.captureScreenshot", format="png")["data"]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(base64.b64decode(shot))


def end_on_signal(number, frame):
    # A termination signal (a test's time limit) ends the run through its finally blocks, which end
    # the browser's group.
    raise SystemExit(128 + number)


def main():
    signal.signal(signal.SIGTERM, end_on_signal)
    signal.signal(signal.SIGHUP, end_on_signal)
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("native")
    parser.add_argument("--reference", default=os.path.join(HERE, "pictures.sha256"))
    parser.add_argument("--screenshots", metavar="DIR", help="keep screenshots of the page in DIR")
    parser.add_argument("--reference-only", action="store_true", help="leave out the page's gestures")
    parser.add_argument("--device-scale", type=float, default=1,
                        help="device pixels per CSS pixel (2 for a high-density screen)")
    parser.add_argument("--new-program", metavar="NAME:TWIN",
                        help="check only that program NAME, made from TWIN's folder, is on the page and runs "
                             "there as the native TWIN does")
    options = parser.parse_args()
    options.native = os.path.abspath(options.native)
    work = tempfile.mkdtemp(prefix="velaro-browser-")
    ok = True
    try:
        site = os.path.join(work, "site")
        shutil.copytree(options.site, site)
        for name in ("check.html", "check.js"):
            shutil.copy(os.path.join(HERE, "browser", name), site)
        data = os.path.join(site, "data")
        os.makedirs(data)
        for name in os.listdir(os.path.join(ROOT, "samples")):
            shutil.copy(os.path.join(ROOT, "samples", name), data)
        for name in ("cases.txt", "controls.script", "views.script", "random.script"):
            shutil.copy(os.path.join(HERE, name), data)
        global MODELS
        MODELS = os.path.join(work, "models")
        os.makedirs(MODELS)
        web_models.write_models(ROOT, MODELS)
        subprocess.run([os.path.join(options.native, "tools", "make_samples"), "--torus-stl", "250", "200",
                        os.path.join(data, "big.stl")], check=True, stdout=subprocess.DEVNULL)
        server = serve(site)
        base = "http://127.0.0.1:%d" % server.server_address[1]
        downloads = os.path.join(work, "downloads")
        os.makedirs(downloads)
        browser = Browser(os.path.join(work, "profile"), downloads, options.device_scale)
        try:
            if options.new_program:
                name, twin = options.new_program.split(":")
                ok = new_program_check(browser, base, options.native, downloads, work, name, twin) and ok
            else:
                ok = reference_check(browser, base, options.reference) and ok
            for gesture in [] if options.reference_only or options.new_program else GESTURES:
                ok = run_gesture(browser, base, gesture, options.native, downloads, work) and ok
            if not options.reference_only and not options.new_program:
                ok = unknown_program_check(browser, base) and ok
                ok = console_check(browser, base, options.native, work) and ok
                ok = about_check(browser, base, options.native) and ok
                ok = escape_check(browser, base) and ok
                for stop in ("escape-in-picture", "escape-on-page", "stop-button"):
                    ok = endless_import_check(browser, base, stop) and ok
            if options.screenshots:
                take_screenshots(browser, base, options.screenshots)
        finally:
            browser.close()
            server.shutdown()
    finally:
        if ok:
            shutil.rmtree(work, ignore_errors=True)
    print("browser checks passed" if ok else "browser checks FAILED (files kept in %s)" % work)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
