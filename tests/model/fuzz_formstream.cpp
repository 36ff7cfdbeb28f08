// libFuzzer target: any bytes, read as the notice's form description by the program's own
// reader and loader, must end in a loaded form or in EReadError, never in a crash.

#include "qbsetupMain.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Application->Initialize();  // the fake platform: labels measure their text there
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TfrmSetup form(nullptr);
    try {
        ReadComponent(ReadFormStream(std::span(data, size)), form);
    } catch (const EReadError&) {
    }
    return 0;
}
