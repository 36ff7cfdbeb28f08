// Bitmaps: decoded, and scaled smoothly.

#include "formstream.h"
#include "graphics.h"

#include <gtest/gtest.h>

namespace {

// A bitmap file of `bits` per pixel; rows as given (bottom row first unless the height is
// negative), each pixel 0xRRGGBB.
Bytes BitmapFile(int width, int height, int bits, const std::vector<std::uint32_t>& pixels,
                 std::uint32_t compression = 0)
{
    const int rows = height < 0 ? -height : height;
    const int stride = (width * bits / 8 + 3) & ~3;
    Bytes file(54 + static_cast<std::size_t>(stride * rows));
    const auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, static_cast<std::uint32_t>(bits), 2);
    put(30, compression, 4);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            put(54 + static_cast<std::size_t>(y * stride + x * bits / 8),
                pixels[static_cast<std::size_t>(y * width + x)], 3);
    return file;
}

TEST(Bitmap, RowsComeTopFirstAndTheBottomLeftColourIsTransparent)
{
    // Stored bottom row first: red, white / green, blue; three pixels a row leave padding.
    TBitmap bitmap;
    bitmap.LoadFromBytes(BitmapFile(3, 2, 24, {0xFF0000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x00FF00}));
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Pixels(), (std::vector<std::uint32_t>{0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF,
                                                           0xFFFF0000}));
    EXPECT_EQ(bitmap.TransparentColor(), 0xFF0000u);
    EXPECT_EQ(bitmap.MaskedPixels(),
              (std::vector<std::uint32_t>{0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0, 0xFFFFFFFF, 0}));

    TBitmap topDown;
    topDown.LoadFromBytes(BitmapFile(1, -2, 32, {0x123456, 0xABCDEF}));
    EXPECT_EQ(topDown.Pixels(), (std::vector<std::uint32_t>{0xFF123456, 0xFFABCDEF}));
    EXPECT_EQ(topDown.TransparentColor(), 0xABCDEFu);

    // The pixels are made when first asked for: a picture loaded anew shows the new ones.
    const std::uint64_t firstKey = topDown.CacheKey();
    topDown.LoadFromBytes(BitmapFile(1, 1, 24, {0x0000FF}));
    EXPECT_EQ(topDown.Pixels(), (std::vector<std::uint32_t>{0xFF0000FF}));
    EXPECT_EQ(topDown.MaskedPixels(), (std::vector<std::uint32_t>{0}));
    EXPECT_NE(topDown.CacheKey(), firstKey);
}

TEST(Bitmap, WhatIsNotAnUncompressedBitmapIsAReadError)
{
    const Bytes good = BitmapFile(2, 2, 24, {1, 2, 3, 4});
    Bytes cut(good.begin(), good.end() - 1);
    Bytes notBitmap = good;
    notBitmap[0] = 'X';
    Bytes hugeWidth = good;
    hugeWidth[21] = 0x7F;
    const Bytes cases[] = {{}, notBitmap, cut, Bytes(good.begin(), good.begin() + 20), hugeWidth,
                           BitmapFile(2, 2, 8, {1, 2, 3, 4}), BitmapFile(2, 2, 24, {1, 2, 3, 4}, 1),
                           BitmapFile(0, 2, 24, {})};
    for (const Bytes& data : cases) {
        TBitmap bitmap;
        EXPECT_THROW(bitmap.LoadFromBytes(data), EReadError) << data.size() << " bytes";
        EXPECT_TRUE(bitmap.Empty());
    }
}

TEST(ScaleSmoothly, KeepsFlatColoursAndBlendsEdges)
{
    const std::uint32_t white = 0xFFFFFFFF, black = 0xFF000000, clear = 0;
    // A 2x1 picture, white then black, to 4x1: the ends keep their colours, the middle blends.
    EXPECT_EQ(ScaleSmoothly({white, black}, 2, 1, {4, 1}),
              (std::vector<std::uint32_t>{white, 0xFFBFBFBF, 0xFF404040, black}));
    // Halved: each pixel the mean of the two it covers, transparency included (premultiplied).
    EXPECT_EQ(ScaleSmoothly({white, black, white, clear}, 4, 1, {2, 1}),
              (std::vector<std::uint32_t>{0xFF808080, 0x80808080}));
    // One colour stays that colour at every size, fractional ones included.
    for (const TSize size : {TSize{3, 5}, TSize{7, 2}, TSize{1, 1}}) {
        const std::vector<std::uint32_t> scaled =
            ScaleSmoothly(std::vector<std::uint32_t>(4 * 4, 0xFF2060A0), 4, 4, size);
        EXPECT_EQ(scaled, std::vector<std::uint32_t>(static_cast<std::size_t>(size.cx * size.cy), 0xFF2060A0))
            << size.cx << "x" << size.cy;
    }
}

}  // namespace
