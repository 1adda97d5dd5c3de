/* Times one start of a program on the current X display, from X events
 * rather than polling:
 *   map   - from just before fork() to the MapNotify of the program's first
 *           top-level window (a child of the root: there is no window manager);
 *   paint - to the first drawing inside that window after it mapped, seen as
 *           an XDamage rectangle;
 * then lets the program settle, ends it with SIGTERM and reads its peak
 * resident memory from wait4().
 *
 * The damage object watches the root window and is created before the fork,
 * so no drawing can happen before it exists; damage on the root includes the
 * drawing done in its children, and the first rectangle that falls inside the
 * program's window once it has mapped is its first paint.
 *
 * Usage: bench_startup_probe [-t TIMEOUT_S] [-s SETTLE_MS] [-n NAME] [-v] PROGRAM [ARG...]
 * Prints one line:  name=NAME map_ms=M paint_ms=P rss_kib=K match=pid|first
 * Exit status 0, or 1 with a message on stderr (no window, no paint in time,
 * the program ended early, no X display).
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/pidfd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static pid_t child = -1;
static const char* name = "";

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void KillChild(void) {
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
        child = -1;
    }
}

static void Fail(const char* format, const char* detail) {
    fprintf(stderr, "bench_startup_probe: %s: ", name);
    fprintf(stderr, format, detail);
    fputc('\n', stderr);
    KillChild();
    exit(1);
}

/* Windows die under us (the program may destroy a window we ask about):
 * such errors only mean "not this window". */
static int IgnoreError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static int LostDisplay(Display* display) {
    (void)display;
    Fail("%s", "lost the connection to the X display");
    return 0;
}

/* A top-level window that appeared after the fork. */
struct Window_ {
    Window id;
    int x, y, width, height;
    Bool overrideRedirect;
};
enum { MaxWindows = 256 };
static struct Window_ created[MaxWindows];
static int createdCount = 0;

static struct Window_* Created(Window id) {
    for (int i = 0; i < createdCount; ++i)
        if (created[i].id == id) return &created[i];
    return NULL;
}

/* The _NET_WM_PID of a window, or -1 when it has none. */
static long WindowPid(Display* display, Window window, Atom netWmPid) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1)
        pid = (long)*(unsigned long*)data;
    if (data) XFree(data);
    return pid;
}

static void Usage(void) {
    fprintf(stderr, "usage: bench_startup_probe [-t TIMEOUT_S] [-s SETTLE_MS] [-n NAME] [-v] "
                    "PROGRAM [ARG...]\n");
    exit(2);
}

