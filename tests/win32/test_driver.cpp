// The Win32 driver with the notice form in a real window: what a move to a monitor of another
// density does to it, themed buttons, focus cues, the warning box, what screen readers read and
// high contrast.

#include "accessiblechild.h"
#include "dialogs.h"
#include "importslot.h"
#include "platform.h"
#include "monitors.h"
#include "qbsetupMain.h"
#include "systemlibrary.h"
#include "taskbar.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

const UINT DpiChanged = 0x02E0;  // WM_DPICHANGED
const UINT GetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE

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

// The notice made as the program makes it, which shows it: its window.
HWND OpenNotice()
{
    Application->Initialize();
    Application->CreateForm(&frmSetup);
    return FindWindowW(L"TFormWindow", L"Quillbrook New Release Info");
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
        EXPECT_TRUE(SendMessageW(form, GetDpiScaledSize, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&size)));
        RECT frame{0, 0, MulDiv(589, dpi, 96), MulDiv(302, dpi, 96)};
        adjustForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(form, GWL_EXSTYLE)), static_cast<UINT>(dpi));
        EXPECT_TRUE(size == (SIZE{frame.right - frame.left, frame.bottom - frame.top})) << size.cx << "x" << size.cy;
        RECT suggested{40, 30, 40 + size.cx, 30 + size.cy};
        SendMessageW(form, DpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        const Look look = LookAt(form, exit, dpi);
        EXPECT_TRUE(look.client == (SIZE{MulDiv(589, dpi, 96), MulDiv(302, dpi, 96)}));
        EXPECT_TRUE(look.exitButton == ScaledSize(frmSetup->btnExit->BoundsRect(), dpi));
        EXPECT_EQ(look.exitFont, MulDiv(at96.exitFont, dpi, 96));
        // The bitmap font at 96 dpi, as the form was made; its outline twin when scaled.
        EXPECT_EQ(look.exitFace, dpi == 96 ? L"MS Sans Serif" : L"Microsoft Sans Serif");
        EXPECT_EQ(look.bottomBarTop, MulDiv(frmSetup->imgBottomBar->Top(), dpi, 96)) << "the bottom bar stretched along the bottom";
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

// Only top-level windows hear that the system's colours changed: the form tells its controls.
std::vector<std::wstring> toldOfColours;

LRESULT CALLBACK NoteColourChanges(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    wchar_t text[64] = {};
    if (code == HC_ACTION && message->message == WM_SYSCOLORCHANGE && (GetWindowLongPtrW(message->hwnd, GWL_STYLE) & WS_CHILD) &&
        GetWindowTextW(message->hwnd, text, 64))
        toldOfColours.emplace_back(text);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Colours, TheFormPassesAChangeOfTheSystemColoursToItsControls)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, NoteColourChanges, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    SendMessageW(form, WM_SYSCOLORCHANGE, 0, 0);
    UnhookWindowsHookEx(hook);
    std::ranges::sort(toldOfColours);
    EXPECT_EQ(toldOfColours, (std::vector<std::wstring>{L"Download Now", L"Exit"}));
    delete frmSetup;
}

// The task bar's window stands in the middle of the notice, so that its button shows on the
// notice's monitor, and moves with it; its previews are pictures of the notice, which DWM
// (which would ask for them, and is not there under wine) gets when it asks.
bool AtTheMiddleOf(HWND taskBar, HWND form)
{
    RECT f{}, t{};
    GetWindowRect(form, &f);
    GetWindowRect(taskBar, &t);
    return t.left == (f.left + f.right) / 2 && t.top == (f.top + f.bottom) / 2 && t.right == t.left && t.bottom == t.top;
}

