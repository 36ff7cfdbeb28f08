#pragma once

// What the program says to the X server itself, beyond what the toolkit says for it.

#include <string>

class QWidget;

// Whether an X server can be reached where the toolkit would look for one.
bool CanOpenDisplay();
// The name that task bars and icons show for a top-level window (WM_ICON_NAME and
// _NET_WM_ICON_NAME); nothing when the program is not on X11.
void SetWindowIconName(QWidget* window, const std::string& name);
// Sends what the program has asked of the X server so far, without handling any event.
void FlushDisplay();
