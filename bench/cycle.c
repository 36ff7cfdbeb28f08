/* One benchmark cycle: starts a program and waits (on X events) until its window, found by its
 * caption (or a caption that starts with it), is mapped and active, and then until its pixels
 * are final: drawn. The drawn time is that of the last damage (the X Damage extension, on every
 * top-level window the program makes and every window inside them, as a compositor learns of
 * drawing) before a quiet spell; a grab of the window taken then must equal one taken a second
 * later, or the cycle fails. Then it notes the process's private dirty memory, presses Return
 * through XTEST, and waits for the process to end. Prints "mapped_ms drawn_ms closed_ms
 * exit_code cpu_ms peak_rss_kb private_dirty_kb" (mapped and drawn from the start, closed from
 * Return to the end), or "FAIL reason". Every wait is bounded by the timeout.
 *
 *   cycle TIMEOUT_SECONDS CAPTION COMMAND [ARGUMENT...]
 */

#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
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

/* The windows whose drawing is followed: every top-level window made while the cycle runs and
 * every window inside one, each with its top-level window and the time of its last damage. */
enum { MAX_WATCHED = 4096 };
static struct {
    Window window, top;
    double damaged;
} watched[MAX_WATCHED];
static int watchedCount;

static int watched_index(Window window)
{
    for (int i = 0; i < watchedCount; ++i)
        if (watched[i].window == window)
            return i;
    return -1;
}

/* Follows the drawing into WINDOW, and into every window made inside it from now on. */
static void watch(Window window, Window top)
{
    if (watched_index(window) >= 0 || watchedCount == MAX_WATCHED)
        return;
    watched[watchedCount++] = (typeof(watched[0])){window, top, -1};
    XSelectInput(display, window, SubstructureNotifyMask | (window == top ? StructureNotifyMask : 0));
    XDamageCreate(display, window, XDamageReportRawRectangles);
    /* The windows made inside before the selection took effect. */
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            watch(children[i], top);
        if (children)
            XFree(children);
    }
}

/* The last damage to TOP or a window inside it, in ms from the start; -1 for none. */
static double last_damage(Window top)
{
    double last = -1;
    for (int i = 0; i < watchedCount; ++i)
        if (watched[i].top == top && watched[i].damaged > last)
            last = watched[i].damaged;
    return last;
}

/* The window's pixels with what is drawn inside it; NULL while it is not viewable. */
static XImage *grab(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return NULL;
    return XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes,
                     ZPixmap);
}

/* How many pixels differ between two grabs: all of them where the sizes differ. */
static long differing_pixels(XImage *a, XImage *b)
{
    if (!a || !b || a->width != b->width || a->height != b->height)
        return a ? (long)a->width * a->height : b ? (long)b->width * b->height : 0;
    long count = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x)
            count += XGetPixel(a, x, y) != XGetPixel(b, x, y);
    return count;
}

static int ignore_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

/* The quiet spell after which a window's pixels count as final, and how much later a second grab
 * must still show the same. */
enum { QUIET_MS = 300, SETTLE_MS = 1000 };

/* Reads the events that have come: windows made (followed), damage, the map and the active
 * window. */
static void read_events(Window client, double start, double *mapped, int *activeChanged, int damageBase)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            const XCreateWindowEvent *made = &event.xcreatewindow;
            if (made->parent == DefaultRootWindow(display))
                watch(made->window, made->window);
            else if (watched_index(made->parent) >= 0)
                watch(made->window, watched[watched_index(made->parent)].top);
        } else if (event.type == damageBase + XDamageNotify) {
            const int at = watched_index(((XDamageNotifyEvent *)&event)->drawable);
            if (at >= 0) {
                watched[at].damaged = now_ms() - start;
            }
        } else if (event.type == MapNotify && client && event.xmap.window == client && *mapped < 0) {
            *mapped = now_ms() - start;
        } else if (event.type == PropertyNotify && event.xproperty.atom == netActiveWindow) {
            *activeChanged = 1;
        }
    }
}

/* Waits for an event, the end of the child (pidfd) or the next look, whichever comes first;
 * false once the deadline has passed. */
static int wait_a_little(double start, double deadline_ms, int pidfd, int *ended)
{
    struct pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {pidfd, POLLIN, 0}};
    const int left = (int)(deadline_ms - (now_ms() - start));
    XFlush(display);
    if (left <= 0)
        return 0;
    poll(waits, 2, left < 10 ? left : 10);
    *ended = waits[1].revents != 0;
    return 1;
}

