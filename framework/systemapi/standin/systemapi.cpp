// The names as the build provides them: these stand-ins, or, where the Windows tests send the
// program's import of ShellExecuteA here, the system's own.
#include <systemapi.h>

#include "platform.h"

#include <cstring>

namespace {

HINSTANCE Result(int value)
{
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(value));
}

// What the shell returns once the handler has been started: any value above 32.
constexpr int Started = 42;

}  // namespace

HINSTANCE ShellExecuteA(HWND /*Owner*/, const char* Operation, const char* File, const char* Parameters,
                        const char* /*Directory*/, int /*ShowCmd*/)
{
    if ((Operation && std::strcmp(Operation, "open") != 0) || (Parameters && *Parameters) || !File || !*File)
        return Result(SE_ERR_NOASSOC);
    switch (Platform().OpenAddress(File)) {
    case TOpenResult::Started: return Result(Started);
    case TOpenResult::NoHandler: return Result(SE_ERR_NOASSOC);
    case TOpenResult::NotStarted: break;
    }
    return Result(SE_ERR_FNF);
}
