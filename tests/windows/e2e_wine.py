#!/usr/bin/env python3
"""End-to-end cases of lumaveth.exe under Wine, on the display tests/windows/with_wine.sh set up.

    e2e_wine.py CASE LUMAVETH_EXE WINDOW_PROBE_EXE DATA_DIR

Each case runs the program in a fresh working directory (its own data/), drives it with real key
events (xdotool, each key held 0.2 s as a person holds it, and held again until its effect shows;
in tapped_keys, press and release sent together through XTEST), reads the screen from
the X server's root window, and asks window_probe.exe what only Win32 can tell (the window class
and client size, the texts of a message box). Exit code 0 when the case holds.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

QUESTION = "Would You Like To Run In Fullscreen Mode?"
WINDOWED_800 = "width=800\nheight=600\nfullscreen=n\n"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    return condition


def run(*args, timeout=15):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout)


def hold(key, seconds=0.2):
    run("xdotool", "keydown", key)
    time.sleep(seconds)
    run("xdotool", "keyup", key)


def hold_until(key, done, seconds=30, every=2.0):
    """Holds key again every `every` s until done() holds (True) or `seconds` have passed (False).

    A hold is a person's key press; on a loaded machine (Wine starting, the display busy) its
    events can still be late or lost on the way, so a key whose effect the program shows is held
    again until the effect comes.
    """
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        hold(key)
        again = min(time.monotonic() + every, deadline)
        while time.monotonic() < again:
            if done():
                return True
            time.sleep(0.05)
    return done()


def tap(*keys):
    """Presses and releases each key (a keysym name) through XTEST, all in one batch sent by one
    XFlush: the program gets press and release together, with no gap a frame could fall into
    (xdotool leaves one). True once the X server has taken the batch."""
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    for call in (x11.XFlush, x11.XCloseDisplay):
        call.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        return False
    try:
        codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(key.encode())) for key in keys]
        if 0 in codes:
            return False
        for code in codes:
            xtst.XTestFakeKeyEvent(display, code, 1, 0)
            xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XFlush(display)
        x11.XSync(display, 0)
        return True
    finally:
        x11.XCloseDisplay(display)


class Program:
    """lumaveth.exe running in a working directory of its own."""

    def __init__(self, exe, probe, data_dir, init_txt=None, earth=True):
        self.exe, self.probe = exe, probe
        self.dir = tempfile.mkdtemp(prefix="lumaveth_wine_")
        os.mkdir(os.path.join(self.dir, "data"))
        if init_txt is not None:
            with open(os.path.join(self.dir, "data", "init.txt"), "w") as f:
                f.write(init_txt)
        if earth:
            shutil.copy(os.path.join(data_dir, "Earth.JPG"), os.path.join(self.dir, "data"))
        self.process = subprocess.Popen(["wine", exe], cwd=self.dir, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def probe_run(self, *args):
        result = run("wine", self.probe, *args)
        return result.returncode, result.stdout.replace("\r", "")

    def wait_for(self, what, *args, seconds=20):
        """Polls window_probe until it finds the window; its output, or None."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.process.poll() is not None:
                return None
            code, out = self.probe_run(*args)
            if code == 0:
                return out
            time.sleep(0.2)
        check(False, f"no {what} after {seconds} s")
        return None

    def wait_for_client(self):
        out = self.wait_for("window of class DX titled Lumaveth", "window", "DX", "Lumaveth")
        if out is None:
            return None
        fields = dict((line.split()[0], line.split()[1:]) for line in out.split("\n") if line)
        self.icon_resource = fields.get("icon_resource") == ["1"]
        x, y, w, h = (int(v) for v in fields["client"])
        return x, y, w, h

    def dialog_texts(self, title):
        out = self.wait_for(f"message box titled {title}", "dialog", title)
        return [] if out is None else [line for line in out.split("\n") if line]

    def exit_code(self, seconds=20):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            check(False, f"the program did not end within {seconds} s")
            return None

    def quit_with_escape(self, seconds=30):
        if hold_until("Escape", lambda: self.process.poll() is not None, seconds):
            code = self.process.returncode
        else:
            self.process.kill()
            check(False, f"Esc held every 2 s for {seconds} s did not end the program")
            code = None
        check(code == 0, f"Esc ends the program with exit code 0 (got {code})")

    def cleanup(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def read_screen():
    """The X server's root window as (width, height, rgb bytes)."""
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                         timeout=20).stdout
    # P6 header: magic, width, height, maximum, then one whitespace byte.
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at:at + 1].isspace():
            at += 1
        start = at
        while not ppm[at:at + 1].isspace():
            at += 1
        fields.append(ppm[start:at])
    return int(fields[1]), int(fields[2]), ppm[at + 1:]


