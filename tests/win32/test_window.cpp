// The notice's window under the Win32 driver: what a move to a monitor of another density does
// to it, where and how it is placed before it shows, the launcher's show command, and the end of
// the user's session.

#include "dialogs.h"
#include "driverfixture.h"
#include "formwindow.h"
#include "importslot.h"
#include "messages.h"
#include "platform.h"
#include "systemlibrary.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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


TEST(Density, AMonitorOfAnotherDensityRescalesTheFormItsFontsAndPictures)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    HWND exit = FindWindowExW(form, nullptr, L"Button", L"Exit");
    ASSERT_NE(exit, nullptr);
    const auto adjustForDpi =
        SystemFunction<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(L"user32.dll", "AdjustWindowRectExForDpi");
    ASSERT_NE(adjustForDpi, nullptr);

    const Look at96 = LookAt(form, exit, 96);
    EXPECT_TRUE(at96.client == (SIZE{589, 302}));
    EXPECT_TRUE(at96.exitButton == ScaledSize(frmSetup->btnExit->BoundsRect(), 96));

    for (const int dpi : {144, 96}) {
        SCOPED_TRACE(dpi);
        // Windows asks the window's size at the new density, then suggests a place of that size:
        // the client area at that density in the frame that Windows draws at it.
        SIZE size{};
        EXPECT_TRUE(SendMessageW(form, WM_GETDPISCALEDSIZE, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&size)));
        RECT frame{0, 0, MulDiv(589, dpi, 96), MulDiv(302, dpi, 96)};
        adjustForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(form, GWL_EXSTYLE)), static_cast<UINT>(dpi));
        EXPECT_TRUE(size == (SIZE{frame.right - frame.left, frame.bottom - frame.top})) << size.cx << "x" << size.cy;
        RECT suggested{40, 30, 40 + size.cx, 30 + size.cy};
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        const Look look = LookAt(form, exit, dpi);
        EXPECT_TRUE(look.client == (SIZE{MulDiv(589, dpi, 96), MulDiv(302, dpi, 96)}));
        EXPECT_TRUE(look.exitButton == ScaledSize(frmSetup->btnExit->BoundsRect(), dpi));
        EXPECT_EQ(look.exitFont, MulDiv(at96.exitFont, dpi, 96));
        // The bitmap font at 96 dpi, as the form was made; its outline twin when scaled.
        EXPECT_EQ(look.exitFace, dpi == 96 ? L"MS Sans Serif" : L"Microsoft Sans Serif");
        EXPECT_EQ(look.bottomBarTop, MulDiv(frmSetup->imgBottomBar->Top(), dpi, 96))
            << "the bottom bar stretched along the bottom";
        // Where the suggestion puts it (its size too on Windows; wine draws the frame at the
        // system's density, so the window there is what the client area needs).
        RECT window{};
        GetWindowRect(form, &window);
        EXPECT_EQ(window.left, 40);
        EXPECT_EQ(window.top, 30);
    }
    EXPECT_EQ(at96.bottomBarTop, frmSetup->imgBottomBar->Top());
    delete frmSetup;
}

// A form's Width and Height are its window's outer size and ClientWidth and ClientHeight its
// client area, in the form's units, as Windows has them: at the system's density and after a move
// to a monitor of a higher one.
TEST(Frame, TheFormsSizesAreItsWindowsAsWindowsHasThem)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    // Sizes kept in the form's units come back to the screen's pixels within one at another
    // density.
    const auto expectSizes = [&](int dpi) {
        SCOPED_TRACE(dpi);
        const SIZE outer = WindowSize(form), client = ClientSize(form);
        EXPECT_NEAR(MulDiv(frmSetup->Width(), dpi, 96), outer.cx, dpi == 96 ? 0 : 1);
        EXPECT_NEAR(MulDiv(frmSetup->Height(), dpi, 96), outer.cy, dpi == 96 ? 0 : 1);
        EXPECT_EQ(MulDiv(frmSetup->ClientWidth(), dpi, 96), client.cx);
        EXPECT_EQ(MulDiv(frmSetup->ClientHeight(), dpi, 96), client.cy);
        EXPECT_GT(frmSetup->Width(), frmSetup->ClientWidth()) << "a frame around the client area";
    };
    expectSizes(96);
    SIZE size{};
    SendMessageW(form, WM_GETDPISCALEDSIZE, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&size));
    RECT suggested{40, 30, 40 + size.cx, 30 + size.cy};
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    expectSizes(144);
    delete frmSetup;
}

// The form's window is moved once before it shows, straight to where it opens (on one monitor
// here: wine under Xvfb shows one), and its own placement rescales nothing. Its frame, which the
// form description sets piece by piece, is applied in that same move, on top of other windows.
std::vector<POINT> movesWhileHidden;
int changesWhileHidden = 0;
int densityChanges = 0;

