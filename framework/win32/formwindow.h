#pragma once

// A form's top-level window: its client area painted by the form, its frame as the form asks,
// centred on the work area, scaled to its monitor's density, read by screen readers (MSAA).

#include "platform.h"

#include <windows.h>

#include <memory>

// How the program's launcher asked its first window to show (STARTUPINFO's show command, where
// STARTF_USESHOWWINDOW says it gave one): as usual, on the task bar only, or shown without taking
// the foreground. A hidden or maximised start shows the notice as usual: hidden, it could not
// be found again; maximised, a dialog of fixed size has nothing to grow into.
enum class LaunchShow { Normal, Minimized, NoActivate };
LaunchShow LaunchShowFrom(const STARTUPINFOW& startup);

// Registers the class of the forms' windows, which show the program's icon (`smallIcon` in
// their caption).
void RegisterFormClass(HINSTANCE instance, HICON icon, HICON smallIcon);
// A form's window, owned by `owner` (the window of the program's task bar button).
std::unique_ptr<FormWindow> CreateWin32FormWindow(WindowEvents& events, HWND owner);
