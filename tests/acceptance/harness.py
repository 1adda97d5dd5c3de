"""A private desktop for driving the real program.

Each Session owns an Xvfb display, a D-Bus session bus, the accessibility bus
and a temporary HOME and XDG_RUNTIME_DIR. The program is started on that
display with accessibility on; tests find controls through AT-SPI, as a screen
reader does, press them with real X input events (xdotool) and read pixels
from screenshots. Every process started here, and everything those processes
started in turn, is ended by its PID when the session closes, also when a
test fails. Orphans (services started by D-Bus activation) are handed to the
test process, a child subreaper, so none escapes; and when the test process
itself is killed, the kernel ends its children (PR_SET_PDEATHSIG).
"""

import ctypes
import os
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import time

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _exit_on_signal(signum, _frame):
    raise SystemExit(128 + signum)


class Failure(AssertionError):
    pass


def wait_for(what, probe, timeout=15.0, interval=0.05):
    """Polls probe() until it returns something truthy; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        _dispatch_events()
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def _dispatch_events():
    """Lets the accessibility library take in the signals that keep its cache
    current (new applications, changed texts and states)."""
    if "pyatspi" in globals():
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)


def _descendants(pid):
    """PIDs of every living process below pid, found through /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name may hold spaces; the fields after it do not.
        ppid = int(stat.rsplit(")", 1)[1].split()[1])
        children.setdefault(ppid, []).append(int(entry))
    found, queue = [], [pid]
    while queue:
        for child in children.get(queue.pop(), []):
            found.append(child)
            queue.append(child)
    return found


def _signal(pid, signum):
    try:
        os.kill(pid, signum)
    except ProcessLookupError:
        pass


def _reap():
    while True:
        try:
            if os.waitpid(-1, os.WNOHANG)[0] == 0:
                return
        except ChildProcessError:
            return


