#!/usr/bin/env python3
"""The Windows setup under Wine, on the display tests/windows/with_wine.sh set up.

    setup_wine.py resources BUILD_DIR VERSION
    setup_wine.py lifecycle BUILD_DIR VERSION DATA_DIR

BUILD_DIR holds lumaveth.exe, lumaveth-start.exe, uninstall.exe, lumaveth-VERSION-setup.exe, the
zip and the probes (setup_probe.exe, window_probe.exe).

resources: the version resources and icons of the executables as Explorer reads them, and the
zip's README.txt.

lifecycle: in a Wine prefix of its own, made for the run: the setup run silently (/S); its files,
Start menu shortcut and entry in the list of installed programs; the program started as the
shortcut starts it, in the user's own folder, writing screen000.bmp there; a user's init.txt kept
by a later start and by a second setup over the first; a clear message box when the folder cannot
be made; the program ended with the launcher; while it runs, the setup and uninstall.exe ending with
2 and changing nothing; the silent uninstaller run as the Apps entry runs it, ending with 0 once
everything of the setup's is gone and nothing of the user's; the desktop shortcut and the removal
of the user's folder when asked for on the command line, the installation's folder with it.
Exit code 0 when the case holds.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

failures = []


def check(condition, message):
    print(("ok:  " if condition else "FAIL: ") + message, flush=True)
    if not condition:
        failures.append(message)
    return condition


def hold(key, seconds=0.2):
    subprocess.run(["xdotool", "keydown", key], timeout=10)
    time.sleep(seconds)
    subprocess.run(["xdotool", "keyup", key], timeout=10)


def wine(*args, timeout=60, cwd=None):
    """Runs a program under wine; (exit code, standard output). The output goes through a file:
    services that the program's wineserver starts may inherit it and outlive the program."""
    with tempfile.TemporaryFile() as out:
        result = subprocess.run(["wine", *args], stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.DEVNULL, timeout=timeout, cwd=cwd)
        out.seek(0)
        return result.returncode, out.read().decode("utf-8", "replace").replace("\r", "")


def fields(text):
    """'key value' lines as a dictionary."""
    return dict((line.split(" ", 1) + [""])[:2] for line in text.split("\n") if line)


def probe_icons(probe, path):
    code, out = wine(probe, "icons", path)
    icons = [line.split()[1:] for line in out.split("\n") if line.startswith("icon ")]
    return code, [(int(w), int(h), int(bits), kind) for w, h, bits, kind in icons]


def check_version(probe, path, version, original):
    code, out = wine(probe, "version", path)
    info = fields(out)
    name = os.path.basename(path)
    if not check(code == 0, f"{name} has a version resource"):
        return
    check(info.get("ProductName") == "Lumaveth", f"{name}: product name Lumaveth ({info.get('ProductName')})")
    check(info.get("ProductVersion") == version, f"{name}: product version {version} ({info.get('ProductVersion')})")
    check(info.get("file_version") == version + ".0", f"{name}: file version {version}.0 ({info.get('file_version')})")
    check(len(info.get("FileDescription", "")) > 8, f"{name}: a description ({info.get('FileDescription')})")
    check(info.get("CompanyName", "") != "", f"{name}: a publisher ({info.get('CompanyName')})")
    if original:
        check(info.get("OriginalFilename") == original, f"{name}: original file name {original}")


def case_resources(build, version):
    probe = os.path.join(build, "setup_probe.exe")
    for exe, original in (("lumaveth.exe", "lumaveth.exe"), ("lumaveth-start.exe", "lumaveth-start.exe"),
                          ("uninstall.exe", "uninstall.exe"), (f"lumaveth-{version}-setup.exe", None)):
        check_version(probe, os.path.join(build, exe), version, original)
    for exe in ("lumaveth.exe", "lumaveth-start.exe", "uninstall.exe"):
        code, icons = probe_icons(probe, os.path.join(build, exe))
        check(code == 0, f"{exe} holds icon group 101")
        full_colour = {w for w, h, bits, kind in icons if w == h and bits == 32}
        check(full_colour >= {16, 24, 32, 48, 64, 128, 256},
              f"{exe}: 32-bit images at 16, 24, 32, 48, 64, 128 and 256 pixels (has {sorted(full_colour)})")
        check((256, 256, 32, "png") in icons, f"{exe}: the 256-pixel image is a PNG")
        check({(32, 4), (16, 4)} <= {(w, bits) for w, h, bits, kind in icons},
              f"{exe}: 16-colour images at 32 and 16 pixels")
    listing = subprocess.run(["unzip", "-p", os.path.join(build, "lumaveth-windows.zip"),
                              "lumaveth/README.txt"], capture_output=True, timeout=20)
    readme = listing.stdout.decode("utf-8", "replace")
    check(listing.returncode == 0, "the zip holds lumaveth/README.txt")
    for text in (f"lumaveth-{version}-setup.exe", "%LOCALAPPDATA%\\Lumaveth", "data\\init.txt", "F12"):
        check(text in readme, f"the zip's README.txt says {text}")
    check("\r\n" in readme and "\n" not in readme.replace("\r\n", ""), "the zip's README.txt has Windows line ends")


