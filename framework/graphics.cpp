/*
 * Reads .bmp files into pixels, scales pixels, and works out the colours and font heights to show.
 * LoadFromBytes checks a file, copies its raw rows and drops what was decoded of the picture
 * before; Pixels and MaskedPixels then decode on the first call and keep the result, so these
 * const calls do change the object. ScaleSmoothly takes such pixels and weighs them with the
 * shares that Taps gives for each axis.
 */
#include "graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Little-endian fields of a bitmap file, read within its bounds.
class BitmapBytes {
public:
    explicit BitmapBytes(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint32_t U32(std::size_t at) const { return U16(at) | (std::uint32_t{U16(at + 2)} << 16); }
    std::uint16_t U16(std::size_t at) const
    {
        Need(at, 2);
        return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8));
    }
    void Need(std::size_t at, std::size_t count) const
    {
        // Written as a subtraction because at + count could wrap round and pass; the first test
        // keeps the subtraction from going below zero.
        if (at > data_.size() || count > data_.size() - at)
            throw EReadError("the bitmap is cut short");
    }
    const std::uint8_t* At(std::size_t at) const { return data_.data() + at; }

private:
    std::span<const std::uint8_t> data_;
};

}  // namespace

int SystemColorIndex(TColor color)
{
    const auto value = static_cast<std::uint32_t>(color);
    // clWindow, 0xFF000005, gives 5; clNavy, 0x00800000, has a top byte of 0 and gives -1.
    return (value & 0xFF000000u) == 0xFF000000u ? static_cast<int>(value & 0xFF) : -1;
}

TColor ShownColor(TColor designed, TColorRole role, bool highContrast)
{
    if (!highContrast)
        return designed;
    switch (role) {
    case TColorRole::Background: return clWindow;
    case TColorRole::Text: return clWindowText;
    case TColorRole::Link: return clHotLight;
    case TColorRole::ButtonText: return clBtnText;
    }
    return designed;
}

// A Height of -11 gives 11 and 20 gives 16; 0 and 1 would come to 0 and are raised to 1.
int TFont::PixelSize() const
{
    // The cell height of a positive Height holds some leading above the characters.
    return Height < 0 ? -Height : std::max(1, Height * 4 / 5);
}

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> data)
{
    // Every check comes before the first member is set, so a file refused here leaves the earlier
    // picture in place.
    const BitmapBytes bytes(data);
    if (data.size() < 2 || data[0] != 'B' || data[1] != 'M')
        throw EReadError("expected a bitmap (.bmp) picture");
    const std::uint32_t pixelsAt = bytes.U32(10);
    const std::uint32_t headerSize = bytes.U32(14);
    if (headerSize < 40)
        throw EReadError("the bitmap's header is of an unsupported kind");
    const auto width = static_cast<std::int32_t>(bytes.U32(18));
    const auto height = static_cast<std::int32_t>(bytes.U32(22));
    const std::uint16_t bits = bytes.U16(28);
    const std::uint32_t compression = bytes.U32(30);
    if ((bits != 24 && bits != 32) || compression != 0)
        throw EReadError("the bitmap is not an uncompressed 24- or 32-bit one");
    // A negative height stores the top row first.
    const bool topDown = height < 0;
    // Widened before the sign is turned, as the lowest 32-bit value has no positive counterpart in
    // 32 bits.
    const std::int64_t rows = topDown ? -std::int64_t{height} : height;
    // A width of 0 must not pass: Empty() takes it to mean that nothing is loaded.
    if (width <= 0 || rows <= 0 || width > 32768 || rows > 32768)
        throw EReadError("the bitmap's size is out of range");
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and are stored in
    // 12.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) & ~std::size_t{3};
    // Has to come before subspan below, which does not check its range.
    bytes.Need(pixelsAt, stride * static_cast<std::size_t>(rows));

    width_ = width;
    height_ = static_cast<int>(rows);
    const auto rowBytes = data.subspan(pixelsAt, stride * static_cast<std::size_t>(rows));
    rows_.assign(rowBytes.begin(), rowBytes.end());
    stride_ = stride;
    bytesPerPixel_ = bits / 8;
    topDown_ = topDown;
    // These were decoded from the previous picture's rows.
    pixels_.reset();
    masked_.reset();
    // ColourAt reads the rows, stride, pixel size, height and direction, so all of them must be
    // set by now.
    transparentColor_ = ColourAt(0, height_ - 1);
    // One counter for all bitmaps, counted up before use, so 0 remains the key of a bitmap never
    // loaded. A copy keeps the key along with the same picture.
    static std::uint64_t loaded = 0;
    cacheKey_ = ++loaded;
}

