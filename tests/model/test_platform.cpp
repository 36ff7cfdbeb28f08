// What the seam decides once for every driver: which part of a form lies at a point, and which
// monitor a new window opens on.

#include "platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks two choices by geometry alone, with no window or driver behind them:
// TopmostAccessiblePart picks one of several overlapping parts, and ChooseMonitor picks an index
// from a list of monitor rectangles. Part builds the few fields the first test needs. The second
// test is a table whose rows give the monitors, an optional active window and the pointer, with
// the index expected back.
AccessiblePart Part(const char* name, TRect bounds, int stacking)
{
    AccessiblePart part{};
    part.name = name;
    part.bounds = bounds;
    part.stacking = stacking;
    return part;
}

TEST(AccessibleParts, TheTopmostPartAtAPointIsTheOneDrawnLast)
{
    // A button's window (drawn above all) over a text read after it, and two overlapping texts.
    const std::vector<AccessiblePart> parts = {
        Part("button", {0, 0, 100, 40}, 10),
        Part("text under the button", {0, 30, 100, 50}, 1),
        Part("text drawn first", {200, 0, 300, 13}, 2),
        Part("text drawn second", {290, 0, 400, 13}, 3),
    };
    const auto at = [&](TPoint point) -> std::string {
        // The hit test is passed as a predicate on the index; an empty result means that it
        // accepted no part.
        const auto found = TopmostAccessiblePart(parts, [&](std::size_t i) { return parts[i].bounds.Contains(point); });
        return found ? parts[*found].name : "nothing";
    };
    // At (50, 35) the button and the text both match, since they share y 30 to 40; stacking 10
    // beats 1 although the button comes first in the list.
    EXPECT_EQ(at({50, 35}), "button");
    EXPECT_EQ(at({50, 45}), "text under the button");
    EXPECT_EQ(at({295, 5}), "text drawn second");
    EXPECT_EQ(at({250, 5}), "text drawn first");
    EXPECT_EQ(at({150, 5}), "nothing");
}

TEST(Monitors, TheActiveWindowsElseThePointersElseThePrimary)
{
    const TRect primary{0, 0, 1920, 1080}, right{1920, 0, 3840, 1080}, left{-1280, 0, 0, 1024};
    // A window across two monitors goes by the larger share: 1500 to 2000 has 420 of its 500
    // columns on the primary, while 1800 to 2500 has only 120 of 700 there.
    const struct {
        const char* name;
        std::vector<TRect> monitors;
        std::optional<TRect> active;
        TPoint pointer;
        // An index into monitors; the primary stands first in each row, so 0 is also the fallback.
        std::size_t expected;
    } cases[] = {
        {"active window on the second", {primary, right}, TRect{2000, 100, 2600, 500}, {10, 10}, 1},
        {"active window across both, mostly on the first",
         {primary, right},
         TRect{1500, 100, 2000, 500},
         {2500, 10},
         0},
        {"active window across both, mostly on the second", {primary, right}, TRect{1800, 100, 2500, 500}, {10, 10}, 1},
        {"no active window, the pointer on the second", {primary, right}, std::nullopt, {3000, 500}, 1},
        {"no active window, the pointer on one left of the primary", {primary, left}, std::nullopt, {-5, 500}, 1},
        {"an active window off every monitor: the pointer's",
         {primary, right},
         TRect{-900, -900, -800, -800},
         {2000, 5},
         1},
        {"neither on any monitor: the primary", {primary, right}, std::nullopt, {-50, -50}, 0},
        {"one monitor", {primary}, TRect{100, 100, 300, 300}, {5000, 5000}, 0},
        {"a desktop window over both monitors: the pointer's",
         {primary, right},
         TRect{0, 0, 3840, 1080},
         {2500, 10},
         1},
        {"a desktop window over all three: the pointer's",
         {primary, right, left},
         TRect{-1280, 0, 3840, 1080},
         {-5, 500},
         2},
        {"a window over all of one monitor only: that one", {primary, right}, TRect{1920, 0, 3840, 1080}, {10, 10}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseMonitor(c.monitors, c.active, c.pointer), c.expected) << c.name;
}

}  // namespace
