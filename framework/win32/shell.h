#pragma once

// The shell, which opens addresses: loaded at the first one (shell.cpp).

#include "platform.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

// The import through which the program calls ShellExecuteA, as the compiler names it (with the
// 32-bit calling convention's decoration on 32-bit Windows): the driver fills it, so that the
// shell is loaded at the first call.
#ifdef _WIN64
#define SHELL_EXECUTE_IMPORT "__imp_ShellExecuteA"
#else
#define SHELL_EXECUTE_IMPORT "__imp__ShellExecuteA@24"
#endif
extern "C" decltype(&ShellExecuteA) ShellExecuteImport asm(SHELL_EXECUTE_IMPORT);

// The driver's OpenAddress: the shell's default action for the address, through the import
// that the notice's own calls take.
TOpenResult OpenWithShell(const std::string& address);
