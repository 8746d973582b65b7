// Exit-time probe for bench/exit_time.sh: runs a command line, waits for its
// main window to be managed by the window manager, optionally runs a shell
// command against it, then asks the window manager to close it
// (_NET_CLOSE_WINDOW, so the manager sends the program WM_DELETE_WINDOW), or
// starts a shell command that closes it, and times what follows:
//   close_ms    from the request to the window leaving the screen (unmapped or destroyed)
//   exit_ms     from the request to the process's end
//   after_ms    from the window leaving the screen to the process's end
//
// Usage: exit_probe [--settle-ms N] [--timeout-ms N] [--before SHELL-COMMAND]
//                   [--close-by SHELL-COMMAND] [--] command [args...]
// Both shell commands run with WINDOW (the window id in decimal) and PID in
// their environment; --before runs to its end before the close, --close-by is
// started at the close in place of the window manager's request (e.g. a key
// typed into the window), and its own start-up counts in the figures.
// Prints "close_ms=<ms> exit_ms=<ms> after_ms=<ms>", or "failed: <why>" and
// exit status 1. Needs a window manager that keeps _NET_CLIENT_LIST.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    long settleMs = 1000;
    long timeoutMs = 20000;
    std::string before;
    std::string closeBy;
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
        if (a == "--close-by" && i + 1 < argc) {
            o.closeBy = argv[++i];
            continue;
        }
        if (a == "--before" && i + 1 < argc) {
            o.before = argv[++i];
            continue;
        }
        if ((a == "--settle-ms" || a == "--timeout-ms") && i + 1 < argc) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || v < 0)
                return false;
            (a == "--settle-ms" ? o.settleMs : o.timeoutMs) = v;
            continue;
        }
        break;
    }
    if (i >= argc)
        return false;
    o.command = argv + i;
    return true;
}

double msSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The 32-bit items of a window's property of the given type, up to maxItems.
std::vector<unsigned long> propertyItems(Display* display, Window window, const char* name, Atom type, long maxItems)
{
    const Atom atom = XInternAtom(display, name, False);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, atom, 0, maxItems, False, type, &actualType, &format, &count, &rest, &data)
            == Success
        && data != nullptr && format == 32) {
        const auto* values = reinterpret_cast<unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

std::optional<long> windowPid(Display* display, Window window)
{
    const std::vector<unsigned long> pid = propertyItems(display, window, "_NET_WM_PID", XA_CARDINAL, 1);
    if (pid.size() != 1)
        return std::nullopt;
    return static_cast<long>(pid.front());
}

// The parent of a process, or 0 where /proc does not say.
long parentOf(long pid)
{
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (stat == nullptr)
        return 0;
    long parent = 0;
    // pid (comm) state ppid: the name may hold spaces, so read past its last ')'.
    char line[512] = {};
    if (std::fgets(line, sizeof line, stat) != nullptr)
        if (const char* close = std::strrchr(line, ')'))
            std::sscanf(close + 1, " %*c %ld", &parent);
    std::fclose(stat);
    return parent;
}

// The client window the window manager lists for the pid or for a child of it
// (a program started under strace or a wrapper), if it lists one yet.
std::optional<Window> managedWindowOf(Display* display, pid_t pid)
{
    for (const unsigned long window :
         propertyItems(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW, 4096)) {
        if (const auto owner = windowPid(display, window); owner == pid || (owner && parentOf(*owner) == pid))
            return window;
    }
    return std::nullopt;
}

void askManagerToClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // source: a pager or a user's tool, as wmctrl says
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

int fail(pid_t child, const char* why)
{
    std::printf("failed: %s\n", why);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseArgs(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: exit_probe [--settle-ms N] [--timeout-ms N] [--before CMD] [--close-by CMD] [--] command...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return fail(0, "no X display");

    const pid_t child = fork();
    if (child < 0)
        return fail(0, "fork");
    if (child == 0) {
        execvp(options.command[0], options.command);
        _exit(127);
    }
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (pidfd < 0)
        return fail(child, "pidfd_open");

    const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    std::optional<Window> window;
    while (!(window = managedWindowOf(display, child))) {
        if (Clock::now() > deadline)
            return fail(child, "no managed window");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XSelectInput(display, *window, StructureNotifyMask);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));

    const std::string environment = "WINDOW=" + std::to_string(*window) + " PID=" + std::to_string(child) + " ";
    if (!options.before.empty() && std::system((environment + options.before).c_str()) != 0)
        return fail(child, "the --before command failed");
    // Events of the window from before the close are not its close.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }

    const auto start = Clock::now();
    pid_t closer = 0;
    if (options.closeBy.empty()) {
        askManagerToClose(display, *window);
    } else {
        closer = fork();
        if (closer == 0) {
            const std::string command = environment + options.closeBy;
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    std::optional<Clock::time_point> gone;
    std::optional<Clock::time_point> ended;
    const auto endDeadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    while (!ended || !gone) {
        while (!gone && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if ((event.type == UnmapNotify && event.xunmap.window == *window)
                || (event.type == DestroyNotify && event.xdestroywindow.window == *window))
                gone = Clock::now();
        }
        if (ended && !gone)
            gone = ended;  // the process ended first: the server took its windows with it
        if (ended && gone)
            break;
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {pidfd, POLLIN, 0}};
        const long left = std::chrono::duration_cast<std::chrono::milliseconds>(endDeadline - Clock::now()).count();
        if (left <= 0)
            return fail(child, gone ? "the process outlived its window" : "the window did not close");
        if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR)
            return fail(child, "poll");
        if (!ended && (fds[1].revents & POLLIN) != 0)
            ended = Clock::now();
    }
    waitpid(child, nullptr, 0);
    if (closer > 0)
        waitpid(closer, nullptr, 0);
    std::printf("close_ms=%.1f exit_ms=%.1f after_ms=%.1f\n", msSince(start, *gone), msSince(start, *ended),
                msSince(*gone, *ended));
    XCloseDisplay(display);
    return 0;
}
