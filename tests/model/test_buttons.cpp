// Picture buttons: where the glyph and the caption go on the face.

#include "buttons.h"

#include <gtest/gtest.h>

namespace {

TEST(GlyphPlacement, FollowsTheLayoutMarginAndPress)
{
    const TSize face{100, 40}, glyph{20, 10}, caption{30, 12};
    const struct {
        TButtonLayout layout;
        int margin;
        bool down;
        TRect glyph, caption;
    } cases[] = {
        // Centred: 20 + 4 + 30 = 54 across 100 starts at 23.
        {blGlyphLeft, -1, false, Bounds(23, 15, 20, 10), Bounds(47, 14, 30, 12)},
        {blGlyphRight, -1, false, Bounds(57, 15, 20, 10), Bounds(23, 14, 30, 12)},
        {blGlyphLeft, 5, false, Bounds(5, 15, 20, 10), Bounds(29, 14, 30, 12)},
        {blGlyphRight, 5, false, Bounds(75, 15, 20, 10), Bounds(41, 14, 30, 12)},
        // 10 + 4 + 12 = 26 down 40 starts at 7.
        {blGlyphTop, -1, false, Bounds(40, 7, 20, 10), Bounds(35, 21, 30, 12)},
        {blGlyphTop, 0, false, Bounds(40, 0, 20, 10), Bounds(35, 14, 30, 12)},
        {blGlyphBottom, 0, false, Bounds(40, 30, 20, 10), Bounds(35, 14, 30, 12)},
        {blGlyphTop, 0, true, Bounds(41, 1, 20, 10), Bounds(36, 15, 30, 12)},
    };
    for (const auto& c : cases) {
        const GlyphPlacement placed = PlaceGlyph(face, glyph, caption, c.layout, c.margin, c.down);
        EXPECT_EQ(placed.glyph, c.glyph) << static_cast<int>(c.layout) << " margin " << c.margin;
        EXPECT_EQ(placed.caption, c.caption) << static_cast<int>(c.layout) << " margin " << c.margin;
    }
    // Without a caption the glyph alone is centred, with no spacing.
    EXPECT_EQ(PlaceGlyph(face, glyph, {}, blGlyphTop, -1, false).glyph, Bounds(40, 15, 20, 10));
}

}  // namespace