def pixel(screen, x, y):
    width, _, rgb = screen
    at = (y * width + x) * 3
    return rgb[at], rgb[at + 1], rgb[at + 2]


def case_window_sizes(exe, probe, data_dir):
    """The window "Lumaveth" of class "DX" has the settings' client size; Esc ends it with 0."""
    for width, height in ((800, 600), (640, 480)):
        program = Program(exe, probe, data_dir, f"width={width}\nheight={height}\nfullscreen=n\n")
        try:
            client = program.wait_for_client()
            if check(client is not None, f"{width} x {height}: the window appears"):
                check(client[2:] == (width, height), f"client area {client[2:]} is {width} x {height}")
                check(program.icon_resource, "lumaveth.exe holds its icon as resource 101")
                time.sleep(0.5)
                program.quit_with_escape()
        finally:
            program.cleanup()


def case_question_answered(exe, probe, data_dir):
    """Without data/init.txt the program asks; N (No) answers it and it starts windowed."""
    program = Program(exe, probe, data_dir, init_txt=None)
    try:
        texts = program.dialog_texts("Start FullScreen?")
        check(QUESTION in texts, f"the question box says {QUESTION!r} (it says {texts})")
        check(program.probe_run("window", "DX", "Lumaveth")[0] != 0,
              "no window before the question is answered")
        hold("n")
        client = program.wait_for_client()
        if check(client is not None, "answered No, the program runs windowed"):
            check(client[2:] == (800, 600), f"the default client area 800 x 600 (got {client[2:]})")
            time.sleep(0.5)
            program.quit_with_escape()
    finally:
        program.cleanup()


def case_missing_texture(exe, probe, data_dir):
    """Without data/Earth.JPG: "Couldn't find texture", then "Couldn't initialize scene."."""
    program = Program(exe, probe, data_dir, WINDOWED_800, earth=False)
    try:
        texts = program.dialog_texts("Error")
        check("Couldn't find texture" in texts, f"first box: Couldn't find texture (got {texts})")
        hold("Return")
        texts = program.dialog_texts("ERROR")
        check("Couldn't initialize scene." in texts, f"second box: Couldn't initialize scene. (got {texts})")
        hold("Return")
        code = program.exit_code()
        check(code is not None, "the program ends after the second box")
    finally:
        program.cleanup()