class Prefix:
    """A Wine prefix of its own for the run, on the suite's display; ended and removed at the end."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="lumaveth_setup_")
        os.environ["WINEPREFIX"] = os.path.join(self.root, "prefix")
        # A new prefix links its Desktop, Documents... to the home folder: a home of its own keeps
        # the desktop shortcut out of the user's and of other runs at the same time.
        os.environ["HOME"] = os.path.join(self.root, "home")
        os.mkdir(os.environ["HOME"])
        started = time.time()
        subprocess.run(["wineboot", "-i"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        wine("reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/t", "REG_SZ", "/d", "N", "/f")
        self.wait()
        print(f"prefix ready in {time.time() - started:.1f} s", flush=True)

    def wait(self):
        """Until every program of the prefix has ended (the uninstaller runs on as a copy of itself)."""
        subprocess.run(["wineserver", "-w"], timeout=120)

    def unix(self, windows_path):
        code, out = wine("winepath", "-u", windows_path)
        return out.strip()

    def env(self, name):
        code, out = wine("cmd", "/c", "echo", f"%{name}%")
        return out.strip()

    def close(self):
        subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL, timeout=30)
        shutil.rmtree(self.root, ignore_errors=True)


def tree(folder):
    """The files under a folder, as paths relative to it."""
    found = set()
    for top, _, files in os.walk(folder):
        for name in files:
            found.add(os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/"))
    return found


def contents(folder):
    """Each file under a folder with its bytes."""
    found = {}
    for name in tree(folder):
        with open(os.path.join(folder, name), "rb") as f:
            found[name] = f.read()
    return found


def uninstaller_copies(temp):
    """The copies of the uninstaller that uninstall.exe runs from %TEMP% and has left there."""
    return sorted(name for name in os.listdir(temp) if re.fullmatch(r"lumaveth-uninstall-[0-9]+\.exe", name))


def command_line(text):
    """A command line of the registry ('"program" arguments') as the program and its arguments."""
    if text.startswith('"'):
        program, _, rest = text[1:].partition('"')
    else:
        program, _, rest = text.partition(" ")
    return [program, *rest.split()]


def same_file(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def registry(path):
    """The values of a registry key as {name: (type, data)}; None when the key is missing."""
    code, out = wine("reg", "query", path)
    if code != 0:
        return None
    values = {}
    for line in out.split("\n"):
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            values[parts[0]] = (parts[1], parts[2] if len(parts) == 3 else "")
    return values


class Installed:
    """Where the setup puts things in the prefix, in Windows and in Unix form."""

    def __init__(self, prefix):
        local = prefix.env("LOCALAPPDATA")
        roaming = prefix.env("APPDATA")
        self.install = local + r"\Programs\Lumaveth"
        self.install_unix = prefix.unix(self.install)
        self.user = local + r"\Lumaveth"
        self.user_unix = prefix.unix(self.user)
        self.start_menu_link = roaming + r"\Microsoft\Windows\Start Menu\Programs\Lumaveth.lnk"
        self.start_menu_unix = prefix.unix(self.start_menu_link)
        self.desktop_unix = os.path.join(prefix.unix(prefix.env("USERPROFILE")), "Desktop", "Lumaveth.lnk")
        self.temp_unix = prefix.unix(prefix.env("TEMP"))


SETUP_FILES = {"lumaveth.exe", "lumaveth-start.exe", "uninstall.exe", "uninstall.dat", "data/init.txt", "data/Earth.JPG",
               "data/SOURCES.md"}
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumaveth"


def wait_for_window(probe, process, seconds=25):
    """The client area (x, y, width, height) of the program's window, or None."""
    deadline = time.time() + seconds
    while time.time() < deadline and process.poll() is None:
        code, out = wine(probe, "window", "DX", "Lumaveth")
        if code == 0:
            return tuple(int(v) for v in fields(out)["client"].split())
        time.sleep(0.3)
    return None


