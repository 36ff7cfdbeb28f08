// Colours under the Win32 driver: a change of the system's colours reaches the controls, high
// contrast gives the form the desktop's colours while its pictures keep theirs, and a disabled
// label is greyed.

#include "driverfixture.h"
#include "importslot.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Only top-level windows hear that the system's colours changed: the form tells its controls.
std::vector<std::wstring> toldOfColours;

LRESULT CALLBACK NoteColourChanges(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    wchar_t text[64] = {};
    if (code == HC_ACTION && message->message == WM_SYSCOLORCHANGE &&
        (GetWindowLongPtrW(message->hwnd, GWL_STYLE) & WS_CHILD) && GetWindowTextW(message->hwnd, text, 64))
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
    const StandIn highContrast("user32.dll", "SystemParametersInfoW", systemParametersInfo, &HighContrastOn);
    ASSERT_TRUE(highContrast);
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

    SetSysColors(static_cast<int>(std::size(elements)), elements, saved);
    delete frmSetup;
}

// A label disabled by its own Enabled shows its text in the system's colour for disabled text,
// and a change of Enabled repaints it.
TEST(Colours, ADisabledLabelIsGreyed)
{
    HWND form = OpenNotice();
    ASSERT_NE(form, nullptr);
    const SIZE size = ClientSize(form);
    const TControl* label = frmSetup->Label3;
    const auto shows = [&](std::uint32_t colour) {
        const std::vector<std::uint32_t> pixels = Shown(form, size);
        const TRect r = label->BoundsRect();
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (pixels[static_cast<std::size_t>(y * size.cx + x)] == colour)
                    return true;
        return false;
    };
    const COLORREF system = GetSysColor(COLOR_GRAYTEXT);
    const std::uint32_t navy = 0x000080,
                        grey = (GetRValue(system) << 16) | (GetGValue(system) << 8) | GetBValue(system);
    ASSERT_NE(grey, navy);
    EXPECT_TRUE(shows(navy)) << "enabled";
    ValidateRect(form, nullptr);
    frmSetup->Label3->SetEnabled(false);
    RECT pending{};
    EXPECT_TRUE(GetUpdateRect(form, &pending, FALSE)) << "painted anew when disabled";
    EXPECT_FALSE(shows(navy)) << "disabled";
    EXPECT_TRUE(shows(grey)) << "disabled";
    frmSetup->Label3->SetEnabled(true);
    EXPECT_TRUE(shows(navy)) << "enabled again";
    delete frmSetup;
}

}  // namespace