LRESULT CALLBACK NotePlacement(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    wchar_t name[32] = {};
    if (code == HC_ACTION && GetClassNameW(message->hwnd, name, 32) && std::wstring(name) == L"TFormWindow") {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(message->lParam);
        if (message->message == WM_WINDOWPOSCHANGING && !IsWindowVisible(message->hwnd) &&
            !(position->flags & SWP_SHOWWINDOW)) {
            ++changesWhileHidden;
            if (!(position->flags & SWP_NOMOVE))
                movesWhileHidden.push_back({position->x, position->y});
        }
        if (message->message == WM_DPICHANGED)
            ++densityChanges;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Placement, NoMoveBeforeTheWindowShowsAndNoRescaleOfItsOwn)
{
    Application->Initialize();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, NotePlacement, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    Application->CreateForm(&frmSetup);
    UnhookWindowsHookEx(hook);
    HWND form = FindWindowW(L"TFormWindow", L"Quillbrook New Release Info");
    ASSERT_TRUE(form && IsWindowVisible(form));
    RECT window{}, work{};
    GetWindowRect(form, &window);
    ASSERT_EQ(movesWhileHidden.size(), 1u) << "one move before it shows";
    EXPECT_EQ(movesWhileHidden[0].x, window.left);
    EXPECT_EQ(movesWhileHidden[0].y, window.top);
    EXPECT_EQ(changesWhileHidden, 1) << "the frame and the place in one move";
    EXPECT_TRUE(GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(densityChanges, 0);
    // Centred on the work area, caption included.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_LE(std::abs((window.left + window.right) - (work.left + work.right)), 1);
    EXPECT_LE(std::abs((window.top + window.bottom) - (work.top + work.bottom)), 1);
    delete frmSetup;
}

// How often the notice was closed as its close button closes it (its close action, which for
// the main form ends the program, stood in for).
int closes = 0;
HWND OpenNoticeCountingCloses()
{
    HWND form = OpenNotice();
    closes = 0;
    if (frmSetup)
        frmSetup->SetCloseAction([] { ++closes; });
    return form;
}

// When the user's session ends, the notice is closed as its close button closes it (which, for
// the main form, ends the program); a session end that was called off leaves it open.
// What a launcher asks of the first window in its start-up information, read as Windows reads
// it: only where STARTF_USESHOWWINDOW says the show command is given.
TEST(LaunchShow, TheLaunchersShowCommandIsReadWhereItIsGiven)
{
    const struct {
        DWORD flags;
        WORD show;
        LaunchShow expected;
    } cases[] = {
        {0, SW_SHOWMINNOACTIVE, LaunchShow::Normal},
        {STARTF_USESHOWWINDOW, SW_SHOWNORMAL, LaunchShow::Normal},
        {STARTF_USESHOWWINDOW, SW_SHOWDEFAULT, LaunchShow::Normal},
        {STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE, LaunchShow::Minimized},
        {STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED, LaunchShow::Minimized},
        {STARTF_USESHOWWINDOW, SW_MINIMIZE, LaunchShow::Minimized},
        {STARTF_USESHOWWINDOW, SW_FORCEMINIMIZE, LaunchShow::Minimized},
        {STARTF_USESHOWWINDOW, SW_SHOWNOACTIVATE, LaunchShow::NoActivate},
        {STARTF_USESHOWWINDOW, SW_SHOWNA, LaunchShow::NoActivate},
        {STARTF_USESHOWWINDOW, SW_HIDE, LaunchShow::Normal},
        {STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED, LaunchShow::Normal},
        {STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES, SW_SHOWNA, LaunchShow::NoActivate},
    };
    for (const auto& c : cases) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = c.flags;
        startup.wShowWindow = c.show;
        EXPECT_EQ(LaunchShowFrom(startup), c.expected) << "flags " << c.flags << ", show command " << c.show;
    }
}

// The program's own calls that take the foreground (SetForegroundWindow, SetActiveWindow, and
// ShowWindow with a command that activates), noted through its import slots while the notice
// opens as a launcher asked in the start-up information.
std::vector<std::string> activations;
WORD launcherShow = SW_SHOWNORMAL;
decltype(&GetStartupInfoW) getStartupInfo;
decltype(&SetForegroundWindow) setForegroundWindow;
decltype(&SetActiveWindow) setActiveWindow;
decltype(&ShowWindow) showWindow;

VOID WINAPI StartupInfoAsLaunched(LPSTARTUPINFOW startup)
{
    getStartupInfo(startup);
    startup->dwFlags |= STARTF_USESHOWWINDOW;
    startup->wShowWindow = launcherShow;
}
BOOL WINAPI NotedSetForegroundWindow(HWND window)
{
    activations.push_back("SetForegroundWindow");
    return setForegroundWindow(window);
}
HWND WINAPI NotedSetActiveWindow(HWND window)
{
    activations.push_back("SetActiveWindow");
    return setActiveWindow(window);
}
BOOL WINAPI NotedShowWindow(HWND window, int command)
{
    switch (command) {
    case SW_HIDE:
    case SW_SHOWNOACTIVATE:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWNA:
    case SW_FORCEMINIMIZE: break;
    default: activations.push_back("ShowWindow " + std::to_string(command));
    }
    return showWindow(window, command);
}

// A launcher's start without activation (SW_SHOWNA, as a launcher that keeps the foreground
// asks) shows the notice without a single activation call of the program's own; a usual start
// (SW_SHOWNORMAL) takes the foreground, which shows that such calls are seen.
TEST(LaunchShow, AStartWithoutActivationTakesNoForeground)
{
    const struct {
        WORD show;
        bool activates;
    } rows[] = {{SW_SHOWNA, false}, {SW_SHOWNORMAL, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.show == SW_SHOWNA ? "SW_SHOWNA" : "SW_SHOWNORMAL");
        Application->Initialize();
        // The task bar's window hidden, as at a program's start, so that the form's first show
        // is the launcher's.
        if (HWND taskBar = FindWindowW(L"TApplication", nullptr))
            ShowWindow(taskBar, SW_HIDE);
        launcherShow = row.show;
        activations.clear();
        {
            const StandIn startup("kernel32.dll", "GetStartupInfoW", getStartupInfo, &StartupInfoAsLaunched);
            const StandIn foreground("user32.dll", "SetForegroundWindow", setForegroundWindow,
                                     &NotedSetForegroundWindow);
            const StandIn active("user32.dll", "SetActiveWindow", setActiveWindow, &NotedSetActiveWindow);
            const StandIn show("user32.dll", "ShowWindow", showWindow, &NotedShowWindow);
            ASSERT_TRUE(startup && foreground && active && show);
            Application->CreateForm(&frmSetup);
        }
        HWND form = FindWindowW(L"TFormWindow", L"Quillbrook New Release Info");
        ASSERT_TRUE(form && IsWindowVisible(form));
        std::string calls;
        for (const std::string& call : activations)
            calls += call + "; ";
        EXPECT_EQ(!activations.empty(), row.activates) << "the program's own activation calls: " << calls;
        delete frmSetup;
    }
}

TEST(SessionEnd, ClosesTheNoticeAndACalledOffOneDoesNot)
{
    HWND form = OpenNoticeCountingCloses();
    ASSERT_NE(form, nullptr);
    HWND taskBarWindow = GetWindow(form, GW_OWNER);
    ASSERT_NE(taskBarWindow, nullptr);
    SendMessageW(taskBarWindow, WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(closes, 0) << "the session goes on";
    SendMessageW(taskBarWindow, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(closes, 1) << "closed as its close button closes it";
    delete frmSetup;
}

// With the warning box up, every way out closes the box as its own close button would, and then
// the notice: the session's end (Restart Manager's too, ENDSESSION_CLOSEAPP), the task bar's
// "Close window" and Alt+F4 on the task bar's window. The box's answer returns, and the program
// goes on to its end. (A way that left the box up would leave it open: the test then closes it.)
HWND taskBarWindow = nullptr;
UINT closing = 0;
WPARAM closingWParam = 0;
LPARAM closingLParam = 0;
bool boxClosedByTest = false;

TEST(SessionEnd, EveryWayOutClosesTheWarningBoxToo)
{
    const struct {
        const char* way;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } ways[] = {
        {"the session's end", WM_ENDSESSION, TRUE, 0},
        {"Restart Manager's close", WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP},
        {"the task bar's Close window", WM_CLOSE, 0, 0},
        {"Alt+F4 on the task bar's window", WM_SYSCOMMAND, SC_CLOSE, 0},
    };
    for (const auto& way : ways) {
        HWND form = OpenNoticeCountingCloses();
        ASSERT_NE(form, nullptr);
        taskBarWindow = GetWindow(form, GW_OWNER);
        ASSERT_NE(taskBarWindow, nullptr);
        closing = way.message;
        closingWParam = way.wParam;
        closingLParam = way.lParam;
        boxClosedByTest = false;
        SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            if (closing == WM_ENDSESSION)
                SendMessageW(taskBarWindow, WM_QUERYENDSESSION, 0, closingLParam);
            SendMessageW(taskBarWindow, closing, closingWParam, closingLParam);
            SetTimer(nullptr, 0, 2000, [](HWND, UINT, UINT_PTR late, DWORD) {  // the box still up
                KillTimer(nullptr, late);
                if (HWND box = FindWindowW(nullptr, L"Warning")) {
                    boxClosedByTest = true;
                    SendMessageW(box, WM_CLOSE, 0, 0);
                }
            });
        });
        MessageDlg("the box", mtWarning, {mbOK}, 0);
        EXPECT_FALSE(boxClosedByTest) << way.way << ": the box left up";
        EXPECT_EQ(closes, 1) << way.way << ": the notice closed";
        delete frmSetup;
    }
}

}  // namespace
