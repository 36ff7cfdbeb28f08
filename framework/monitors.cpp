// The monitor a new window opens on: the drivers give the monitors, the active window and the
// pointer; the choice is made here, once for every platform.

#include "platform.h"

#include <algorithm>

namespace {

long OverlapArea(const TRect& a, const TRect& b)
{
    const long width = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long height = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return width > 0 && height > 0 ? width * height : 0;
}

// A window that covers more than one monitor whole, as a desktop spanning them does, tells
// nothing of where the user works.
bool CoversSeveral(const std::vector<TRect>& monitors, const TRect& window)
{
    return std::ranges::count_if(monitors, [&](const TRect& m) { return OverlapArea(m, window) == long{m.Width()} * m.Height(); }) > 1;
}

}  // namespace

std::size_t ChooseMonitor(const std::vector<TRect>& monitors, const std::optional<TRect>& activeWindow, TPoint pointer)
{
    if (activeWindow && !CoversSeveral(monitors, *activeWindow)) {
        const auto most = std::ranges::max_element(monitors, {}, [&](const TRect& m) { return OverlapArea(m, *activeWindow); });
        if (most != monitors.end() && OverlapArea(*most, *activeWindow) > 0)
            return static_cast<std::size_t>(most - monitors.begin());
    }
    const auto under = std::ranges::find_if(monitors, [&](const TRect& m) { return m.Contains(pointer); });
    return under != monitors.end() ? static_cast<std::size_t>(under - monitors.begin()) : 0;
}
