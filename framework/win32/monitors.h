#pragma once

// Which monitor a new window opens on.

#include <windows.h>

// The work area and density of the monitor that `window`, of this process, opens on now: the
// active window's (another program's), or the pointer's.
struct OpeningMonitor {
    RECT work;
    int dpi;
};
OpeningMonitor MonitorToOpenOn(HWND window);
