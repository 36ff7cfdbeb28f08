#pragma once

// What Windows screen readers meet in a form's window, through Microsoft Active Accessibility:
// the form answers WM_GETOBJECT with an accessible object of its own whose children are what
// the form says a screen reader meets. A child with a window of its own (a button) is that
// window's object, as Windows offers it, whose parent is the form's object again; the others are
// simple elements of the form's object. UI Automation clients read it through Windows' bridge.
// Here the entry points; the form's object in formaccessible.cpp, the controls' in
// controlaccessible.cpp, what both are made of in msaacom.cpp.

#include "platform.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// A form's window as its accessible object reads it.
class AccessibleWindow {
public:
    virtual std::vector<AccessiblePart> AccessibleChildren() const = 0;
    virtual std::string AccessibleDescription() const = 0;
    virtual bool DialogFrame() const = 0;
    // False while the form is disabled (a message box is up over it): it takes no action.
    virtual bool Enabled() const = 0;
    // Bounds in the form's client area as a rectangle of the screen, in pixels.
    virtual RECT ScreenRect(const TRect& bounds) const = 0;

protected:
    ~AccessibleWindow() = default;
};

// The window's AccessibleWindow, or null once the window is gone: an accessible object that a
// screen reader holds may outlive its window.
using FindAccessibleWindow = AccessibleWindow* (*)(HWND);

// The answer to WM_GETOBJECT: the form's own object for OBJID_CLIENT, the system's otherwise.
LRESULT AnswerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam, FindAccessibleWindow find);
// A control window's answer to WM_GETOBJECT for its client area: Windows' own object, whose
// parent is the form's object. Nothing for the rest, which the control's own procedure answers.
std::optional<LRESULT> AnswerControlGetObject(HWND control, WPARAM wParam, LPARAM lParam);
