#pragma once

// The form's units are pixels at 96 dpi; everything on the screen is scaled to the density of
// the monitor a window is on, and again when it moves to another.

#include "graphics.h"

#include <windows.h>

// The screen's density, in dots per inch.
int ScreenDpi();
// The monitor's density (Windows 8.1 and later); elsewhere the screen's, every monitor's there.
int MonitorDpi(HMONITOR monitor);
// The density of the monitor that the window is on.
int WindowDpi(HWND hwnd);
// The window rectangle around client rectangle `r`, with the frame at density `dpi`.
void AdjustForDpi(RECT& r, DWORD style, DWORD extended, int dpi);

// The form's units (pixels at 96 dpi) on a screen of `dpi`.
struct Density {
    int dpi = 96;
    int Scale(int units) const { return MulDiv(units, dpi, 96); }
    int Unscale(int pixels) const { return MulDiv(pixels, 96, dpi); }
    RECT ToRect(const TRect& r) const { return {Scale(r.Left), Scale(r.Top), Scale(r.Right), Scale(r.Bottom)}; }
};
