// The notice calls the shell through the pointer that the program's import table holds for
// shell32's ShellExecuteA; here that pointer leads to the framework's stand-in, which asks the
// platform (the fake one) to open the address.

#include "systemapi.h"

extern "C" {
decltype(&ShellExecuteA) __imp_ShellExecuteA = &ShellExecuteA;
}
