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

// The system's, of later Windows, by their own names where the headers for the oldest Windows
// the program runs on leave them out.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0  // 8.1 and later, to per-monitor aware windows
#endif
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4  // 10 1703 and later, before WM_DPICHANGED
#endif
#ifndef WM_DWMSENDICONICTHUMBNAIL
#define WM_DWMSENDICONICTHUMBNAIL 0x0323  // 7 and later
#endif
#ifndef WM_DWMSENDICONICLIVEPREVIEWBITMAP
#define WM_DWMSENDICONICLIVEPREVIEWBITMAP 0x0326  // 7 and later
#endif
