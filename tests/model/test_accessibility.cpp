// The order in which screen readers meet a form's parts: the rule both drivers follow.

#include "accessibility.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds parts from a name and bounds, has ReadingLines group them, and flattens the result into
// one string. That lets one comparison check both where lines break and the order inside each
// line.
AccessiblePart Part(const char* name, TRect bounds)
{
    AccessiblePart part{};
    part.name = name;
    part.bounds = bounds;
    return part;
}

std::string Read(const std::vector<std::vector<AccessiblePart>>& lines)
{
    // The bar goes before each line, so {a, b} then {c} reads "|ab|c", and no lines at all read as
    // an empty string.
    std::string read;
    for (const std::vector<AccessiblePart>& line : lines) {
        read += '|';
        for (const AccessiblePart& part : line)
            read += part.name;
    }
    return read;
}

TEST(ReadingOrder, TopToBottomByLineEachLineLeftToRight)
{
    // Bounds are left, top, right, bottom. A part from 0 to 40 has its middle at 20: a top of 19
    // joins its line, 20 starts another.
    const struct {
        const char* name;
        std::vector<AccessiblePart> parts;
        const char* expected;  // the lines, each after a '|'
    } cases[] = {
        {"one line, given right to left", {Part("b", {100, 0, 150, 13}), Part("a", {0, 2, 90, 15})}, "|ab"},
        {"a taller part starts the line: a part beside it whose top is above its middle joins it",
         {Part("a", {0, 0, 50, 40}), Part("b", {60, 19, 120, 32})}, "|ab"},
        {"a part whose top is at the middle or below starts the next line",
         {Part("b", {60, 20, 120, 33}), Part("a", {0, 0, 50, 40})}, "|a|b"},
        {"the line's first part decides, not the last one added",
         {Part("a", {0, 0, 50, 13}), Part("b", {60, 5, 120, 40}), Part("c", {130, 7, 190, 20})}, "|ab|c"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(ReadingLines(c.parts)), c.expected) << c.name;
}

}  // namespace
