/* The floor of the start-up benchmark: a bare Xlib window that maps, paints one line of text
 * and ends with exit code 0 when Return is pressed. */

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    const char *caption = argc > 1 ? argv[1] : "floor";
    const char *text = "The version you are trying to install is out of date.";
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "floor: cannot open the display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 589, 302, 0,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, caption);
    XWMHints hints = {.flags = InputHint, .input = True};
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, ExposureMask | KeyPressMask);
    XMapWindow(display, window);
    GC gc = DefaultGC(display, screen);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0)
            XDrawString(display, window, gc, 20, 40, text, (int)strlen(text));
        if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Return)
            break;
    }
    XCloseDisplay(display);
    return 0;
}
