// Start-up probe for the side-by-side script: runs a command line and prints
// the milliseconds from its exec to the first MapNotify of a new top-level
// window, then (after an idle wait) the process's resident memory, then ends it.
//
// Usage: map_probe [--idle-ms N] [--timeout-ms N] [--picture | --shown] [--] command [args...]
// Prints "map_ms=<ms>" (or "map_ms=n/a"), "window=<id> <w>x<h>", with
// --picture "picture_ms=<ms>" (or "picture_ms=n/a"): the first time the mapped
// window's pixels show a picture (many colours, where a cleared window has one
// or two), and with --idle-ms above 0 "rss_kb=<kB>". Exit status 0 when a
// window was mapped.
//
// The root window's SubstructureNotify is selected before the fork, so no map
// can slip by; override-redirect windows (menus, tooltips) are not main windows
// and are skipped.
//
// With --shown the command is a client of a compositor whose output is a window
// on this X server (Weston's X11 backend): a Wayland client maps no X window of
// its own. The probe then prints "shown_ms=<ms>" (or "shown_ms=n/a"): the first
// time the compositor draws into its output window after the exec, which is when
// the client's first frame reaches the screen (the compositor draws nothing while
// it is idle). The X server's damage reports say when, so no pixels are polled.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    long idleMs = 0;
    long timeoutMs = 20000;
    bool picture = false;
    bool shown = false;
    char** command = nullptr;
};

bool parseArgs(int argc, char** argv, Options& o)
{
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--picture") {
            o.picture = true;
            continue;
        }
        if (a == "--shown") {
            o.shown = true;
            continue;
        }
        if ((a == "--idle-ms" || a == "--timeout-ms") && i + 1 < argc) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || v < 0)
                return false;
            (a == "--idle-ms" ? o.idleMs : o.timeoutMs) = v;
            continue;
        }
        if (a.rfind("--", 0) == 0)
            return false;
        break;
    }
    if (i >= argc || (o.picture && o.shown))
        return false;
    o.command = argv + i;
    return true;
}

