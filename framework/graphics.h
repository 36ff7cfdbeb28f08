#pragma once

// Colours, fonts, cursors and pictures, as the form description names them.

#include "classes.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>

#include <cstdint>
#include <set>
#include <string>

// An RGB value stored as 0x00BBGGRR, or a system colour (top byte 0xFF) standing for a role of
// the desktop's palette.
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

QColor ColorToQColor(TColor color);

template <>
struct ValueConverter<TColor> {
    static TColor From(const Value& v);  // an identifier such as clNavy, or an integer
};

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;

template <>
struct EnumNames<TFontStyle> {
    static constexpr EnumEntry<TFontStyle> table[] = {
        {"fsBold", TFontStyle::fsBold},
        {"fsItalic", TFontStyle::fsItalic},
        {"fsUnderline", TFontStyle::fsUnderline},
        {"fsStrikeOut", TFontStyle::fsStrikeOut},
    };
};

// The character set picks a code page for 8-bit text on systems that need one; text here is
// Unicode throughout, so it is kept only as the description gives it.
enum class TFontCharset { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1 };

template <>
struct EnumNames<TFontCharset> {
    static constexpr EnumEntry<TFontCharset> table[] = {
        {"ANSI_CHARSET", TFontCharset::ANSI_CHARSET},
        {"DEFAULT_CHARSET", TFontCharset::DEFAULT_CHARSET},
    };
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;  // negative: the characters' height in pixels; positive: the cell's height
    TColor Color = clWindowText;
    TFontStyles Style;
    TFontCharset Charset = TFontCharset::DEFAULT_CHARSET;

    // The toolkit's font of that name; fontconfig supplies a substitute where it is missing.
    QFont ToQFont() const;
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

template <>
struct EnumNames<TCursor> {
    static constexpr EnumEntry<TCursor> table[] = {
        {"crDefault", crDefault},     {"crArrow", crArrow},       {"crIBeam", crIBeam},
        {"crHourGlass", crHourGlass}, {"crAppStart", crAppStart}, {"crHandPoint", crHandPoint},
    };
};

QCursor CursorToQCursor(TCursor cursor);  // crDefault: the arrow

// A device-independent bitmap, stored whole as a .bmp file's bytes.
class TBitmap {
public:
    // Throws EReadError when the bytes are not a bitmap.
    void LoadFromBytes(const Bytes& data);
    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& Image() const { return image_; }
    // The picture with every pixel of its bottom-left pixel's colour left out.
    const QImage& TransparentImage() const { return transparent_; }

private:
    QImage image_;
    QImage transparent_;
};
