// The window that carries the notice's task bar button: where it stands, and what its previews
// show.

#include "driverfixture.h"
#include "importslot.h"
#include "messages.h"
#include "taskbar.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The task bar's window stands in the middle of the notice, so that its button shows on the
// notice's monitor, and moves with it; its previews are pictures of the notice, which DWM
// (which would ask for them, and is not there under wine) gets when it asks.
bool AtTheMiddleOf(HWND taskBar, HWND form)
{
    RECT f{}, t{};
    GetWindowRect(form, &f);
    GetWindowRect(taskBar, &t);
    return t.left == (f.left + f.right) / 2 && t.top == (f.top + f.bottom) / 2 && t.right == t.left &&
        t.bottom == t.top;
}

// What DWM is given, as the test stands in for its functions where the driver looks them up
// (GetProcAddress): the window each call names, the picture's size, the preview's offset, the
// attributes set.
struct Given {
    HWND window = nullptr;
    SIZE picture{};
    POINT offset{};
};
Given thumbnail, livePreview;
std::vector<std::pair<HWND, DWORD>> attributesSet;
std::vector<HWND> invalidated;  // each window whose previews DWM was told are out of date

SIZE SizeOf(HBITMAP picture)
{
    BITMAP bitmap{};
    GetObjectW(picture, sizeof bitmap, &bitmap);
    return {bitmap.bmWidth, std::abs(bitmap.bmHeight)};
}

HRESULT WINAPI SetIconicThumbnail(HWND window, HBITMAP picture, DWORD)
{
    thumbnail = {window, SizeOf(picture), {}};
    return S_OK;
}

HRESULT WINAPI SetIconicLivePreviewBitmap(HWND window, HBITMAP picture, POINT* offset, DWORD)
{
    livePreview = {window, SizeOf(picture), offset ? *offset : POINT{-1, -1}};
    return S_OK;
}

HRESULT WINAPI SetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD)
{
    if (*static_cast<const BOOL*>(value))
        attributesSet.emplace_back(window, attribute);
    return S_OK;
}

// Each time the program asks the system for a library by name.
int dwmapiLoads = 0;
using LoadLibraryExFunction = HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD);
LoadLibraryExFunction loadLibraryEx = nullptr;

HMODULE WINAPI CountedLoadLibraryEx(LPCWSTR name, HANDLE file, DWORD flags)
{
    if (std::wstring(name).ends_with(L"dwmapi.dll"))
        ++dwmapiLoads;
    return loadLibraryEx(name, file, flags);
}

HRESULT WINAPI InvalidateIconicBitmaps(HWND window)
{
    invalidated.push_back(window);
    return S_OK;
}

using GetProcAddressFunction = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressFunction getProcAddress = nullptr;

FARPROC WINAPI StandInForDwm(HMODULE module, LPCSTR name)
{
    const auto function = [](auto* standIn) { return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(standIn)); };
    const std::pair<const char*, FARPROC> standIns[] = {
        {"DwmSetIconicThumbnail", function(&SetIconicThumbnail)},
        {"DwmSetIconicLivePreviewBitmap", function(&SetIconicLivePreviewBitmap)},
        {"DwmSetWindowAttribute", function(&SetWindowAttribute)},
        {"DwmInvalidateIconicBitmaps", function(&InvalidateIconicBitmaps)},
    };
    if (HIWORD(reinterpret_cast<ULONG_PTR>(name)))  // a name, not an ordinal
        for (const auto& [named, standIn] : standIns)
            if (std::strcmp(name, named) == 0)
                return standIn;
    return getProcAddress(module, name);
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

    // DWM's requests, as Windows sends them, answered with snapshots of the notice.
    {
        const StandIn dwm("kernel32.dll", "GetProcAddress", getProcAddress, &StandInForDwm);
        const StandIn loads("kernel32.dll", "LoadLibraryExW", loadLibraryEx, &CountedLoadLibraryEx);
        ASSERT_TRUE(dwm && loads);
        EXPECT_EQ(SendMessageW(taskBar, RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0), 0);
        for (int i = 0; i < 3; ++i)
            SendMessageW(taskBar, WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(100, 200));
        EXPECT_EQ(SendMessageW(taskBar, WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(100, 200)),
                  0);  // 200 wide, 100 high at most
        EXPECT_EQ(SendMessageW(taskBar, WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0), 0);
        // The previews go out of date with the form's look: its colours, visual style or density.
        invalidated.clear();
        SendMessageW(form, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        SendMessageW(form, WM_THEMECHANGED, 0, 0);
        SendMessageW(form, WM_SYSCOLORCHANGE, 0, 0);
        RECT at{};
        GetWindowRect(form, &at);
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&at));
        EXPECT_EQ(invalidated, std::vector<HWND>(4, taskBar)) << "DWM told each time to ask for new previews";
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&at));
    }
    EXPECT_LE(dwmapiLoads, 1) << "dwmapi loaded once, however often DWM asks";
    RECT place{}, taskBarPlace{};
    GetWindowRect(form, &place);
    GetWindowRect(taskBar, &taskBarPlace);
    const SIZE formSize{place.right - place.left, place.bottom - place.top};
    EXPECT_EQ(attributesSet, (std::vector<std::pair<HWND, DWORD>>{{taskBar, 7}, {taskBar, 10}}))
        << "DWM is told that the program gives the pictures (forced iconic representation, an iconic bitmap)";
    EXPECT_EQ(thumbnail.window, taskBar);
    EXPECT_EQ(thumbnail.picture.cy, 100) << "the notice is wider than high: the height fills the limit";
    EXPECT_LE(thumbnail.picture.cx, 200);
    EXPECT_LE(std::abs(thumbnail.picture.cx - MulDiv(100, formSize.cx, formSize.cy)), 1) << "proportions kept";
    EXPECT_EQ(livePreview.window, taskBar);
    EXPECT_EQ(livePreview.picture, formSize) << "Peek shows the notice at its size";
    EXPECT_EQ(livePreview.offset.x, place.left - taskBarPlace.left) << "and where it stands";
    EXPECT_EQ(livePreview.offset.y, place.top - taskBarPlace.top);

    HBITMAP picture = FormSnapshot(form, {200, 100});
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

}  // namespace
