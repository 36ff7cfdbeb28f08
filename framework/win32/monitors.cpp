#include "monitors.h"

#include "density.h"
#include "platform.h"

#include <algorithm>
#include <string_view>

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, RECT*, LPARAM found)
{
    reinterpret_cast<std::vector<HMONITOR>*>(found)->push_back(monitor);
    return TRUE;
}

// The shell's desktop (its window, or the window behind the icons: Progman, WorkerW), which is in
// front after a double click on a desktop icon and says nothing of the monitor the user works on.
bool IsDesktop(HWND window)
{
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    return window == GetShellWindow() || std::wstring_view(name) == L"Progman" || std::wstring_view(name) == L"WorkerW";
}

TRect ToTRect(const RECT& r)
{
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

}  // namespace

OpeningMonitor MonitorToOpenOn(HWND window)
{
    std::vector<HMONITOR> handles;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&handles));
    if (handles.empty())
        handles.push_back(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    struct Monitor {
        HMONITOR handle;
        MONITORINFO info;
    };
    std::vector<Monitor> monitors;
    for (HMONITOR handle : handles) {
        Monitor monitor{handle, {}};
        monitor.info.cbSize = sizeof monitor.info;
        GetMonitorInfoW(handle, &monitor.info);
        monitors.push_back(monitor);
    }
    // The primary monitor first, where neither the active window nor the pointer decides.
    std::ranges::stable_partition(monitors,
                                  [](const Monitor& m) { return (m.info.dwFlags & MONITORINFOF_PRIMARY) != 0; });
    std::vector<TRect> areas;
    for (const Monitor& monitor : monitors)
        areas.push_back(ToTRect(monitor.info.rcMonitor));
    std::optional<TRect> active;
    DWORD process = 0;
    if (HWND foreground = GetForegroundWindow(); foreground && !IsDesktop(foreground) &&
                                                 GetWindowThreadProcessId(foreground, &process) &&
                                                 process != GetCurrentProcessId() && IsWindowVisible(foreground)) {
        RECT r{};
        if (GetWindowRect(foreground, &r))
            active = ToTRect(r);
    }
    POINT pointer{};
    GetCursorPos(&pointer);
    const Monitor& chosen =
        monitors[ChooseMonitor(areas, active, {static_cast<int>(pointer.x), static_cast<int>(pointer.y)})];
    // On the monitor it was made on, the window has that monitor's density already.
    const bool madeThere = chosen.handle == MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    return {chosen.info.rcWork, madeThere ? WindowDpi(window) : MonitorDpi(chosen.handle)};
}
