#include "density.h"

#include "systemlibrary.h"

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
}

// Functions of newer Windows than the oldest the program runs on (Vista) are looked up.
int MonitorDpi(HMONITOR monitor)
{
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = SystemFunction<GetDpi>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && y > 0)
        return static_cast<int>(y);
    return ScreenDpi();
}

// Windows 10 1607 and later tell a window's own density, without shcore.dll; before, its
// monitor's is looked up.
int WindowDpi(HWND hwnd)
{
    static const auto getDpiForWindow = SystemFunction<UINT(WINAPI*)(HWND)>(L"user32.dll", "GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(hwnd) : 0;
    return dpi ? static_cast<int>(dpi) : MonitorDpi(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
}

void AdjustForDpi(RECT& r, DWORD style, DWORD extended, int dpi)
{
    static const auto adjust =
        SystemFunction<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&r, style, FALSE, extended, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&r, style, FALSE, extended);
}
