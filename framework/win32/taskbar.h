#pragma once

// The window that carries the program's task bar button (it owns the forms, which stay out of
// the task bar): what it does with its messages, where it stands, and what its thumbnail and
// Peek show.

#include <windows.h>

#include <string>

// Makes the window, titled `title` with the program's icon: zero-sized, shown once a form shows.
// It hands its activation on to the form (or box) that the user worked in last, and closing it
// (the task bar's "Close window", Alt+Tab's or a thumbnail's close) or the end of the user's
// session closes the forms, which ends the program. `destroyed` is told when it is gone.
HWND CreateTaskBarWindow(HINSTANCE instance, HICON icon, HICON smallIcon, const std::string& title,
                         void (*destroyed)(HWND window));

// Keeps the task bar's window at the middle of `form`, of no size: with a task bar on each
// monitor (Windows 8 and later), the button shows on the form's monitor.
void PlaceTaskBarWindow(HWND taskBarWindow, HWND form);

// Tells DWM that the previews it holds of the form are out of date (its density, colours or
// visual style changed), where the program gives it previews: it asks for new ones.
void InvalidateTaskBarPreviews(HWND taskBarWindow);

// A snapshot of `form`, frame included, within `limit` (its proportions kept), opaque, as a
// 32-bit bitmap that the caller deletes; null where none can be made.
HBITMAP FormSnapshot(HWND form, SIZE limit);
