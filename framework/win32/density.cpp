#include "density.h"

#include "systemlibrary.h"

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
}

int WindowDpi(HWND hwnd)
{
    // Functions of newer Windows than the oldest the program runs on (Vista) are looked up.
    static const auto getDpiForWindow = SystemFunction<UINT(WINAPI*)(HWND)>(L"user32.dll", "GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(hwnd) : 0;
    return dpi ? static_cast<int>(dpi) : ScreenDpi();
}

void AdjustForDpi(RECT& r, DWORD style, DWORD extended, int dpi)
{
    static const auto adjust =
        SystemFunction<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&r, style, FALSE, extended, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&r, style, FALSE, extended);
}
