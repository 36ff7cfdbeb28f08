/* One benchmark cycle: starts a program, waits (on X events) until its window, found by its
 * caption (or a caption that starts with it), is mapped and active, notes the process's private
 * dirty memory as it stands with its window shown, presses Return through XTEST, and waits for
 * the process to end. Prints "mapped_ms end_ms exit_code cpu_ms peak_rss_kb private_dirty_kb",
 * or "FAIL reason". Every wait is bounded by the timeout.
 *
 *   cycle TIMEOUT_SECONDS CAPTION COMMAND [ARGUMENT...]
 */

#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static Display *display;
static Atom netClientList, netActiveWindow, netWmName, utf8String;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static unsigned char *property(Window window, Atom name, Atom type, unsigned long *count)
{
    Atom actual;
    int format;
    unsigned long after;
    unsigned char *data = NULL;
    *count = 0;
    if (XGetWindowProperty(display, window, name, 0, 4096, False, type, &actual, &format, count, &after, &data) !=
        Success)
        return NULL;
    return data;
}

static int has_caption(Window window, const char *caption)
{
    unsigned long count;
    unsigned char *name = property(window, netWmName, utf8String, &count);
    if (!name)
        name = property(window, XA_WM_NAME, XA_STRING, &count);
    /* Some toolkits add the program's name to the caption ("Caption — KDialog"). */
    int same = name && strncmp((char *)name, caption, strlen(caption)) == 0;
    if (name)
        XFree(name);
    return same;
}

static Window find_client(const char *caption)
{
    unsigned long count;
    Window *clients = (Window *)property(DefaultRootWindow(display), netClientList, XA_WINDOW, &count);
    Window found = None;
    for (unsigned long i = 0; clients && i < count && !found; ++i)
        if (has_caption(clients[i], caption))
            found = clients[i];
    if (clients)
        XFree(clients);
    return found;
}

static Window active_window(void)
{
    unsigned long count;
    Window *active = (Window *)property(DefaultRootWindow(display), netActiveWindow, XA_WINDOW, &count);
    Window window = active && count ? active[0] : None;
    if (active)
        XFree(active);
    return window;
}

/* The pages that the process alone has written to (its heap, stacks, relocated data): the sum
 * of Private_Dirty in /proc/PID/smaps_rollup, or -1 where it cannot be read. */
static long private_dirty_kb(pid_t pid)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE *file = fopen(path, "r");
    long kb = -1;
    while (file && fgets(line, sizeof line, file))
        if (sscanf(line, "Private_Dirty: %ld kB", &kb) == 1)
            break;
    if (file)
        fclose(file);
    return kb;
}

/* Viewable: mapped, and its frame too. */
static int viewable(Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

static int ignore_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: cycle TIMEOUT_SECONDS CAPTION COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const double deadline_ms = atof(argv[1]) * 1e3;
    const char *caption = argv[2];
    display = XOpenDisplay(NULL);
    if (!display) {
        puts("FAIL cannot open the display");
        return 1;
    }
    XSetErrorHandler(ignore_errors);  /* windows may vanish while they are looked at */
    netClientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    utf8String = XInternAtom(display, "UTF8_STRING", False);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask);  /* frames mapped, the active window */
    XSync(display, False);

    const double start = now_ms();
    pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    int pidfd = (int)syscall(SYS_pidfd_open, child, 0);

    Window client = None;
    double mapped = -1;
    int active = 0, activeChanged = 0;
    while (mapped < 0 || !active) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.window == client && mapped < 0)
                mapped = now_ms() - start;
            if (event.type == PropertyNotify && event.xproperty.atom == netActiveWindow)
                activeChanged = 1;
        }
        if (!client && (client = find_client(caption)) != None)
            XSelectInput(display, client, StructureNotifyMask);
        /* A window mapped before its frame shows no MapNotify when the frame is mapped: its
         * state is looked at on every turn of the loop. */
        if (client && mapped < 0 && viewable(client))
            mapped = now_ms() - start;
        /* Only a change of the active window counts: a new window may get the id of one that
         * was active before it ended, which the property may still name. */
        if (client && mapped >= 0 && activeChanged)
            active = active_window() == client;
        if (mapped >= 0 && active)
            break;
        /* Events wake the loop at once; it also looks again every 10 ms, for what changes
         * without an event it listens to (the caption set on a window found before it). */
        struct pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {pidfd, POLLIN, 0}};
        int left = (int)(deadline_ms - (now_ms() - start));
        XFlush(display);
        if (left <= 0) {
            printf("FAIL no active window \"%s\" within %s s (window 0x%lx, %s; active 0x%lx)\n", caption, argv[1],
                   client, mapped >= 0 ? "mapped" : "not mapped", active_window());
            kill(child, SIGKILL);
            waitpid(child, NULL, 0);
            return 1;
        }
        poll(waits, 2, left < 10 ? left : 10);
        if (waits[1].revents) {
            printf("FAIL the program ended before its window was active\n");
            waitpid(child, NULL, 0);
            return 1;
        }
    }

    const long dirty = private_dirty_kb(child);
    KeyCode ret = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, ret, True, CurrentTime);
    XTestFakeKeyEvent(display, ret, False, CurrentTime);
    XFlush(display);

    struct pollfd end = {pidfd, POLLIN, 0};
    int left = (int)(deadline_ms - (now_ms() - start));
    if (left <= 0 || poll(&end, 1, left) <= 0) {
        puts("FAIL the program did not end after Return");
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
        return 1;
    }
    const double ended = now_ms() - start;
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    const double cpu = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
                       usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
    printf("%.1f %.1f %d %.1f %ld %ld\n", mapped, ended,
           WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), cpu, usage.ru_maxrss, dirty);
    return 0;
}