TEST(TaskBar, ItsWindowFollowsTheNoticeAndItsPreviewsShowIt)
{
    // As at the program's start: the task bar's window hidden, and not where the notice opens.
    Application->Initialize();
    if (HWND hidden = FindWindowW(L"TApplication", nullptr)) {
        ShowWindow(hidden, SW_HIDE);
        SetWindowPos(hidden, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    HWND taskBar = GetWindow(form, GW_OWNER);
    ASSERT_NE(taskBar, nullptr);
    EXPECT_TRUE(IsWindowVisible(taskBar));
    EXPECT_TRUE(AtTheMiddleOf(taskBar, form)) << "where the notice opened";
    SetWindowPos(form, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(AtTheMiddleOf(taskBar, form)) << "moved with the notice";

    EXPECT_EQ(SendMessageW(taskBar, RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0), 0);
    EXPECT_EQ(SendMessageW(taskBar, 0x0323, 0, MAKELPARAM(100, 200)), 0);  // WM_DWMSENDICONICTHUMBNAIL
    EXPECT_EQ(SendMessageW(taskBar, 0x0326, 0, 0), 0);                      // WM_DWMSENDICONICLIVEPREVIEWBITMAP

    HBITMAP picture = FormPicture(form, {200, 100});
    ASSERT_NE(picture, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(picture, sizeof section, &section), static_cast<int>(sizeof section));
    const BITMAP& bitmap = section.dsBm;
    RECT f{};
    GetWindowRect(form, &f);
    EXPECT_EQ(bitmap.bmHeight, 100) << "the notice is wider than high: the height fills the limit";
    EXPECT_LE(bitmap.bmWidth, 200);
    EXPECT_LE(std::abs(bitmap.bmWidth - MulDiv(100, f.right - f.left, f.bottom - f.top)), 1) << "proportions kept";
    const auto* pixels = static_cast<const DWORD*>(bitmap.bmBits);
    const std::size_t count = static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight;
    EXPECT_EQ(std::count_if(pixels, pixels + count, [](DWORD p) { return (p >> 24) != 0xFF; }), 0) << "opaque";
    const auto white = std::count_if(pixels, pixels + count, [](DWORD p) { return (p & 0xE0E0E0) == 0xE0E0E0; });
    EXPECT_GT(white, static_cast<long>(count / 3)) << "the notice's white client area shows";
    DeleteObject(picture);
    delete frmSetup;
}

// A new window opens where the user works, as a message box does: on the monitor that holds
// the most of the active window, else the pointer's, else the first (primary) one.

// The form's window is moved once before it shows, straight to where it opens (on one monitor
// here: wine under Xvfb shows one), and its own placement rescales nothing. Its frame, which the
// form description sets piece by piece, is applied once too, on top of other windows.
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
        if (message->message == DpiChanged)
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
    EXPECT_EQ(changesWhileHidden, 2) << "the frame, then the place";
    EXPECT_TRUE(GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(densityChanges, 0);
    // Centred on the work area, caption included.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_LE(std::abs((window.left + window.right) - (work.left + work.right)), 1);
    EXPECT_LE(std::abs((window.top + window.bottom) - (work.top + work.bottom)), 1);
    delete frmSetup;
}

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

// When the user's session ends, the notice is closed as its close button closes it (which, for
// the main form, ends the program); a session end that was called off leaves it open. (Before the first test that
// runs the program's loop to its end, which takes the task bar's window away with it.)
TEST(SessionEnd, ClosesTheNoticeAndACalledOffOneDoesNot)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    HWND taskBarWindow = GetWindow(form, GW_OWNER);
    ASSERT_NE(taskBarWindow, nullptr);
    SendMessageW(taskBarWindow, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(IsWindowVisible(form)) << "the session goes on";
    SendMessageW(taskBarWindow, WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(IsWindowVisible(form));
    EXPECT_FALSE(frmSetup->Visible()) << "closed as its close button closes it";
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

// The button that Enter presses shows the default emphasis: Exit's window is a default push
// button while it has the focus and a plain one once Tab, through the program's loop, has moved
// the focus to Download Now, and the default again when the focus comes back.
HWND exitButton = nullptr;
std::vector<std::pair<std::wstring, LONG>> focusAndExitType;  // after each Tab

TEST(DefaultButton, MovesWithTheFocus)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    exitButton = FindWindowExW(form, nullptr, L"Button", L"Exit");
    ASSERT_NE(exitButton, nullptr);
    EXPECT_EQ(GetWindowLongW(exitButton, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    focusAndExitType.clear();
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
        wchar_t caption[32] = L"";
        GetWindowTextW(GetFocus(), caption, 32);
        focusAndExitType.emplace_back(caption, GetWindowLongW(exitButton, GWL_STYLE) & BS_TYPEMASK);
        if (focusAndExitType.size() == 2) {
            KillTimer(nullptr, timer);
            Platform().QuitLoop();
        } else {
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        }
    });
    Platform().RunLoop();  // the driver's loop, where Tab is handled, as Application->Run runs it
    const std::vector<std::pair<std::wstring, LONG>> expected = {{L"Download Now", BS_PUSHBUTTON},
                                                                 {L"Exit", BS_DEFPUSHBUTTON}};
    EXPECT_EQ(focusAndExitType, expected);
    delete frmSetup;
}

// What a screen reader reads of a window: the object of its client area, and the states, names
// and parents that an object gives.
IAccessible* ClientObject(HWND window)
{
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    return object;
}

std::wstring NameOf(IAccessible* object)
{
    BSTR name = nullptr;
    std::wstring result;
    if (object->get_accName(Child(CHILDID_SELF), &name) == S_OK && name)
        result = name;
    SysFreeString(name);
    return result;
}

// The IAccessible of an object given as an IDispatch; null for none.
IAccessible* Accessible(IDispatch* dispatch)
{
    IAccessible* object = nullptr;
    if (dispatch) {
        dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object));
        dispatch->Release();
    }
    return object;
}

IAccessible* ParentOf(IAccessible* object)
{
    IDispatch* parent = nullptr;
    object->get_accParent(&parent);
    return Accessible(parent);
}

// While the warning box is up, the box disables the notice's window only, as Windows' own boxes
// do: the buttons keep their look. Screen readers read the form's object and the parts it paints
// as unavailable, and hear of each change of state; afterwards all is available again and the
// focus is back on the control that had it.
struct WhileBoxIsUp {
    bool formEnabled = true, exitEnabled = false;
    long formState = 0, textState = 0;
} whileBoxIsUp;
std::vector<std::pair<HWND, LONG>> stateChanges;  // the window and child of each event

TEST(WarningBox, DisablesTheNoticeOnlyAndScreenReadersHearOfIt)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    exitButton = FindWindowExW(form, nullptr, L"Button", L"Exit");
    ASSERT_NE(exitButton, nullptr);
    HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
            if (object == OBJID_CLIENT && GetWindowTextLengthW(hwnd) > 0)
                stateChanges.emplace_back(hwnd, child);
        },
        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        HWND form = GetParent(exitButton);
        whileBoxIsUp.formEnabled = IsWindowEnabled(form);
        whileBoxIsUp.exitEnabled = IsWindowEnabled(exitButton);
        if (IAccessible* object = ClientObject(form)) {
            whileBoxIsUp.formState = StateOf(object, CHILDID_SELF).value_or(0);
            whileBoxIsUp.textState = StateOf(object, 2).value_or(0);  // "Dear User, "
            object->Release();
        }
        PostMessageW(FindWindowW(nullptr, L"Warning"), WM_COMMAND, IDOK, 0);
    });
    const std::size_t before = stateChanges.size();
    MessageDlg("Could not launch default Internet Browser", mtWarning, {mbOK}, 0);
    for (int i = 0; i < 20; ++i) {  // events out of context come through the message queue
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
    UnhookWinEvent(hook);

    EXPECT_FALSE(whileBoxIsUp.formEnabled) << "the box disables its owner";
    EXPECT_TRUE(whileBoxIsUp.exitEnabled) << "Exit keeps its look";
    EXPECT_TRUE(whileBoxIsUp.formState & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(whileBoxIsUp.textState & STATE_SYSTEM_UNAVAILABLE);
    IAccessible* object = ClientObject(form);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(StateOf(object, CHILDID_SELF).value_or(-1) & STATE_SYSTEM_UNAVAILABLE) << "available again";
    EXPECT_FALSE(StateOf(object, 2).value_or(-1) & STATE_SYSTEM_UNAVAILABLE) << "available again";
    const auto told = [&](LONG child) {
        return std::ranges::count(stateChanges.begin() + static_cast<std::ptrdiff_t>(before), stateChanges.end(),
                                  std::pair(form, child));
    };
    EXPECT_EQ(told(CHILDID_SELF), 2) << "the form's state: once as the box came, once as it went";
    EXPECT_EQ(told(2), 2) << "a text's state";
    EXPECT_EQ(told(11), 0) << "Exit's state does not change";
    EXPECT_EQ(GetFocus(), exitButton);
    object->Release();
    delete frmSetup;
}

// A button's object is the same read from the form downward and from the button upward (its
// client area's, as its focus events give it): its parent is the form's object either way.
TEST(ScreenReaders, ReadTheSameTreeDownwardAndUpward)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    IAccessible* object = ClientObject(form);
    ASSERT_NE(object, nullptr);
    IDispatch* down = nullptr;
    ASSERT_EQ(object->get_accChild(Child(11), &down), S_OK);
    IAccessible* downward = Accessible(down);
    IAccessible* upward = ClientObject(FindWindowExW(form, nullptr, L"Button", L"Exit"));
    ASSERT_TRUE(downward && upward);
    for (IAccessible* exit : {downward, upward}) {
        EXPECT_EQ(NameOf(exit), L"Exit");
        HWND window = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(exit, &window), S_OK);
        EXPECT_EQ(window, FindWindowExW(form, nullptr, L"Button", L"Exit"));
        IAccessible* parent = ParentOf(exit);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(NameOf(parent), L"Quillbrook New Release Info") << "the form's object is the parent";
        parent->Release();
        exit->Release();
    }
    object->Release();
    delete frmSetup;
}