// VmRSS in kB from /proc/PID/status, or -1 when the process is gone.
long residentKb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Forks and execs the command in its own process group. The close-on-exec pipe
// tells an exec failure (errno written) from a successful exec (pipe closed).
pid_t launch(char** command, Clock::time_point& execTime)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    execTime = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        setpgid(0, 0);
        close(fds[0]);
        execvp(command[0], command);
        const int err = errno;
        (void)!write(fds[1], &err, sizeof err);
        _exit(127);
    }
    close(fds[1]);
    int err = 0;
    const ssize_t n = read(fds[0], &err, sizeof err);
    close(fds[0]);
    if (n == sizeof err) {
        std::fprintf(stderr, "map_probe: cannot run %s: %s\n", command[0], std::strerror(err));
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Whether the window shows a picture: at least this many colours among a grid
// of its pixels. A window cleared to one colour, or with a frame, has a few.
constexpr int kPictureColours = 16;

bool showsPicture(Display* dpy, Window window)
{
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(dpy, window, &attrs) || attrs.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(dpy, window, 0, 0, unsigned(attrs.width), unsigned(attrs.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    unsigned long seen[kPictureColours];
    int colours = 0;
    for (int y = 0; y < image->height && colours < kPictureColours; y += 4) {
        for (int x = 0; x < image->width && colours < kPictureColours; x += 4) {
            const unsigned long pixel = XGetPixel(image, x, y);
            if (std::find(seen, seen + colours, pixel) == seen + colours)
                seen[colours++] = pixel;
        }
    }
    XDestroyImage(image);
    return colours >= kPictureColours;
}

// The compositor's output: the largest mapped top-level window on the X server.
Window outputWindow(Display* dpy)
{
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window best = 0;
    long bestArea = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &rootReturn, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attrs{};
        if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable)
            continue;
        const long area = long(attrs.width) * attrs.height;
        if (area > bestArea) {
            best = children[i];
            bestArea = area;
        }
    }
    if (children)
        XFree(children);
    return best;
}

// Ends the whole process group: SIGTERM, then SIGKILL after two seconds.
void finish(pid_t pid)
{
    kill(-pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL);  // helpers the command left behind
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

enum class Waited { Seen, Exited, TimedOut };

// Reads the X events until one is taken (take returns true for it), the command
// ends, or the deadline passes. Wakes at least every 50 ms to notice a command
// that ended without what is waited for.
template <typename Take>
Waited waitForEvent(Display* dpy, pid_t pid, Clock::time_point deadline, Take take)
{
    pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        while (XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (take(ev))
                return Waited::Seen;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return Waited::Exited;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Waited::TimedOut;
        poll(&pfd, 1, int(std::min<long long>(left, 50)));
    }
}

// A wait that did not see what it waited for: prints KEY=n/a, says why,
// ends the command if it still runs, and gives the probe's exit status.
int reportMissed(Display* dpy, pid_t pid, Waited waited, const char* key, const char* whenEnded, const char* whenTimedOut)
{
    std::printf("%s=n/a\n", key);
    std::fprintf(stderr, "map_probe: %s\n", waited == Waited::Exited ? whenEnded : whenTimedOut);
    if (waited != Waited::Exited)
        finish(pid);
    XCloseDisplay(dpy);
    return 1;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void reportResident(pid_t pid, long idleMs)
{
    if (idleMs <= 0)
        return;
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    const long kb = residentKb(pid);
    if (kb >= 0)
        std::printf("rss_kb=%ld\n", kb);
    else
        std::printf("rss_kb=n/a\n");
}

// How long the compositor must have drawn nothing before the command starts.
constexpr long kQuietMs = 300;

// --shown: exec until the compositor first draws into its output window.
int waitShown(Display* dpy, const Options& opt)
{
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "map_probe: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Window output = outputWindow(dpy);
    if (!output) {
        std::fprintf(stderr, "map_probe: no compositor output window on this X server\n");
        return 2;
    }
    const Damage damage = XDamageCreate(dpy, output, XDamageReportNonEmpty);
    // Weston fades its desktop in for about a second after it starts: wait until
    // it has drawn nothing for a while (5 s at most), then start from no damage.
    pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
    const auto quietBy = Clock::now() + std::chrono::seconds(5);
    for (auto quietSince = Clock::now(); Clock::now() < quietBy;) {
        XDamageSubtract(dpy, damage, None, None);
        XSync(dpy, False);
        bool drawn = false;
        while (XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            drawn = drawn || ev.type == damageEvent + XDamageNotify;
        }
        if (drawn)
            quietSince = Clock::now();
        else if (Clock::now() - quietSince >= std::chrono::milliseconds(kQuietMs))
            break;
        poll(&pfd, 1, 10);
    }
    XDamageSubtract(dpy, damage, None, None);
    XSync(dpy, True);

    Clock::time_point execTime;
    const pid_t pid = launch(opt.command, execTime);
    if (pid < 0)
        return 2;
    const auto deadline = execTime + std::chrono::milliseconds(opt.timeoutMs);
    const Waited waited = waitForEvent(dpy, pid, deadline, [&](const XEvent& ev) {
        if (ev.type != damageEvent + XDamageNotify)
            return false;
        const double ms = msSince(execTime);
        const auto& area = reinterpret_cast<const XDamageNotifyEvent&>(ev).area;
        std::printf("shown_ms=%.1f\nwindow=0x%lx %dx%d+%d+%d\n", ms, output, area.width, area.height, area.x, area.y);
        return true;
    });
    XDamageDestroy(dpy, damage);
    if (waited != Waited::Seen)
        return reportMissed(dpy, pid, waited, "shown_ms", "the command ended before anything was drawn",
                            "nothing was drawn before the time-out");
    reportResident(pid, opt.idleMs);
    std::fflush(stdout);
    finish(pid);
    XCloseDisplay(dpy);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: map_probe [--idle-ms N] [--timeout-ms N] [--picture | --shown] [--] command [args...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "map_probe: cannot open the X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    if (opt.shown)
        return waitShown(dpy, opt);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);  // the selection is in force and old events are gone

    Clock::time_point execTime;
    const pid_t pid = launch(opt.command, execTime);
    if (pid < 0)
        return 2;

    const auto deadline = execTime + std::chrono::milliseconds(opt.timeoutMs);
    Window window = 0;
    const Waited waited = waitForEvent(dpy, pid, deadline, [&](const XEvent& ev) {
        if (ev.type != MapNotify || ev.xmap.event != root || ev.xmap.override_redirect)
            return false;
        const double ms = msSince(execTime);
        XWindowAttributes attrs{};
        XGetWindowAttributes(dpy, ev.xmap.window, &attrs);
        std::printf("map_ms=%.1f\nwindow=0x%lx %dx%d\n", ms, ev.xmap.window, attrs.width, attrs.height);
        window = ev.xmap.window;
        return true;
    });
    if (waited != Waited::Seen)
        return reportMissed(dpy, pid, waited, "map_ms", "the command ended without mapping a window",
                            "no window was mapped before the time-out");
    if (opt.picture) {
        bool shown = false;
        while (!shown && Clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) != pid) {
            shown = showsPicture(dpy, window);
            if (!shown)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (shown)
            std::printf("picture_ms=%.1f\n", std::chrono::duration<double, std::milli>(Clock::now() - execTime).count());
        else
            std::printf("picture_ms=n/a\n");
    }
    reportResident(pid, opt.idleMs);
    std::fflush(stdout);
    finish(pid);
    XCloseDisplay(dpy);
    return 0;
}
