// A launcher: starts PROGRAM asking, in its start-up information, for the show command SHOW (a
// number), as Explorer, installers and `start /min` do; once the notice is up, prints what the
// desktop shows of it, restores it from the task bar where it is minimised, then closes it.
//   launcher.exe SHOW PROGRAM
// Prints "shown V, minimised M, in front F", after a restore "restored: shown V, in front F",
// then "exit code C".

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void PrintState(const char* when, HWND form)
{
    HWND owner = GetWindow(form, GW_OWNER);
    std::printf("%sshown %d, minimised %d, in front %d\n", when, IsWindowVisible(form) ? 1 : 0,
                owner && IsIconic(owner) ? 1 : 0, GetForegroundWindow() == form ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(std::atoi(argv[1]));
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(argv[2], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 3;
    HWND form = nullptr;
    for (int tries = 0; !form && tries < 300; ++tries) {
        Sleep(100);
        form = FindWindowW(L"TFormWindow", L"Quillbrook New Release Info");
    }
    if (!form)
        return 4;
    Sleep(1000);  // the window manager's answer to the show
    PrintState("", form);
    if (HWND owner = GetWindow(form, GW_OWNER); owner && IsIconic(owner)) {
        SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
        Sleep(1000);
        PrintState("restored: ", form);
    }
    std::fflush(stdout);
    PostMessageW(form, WM_CLOSE, 0, 0);
    DWORD code = 259;
    if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    std::printf("exit code %lu\n", code);
    return 0;
}
