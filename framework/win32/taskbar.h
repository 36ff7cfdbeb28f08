#pragma once

// The window that carries the program's task bar button (it owns the forms, which stay out of
// the task bar): where it stands, and what its thumbnail and Peek show.

#include <windows.h>

// Keeps the task bar's window at the middle of `form`, of no size: with a task bar on each
// monitor (Windows 8 and later), the button shows on the form's monitor.
void PlaceTaskBarWindow(HWND taskBarWindow, HWND form);

// The messages about the task bar window's previews: the button made, DWM's requests.
bool IsPreviewMessage(UINT message);

// The answer to one: once the button is there, DWM is told that the program gives the pictures
// itself (its own would show the empty window), and it is given pictures of `form` (null for
// none) when it asks.
LRESULT AnswerPreview(HWND taskBarWindow, HWND form, UINT message, LPARAM lParam);

// A picture of `form`, frame included, within `limit` (its proportions kept), opaque, as a
// 32-bit bitmap that the caller deletes; null where none can be made.
HBITMAP FormPicture(HWND form, SIZE limit);
