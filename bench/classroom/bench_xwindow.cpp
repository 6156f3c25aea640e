// Watches and closes top-level windows by caption on a display without a window manager, for
// run.sh beside this file. Waiting on X events instead of polling keeps the watcher off the CPU
// that the measured programs share, and stamps the moment the server maps the window.
//
//   bench_xwindow wait exact|prefix CAPTION TIMEOUT_SECONDS
//       prints "ready" once it watches the screen, then "<unix time in ns> <window id>" as soon
//       as a viewable top-level window has that caption (or a caption starting with it);
//       exits 1 when none comes in time.
//   bench_xwindow close WINDOW_ID
//       asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/select.h>
#include <time.h>

namespace {

// A window may go away between its event and our question about it; that is no error here.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

std::optional<std::string> Caption(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        data) {
        std::string caption(reinterpret_cast<const char*>(data), items);
        XFree(data);
        if (type == utf8)
            return caption;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        std::string caption(name);
        XFree(name);
        return caption;
    }
    return std::nullopt;
}

bool IsShown(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

struct Wanted {
    std::string caption;
    bool prefix;

    bool Matches(Display* display, Window window) const {
        if (!IsShown(display, window))
            return false;
        const std::optional<std::string> actual = Caption(display, window);
        if (!actual)
            return false;
        return prefix ? actual->starts_with(caption) : *actual == caption;
    }
};

void Report(Window window) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%lld%09ld 0x%lx\n", static_cast<long long>(now.tv_sec), now.tv_nsec, window);
    std::fflush(stdout);
}

// Renames reach us as property changes of the top-level windows, so watch those too.
void Watch(Display* display, Window window) {
    XSelectInput(display, window, PropertyChangeMask);
}

int WaitFor(Display* display, const Wanted& wanted, double timeoutSeconds) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, root, &rootReturn, &parent, &children, &count);
    std::optional<Window> found;
    for (unsigned int i = 0; i < count; ++i) {
        Watch(display, children[i]);
        if (!found && wanted.Matches(display, children[i]))
            found = children[i];
    }
    if (children)
        XFree(children);
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);
    if (found) {
        Report(*found);
        return 0;
    }

    const Atom wmName = XA_WM_NAME;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(timeoutSeconds));
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            Window candidate = None;
            if (event.type == CreateNotify)
                Watch(display, event.xcreatewindow.window);
            else if (event.type == MapNotify && event.xmap.event == root)
                candidate = event.xmap.window;
            else if (event.type == PropertyNotify &&
                     (event.xproperty.atom == wmName || event.xproperty.atom == netName))
                candidate = event.xproperty.window;
            if (candidate != None && wanted.Matches(display, candidate)) {
                Report(candidate);
                return 0;
            }
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return 1;
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        timeval timeout{static_cast<time_t>(micros / 1000000),
                        static_cast<suseconds_t>(micros % 1000000)};
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        if (select(fd + 1, &readable, nullptr, nullptr, &timeout) < 0 && errno != EINTR)
            return 1;
    }
}

int Close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

int Usage() {
    std::fputs("usage: bench_xwindow wait exact|prefix CAPTION TIMEOUT_SECONDS\n"
               "       bench_xwindow close WINDOW_ID\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool wait = argc == 5 && std::strcmp(argv[1], "wait") == 0 &&
                      (std::strcmp(argv[2], "exact") == 0 || std::strcmp(argv[2], "prefix") == 0);
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    if (!wait && !close)
        return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("bench_xwindow: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    const int result = wait
                           ? WaitFor(display, Wanted{argv[3], std::strcmp(argv[2], "prefix") == 0},
                                     std::strtod(argv[4], nullptr))
                           : Close(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    XCloseDisplay(display);
    return result;
}
