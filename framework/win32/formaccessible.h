#pragma once

// The object that screen readers get for a form's client area (MSAA).

#include "accessible.h"

#include <oleacc.h>

// The form's client area as a screen reader meets it: the form itself (CHILDID_SELF) and its
// parts numbered from 1, read anew from the form at every call. A part with a window of its own
// (a button) is that window's object. One reference, the caller's.
IAccessible* NewFormAccessible(HWND form, FindAccessibleWindow find);
