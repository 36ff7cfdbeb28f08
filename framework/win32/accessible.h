#pragma once

// What Windows screen readers meet in a form's window, through Microsoft Active Accessibility:
// the form answers WM_GETOBJECT with an accessible object of its own whose children are what
// the form says a screen reader meets. A child with a window of its own (a button) is that
// window's object, as Windows offers it, whose parent is the form's object again; the others are
// simple elements of the form's object. UI Automation clients read it through Windows' bridge.
// Here the entry points, which the windows call; the form's object in formaccessible.h, the
// controls' in controlaccessible.h, what both are made of in msaacom.h.

#include <windows.h>

#include <optional>

// The answer to WM_GETOBJECT: the form's own object for OBJID_CLIENT, the system's otherwise.
LRESULT AnswerGetObject(HWND form, WPARAM wParam, LPARAM lParam);
// A control window's answer to WM_GETOBJECT for its client area: Windows' own object, whose
// parent is the form's object. Nothing for the rest, which the control's own procedure answers.
std::optional<LRESULT> AnswerControlGetObject(HWND control, WPARAM wParam, LPARAM lParam);
