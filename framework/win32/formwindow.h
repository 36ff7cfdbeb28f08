#pragma once

// A form's top-level window: its client area painted by the form, its frame as the form asks,
// centred on the work area, scaled to its monitor's density, read by screen readers (MSAA).

#include "platform.h"

#include <windows.h>

#include <memory>

// Registers the class of the forms' windows, which show the program's icon.
void RegisterFormClass(HINSTANCE instance, HICON icon);
// A form's window, owned by `owner` (the window of the program's task bar button).
std::unique_ptr<FormWindow> CreateWin32FormWindow(WindowEvents& events, HWND owner);
