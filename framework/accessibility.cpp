/*
 * Sorts the parts by top edge, cuts the sorted list into lines, then sorts each line by left edge;
 * both sorts are stable, so ties keep their given order.
 */
#include "accessibility.h"

#include <algorithm>

std::vector<std::vector<AccessiblePart>> ReadingLines(std::vector<AccessiblePart> parts)
{
    std::ranges::stable_sort(parts, {}, [](const AccessiblePart& part) { return part.bounds.Top; });
    std::vector<std::vector<AccessiblePart>> lines;
    for (AccessiblePart& part : parts) {
        // With a first part from 10 to 30 the middle is 20: a top of 19 joins the line, a top of
        // 20 starts the next.
        if (lines.empty() ||
            part.bounds.Top >= (lines.back().front().bounds.Top + lines.back().front().bounds.Bottom) / 2)
            lines.emplace_back();
        lines.back().push_back(std::move(part));
    }
    for (std::vector<AccessiblePart>& line : lines)
        std::ranges::stable_sort(line, {}, [](const AccessiblePart& part) { return part.bounds.Left; });
    return lines;
}
