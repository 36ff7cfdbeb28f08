// A way out of the notice that Windows takes, not the user, sent as Windows sends it:
//   wayout.exe end        the session ends: WM_QUERYENDSESSION, then WM_ENDSESSION (TRUE), to
//                         every top-level window of the notice's thread
//   wayout.exe closeapp   the same with ENDSESSION_CLOSEAPP, as Restart Manager closes a program
//   wayout.exe taskbar    the task bar's "Close window" on the program's button
// Exits with 1 where no notice is up.

#include <windows.h>

#include <cstring>

namespace {

LPARAM sessionReason = 0;

BOOL CALLBACK EndSession(HWND window, LPARAM)
{
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, sessionReason, SMTO_ABORTIFHUNG, 5000, &answer);
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, sessionReason, SMTO_ABORTIFHUNG, 5000, &answer);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    HWND form = FindWindowW(L"TFormWindow", L"Quillbrook New Release Info");
    if (argc != 2 || !form)
        return 1;
    if (std::strcmp(argv[1], "taskbar") == 0) {
        PostMessageW(GetWindow(form, GW_OWNER), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    sessionReason = std::strcmp(argv[1], "closeapp") == 0 ? ENDSESSION_CLOSEAPP : 0;
    EnumThreadWindows(GetWindowThreadProcessId(form, nullptr), EndSession, 0);
    return 0;
}