def case_earth_and_frame_rate(exe, probe, data_dir):
    """The textured Earth in the middle of the client area, the frame rate in white at its top-left."""
    program = Program(exe, probe, data_dir, WINDOWED_800)
    try:
        client = program.wait_for_client()
        if not check(client is not None, "the window appears"):
            return
        time.sleep(2.0)  # first frames, and a frame rate measured
        check(program.probe_run("dialog", "Error")[0] != 0, "no error box (the texture loaded)")
        screen = read_screen()
        x0, y0, w, h = client
        cx, cy = x0 + w // 2, y0 + h // 2
        lit = sum(1 for y in range(cy - 60, cy + 61, 6) for x in range(cx - 60, cx + 61, 6)
                  if sum(pixel(screen, x, y)) > 30)
        check(lit > 300, f"the sphere is drawn in the middle ({lit} of 441 samples lit)")
        sums = [sum(pixel(screen, x, y)) for y in range(cy - 200, cy + 201, 8)
                for x in range(cx - 200, cx + 201, 8) if (x - cx) ** 2 + (y - cy) ** 2 <= 200 ** 2]
        check(max(sums) - min(sums) > 60, "the disc shows a textured map, not one colour")
        blues = sum(1 for y in range(cy - 200, cy + 201, 8) for x in range(cx - 200, cx + 201, 8)
                    if (lambda p: p[2] > p[0] + 20)(pixel(screen, x, y)))
        check(blues > 20, f"sea: blue-dominated texels on the disc ({blues})")
        corner = pixel(screen, x0 + w - 30, y0 + h - 30)
        check(sum(corner) < 30, f"black around the sphere (bottom-right corner is {corner})")
        white = sum(1 for y in range(y0, y0 + 22) for x in range(x0, x0 + 60)
                    if min(pixel(screen, x, y)) > 200)
        check(white > 10, f"white frame-rate text at the top-left ({white} white pixels)")
        program.quit_with_escape()
    finally:
        program.cleanup()


def case_screenshot(exe, probe, data_dir):
    """F12 writes screen000.bmp, a 24-bit picture of the desktop's size."""
    program = Program(exe, probe, data_dir, WINDOWED_800)
    try:
        client = program.wait_for_client()
        if not check(client is not None, "the window appears"):
            return
        time.sleep(1.0)
        path = os.path.join(program.dir, "screen000.bmp")
        written = hold_until("F12", lambda: os.path.exists(path), seconds=20)
        program.quit_with_escape()
        if not check(written, "F12 wrote screen000.bmp"):
            return
        with open(path, "rb") as f:
            data = f.read()
        width, height, _ = read_screen()
        check(data[:2] == b"BM", "a BMP file")
        bmp_width = int.from_bytes(data[18:22], "little", signed=True)
        bmp_height = int.from_bytes(data[22:26], "little", signed=True)
        bits = int.from_bytes(data[28:30], "little")
        check((bmp_width, abs(bmp_height)) == (width, height),
              f"the desktop's size {width} x {height} (got {bmp_width} x {bmp_height})")
        check(bits == 24, f"24 bits per pixel (got {bits})")
        row = (width * 3 + 3) & ~3
        check(len(data) == 54 + row * height, f"headers and padded rows: {len(data)} bytes")
    finally:
        program.cleanup()


def case_tapped_keys(exe, probe, data_dir):
    """Keys tapped with no time between press and release count: F12 writes one shot, Esc ends."""
    program = Program(exe, probe, data_dir, WINDOWED_800)
    try:
        client = program.wait_for_client()
        if not check(client is not None, "the window appears"):
            return
        time.sleep(1.0)  # frames drawn, so the program looks at its keys
        path = os.path.join(program.dir, "screen000.bmp")
        check(tap("F12"), "F12 tapped through XTEST")
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not os.path.exists(path):
            time.sleep(0.05)
        if check(os.path.exists(path), "a tap of F12 wrote screen000.bmp"):
            time.sleep(1.0)
            shots = sorted(name for name in os.listdir(program.dir) if name.startswith("screen"))
            check(shots == ["screen000.bmp"], f"one tap, one shot (got {shots})")
        check(tap("Escape"), "Esc tapped through XTEST")
        code = program.exit_code()
        check(code == 0, f"a tap of Esc ends the program with exit code 0 (got {code})")
    finally:
        program.cleanup()


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[1] not in CASES:
        print(__doc__)
        sys.exit(2)
    for tool in ("xdotool", "import", "wine"):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed")
            sys.exit(1)
    CASES[sys.argv[1]](*sys.argv[2:5])
    print("FAILED" if failures else "passed")
    sys.exit(1 if failures else 0)