class Session:
    def __init__(self, program, screen="1280x800"):
        self.program = os.path.abspath(program)
        self.screen = screen
        self.processes = []  # every Popen started, in start order
        self.pointer = None
        _libc.prctl(PR_SET_CHILD_SUBREAPER, 1)
        self.tmp = tempfile.mkdtemp(prefix="bandwise-acceptance-")
        self.home = os.path.join(self.tmp, "home")
        self.runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(self.home)
        os.mkdir(self.runtime, 0o700)
        # A terminated test still runs its clean-up.
        signal.signal(signal.SIGTERM, _exit_on_signal)
        try:
            self._start_desktop()
        except BaseException:
            self.close()
            raise

    # ---- processes ---------------------------------------------------------

    def _spawn(self, argv, env=None, file_size_limit=None, **kwargs):
        def prepare():
            _die_with_parent()
            if file_size_limit is not None:  # as `ulimit -f` sets it
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
        process = subprocess.Popen(argv, env=env or self.env, preexec_fn=prepare, **kwargs)
        self.processes.append(process)
        return process

    def _start_desktop(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "DBUS_", "AT_SPI", "XDG_", "WAYLAND"))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, LANG="C.UTF-8",
                   LC_ALL="C.UTF-8")
        env.pop("DISPLAY", None)

        # Xvfb picks a free display itself and writes its number to the pipe.
        # Without -noreset the server resets whenever its last client leaves,
        # and a client connecting at that moment is turned away.
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen + "x24",
                     "-noreset", "-nolisten", "tcp"], env=env, pass_fds=(write_end,),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        env["DISPLAY"] = ":" + self._read_line(read_end, "Xvfb")

        read_end, write_end = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     f"--print-address={write_end}"], env=env, pass_fds=(write_end,),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(read_end, "dbus-daemon")
        self.env = env

        # The accessibility bus, started here rather than by D-Bus activation
        # so that its PID is ours to end.
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # This process is the screen reader: it talks to the same buses.
        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                               "XDG_RUNTIME_DIR", "HOME")})
        # Asking for the name's owner does not start another one by activation.
        wait_for("the accessibility bus", lambda: "true" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], env=env, capture_output=True, text=True).stdout)
        global pyatspi
        import pyatspi  # connects on import, so only now that the buses exist

    @staticmethod
    def _read_line(fd, what):
        text = b""
        deadline = time.monotonic() + 20
        while not text.endswith(b"\n"):
            if not select.select([fd], [], [], max(0.0, deadline - time.monotonic()))[0]:
                raise Failure(what + " did not start")
            chunk = os.read(fd, 256)
            if not chunk:
                raise Failure(what + " ended at start")
            text += chunk
        os.close(fd)
        return text.decode().strip()

    def start_program(self, *args, file_size_limit=None):
        """Starts the program; file_size_limit (bytes) limits the files it writes."""
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return self._spawn([self.program, *args], env=env, file_size_limit=file_size_limit,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def stop(self, process):
        """Ends a program started here and waits for it."""
        process.terminate()
        process.wait(10)

    def set_resources(self, text):
        """Replaces the X resource database (Xft.dpi...), as a desktop does at log-in."""
        subprocess.run(["xrdb", "-nocpp", "-load", "-"], input=text, text=True, env=self.env,
                       check=True)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        # What those processes started themselves, directly or through D-Bus
        # activation, was handed to this process when its parent ended (it is
        # a child subreaper), so it is found here, ended and reaped.
        deadline = time.monotonic() + 5
        while True:
            left = _descendants(os.getpid())
            for pid in left:
                _signal(pid, signal.SIGTERM if time.monotonic() < deadline else signal.SIGKILL)
            _reap()
            if not left:
                break
            time.sleep(0.05)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    # ---- X input and pixels -----------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.xdotool("click", button)

    def move(self, x, y):
        # --sync waits for the pointer to move, which it never does when it
        # is there already.
        if (x, y) != self.pointer:
            self.xdotool("mousemove", "--sync", x, y)
            self.pointer = (x, y)

    def type(self, text):
        self.xdotool("type", "--delay", 40, text)

    def key(self, *keys):
        self.xdotool("key", "--delay", 40, *keys)

    def windows_of(self, pid):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                                env=self.env, capture_output=True, text=True)
        return result.stdout.split()

    def screenshot(self):
        """The whole screen as a Picture."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, check=True).stdout
        return Picture(data)


class Picture:
    """A binary PPM (P6) read into rows of RGB triples."""

    def __init__(self, data):
        fields, offset = [], 0
        while len(fields) < 4:
            while data[offset:offset + 1].isspace():
                offset += 1
            if data[offset:offset + 1] == b"#":
                offset = data.index(b"\n", offset)
                continue
            end = offset
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[offset:end])
            offset = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("unexpected screenshot format")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[offset + 1:]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])


    def halved(self):
        """The picture at half its width and height, each pixel the mean of the four it
        covers."""
        w, h, p, stride = self.width // 2, self.height // 2, self.pixels, 3 * self.width
        out = bytearray()
        for y in range(h):
            top = 2 * y * stride
            for i in range(top, top + 6 * w, 6):
                for j in range(i, i + 3):
                    out.append((p[j] + p[j + 3] + p[j + stride] + p[j + stride + 3] + 2) // 4)
        return Picture(b"P6 %d %d 255\n" % (w, h) + bytes(out))


# ---- the accessibility tree -------------------------------------------------

def application(pid, timeout=20.0):
    """The program's root in the accessibility tree once its window is there."""
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        return None
    return wait_for(f"the program (pid {pid}) on the accessibility bus", probe, timeout)


def role(node):
    return node.getRoleName()


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node, only_showing=True):
    """Every node below node, depth first; hidden branches are skipped."""
    for child in node:
        if child is None or (only_showing and not showing(child)):
            continue
        yield child
        yield from walk(child, only_showing)


def find(root, name, roles=None, timeout=5.0):
    """The one showing node below root with this accessible name (and role)."""
    def probe():
        hits = [n for n in walk(root) if n.name == name and (roles is None or role(n) in roles)]
        if len(hits) > 1:
            raise Failure(f"{len(hits)} showing controls are named {name!r}")
        return hits[0] if hits else None
    return wait_for(f"a control named {name!r}", probe, timeout)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def expect_text(node, expected, timeout=5.0):
    """Waits until the field shows the expected text, as a screen reader reads it."""
    last = []

    def probe():
        last[:] = [text_of(node)]
        return last[0] == expected
    try:
        wait_for(f"{node.name!r} to read {expected!r}", probe, timeout)
    except Failure:
        raise Failure(f"{node.name!r} reads {last[0]!r}, expected {expected!r}") from None
