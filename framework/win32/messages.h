#pragma once

// Window messages numbered in one place: the program's own (from WM_APP), and the system's that
// the headers for Vista leave out.

#include <windows.h>

// The program's own, each posted to one of its windows.
// To the task bar window: the loop wakes and sees that it is to end.
const UINT WakeLoop = WM_APP + 1;
// To a form's window: the action of its accessible child number wParam (from 1) runs, as a
// click's would, after the screen reader's request has returned.
const UINT PressAccessibleChild = WM_APP + 2;

// The system's, of later Windows.
const UINT DpiChanged = 0x02E0;             // WM_DPICHANGED: 8.1 and later, to per-monitor aware windows
const UINT GetDpiScaledSize = 0x02E4;       // WM_GETDPISCALEDSIZE: 10 1703 and later, before WM_DPICHANGED
const UINT SendIconicThumbnail = 0x0323;    // WM_DWMSENDICONICTHUMBNAIL: 7 and later
const UINT SendIconicLivePreview = 0x0326;  // WM_DWMSENDICONICLIVEPREVIEWBITMAP: 7 and later