// A screen reader that passes no place for an answer is told so, not answered in a crash.
TEST(ScreenReaders, NoPlaceForTheAnswerIsRefused)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    IAccessible* object = ClientObject(form);
    ASSERT_NE(object, nullptr);
    const VARIANT self = Child(CHILDID_SELF);
    long n = 0;
    const struct {
        const char* call;
        HRESULT result;
    } calls[] = {
        {"get_accParent", object->get_accParent(nullptr)},
        {"get_accChildCount", object->get_accChildCount(nullptr)},
        {"get_accChild", object->get_accChild(Child(1), nullptr)},
        {"get_accName", object->get_accName(self, nullptr)},
        {"get_accValue", object->get_accValue(self, nullptr)},
        {"get_accDescription", object->get_accDescription(self, nullptr)},
        {"get_accRole", object->get_accRole(self, nullptr)},
        {"get_accState", object->get_accState(self, nullptr)},
        {"get_accFocus", object->get_accFocus(nullptr)},
        {"get_accDefaultAction", object->get_accDefaultAction(Child(1), nullptr)},
        {"accLocation", object->accLocation(&n, &n, &n, nullptr, self)},
        {"accHitTest", object->accHitTest(0, 0, nullptr)},
    };
    for (const auto& call : calls)
        EXPECT_EQ(call.result, E_POINTER) << call.call;
    object->Release();
    delete frmSetup;
}