def wait_for_dialog(probe, title, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        code, out = wine(probe, "dialog", title)
        if code == 0:
            return [line for line in out.split("\n") if line]
        time.sleep(0.3)
    return None


def wait_for_button(probe, title, label, seconds=20):
    """Until the dialog with that title shows a button with that label (its & left out)."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        texts = wait_for_dialog(probe, title, 2) or []
        if label in (text.replace("&", "") for text in texts):
            return True
        time.sleep(0.3)
    return False


def start_through_shortcut(shortcut):
    """The shortcut's target started in the shortcut's working folder, as the shell starts it."""
    return subprocess.Popen(["wine", shortcut["target"]], cwd=shortcut["working_dir_unix"],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def exit_code(process, seconds=20):
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def run_program(window_probe, shortcut, keys=()):
    """Starts the program through the shortcut, holds the keys once its window shows, quits with
    Esc; the window's client area and the exit code."""
    process = start_through_shortcut(shortcut)
    client = wait_for_window(window_probe, process)
    if client is not None:
        time.sleep(1.0)
        for key in keys:
            hold(key)
            time.sleep(0.5)
        hold("Escape")
    code = exit_code(process)
    return client, code


def read_shortcut(prefix, probe, link):
    code, out = wine(probe, "shortcut", link)
    info = fields(out)
    if code == 0 and "working_dir" in info:
        info["working_dir_unix"] = prefix.unix(info["working_dir"])
    return code, info


def case_lifecycle(build, version, data_dir):
    setup = os.path.join(build, f"lumaveth-{version}-setup.exe")
    probe = os.path.join(build, "setup_probe.exe")
    window_probe = os.path.join(build, "window_probe.exe")
    prefix = Prefix()
    try:
        where = Installed(prefix)
        lifecycle_steps(prefix, where, setup, probe, window_probe, build, version, data_dir)
    finally:
        prefix.close()


def lifecycle_steps(prefix, where, setup, probe, window_probe, build, version, data_dir):
    install, user = where.install_unix, where.user_unix
    code, _ = wine(setup, "/S", timeout=120)
    prefix.wait()
    check(code == 0, f"the silent setup ends with 0 (got {code})")
    check(tree(install) == SETUP_FILES, f"the setup put exactly its files into {where.install} ({sorted(tree(install))})")
    check(same_file(os.path.join(install, "lumaveth.exe"), os.path.join(build, "lumaveth.exe")),
          "the installed lumaveth.exe is the build's")
    for name in ("lumaveth-start.exe", "uninstall.exe"):
        check(same_file(os.path.join(install, name), os.path.join(build, name)), f"the installed {name} is the build's")
    for name in ("init.txt", "Earth.JPG", "SOURCES.md"):
        check(same_file(os.path.join(install, "data", name), os.path.join(data_dir, name)), f"the installed data/{name}")
    check(os.path.exists(where.start_menu_unix), "a Start menu entry Lumaveth.lnk")
    check(not os.path.lexists(where.desktop_unix), "no desktop shortcut unless asked for")
    check(not os.path.lexists(user), "the setup does not make the user's folder")

    values = registry(UNINSTALL_KEY) or {}
    check(values.get("DisplayName") == ("REG_SZ", "Lumaveth"), f"Apps entry: DisplayName Lumaveth ({values.get('DisplayName')})")
    check(values.get("DisplayVersion") == ("REG_SZ", version), f"Apps entry: DisplayVersion {version}")
    check(values.get("Publisher", ("", ""))[1] != "", f"Apps entry: a Publisher ({values.get('Publisher')})")
    check(values.get("UninstallString") == ("REG_SZ", f'"{where.install}\\uninstall.exe"'),
          f"Apps entry: UninstallString is the quoted uninstaller ({values.get('UninstallString')})")
    check(values.get("QuietUninstallString") == ("REG_SZ", f'"{where.install}\\uninstall.exe" /S'),
          f"Apps entry: QuietUninstallString is the quoted uninstaller with /S ({values.get('QuietUninstallString')})")
    check(values.get("DisplayIcon") == ("REG_SZ", f"{where.install}\\lumaveth.exe,0"),
          f"Apps entry: DisplayIcon is the program's icon ({values.get('DisplayIcon')})")
    kilobytes = sum(os.path.getsize(os.path.join(install, f)) for f in tree(install)) // 1024
    size = values.get("EstimatedSize", ("", "0x0"))
    check(size[0] == "REG_DWORD" and abs(int(size[1], 16) - kilobytes) <= 8,
          f"Apps entry: EstimatedSize {size} is the {kilobytes} KiB installed")

    code, shortcut = read_shortcut(prefix, probe, where.start_menu_link)
    check(code == 0, "the Start menu entry reads back as a shortcut")
    check(shortcut.get("target", "").lower() == f"{where.install}\\lumaveth-start.exe".lower(),
          f"the shortcut starts lumaveth-start.exe ({shortcut.get('target')})")
    check(shortcut.get("arguments") == "", "with no arguments")
    check(shortcut.get("working_dir", "").lower() == where.install.lower(),
          f"its working folder is the installation's ({shortcut.get('working_dir')})")
    check(shortcut.get("icon", "").lower() == f"{where.install}\\lumaveth.exe".lower()
          and shortcut.get("icon_index") == "0", f"its icon is lumaveth.exe's first ({shortcut.get('icon')})")
    if "working_dir_unix" not in shortcut:
        return

    # The first start makes the user's folder; F12 writes into it.
    client, code = run_program(window_probe, shortcut, keys=("F12",))
    check(client is not None, "the program's window shows")
    check(code == 0, f"Esc ends it with 0 through the launcher (got {code})")
    made = tree(user) if os.path.isdir(user) else set()
    shots = {name for name in made if name.startswith("screen") and name.endswith(".bmp")}
    # F12 writes a screenshot in every frame while it is held: screen000.bmp and maybe more.
    check("screen000.bmp" in shots and made - shots == {"data/init.txt", "data/Earth.JPG"},
          f"the user's folder has its own data/ and the screenshots ({sorted(made) or 'missing'})")
    for name in ("init.txt", "Earth.JPG"):
        path = os.path.join(user, "data", name)
        check(os.path.exists(path) and same_file(path, os.path.join(install, "data", name)),
              f"its data/{name} is a copy of the installed one")
    shot = os.path.join(user, "screen000.bmp")
    if os.path.exists(shot):
        with open(shot, "rb") as f:
            check(f.read(2) == b"BM", "screen000.bmp is a BMP")
    check(tree(install) == SETUP_FILES, "nothing was written into the installation's folder")

    # The user's own settings survive a later start and a second setup over the first.
    own = "// my settings\nwidth=640\nheight=480\nfullscreen=n\n"
    with open(os.path.join(user, "data", "init.txt"), "w") as f:
        f.write(own)
    code, _ = wine(setup, "/S", timeout=120)
    prefix.wait()
    check(code == 0, f"a second setup over the first ends with 0 (got {code})")
    check(tree(install) == SETUP_FILES, "after it the installation has its files")
    client, code = run_program(window_probe, shortcut)
    check(client is not None and client[2:] == (640, 480),
          f"the next start runs with the user's settings: 640 x 480 (got {client})")
    check(code == 0, f"and ends with 0 (got {code})")
    with open(os.path.join(user, "data", "init.txt")) as f:
        check(f.read() == own, "the user's init.txt is kept byte for byte")

    # Ending the launcher ends the program it started.
    process = start_through_shortcut(shortcut)
    shown = wait_for_window(window_probe, process) is not None
    process.kill()
    process.wait()
    deadline = time.time() + 15
    while shown and time.time() < deadline and wine(window_probe, "window", "DX", "Lumaveth")[0] == 0:
        time.sleep(0.3)
    check(shown and wine(window_probe, "window", "DX", "Lumaveth")[0] != 0,
          "killing the launcher ends the program with it")

    running_steps(prefix, where, setup, probe, window_probe, build, version, shortcut)

    # A file where the folder should be: a message box, exit code 1, no program.
    aside = user + ".aside"
    os.rename(user, aside)
    with open(user, "w") as f:
        f.write("in the way\n")
    process = start_through_shortcut(shortcut)
    texts = wait_for_dialog(window_probe, "Lumaveth") or []
    message = " ".join(texts)
    check("cannot make its folder" in message and "in the way" in message and where.user.lower() in message.lower(),
          f"a message box says the folder cannot be made ({texts})")
    check(wine(window_probe, "window", "DX", "Lumaveth")[0] != 0, "the program is not started")
    hold("Return")
    code = exit_code(process)
    check(code == 1, f"the launcher then ends with 1 (got {code})")
    os.remove(user)
    os.rename(aside, user)

    # Without the uninstaller beside it, uninstall.exe says why in a box and removes nothing.
    uninstaller = os.path.join(install, "uninstall.dat")
    os.rename(uninstaller, uninstaller + ".aside")
    shown = subprocess.Popen(["wine", os.path.join(install, "uninstall.exe")], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    texts = wait_for_dialog(window_probe, "Lumaveth") or []
    check("cannot be started" in " ".join(texts) and f"{where.install}\\uninstall.dat" in texts,
          f"without uninstall.dat a box names it ({texts})")
    hold("Return")
    code = exit_code(shown)
    check(code == 2, f"and uninstall.exe ends with 2 (got {code})")
    os.rename(uninstaller + ".aside", uninstaller)
    check(tree(install) == SETUP_FILES and registry(UNINSTALL_KEY) is not None,
          "having removed nothing")

    # The uninstaller, run as the Apps entry runs it quietly, removes what the setup made and keeps
    # what the user made; by the time it ends.
    with open(os.path.join(install, "my notes.txt"), "w") as f:
        f.write("mine\n")
    quiet = (registry(UNINSTALL_KEY) or {}).get("QuietUninstallString", ("", ""))[1]
    code, _ = wine(*command_line(quiet), timeout=120)
    check(code == 0, f"the silent uninstaller ends with 0 (got {code})")
    check(tree(install) == {"my notes.txt"}, f"of the installation only the user's file is left ({sorted(tree(install))})")
    prefix.wait()
    check(uninstaller_copies(where.temp_unix) == [],
          f"no copy of the uninstaller is left in %TEMP% ({uninstaller_copies(where.temp_unix)})")
    check(not os.path.lexists(where.start_menu_unix), "the Start menu entry is gone")
    check(registry(UNINSTALL_KEY) is None, "the Apps entry is gone")
    check(registry(r"HKCU\Software\Lumaveth") is None, "the setup's own registry key is gone")
    check(tree(user) == made, "the user's folder is kept whole")
    with open(os.path.join(user, "data", "init.txt")) as f:
        check(f.read() == own, "with the user's init.txt")

    # Asked for: the desktop shortcut, and at the uninstall the user's folder.
    code, _ = wine(setup, "/S", "/Desktop", timeout=120)
    prefix.wait()
    check(code == 0 and os.path.exists(where.desktop_unix), "/Desktop makes a desktop shortcut")
    code, desktop = read_shortcut(prefix, probe, prefix.env("USERPROFILE") + r"\Desktop\Lumaveth.lnk")
    check(desktop.get("target") == shortcut.get("target") and desktop.get("working_dir") == shortcut.get("working_dir"),
          f"which starts what the Start menu entry starts ({desktop.get('target')})")
    # With nothing of the user's left in it, the installation's folder goes too.
    os.remove(os.path.join(install, "my notes.txt"))
    code, _ = wine(os.path.join(install, "uninstall.exe"), "/S", "/RemoveUserData", timeout=120)
    check(code == 0, f"the uninstaller with /RemoveUserData ends with 0 (got {code})")
    check(not os.path.lexists(user), "/RemoveUserData removes the user's folder")
    check(not os.path.lexists(where.desktop_unix), "the desktop shortcut is gone")
    check(not os.path.lexists(install), f"the emptied installation's folder is gone ({where.install})")

    # The Apps entry's Uninstall button runs its UninstallString, the uninstaller with its pages.
    code, _ = wine(setup, "/S", timeout=120)
    prefix.wait()
    check(code == 0 and tree(install) == SETUP_FILES, "a setup once more")
    button = (registry(UNINSTALL_KEY) or {}).get("UninstallString", ("", ""))[1]
    shown = subprocess.Popen(["wine", *command_line(button)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    for label in ("Next >", "Uninstall", "Close"):
        check(wait_for_button(window_probe, f"Lumaveth {version} Uninstall ", label),
              f"the uninstaller's pages show {label}")
        hold("Return")
    code = exit_code(shown, 30)
    check(code == 0, f"taken through its pages the uninstaller ends with 0 (got {code})")
    check(not os.path.lexists(install) and registry(UNINSTALL_KEY) is None and not os.path.lexists(where.start_menu_unix),
          "and has removed the installation, its Apps entry and its Start menu entry")


def running_steps(prefix, where, setup, probe, window_probe, build, version, shortcut):
    """While the program runs, the setup and the uninstaller change nothing of the installation:
    each says which program runs and offers to retry; cancelled, or silent, the setup ends with 2.
    The installed files are made to differ from the build's first, as an older version's would."""
    install = where.install_unix
    for name in ("lumaveth.exe", "lumaveth-start.exe", "uninstall.exe"):
        with open(os.path.join(install, name), "ab") as f:
            f.write(b"an older version\n")
    with open(os.path.join(install, "data", "init.txt"), "w") as f:
        f.write("// an older version's settings\n")
    before = contents(install)
    process = start_through_shortcut(shortcut)
    if not check(wait_for_window(window_probe, process) is not None, "the older version runs"):
        process.kill()
        return
    code, _ = wine(setup, "/S", timeout=120)
    check(code == 2, f"a silent setup while it runs ends with 2 (got {code})")
    check(contents(install) == before, "and replaces nothing, not even data/init.txt")

    # The uninstaller, run as a user or a script runs it.
    code, _ = wine(os.path.join(install, "uninstall.exe"), "/S", timeout=120)
    check(code == 2, f"the silent uninstaller while it runs ends with 2 (got {code})")
    check(contents(install) == before, "and removes nothing")
    check(os.path.exists(where.start_menu_unix) and registry(UNINSTALL_KEY) is not None,
          "the Start menu and Apps entries stay")
    check(uninstaller_copies(where.temp_unix) == [],
          f"its copy in %TEMP% is gone ({uninstaller_copies(where.temp_unix)})")

    # With pages: a box names the running program; Cancel leaves everything as it was.
    for exe, title, cancelled in ((setup, f"Lumaveth {version} Setup", "setup"),
                                  (os.path.join(install, "uninstall.exe"), f"Lumaveth {version} Uninstall",
                                   "uninstaller")):
        shown = subprocess.Popen(["wine", exe], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        texts = wait_for_dialog(window_probe, title) or []
        message = " ".join(texts)
        check("Lumaveth is running" in message and "lumaveth" in message.lower().split("is in use")[0]
              and "Retry" in message and "Cancel" in message,
              f"the {cancelled} names the running program and offers to retry ({texts})")
        hold("Escape")
        code = exit_code(shown, 30)
        check(code == 2, f"Cancel ends the {cancelled} with 2 (got {code})")
        check(contents(install) == before, f"after Cancel the {cancelled} has changed nothing")

    # Retry once the program is closed: the setup goes on to its pages.
    shown = subprocess.Popen(["wine", setup], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    texts = wait_for_dialog(window_probe, f"Lumaveth {version} Setup") or []
    check("Retry" in " ".join(texts), "the setup's box is up again")
    process.kill()
    process.wait()
    deadline = time.time() + 15
    while time.time() < deadline and wine(window_probe, "window", "DX", "Lumaveth")[0] == 0:
        time.sleep(0.3)
    hold("Return")
    deadline = time.time() + 20
    pages = []
    while time.time() < deadline and not any("Next" in text for text in pages):
        time.sleep(0.5)
        # The wizard's caption ends with a blank, unlike its message boxes'.
        pages = wait_for_dialog(window_probe, f"Lumaveth {version} Setup ", 5) or []
    check("Retry" not in " ".join(pages) and any("Next" in text for text in pages),
          f"after Retry with the program closed the setup shows its first page ({pages})")
    shown.kill()
    shown.wait()
    code, _ = wine(setup, "/S", timeout=120)
    prefix.wait()
    check(code == 0, f"the silent setup once it is closed ends with 0 (got {code})")
    for name in ("lumaveth.exe", "lumaveth-start.exe", "uninstall.exe"):
        check(same_file(os.path.join(install, name), os.path.join(build, name)),
              f"and replaces {name} with the build's")
    check(same_file(os.path.join(install, "data", "init.txt"), os.path.join(build, "data", "init.txt")),
          "and data/init.txt")


if __name__ == "__main__":
    cases = {"resources": (case_resources, 4), "lifecycle": (case_lifecycle, 5)}
    if len(sys.argv) < 2 or sys.argv[1] not in cases or len(sys.argv) != cases[sys.argv[1]][1]:
        print(__doc__)
        sys.exit(2)
    for tool in ("xdotool", "wine", "wineboot", "wineserver", "unzip"):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed")
            sys.exit(1)
    cases[sys.argv[1]][0](*sys.argv[2:])
    print("FAILED" if failures else "passed")
    sys.exit(1 if failures else 0)
