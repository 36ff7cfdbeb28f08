#pragma once

// Colours, fonts, cursors, pictures and the canvas that controls paint on. The platform's
// driver draws what a canvas is asked to; how form descriptions name these is graphicnames.h.

#include "sysutils.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

// An RGB value stored as 0x00BBGGRR, or a system colour (top byte 0xFF) standing for a role of
// the desktop's palette, which the platform's driver resolves.
enum class TColor : std::int32_t {};

inline constexpr TColor clBlack{0x000000};
inline constexpr TColor clMaroon{0x000080};
inline constexpr TColor clGreen{0x008000};
inline constexpr TColor clNavy{0x800000};
inline constexpr TColor clGray{0x808080};
inline constexpr TColor clRed{0x0000FF};
inline constexpr TColor clBlue{0xFF0000};
inline constexpr TColor clWhite{0xFFFFFF};
inline constexpr TColor clWindowText{static_cast<std::int32_t>(0xFF000008)};
inline constexpr TColor clWindow{static_cast<std::int32_t>(0xFF000005)};
inline constexpr TColor clBtnFace{static_cast<std::int32_t>(0xFF00000F)};
inline constexpr TColor clGrayText{static_cast<std::int32_t>(0xFF000011)};
inline constexpr TColor clBtnText{static_cast<std::int32_t>(0xFF000012)};
inline constexpr TColor clHotLight{static_cast<std::int32_t>(0xFF00001A)};

// The palette role of a system colour (5 window, 8 window text, 15 button face, 17 disabled
// text, 18 button text, 26 hot-tracked item: links), or -1 for an RGB colour.
int SystemColorIndex(TColor color);
inline int RedOf(TColor color) { return static_cast<int>(color) & 0xFF; }
inline int GreenOf(TColor color) { return (static_cast<int>(color) >> 8) & 0xFF; }
inline int BlueOf(TColor color) { return (static_cast<int>(color) >> 16) & 0xFF; }

// What a control shows in a colour: under high contrast, each becomes the desktop's colour for it.
enum class TColorRole { Background, Text, Link, ButtonText };

// The colour shown for `designed` in `role`: the designed one, or while the user asks for high
// contrast (as the platform tells the painting control) the desktop's: window, window text,
// hot-tracked item, button text. Pictures keep their colours.
TColor ShownColor(TColor designed, TColorRole role, bool highContrast);

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;

// The character set that picks a code page for 8-bit text, numbered as the system numbers it.
enum class TFontCharset : std::uint8_t {};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;  // negative: the characters' height in pixels; positive: the cell's height
    TColor Color = clWindowText;
    TFontStyles Style;
    TFontCharset Charset{1};  // the default character set

    // The characters' height in pixels that Height stands for.
    int PixelSize() const;
    bool operator==(const TFont&) const = default;
};

// Values as the desktop class libraries number their standard cursors.
enum class TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crIBeam = -4,
    crHourGlass = -11,
    crAppStart = -19,
    crHandPoint = -21,
};
using enum TCursor;

struct TPoint {
    int X = 0, Y = 0;
};

struct TSize {
    int cx = 0, cy = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    bool operator==(const TRect&) const = default;
};

inline TRect Bounds(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

// A device-independent bitmap, decoded from a .bmp file's bytes into rows of 0xAARRGGBB
// pixels, top row first.
class TBitmap {
public:
    // Throws EReadError when the bytes are not an uncompressed 24- or 32-bit bitmap. The pixels
    // are made from the bytes when first asked for: a form's pictures are read before its
    // window shows and painted after.
    void LoadFromBytes(std::span<const std::uint8_t> data);
    bool Empty() const { return width_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Every pixel opaque.
    const std::vector<std::uint32_t>& Pixels() const;
    // The colour of the bottom-left pixel, 0x00RRGGBB: a transparent picture leaves it unpainted.
    std::uint32_t TransparentColor() const { return transparentColor_; }
    // The pixels with every one of the transparent colour fully transparent (0).
    const std::vector<std::uint32_t>& MaskedPixels() const;
    // Different for every picture loaded, so that a driver can keep what it made of one.
    std::uint64_t CacheKey() const { return cacheKey_; }

private:
    // The colour, 0x00RRGGBB, of the pixel at x in row y counted from the top.
    std::uint32_t ColourAt(int x, int y) const;
    std::vector<std::uint32_t> Decoded(bool masked) const;

    std::uint64_t cacheKey_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rows_;  // as the file stores them
    std::size_t stride_ = 0, bytesPerPixel_ = 0;
    bool topDown_ = false;
    std::uint32_t transparentColor_ = 0;
    mutable std::optional<std::vector<std::uint32_t>> pixels_, masked_;
};

// The premultiplied 0xAARRGGBB pixels of a `width` x `height` picture at another size, smoothly:
// each pixel of the result averages the pixels it covers when shrinking, and blends the two
// nearest along each axis when enlarging. For canvases that scale pictures themselves.
std::vector<std::uint32_t> ScaleSmoothly(const std::vector<std::uint32_t>& pixels, int width, int height, TSize to);

// A surface to paint on, in the form's units (pixels at 96 per inch); the platform's driver
// scales them to the screen. Text goes in Font, in Font's colour.
class TCanvas {
public:
    virtual ~TCanvas() = default;
    TFont Font;

    virtual void FillRect(const TRect& rect, TColor color) = 0;
    // The size of `text` on one line, or word-wrapped within `wrapWidth` when it is above 0.
    virtual TSize TextExtent(const std::string& text, int wrapWidth = 0) = 0;
    // `text` from the rectangle's top-left corner, cut off at its edges.
    virtual void TextRect(const TRect& rect, const std::string& text, bool wordWrap) = 0;
    // The bitmap stretched to `rect`; a transparent one leaves its transparent colour unpainted.
    virtual void StretchDraw(const TRect& rect, const TBitmap& bitmap, bool transparent) = 0;
    // Painting outside `rect` is dropped until the next call.
    virtual void SetClipRect(const TRect& rect) = 0;
};
