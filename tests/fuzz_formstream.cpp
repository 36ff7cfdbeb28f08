// libFuzzer target: any bytes, read as the notice's form description by the program's own
// reader and loader, must end in a loaded form or in EReadError, never in a crash.

#include "qbsetupMain.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_formstream";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the fuzzer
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
