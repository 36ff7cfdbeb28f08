// The notice's buttons under the Win32 driver: the themed faces, focus cues and the default
// button's emphasis as the focus moves.

#include "driverfixture.h"
#include "platform.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Around the themed buttons' rounded faces the form shows: it paints itself into the DC the
// visual style gives it; and the picture button's face is drawn again whenever the pointer
// comes or goes (its hot face).
TEST(ThemedButtons, TheFormPaintsIntoAGivenDcAndThePictureButtonFollowsThePointer)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 589, 302);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 589, 302, BLACKNESS);
    SendMessageW(form, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    EXPECT_EQ(GetPixel(dc, 300, 20), RGB(255, 255, 255)) << "the form's white";
    EXPECT_NE(GetPixel(dc, 20, 290), RGB(255, 255, 255)) << "the bottom bar";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    HWND download = FindWindowExW(form, nullptr, L"Button", L"Download Now");
    ASSERT_NE(download, nullptr);
    UpdateWindow(download);
    ValidateRect(download, nullptr);
    NMBCHOTITEM hot{};
    hot.hdr = {download, 0, BCN_HOTITEMCHANGE};
    hot.dwFlags = HICF_ENTERING;
    SendMessageW(form, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
    RECT pending{};
    EXPECT_TRUE(GetUpdateRect(download, &pending, FALSE)) << "to be drawn again";
    delete frmSetup;
}

// Windows hides focus cues until the keyboard is used (its default); Tab, handled in the
// program's own loop, tells the window that the keyboard is in use, as the system's dialog
// loop does, so that the focused button shows its focus rectangle from then on. (Wine keeps
// no hidden state of its own to read back: what the window is told is checked.)
std::vector<WPARAM> uiStateChanges;

LRESULT CALLBACK NoteUiStateChange(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_CHANGEUISTATE &&
        message->hwnd == FindWindowW(L"TFormWindow", L"Quillbrook New Release Info"))
        uiStateChanges.push_back(message->wParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(FocusCues, ShowOnceTabIsPressed)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, NoteUiStateChange, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);

    PostMessageW(FindWindowExW(form, nullptr, L"Button", L"Exit"), WM_KEYDOWN, VK_TAB, 0);
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        Application->Terminate();
    });
    Application->Run();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(uiStateChanges, std::vector<WPARAM>{MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)});
}

// The button that Enter presses shows the default emphasis and is the default push button to
// Windows (whose accessible objects read "default" from that): Exit's window while it has the
// focus, Download Now's once Tab, through the program's loop, has moved the focus there, and
// Exit's again when the focus comes back. Download Now is a push button like Exit, its picture
// drawn on it, so that the default can move to it.
HWND exitButton = nullptr;
HWND downloadButton = nullptr;
struct AfterTab {
    std::wstring focus;
    LONG exitType, downloadType;
    bool operator==(const AfterTab&) const = default;
};
// How a failure names a row: the focused button, and each button's type.
void PrintTo(const AfterTab& row, std::ostream* out)
{
    const auto type = [out](const char* button, LONG type) {
        *out << ", " << button << ' ';
        if (type == BS_DEFPUSHBUTTON)
            *out << "the default push button";
        else if (type == BS_PUSHBUTTON)
            *out << "a push button";
        else
            *out << "of type " << type;
    };
    *out << "{focus on \"" << std::string(row.focus.begin(), row.focus.end()) << '"';
    type("Exit", row.exitType);
    type("Download Now", row.downloadType);
    *out << '}';
}
std::vector<AfterTab> afterEachTab;

LONG ButtonType(HWND button)
{
    return GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
}

TEST(DefaultButton, MovesWithTheFocus)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    exitButton = FindWindowExW(form, nullptr, L"Button", L"Exit");
    downloadButton = FindWindowExW(form, nullptr, L"Button", L"Download Now");
    ASSERT_NE(exitButton, nullptr);
    ASSERT_NE(downloadButton, nullptr);
    EXPECT_EQ(ButtonType(exitButton), BS_DEFPUSHBUTTON);
    EXPECT_EQ(ButtonType(downloadButton), BS_PUSHBUTTON);
    afterEachTab.clear();
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
        wchar_t caption[32] = L"";
        GetWindowTextW(GetFocus(), caption, 32);
        afterEachTab.push_back({caption, ButtonType(exitButton), ButtonType(downloadButton)});
        if (afterEachTab.size() == 2) {
            KillTimer(nullptr, timer);
            Platform().QuitLoop();
        } else {
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        }
    });
    Platform().RunLoop();  // the driver's loop, where Tab is handled, as Application->Run runs it
    const std::vector<AfterTab> expected = {{L"Download Now", BS_PUSHBUTTON, BS_DEFPUSHBUTTON},
                                            {L"Exit", BS_DEFPUSHBUTTON, BS_PUSHBUTTON}};
    EXPECT_EQ(afterEachTab, expected);
    delete frmSetup;
}

}  // namespace
