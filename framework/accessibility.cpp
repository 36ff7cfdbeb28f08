#include "accessibility.h"

#include <algorithm>

std::vector<std::vector<AccessibleObject>> ReadingLines(std::vector<AccessibleObject> objects)
{
    std::ranges::stable_sort(objects, {}, [](const AccessibleObject& object) { return object.bounds.Top; });
    std::vector<std::vector<AccessibleObject>> lines;
    for (AccessibleObject& object : objects) {
        if (lines.empty() ||
            object.bounds.Top >= (lines.back().front().bounds.Top + lines.back().front().bounds.Bottom) / 2)
            lines.emplace_back();
        lines.back().push_back(std::move(object));
    }
    for (std::vector<AccessibleObject>& line : lines)
        std::ranges::stable_sort(line, {}, [](const AccessibleObject& object) { return object.bounds.Left; });
    return lines;
}

std::optional<std::size_t> TopmostAccessibleObject(const std::vector<AccessibleObject>& objects,
                                                   const std::function<bool(std::size_t index)>& contains)
{
    std::optional<std::size_t> topmost;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (contains(i) && (!topmost || objects[i].stacking > objects[*topmost].stacking))
            topmost = i;
    return topmost;
}
