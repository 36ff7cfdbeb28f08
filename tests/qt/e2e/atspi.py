#!/usr/bin/python3
"""The notice as a screen reader reads it, through the real AT-SPI registry.

  atspi.py tree          the application's name, then one line an accessible below the notice
                         window: depth, role, name and actions, tab-separated
  atspi.py press NAME    performs the action of the push button named NAME
  atspi.py places        the screen place of the window and of each accessible below it:
                         name, then x,y WIDTHxHEIGHT, tab-separated
  atspi.py sensitivity SECONDS
                         prints "listening", then for that long one line a change of an
                         accessible's "sensitive" state in the notice: its name and the new
                         state (1 or 0), tab-separated
"""
import sys
import time

import pyatspi
from gi.repository import GLib

CAPTION = "Quillbrook New Release Info"


def notice():
    """The application and its notice window, once the registry knows them (10 s at most)."""
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            for window in app or []:
                if window is not None and window.name == CAPTION:
                    return app, window
        time.sleep(0.1)
    sys.exit("no application shows the notice window")


def walk(accessible, depth=0):
    yield depth, accessible
    for child in accessible:
        if child is not None:
            yield from walk(child, depth + 1)


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def listen_for_sensitivity(app, seconds):
    def changed(event):
        if event.host_application == app:
            print(event.source.name, event.detail1, sep="\t", flush=True)

    pyatspi.Registry.registerEventListener(changed, "object:state-changed:sensitive")
    print("listening", flush=True)
    GLib.timeout_add_seconds(seconds, pyatspi.Registry.stop)
    pyatspi.Registry.start()


def main():
    app, window = notice()
    if sys.argv[1] == "tree":
        print(app.name)
        for depth, accessible in walk(window):
            print(depth, accessible.getRoleName(), accessible.name, ",".join(actions(accessible)), sep="\t")
    elif sys.argv[1] == "places":
        for _, accessible in walk(window):
            box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(accessible.name, f"{box.x},{box.y} {box.width}x{box.height}", sep="\t")
    elif sys.argv[1] == "sensitivity":
        listen_for_sensitivity(app, int(sys.argv[2]))
    elif sys.argv[1] == "press":
        for _, accessible in walk(window):
            if accessible.getRoleName() == "push button" and accessible.name == sys.argv[2]:
                accessible.queryAction().doAction(0)
                return
        sys.exit("no push button " + sys.argv[2])


main()
