#pragma once

// How screen readers meet a form's window (accessible.cpp): its entry point, which the driver
// calls as it starts.

// Offers the controls without a window of their own to screen readers as children of the
// form's window.
void InstallFormAccessibility();
