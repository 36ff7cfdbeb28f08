// The notice calls the shell through the pointer that the program's import table holds for
// shell32's ShellExecuteA; here that pointer leads to the recording shell instead.

#include "systemapi.h"

extern "C" {
decltype(&ShellExecuteA) __imp_ShellExecuteA = &ShellExecuteA;
}
