#pragma once

// The Windows programming interface that programs written against the form library use
// (ShellExecuteA, SW_SHOWMAXIMIZED, the character sets): the system's own headers.

#include <windows.h>

#include <shellapi.h>

// ShellExecuteA is called through its import slot as declared here, but the slot is the
// framework's own (framework/win32/shell.cpp): shell32 is loaded at the first call.
// docs/windows.md, "Redirected imports", says how and why.