// Wine neither sets nor reports high contrast: in this process the driver's question is answered
// "on" through the program's own import of SystemParametersInfoW, replaced for the test.
using SystemParametersInfoFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT);
SystemParametersInfoFunction systemParametersInfo = nullptr;

BOOL WINAPI HighContrastOn(UINT action, UINT parameter, PVOID value, UINT update)
{
    if (action != SPI_GETHIGHCONTRAST)
        return systemParametersInfo(action, parameter, value, update);
    static_cast<HIGHCONTRASTW*>(value)->dwFlags = HCF_HIGHCONTRASTON | HCF_AVAILABLE;
    return TRUE;
}

// The form and its controls as the screen shows them now, pixel by pixel (0x00RRGGBB), top row
// first.
std::vector<std::uint32_t> Shown(HWND form, SIZE size)
{
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC screen = GetDC(form);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + size.cx * size.cy);
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(form, screen);
    return pixels;
}

// Writes the pixels as a 32-bit BMP file.
void SavePicture(const std::vector<std::uint32_t>& pixels, SIZE size, const char* file)
{
    BITMAPINFOHEADER header{sizeof header, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const DWORD bytes = static_cast<DWORD>(pixels.size() * 4);
    BITMAPFILEHEADER fileHeader{0x4D42, static_cast<DWORD>(sizeof fileHeader + sizeof header) + bytes, 0, 0,
                                static_cast<DWORD>(sizeof fileHeader + sizeof header)};
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(pixels.data()), bytes);
}

