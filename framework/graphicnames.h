#pragma once

// How form descriptions name colours, font styles, character sets and cursors.

#include "classes.h"
#include "graphics.h"

template <>
struct ValueConverter<TColor> {
    static TColor From(const Value& v);  // an identifier such as clNavy, or an integer
};

template <>
struct EnumNames<TFontStyle> {
    static constexpr EnumEntry<TFontStyle> table[] = {
        {"fsBold", TFontStyle::fsBold},
        {"fsItalic", TFontStyle::fsItalic},
        {"fsUnderline", TFontStyle::fsUnderline},
        {"fsStrikeOut", TFontStyle::fsStrikeOut},
    };
};

template <>
struct ValueConverter<TFontCharset> {
    static TFontCharset From(const Value& v);  // a name such as ANSI_CHARSET, or an integer
};

template <>
struct EnumNames<TCursor> {
    static constexpr EnumEntry<TCursor> table[] = {
        {"crDefault", crDefault},     {"crArrow", crArrow},       {"crIBeam", crIBeam},
        {"crHourGlass", crHourGlass}, {"crAppStart", crAppStart}, {"crHandPoint", crHandPoint},
    };
};
