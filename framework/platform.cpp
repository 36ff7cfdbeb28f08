// What the seam declares beside its interfaces, decided here once for every driver: which part
// of a form lies at a point, and which monitor a new window opens on. The drivers find what is
// where; the choice is the model's.

#include "platform.h"

#include <algorithm>

std::vector<AccessiblePart> WhileWindowTakesNoInput(std::vector<AccessiblePart> parts)
{
    for (AccessiblePart& part : parts)
        if (!part.window) {
            part.enabled = false;
            part.press = nullptr;
        }
    return parts;
}

std::optional<std::size_t> TopmostAccessiblePart(const std::vector<AccessiblePart>& parts,
                                                 const std::function<bool(std::size_t index)>& contains)
{
    std::optional<std::size_t> topmost;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (contains(i) && (!topmost || parts[i].stacking > parts[*topmost].stacking))
            topmost = i;
    return topmost;
}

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
    return std::ranges::count_if(
               monitors, [&](const TRect& m) { return OverlapArea(m, window) == long{m.Width()} * m.Height(); }) > 1;
}

}  // namespace

std::size_t ChooseMonitor(const std::vector<TRect>& monitors, const std::optional<TRect>& activeWindow, TPoint pointer)
{
    if (activeWindow && !CoversSeveral(monitors, *activeWindow)) {
        const auto most =
            std::ranges::max_element(monitors, {}, [&](const TRect& m) { return OverlapArea(m, *activeWindow); });
        if (most != monitors.end() && OverlapArea(*most, *activeWindow) > 0)
            return static_cast<std::size_t>(most - monitors.begin());
    }
    const auto under = std::ranges::find_if(monitors, [&](const TRect& m) { return m.Contains(pointer); });
    return under != monitors.end() ? static_cast<std::size_t>(under - monitors.begin()) : 0;
}
