#pragma once

// The object that screen readers get for a form's client area (MSAA), and what it reads of the
// form's window.

#include "platform.h"

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

// A form's window as its accessible object reads it (NativeWindow::AccessibleForm).
class AccessibleWindow {
public:
    virtual std::vector<AccessiblePart> AccessibleChildren() const = 0;
    virtual std::string AccessibleDescription() const = 0;
    virtual bool DialogFrame() const = 0;
    // False while the form's window is disabled (a message box is up over it): it takes no
    // input, and the parts it paints read as disabled, with no action.
    virtual bool Enabled() const = 0;
    // Bounds in the form's client area as a rectangle of the screen, in pixels.
    virtual RECT ScreenRect(const TRect& bounds) const = 0;

protected:
    ~AccessibleWindow() = default;
};

// The form's client area as a screen reader meets it: the form itself (CHILDID_SELF) and its
// parts numbered from 1, read anew from the form's window at every call, found by its handle (a
// screen reader may hold the object after the window is gone). A part with a window of its own
// (a button) is that window's object. One reference, the caller's.
IAccessible* NewFormAccessible(HWND form);
