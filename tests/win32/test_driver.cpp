// The Win32 driver with the notice form in a real window: what a move to a monitor of another
// density does to it.

#include "qbsetupMain.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UINT DpiChanged = 0x02E0;  // WM_DPICHANGED

SIZE ClientSize(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

SIZE WindowSize(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

LOGFONTW FontOf(HWND window)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// The first row from the top, in pixels, where the bottom bar's picture shows in the column
// 20 units from the left: the row below the last of the form's white.
int BottomBarTop(HWND form, int dpi)
{
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(form);
    int row = ClientSize(form).cy - 1;
    while (row > 0 && GetPixel(dc, MulDiv(20, dpi, 96), row - 1) != RGB(255, 255, 255))
        --row;
    ReleaseDC(form, dc);
    return row;
}

// What the tests look at in each density: sizes, a font and where a picture starts.
struct Look {
    SIZE client, exitButton;
    LONG exitFont;
    std::wstring exitFace;
    int bottomBarTop;
};

Look LookAt(HWND form, HWND exit, int dpi)
{
    const LOGFONTW font = FontOf(exit);
    return {ClientSize(form), WindowSize(exit), font.lfHeight, font.lfFaceName, BottomBarTop(form, dpi)};
}

// A control's size on the screen: its edges scaled, each rounded.
SIZE ScaledSize(const TRect& r, int dpi)
{
    return {MulDiv(r.Right, dpi, 96) - MulDiv(r.Left, dpi, 96), MulDiv(r.Bottom, dpi, 96) - MulDiv(r.Top, dpi, 96)};
}

bool operator==(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

TEST(Density, AMonitorOfAnotherDensityRescalesTheFormItsFontsAndPictures)
{
    Application->Initialize();
    Application->CreateForm(&frmSetup);
    HWND form = FindWindowW(L"TFormWindow", L"Quillbrook New Release Info");
    ASSERT_NE(form, nullptr);
    HWND exit = FindWindowExW(form, nullptr, L"Button", L"Exit");
    ASSERT_NE(exit, nullptr);

    const Look at96 = LookAt(form, exit, 96);
    EXPECT_TRUE(at96.client == (SIZE{589, 302}));
    EXPECT_TRUE(at96.exitButton == ScaledSize(frmSetup->btnExit->BoundsRect(), 96));

    for (const int dpi : {144, 96}) {
        SCOPED_TRACE(dpi);
        RECT suggested{40, 30, 40 + MulDiv(600, dpi, 96), 30 + MulDiv(330, dpi, 96)};
        SendMessageW(form, DpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        const Look look = LookAt(form, exit, dpi);
        EXPECT_TRUE(look.client == (SIZE{MulDiv(589, dpi, 96), MulDiv(302, dpi, 96)}));
        EXPECT_TRUE(look.exitButton == ScaledSize(frmSetup->btnExit->BoundsRect(), dpi));
        EXPECT_EQ(look.exitFont, MulDiv(at96.exitFont, dpi, 96));
        // The bitmap font at 96 dpi, as the form was made; its outline twin when scaled.
        EXPECT_EQ(look.exitFace, dpi == 96 ? L"MS Sans Serif" : L"Microsoft Sans Serif");
        EXPECT_EQ(look.bottomBarTop, MulDiv(frmSetup->imgBottomBar->Top(), dpi, 96)) << "the bottom bar stretched along the bottom";
        RECT window{};
        GetWindowRect(form, &window);
        EXPECT_EQ(window.left, 40);
        EXPECT_EQ(window.top, 30);
    }
    EXPECT_EQ(at96.bottomBarTop, frmSetup->imgBottomBar->Top());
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
    Application->Initialize();
    Application->CreateForm(&frmSetup);
    HWND form = FindWindowW(L"TFormWindow", L"Quillbrook New Release Info");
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

}  // namespace
