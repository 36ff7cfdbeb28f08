// The window that carries the notice's task bar button: where it stands, and what its previews
// show.

#include "driverfixture.h"
#include "taskbar.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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

}  // namespace
