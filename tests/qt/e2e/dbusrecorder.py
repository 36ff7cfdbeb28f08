#!/usr/bin/python3
"""A browser that D-Bus starts (a DBusActivatable desktop entry's application): it notes each
address that org.freedesktop.Application.Open gives it, one a line, and the startup id that came
with it, and ends after 20 seconds. With DELAY, it takes that many seconds to start before it
owns its name, as a browser that starts slowly does.

  dbusrecorder.py NAME FILE IDS [DELAY]   (the bus name to own, the files to note addresses and
                                           ids in)
"""
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME, FILE, IDS = sys.argv[1:4]
time.sleep(float(sys.argv[4]) if len(sys.argv) > 4 else 0)
INTERFACE = Gio.DBusNodeInfo.new_for_xml("""
<node><interface name="org.freedesktop.Application">
  <method name="Activate"><arg type="a{sv}" direction="in"/></method>
  <method name="Open"><arg type="as" direction="in"/><arg type="a{sv}" direction="in"/></method>
  <method name="ActivateAction">
    <arg type="s" direction="in"/><arg type="av" direction="in"/><arg type="a{sv}" direction="in"/>
  </method>
</interface></node>""").interfaces[0]


def called(connection, sender, path, interface, method, parameters, invocation):
    if method == "Open":
        uris, platform_data = parameters.unpack()
        with open(IDS, "a") as noted:
            noted.write(platform_data.get("desktop-startup-id", "") + "\n")
        with open(FILE, "a") as noted:
            for uri in uris:
                noted.write(uri + "\n")
    invocation.return_value(None)


bus = Gio.bus_get_sync(Gio.BusType.SESSION)
bus.register_object("/" + NAME.replace(".", "/"), INTERFACE, called)
Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE, None, None)
loop = GLib.MainLoop()
GLib.timeout_add_seconds(20, loop.quit)
loop.run()
