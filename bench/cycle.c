/* One benchmark cycle: starts a program, waits (on X events) until its window, found by its
 * caption (or a caption that starts with it), is mapped and active, presses Return through XTEST, and waits for the process to
 * end. Prints "mapped_ms end_ms exit_code cpu_ms peak_rss_kb", or "FAIL reason". Every wait is
 * bounded by the timeout.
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
    if (XGetWindowProperty(display, window, name, 0, 4096, False, type, &actual, &format, count, &after, &data) != Success)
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
    XSelectInput(display, root, PropertyChangeMask);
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
    int active = 0;
    while (mapped < 0 || !active) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.window == client && mapped < 0)
                mapped = now_ms() - start;
        }
        if (!client && (client = find_client(caption)) != None) {
            XSelectInput(display, client, StructureNotifyMask);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, client, &attributes) && attributes.map_state == IsViewable)
                mapped = now_ms() - start;
        }
        if (client && mapped >= 0)
            active = active_window() == client;
        if (mapped >= 0 && active)
            break;
        struct pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {pidfd, POLLIN, 0}};
        int left = (int)(deadline_ms - (now_ms() - start));
        XFlush(display);
        if (left <= 0 || poll(waits, 2, left) <= 0) {
            printf("FAIL no active window \"%s\" within %s s\n", caption, argv[1]);
            kill(child, SIGKILL);
            waitpid(child, NULL, 0);
            return 1;
        }
        if (waits[1].revents) {
            printf("FAIL the program ended before its window was active\n");
            waitpid(child, NULL, 0);
            return 1;
        }
    }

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
    printf("%.1f %.1f %d %.1f %ld\n", mapped, ended, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
           cpu, usage.ru_maxrss);
    return 0;
}
