#pragma once

// Which monitor a new window opens on.

#include <windows.h>

#include <cstddef>
#include <optional>
#include <vector>

// As a message box chooses it: the monitor that holds the most of the active window, or,
// without an active window on any, the one under the pointer; else the first (the primary).
// An index into `monitors`, which holds at least one rectangle.
std::size_t ChooseMonitor(const std::vector<RECT>& monitors, const std::optional<RECT>& activeWindow, POINT pointer);

// The work area and density of the monitor that a window of this process opens on now: the
// active window's (another program's), or the pointer's.
struct OpeningMonitor {
    RECT work;
    int dpi;
};
OpeningMonitor MonitorToOpenOn();
