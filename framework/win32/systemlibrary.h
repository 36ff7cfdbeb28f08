#pragma once

// Windows libraries beyond the few the program imports (which are all known to the system and
// loaded from its folder whatever lies beside the program). Each is loaded when first needed,
// from the system folder only: a setup program is run from a Downloads folder, where a file
// with a library's name must never be loaded in its place.

#include <windows.h>

#include <objbase.h>

// Makes the system folder the only place that libraries load from, for the program and for the
// libraries it loads. The program's first act.
void RestrictLibrarySearch();

// The library of that name from the system folder, loaded the first time; null where it
// cannot be loaded.
HMODULE SystemLibrary(const wchar_t* name);

// A function of a system library, or null where the library or this Windows lacks it.
template <class Function>
Function SystemFunction(const wchar_t* library, const char* name)
{
    HMODULE module = SystemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// COM on the program's thread, started the first time something needs it (the shell's address
// handlers, a screen reader's request) and left running until the program ends; false where it
// cannot be started.
bool StartCom();
