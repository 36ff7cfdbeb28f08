#pragma once

// The object that screen readers get for a control window's client area (a button's).

#include <oleacc.h>

// A control window's client area as Windows' own object gives it (`standard`, whose reference
// it takes over: name, role, states, place, action), but with the form's object as its parent:
// Windows' own would name the control's window object, which the form's object does not list,
// and the tree read upward from a focus event would differ from the tree read downward from the
// form. One reference, the caller's.
IAccessible* NewControlAccessible(HWND control, IAccessible* standard);
