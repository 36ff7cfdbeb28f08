#pragma once

// What the program says to the X server itself, beyond what the toolkit says for it.

#include "graphics.h"

#include <QPoint>

#include <optional>
#include <string>

class QWidget;

struct xcb_connection_t;

// A connection to the X server where the toolkit would look for one, which tells whether one
// can be reached. It is held until the toolkit has connected: a server with no other client
// (xvfb-run, a bare X server) resets, or ends, when its last client leaves, and would turn the
// toolkit's connection away meanwhile.
class DisplayProbe {
public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;
    bool Reached() const { return reached_; }
    // A server answers at the display named, but turned the program away (no authorisation).
    bool Refused() const { return refused_; }
    // The display looked for, as DISPLAY names it.
    std::string Name() const;

private:
    xcb_connection_t* connection_;
    bool reached_;
    bool refused_ = false;
};
// Gives the toolkit the startup id that the program was started with (DESKTOP_STARTUP_ID), which
// the program took out of the environment before the toolkit's start: the toolkit names it on
// the first window shown and tells the launcher that the start is over. Nothing when the program
// is not on X11.
void GiveStartupId(const std::string& id);
// The name that task bars and icons show for a top-level window (WM_ICON_NAME and
// _NET_WM_ICON_NAME); nothing when the program is not on X11.
void SetWindowIconName(QWidget* window, const std::string& name);
// Where the top-left corner of a top-level window's client area is on the X screen, in the
// screen's pixels; nothing when the program is not on X11.
std::optional<QPoint> ScreenPixelOrigin(const QWidget* window);
// Where the user works on the X screen, in its pixels: the active window (another program's:
// _NET_ACTIVE_WINDOW, frame included) and the pointer; each nothing when not on X11 or where
// there is none.
struct UserPlace {
    std::optional<TRect> activeWindow;
    std::optional<TPoint> pointer;
};
UserPlace WhereTheUserWorks();
// Sends what the program has asked of the X server so far, without handling any event.
void FlushDisplay();
