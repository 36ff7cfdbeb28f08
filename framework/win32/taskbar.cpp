#include "taskbar.h"

#include "systemlibrary.h"

#include <algorithm>

namespace {

// Of Windows 7 and later, which the headers for Vista leave out.
const UINT SendIconicThumbnail = 0x0323;       // WM_DWMSENDICONICTHUMBNAIL
const UINT SendIconicLivePreview = 0x0326;     // WM_DWMSENDICONICLIVEPREVIEWBITMAP
const DWORD ForceIconicRepresentation = 7;     // DWMWA_FORCE_ICONIC_REPRESENTATION
const DWORD HasIconicBitmap = 10;              // DWMWA_HAS_ICONIC_BITMAP

// dwmapi.dll is loaded when the task bar first has a button for the program.
template <class Function>
Function DwmFunction(const char* name)
{
    return SystemFunction<Function>(L"dwmapi.dll", name);
}

}  // namespace

void PlaceTaskBarWindow(HWND taskBarWindow, HWND form)
{
    RECT r{}, at{};
    GetWindowRect(form, &r);
    GetWindowRect(taskBarWindow, &at);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (at.left != middle.x || at.top != middle.y)  // a move is a round trip to the window system
        SetWindowPos(taskBarWindow, nullptr, middle.x, middle.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HBITMAP FormPicture(HWND form, SIZE limit)
{
    RECT r{};
    GetWindowRect(form, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0 || limit.cx <= 0 || limit.cy <= 0)
        return nullptr;
    const double scale = std::min({1.0, double(limit.cx) / width, double(limit.cy) / height});
    const int shownWidth = std::max(1, static_cast<int>(width * scale)), shownHeight = std::max(1, static_cast<int>(height * scale));

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), shownWidth, -shownHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture)
        return nullptr;
    HDC screen = GetDC(nullptr);
    HDC whole = CreateCompatibleDC(screen), shown = CreateCompatibleDC(screen);
    HBITMAP wholeBitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ wholeBefore = SelectObject(whole, wholeBitmap), shownBefore = SelectObject(shown, picture);
    PrintWindow(form, whole, 0);
    SetStretchBltMode(shown, HALFTONE);
    SetBrushOrgEx(shown, 0, 0, nullptr);
    StretchBlt(shown, 0, 0, shownWidth, shownHeight, whole, 0, 0, width, height, SRCCOPY);
    GdiFlush();
    // GDI leaves the alpha at nothing, which DWM would show as transparent.
    auto* pixel = static_cast<DWORD*>(bits);
    std::for_each(pixel, pixel + static_cast<std::size_t>(shownWidth) * shownHeight, [](DWORD& p) { p |= 0xFF000000; });
    SelectObject(shown, shownBefore);
    SelectObject(whole, wholeBefore);
    DeleteObject(wholeBitmap);
    DeleteDC(shown);
    DeleteDC(whole);
    ReleaseDC(nullptr, screen);
    return picture;
}

bool IsPreviewMessage(UINT message)
{
    static const UINT buttonCreated = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message == buttonCreated || message == SendIconicThumbnail || message == SendIconicLivePreview;
}

LRESULT AnswerPreview(HWND taskBarWindow, HWND form, UINT message, LPARAM lParam)
{
    if (message != SendIconicThumbnail && message != SendIconicLivePreview) {  // the button made
        if (const auto setAttribute = DwmFunction<HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD)>("DwmSetWindowAttribute")) {
            const BOOL yes = TRUE;
            setAttribute(taskBarWindow, ForceIconicRepresentation, &yes, sizeof yes);
            setAttribute(taskBarWindow, HasIconicBitmap, &yes, sizeof yes);
        }
        return 0;
    }
    if (!form)
        return 0;
    if (message == SendIconicThumbnail) {
        // At most as wide as the high word says and as high as the low word says.
        if (HBITMAP picture = FormPicture(form, {HIWORD(lParam), LOWORD(lParam)})) {
            if (const auto set = DwmFunction<HRESULT(WINAPI*)(HWND, HBITMAP, DWORD)>("DwmSetIconicThumbnail"))
                set(taskBarWindow, picture, 0);
            DeleteObject(picture);
        }
        return 0;
    }
    // Peek shows the form where it stands: its place from the task bar window's.
    RECT formPlace{}, taskBarPlace{};
    GetWindowRect(form, &formPlace);
    GetWindowRect(taskBarWindow, &taskBarPlace);
    POINT offset{formPlace.left - taskBarPlace.left, formPlace.top - taskBarPlace.top};
    if (HBITMAP picture = FormPicture(form, {formPlace.right - formPlace.left, formPlace.bottom - formPlace.top})) {
        if (const auto set = DwmFunction<HRESULT(WINAPI*)(HWND, HBITMAP, POINT*, DWORD)>("DwmSetIconicLivePreviewBitmap"))
            set(taskBarWindow, picture, &offset, 0);
        DeleteObject(picture);
    }
    return 0;
}
