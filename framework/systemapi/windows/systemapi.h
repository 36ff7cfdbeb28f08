#pragma once

// The Windows programming interface that programs written against the form library use
// (ShellExecuteA, SW_SHOWMAXIMIZED, the character sets): the system's own headers.

#include <windows.h>

#include <shellapi.h>