static int fail(pid_t child, const char *reason)
{
    printf("FAIL %s\n", reason);
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    return 1;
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
    int damageBase, damageErrors;
    if (!XDamageQueryExtension(display, &damageBase, &damageErrors)) {
        puts("FAIL the X server has no Damage extension");
        return 1;
    }
    XSetErrorHandler(ignore_errors);  /* windows may vanish while they are looked at */
    netClientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    utf8String = XInternAtom(display, "UTF8_STRING", False);
    Window root = DefaultRootWindow(display);
    /* Top-level windows made, frames mapped, the active window. */
    XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    int pidfd = (int)syscall(SYS_pidfd_open, child, 0);

    /* Mapped, active, and drawn: no damage for a quiet spell since the last of those. Nothing
     * is grabbed meanwhile: a grab keeps the X server from the program for milliseconds. */
    Window client = None;
    double mapped = -1, activeAt = -1;
    int activeChanged = 0, ended = 0;
    char reason[256];
    for (;;) {
        read_events(client, start, &mapped, &activeChanged, damageBase);
        if (!client && (client = find_client(caption)) != None)
            watch(client, client);  /* where it was made before the cycle saw it */
        /* A window mapped before its frame shows no MapNotify when the frame is mapped: its
         * state is looked at on every turn of the loop. */
        if (client && mapped < 0 && viewable(client))
            mapped = now_ms() - start;
        /* Only a change of the active window counts: a new window may get the id of one that
         * was active before it ended, which the property may still name. */
        if (client && mapped >= 0 && activeAt < 0 && activeChanged && active_window() == client)
            activeAt = now_ms() - start;
        if (mapped >= 0 && activeAt >= 0) {
            double quietSince = last_damage(client);
            quietSince = quietSince > mapped ? quietSince : mapped;
            quietSince = quietSince > activeAt ? quietSince : activeAt;
            if (now_ms() - start - quietSince >= QUIET_MS)
                break;
        }
        if (!wait_a_little(start, deadline_ms, pidfd, &ended)) {
            snprintf(reason, sizeof reason, "no active, drawn window \"%s\" within %s s (window 0x%lx, %s, %s)",
                     caption, argv[1], client, mapped >= 0 ? "mapped" : "not mapped",
                     activeAt >= 0 ? "active" : "not active");
            return fail(child, reason);
        }
        if (ended) {
            waitpid(child, NULL, 0);
            puts("FAIL the program ended before its window was drawn");
            return 1;
        }
    }
    const double damaged = last_damage(client);
    const double drawn = damaged > mapped ? damaged : mapped;
    const long dirty = private_dirty_kb(child);

    /* The pixels as they were drawn (no damage since) must be the pixels a second later. */
    XImage *atDrawn = grab(client);
    const double settle = now_ms();
    while (now_ms() - settle < SETTLE_MS) {
        read_events(client, start, &mapped, &activeChanged, damageBase);
        if (!wait_a_little(start, deadline_ms, pidfd, &ended) || ended)
            return fail(child, "the program ended, or the time ran out, while its window settled");
    }
    XImage *settled = grab(client);
    const long differ = differing_pixels(atDrawn, settled);
    if (differ || !atDrawn) {
        snprintf(reason, sizeof reason,
                 "the window changed after its drawn time (%.1f ms): %ld pixels differ %d ms later", drawn, differ,
                 SETTLE_MS);
        return fail(child, reason);
    }
    XDestroyImage(atDrawn);
    XDestroyImage(settled);

    KeyCode ret = XKeysymToKeycode(display, XK_Return);
    const double pressed = now_ms();
    XTestFakeKeyEvent(display, ret, True, CurrentTime);
    XTestFakeKeyEvent(display, ret, False, CurrentTime);
    XFlush(display);

    struct pollfd end = {pidfd, POLLIN, 0};
    int left = (int)(deadline_ms - (now_ms() - start));
    if (left <= 0 || poll(&end, 1, left) <= 0)
        return fail(child, "the program did not end after Return");
    const double closed = now_ms() - pressed;
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    const double cpu = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
                       usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
    printf("%.1f %.1f %.1f %d %.1f %ld %ld\n", mapped, drawn, closed,
           WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), cpu, usage.ru_maxrss, dirty);
    return 0;
}