int main(int argc, char** argv) {
    double timeoutMs = 10000, settleMs = 300;
    int verbose = 0, option;
    while ((option = getopt(argc, argv, "+t:s:n:v")) != -1) {
        switch (option) {
        case 't':
            timeoutMs = atof(optarg) * 1000;
            break;
        case 's':
            settleMs = atof(optarg);
            break;
        case 'n':
            name = optarg;
            break;
        case 'v':
            verbose = 1;
            break;
        default:
            Usage();
        }
    }
    if (optind >= argc || timeoutMs <= 0 || settleMs < 0) Usage();
    char** program = argv + optind;
    if (!*name) name = basename(program[0]);

    Display* display = XOpenDisplay(NULL);
    if (!display) Fail("%s", "cannot open the X display (is DISPLAY set?)");
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(LostDisplay);
    int damageEvent, damageError;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        Fail("%s", "the X server has no DAMAGE extension");
    const Window root = DefaultRootWindow(display);
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, True); /* both are in place before the program exists */
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    const double start = NowMs();
    child = fork();
    if (child < 0) Fail("fork failed: %s", strerror(errno));
    if (child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO); /* our stdout carries only the result line */
        execvp(program[0], program);
        fprintf(stderr, "bench_startup_probe: cannot run %s: %s\n", program[0], strerror(errno));
        _exit(127);
    }
    const int childFd = pidfd_open(child, 0);
    if (childFd < 0) Fail("pidfd_open failed: %s", strerror(errno));

    Window target = None;
    const char* match = "";
    double mapMs = -1, paintMs = -1;
    while (paintMs < 0) {
        while (paintMs < 0 && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const double at = NowMs() - start;
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                const XCreateWindowEvent* e = &event.xcreatewindow;
                if (createdCount < MaxWindows)
                    created[createdCount++] = (struct Window_){
                        e->window, e->x, e->y, e->width, e->height, e->override_redirect};
            } else if (event.type == ConfigureNotify && event.xconfigure.event == root) {
                const XConfigureEvent* e = &event.xconfigure;
                struct Window_* w = Created(e->window);
                if (w) w->x = e->x, w->y = e->y, w->width = e->width, w->height = e->height;
            } else if (event.type == MapNotify && event.xmap.event == root && target == None) {
                /* The first ordinary top-level that maps: ours by its _NET_WM_PID, or,
                 * without one, because it was created after the fork on a display that
                 * only this program uses. */
                struct Window_* w = Created(event.xmap.window);
                if (!w || w->overrideRedirect) continue;
                const long pid = WindowPid(display, w->id, netWmPid);
                if (pid == child)
                    match = "pid";
                else if (pid == -1)
                    match = "first";
                else
                    continue;
                target = w->id;
                mapMs = at;
                if (verbose)
                    fprintf(stderr, "%8.1f ms  map 0x%lx %dx%d+%d+%d (%s)\n", at, target, w->width,
                            w->height, w->x, w->y, match);
            } else if (event.type == damageEvent + XDamageNotify) {
                const XDamageNotifyEvent* e = (const XDamageNotifyEvent*)&event;
                const struct Window_* w = target != None ? Created(target) : NULL;
                const int inside =
                    w && e->area.x < w->x + w->width && e->area.x + e->area.width > w->x &&
                    e->area.y < w->y + w->height && e->area.y + e->area.height > w->y;
                if (verbose)
                    fprintf(stderr, "%8.1f ms  damage %dx%d+%d+%d%s\n", at, e->area.width,
                            e->area.height, e->area.x, e->area.y, inside ? " (first paint)" : "");
                if (inside) paintMs = at;
            }
        }
        if (paintMs >= 0) break;
        const double left = timeoutMs - (NowMs() - start);
        if (left <= 0) {
            char seconds[32];
            snprintf(seconds, sizeof seconds, "%g", timeoutMs / 1000);
            Fail(target == None ? "no window mapped within %s s"
                                : "its window mapped but nothing was drawn in it within %s s",
                 seconds);
        }
        struct pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {childFd, POLLIN, 0}};
        if (poll(fds, 2, (int)left + 1) < 0 && errno != EINTR)
            Fail("poll failed: %s", strerror(errno));
        if (fds[1].revents & POLLIN) {
            int status;
            waitpid(child, &status, 0);
            child = -1;
            char how[64];
            if (WIFEXITED(status))
                snprintf(how, sizeof how, "exit status %d", WEXITSTATUS(status));
            else
                snprintf(how, sizeof how, "signal %d", WTERMSIG(status));
            Fail(target == None ? "ended before its first window mapped (%s)"
                                : "ended before its first paint (%s)",
                 how);
        }
    }

    /* Let the start finish (further paints, idle work) before reading the peak;
     * -v shows what it draws meanwhile. */
    const double settleEnd = NowMs() + settleMs;
    for (double left = settleMs; left > 0; left = settleEnd - NowMs()) {
        struct pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {childFd, POLLIN, 0}};
        if (poll(fds, 2, (int)left + 1) < 0 && errno != EINTR)
            Fail("poll failed: %s", strerror(errno));
        if (fds[1].revents & POLLIN) Fail("%s", "ended on its own right after its first paint");
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const XDamageNotifyEvent* e = (const XDamageNotifyEvent*)&event;
            if (verbose && event.type == damageEvent + XDamageNotify)
                fprintf(stderr, "%8.1f ms  damage %dx%d+%d+%d\n", NowMs() - start, e->area.width,
                        e->area.height, e->area.x, e->area.y);
        }
    }
    struct pollfd wait = {childFd, POLLIN, 0};
    kill(child, SIGTERM);
    if (poll(&wait, 1, 5000) == 0) kill(child, SIGKILL);
    int status;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) < 0) Fail("wait4 failed: %s", strerror(errno));
    child = -1;
    printf("name=%s map_ms=%.1f paint_ms=%.1f rss_kib=%ld match=%s\n", name, mapMs, paintMs,
           usage.ru_maxrss, match);
    XCloseDisplay(display);
    return 0;
}