std::uint32_t TBitmap::ColourAt(int x, int y) const
{
    // In a bottom-up file 10 rows high, y = 0 is stored row 9.
    const std::size_t row = static_cast<std::size_t>(topDown_ ? y : height_ - 1 - y);
    const std::uint8_t* pixel = &rows_[stride_ * row + bytesPerPixel_ * static_cast<std::size_t>(x)];
    // The file stores blue, green, red; the fourth byte of a 32-bit pixel is ignored.
    return (std::uint32_t{pixel[2]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[0];
}

std::vector<std::uint32_t> TBitmap::Decoded(bool masked) const
{
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t colour = ColourAt(x, y);
            // Compared before the opaque alpha is added, since transparentColor_ has a top byte of
            // 0.
            pixels.push_back(masked && colour == transparentColor_ ? 0u : 0xFF000000u | colour);
        }
    return pixels;
}

const std::vector<std::uint32_t>& TBitmap::Pixels() const
{
    // The reference returned holds until the next load or the bitmap's end.
    if (!pixels_)
        pixels_ = Decoded(false);
    return *pixels_;
}

const std::vector<std::uint32_t>& TBitmap::MaskedPixels() const
{
    if (!masked_)
        masked_ = Decoded(true);
    return *masked_;
}

namespace {

// How one line of `from` pixels makes each of `to` pixels: the pixels it averages over when
// shrinking, the two nearest blended when enlarging, with weights that add up to 1.
std::vector<std::vector<std::pair<int, float>>> Taps(int from, int to)
{
    std::vector<std::vector<std::pair<int, float>>> taps(static_cast<std::size_t>(to));
    const float ratio = static_cast<float>(from) / static_cast<float>(to);
    for (int d = 0; d < to; ++d) {
        auto& tap = taps[static_cast<std::size_t>(d)];
        if (ratio > 1) {
            const float begin = d * ratio, end = begin + ratio;
            // From 3 pixels to 2 the ratio is 1.5: the first result takes pixel 0 by 1/1.5 and
            // pixel 1 by 0.5/1.5. Rounding may carry `end` past the line, hence the test against
            // `from`.
            for (int s = static_cast<int>(begin); s < from && s < end; ++s)
                tap.emplace_back(s, (std::min(end, s + 1.0f) - std::max(begin, static_cast<float>(s))) / ratio);
        } else {
            // Pixel centres are lined up: from 2 to 4, result 1 lies at 0.25 and takes 0.75 of
            // pixel 0 and 0.25 of pixel 1. The clamp holds the outer results on the edge pixels;
            // at the last one `next` is 0, so s + 1 stays within the line.
            const float at = std::clamp((d + 0.5f) * ratio - 0.5f, 0.0f, static_cast<float>(from - 1));
            const int s = static_cast<int>(at);
            const float next = at - static_cast<float>(s);
            tap.emplace_back(s, 1 - next);
            if (next > 0)
                tap.emplace_back(s + 1, next);
        }
    }
    return taps;
}

}  // namespace

std::vector<std::uint32_t> ScaleSmoothly(const std::vector<std::uint32_t>& pixels, int width, int height, TSize to)
{
    const auto across = Taps(width, to.cx), down = Taps(height, to.cy);
    // Channels can be averaged separately, alpha included, because the colours are premultiplied;
    // opaque pixels and fully transparent zeros already are.
    const auto channel = [](std::uint32_t pixel, int c) { return static_cast<float>((pixel >> (8 * c)) & 0xFF); };
    // Across first, then down; each row's sums across are made where a pixel of the result needs
    // them, not kept for the whole picture (which, for a picture shrunk in height, is most of
    // the memory that the scaling would touch).
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(to.cx) * static_cast<std::size_t>(to.cy));
    for (int y = 0; y < to.cy; ++y)
        for (int x = 0; x < to.cx; ++x) {
            std::array<float, 4> sum{};
            for (const auto& [s, weight] : down[static_cast<std::size_t>(y)]) {
                const std::uint32_t* line = &pixels[static_cast<std::size_t>(s) * static_cast<std::size_t>(width)];
                std::array<float, 4> row{};
                for (const auto& [t, rowWeight] : across[static_cast<std::size_t>(x)])
                    for (int c = 0; c < 4; ++c)
                        row[static_cast<std::size_t>(c)] += rowWeight * channel(line[t], c);
                for (int c = 0; c < 4; ++c)
                    sum[static_cast<std::size_t>(c)] += weight * row[static_cast<std::size_t>(c)];
            }
            std::uint32_t pixel = 0;
            // Clamped because a sum slightly off through rounding must not spill into the next
            // channel's bits.
            for (int c = 0; c < 4; ++c)
                pixel |= static_cast<std::uint32_t>(std::clamp(std::lround(sum[static_cast<std::size_t>(c)]), 0L, 255L))
                    << (8 * c);
            scaled[static_cast<std::size_t>(y * to.cx + x)] = pixel;
        }
    return scaled;
}
