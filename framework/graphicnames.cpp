/*
 * Turns a form description's value into a colour or a character set: an integer is taken as the
 * number itself, anything else is looked up by EnumFromValue in the tables here.
 */
#include "graphicnames.h"

namespace {

const EnumEntry<TColor> ColorNames[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},   {"clNavy", clNavy},
    {"clGray", clGray},   {"clRed", clRed},       {"clBlue", clBlue},     {"clWhite", clWhite},
    {"clWindowText", clWindowText}, {"clWindow", clWindow}, {"clBtnFace", clBtnFace},
};

const EnumEntry<TFontCharset> CharsetNames[] = {
    {"ANSI_CHARSET", TFontCharset{0}},
    {"DEFAULT_CHARSET", TFontCharset{1}},
    {"SYMBOL_CHARSET", TFontCharset{2}},
};

}  // namespace

TColor ValueConverter<TColor>::From(const Value& v)
{
    // Negative integers are system colours: -16777211 is 0xFF000005, clWindow.
    if (v.kind == ValueKind::Integer)
        return TColor(static_cast<std::int32_t>(v.integer));
    return EnumFromValue(v, ColorNames);
}

TFontCharset ValueConverter<TFontCharset>::From(const Value& v)
{
    if (v.kind == ValueKind::Integer) {
        // Checked before the cast, which would turn 256 into 0, ANSI_CHARSET.
        if (v.integer < 0 || v.integer > 255)
            throw EReadError("a character set is a number from 0 to 255");
        return TFontCharset(static_cast<std::uint8_t>(v.integer));
    }
    return EnumFromValue(v, CharsetNames);
}