TEST(HighContrast, TheFormTakesTheDesktopsColoursWhenTheUserSwitchesPicturesStay)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    const SIZE size = ClientSize(form);
    const auto at = [&](const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y * size.cx + x)];
    };
    const auto within = [&](const std::vector<std::uint32_t>& pixels, const TControl* control, std::uint32_t colour) {
        const TRect r = control->BoundsRect();
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (at(pixels, x, y) == colour)
                    return true;
        return false;
    };
    const std::uint32_t white = 0xFFFFFF, black = 0x000000, yellow = 0xFFFF00, navy = 0x000080, maroon = 0x800000;
    const std::vector<std::uint32_t> normal = Shown(form, size);
    EXPECT_EQ(at(normal, 300, 20), white);
    EXPECT_TRUE(within(normal, frmSetup->Label3, navy));
    EXPECT_TRUE(within(normal, frmSetup->Label10, maroon));

    // The user turns on a black high-contrast scheme.
    const int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HOTLIGHT};
    const COLORREF scheme[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0)};
    COLORREF saved[std::size(elements)];
    for (std::size_t i = 0; i < std::size(elements); ++i)
        saved[i] = GetSysColor(elements[i]);
    void** slot = ImportSlot("user32.dll", "SystemParametersInfoW");
    ASSERT_NE(slot, nullptr);
    systemParametersInfo = reinterpret_cast<SystemParametersInfoFunction>(*slot);
    Replace(slot, reinterpret_cast<void*>(&HighContrastOn));
    SetSysColors(static_cast<int>(std::size(elements)), elements, scheme);
    ValidateRect(form, nullptr);
    SendMessageW(form, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    RECT pending{};
    EXPECT_TRUE(GetUpdateRect(form, &pending, FALSE)) << "painted anew when the setting changes";

    const std::vector<std::uint32_t> contrast = Shown(form, size);
    EXPECT_EQ(at(contrast, 300, 20), black) << "the window colour behind the form";
    EXPECT_TRUE(within(contrast, frmSetup->Label3, white)) << "a text in window text";
    EXPECT_FALSE(within(contrast, frmSetup->Label3, navy));
    EXPECT_TRUE(within(contrast, frmSetup->Label10, yellow)) << "a link in the hot-tracked colour";
    EXPECT_FALSE(within(contrast, frmSetup->Label10, maroon));
    // The logo's own pixels stay; where it is transparent, the window colour shows through.
    const TRect logo = frmSetup->Image2->BoundsRect();
    int own = 0;
    for (int y = logo.Top; y < logo.Bottom; ++y)
        for (int x = logo.Left; x < logo.Right; ++x)
            if (at(normal, x, y) != white) {
                ++own;
                ASSERT_EQ(at(contrast, x, y), at(normal, x, y)) << "the logo keeps its colours, at " << x << "," << y;
            }
    EXPECT_GT(own, 1000);
    if (const char* picture = std::getenv("HIGH_CONTRAST_PICTURE"))
        SavePicture(contrast, size, picture);

    Replace(slot, reinterpret_cast<void*>(systemParametersInfo));
    SetSysColors(static_cast<int>(std::size(elements)), elements, saved);
    delete frmSetup;
}

}  // namespace
