// The shell, which opens the program's addresses, is loaded when the program first opens one:
// shell32 brings a dozen libraries with it that only a link needs. The program's calls to
// ShellExecuteA reach it through the pointer that the import would otherwise be.

#include "shell.h"

#include "systemlibrary.h"

namespace {

HINSTANCE WINAPI ShellExecuteOnFirstUse(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                        INT show)
{
    static const auto shellExecute = SystemFunction<decltype(&ShellExecuteA)>(L"shell32.dll", "ShellExecuteA");
    if (!shellExecute)
        return reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
    // The shell's address handlers and extensions are COM objects: the shell wants COM started.
    StartCom();
    return shellExecute(owner, operation, file, parameters, directory, show);
}

}  // namespace

decltype(&ShellExecuteA) ShellExecuteImport = &ShellExecuteOnFirstUse;

TOpenResult OpenWithShell(const std::string& address)
{
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return TOpenResult::Started;
    return result == SE_ERR_NOASSOC || result == SE_ERR_ASSOCINCOMPLETE ? TOpenResult::NoHandler
                                                                        : TOpenResult::NotStarted;
}
