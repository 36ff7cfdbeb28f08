#include "qtgraphics.h"

#include <QApplication>
#include <QStyle>

#include <fontconfig/fontconfig.h>

#include <map>
#include <string>

QPalette FormPalette()
{
    // Built from the light grey of the toolkit's own style rather than taken from the style,
    // whose palette follows a dark desktop (Qt's GTK theme).
    static const QPalette light(QColor(0xEF, 0xEF, 0xEF));
    return light;
}

Qt::CursorShape ToShape(TCursor cursor)
{
    switch (cursor) {
    case crDefault:
    case crArrow: return Qt::ArrowCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// A transparent picture's pixels are premultiplied already (0 in every channel where it is
// transparent, opaque elsewhere), and said so: painted as plain ARGB32 they would go through the
// toolkit's general blending, which splits a picture of many rows among threads that it starts
// for the purpose.
QImage ImageOf(const TBitmap& bitmap, bool transparent)
{
    const auto& pixels = transparent ? bitmap.MaskedPixels() : bitmap.Pixels();
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), bitmap.Width(), bitmap.Height(), bitmap.Width() * 4,
                  transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QColor ToQColor(TColor color)
{
    switch (SystemColorIndex(color)) {
    case -1: return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    case 5: return FormPalette().color(QPalette::Base);
    case 15: return FormPalette().color(QPalette::Button);
    case 17: return FormPalette().color(QPalette::Disabled, QPalette::WindowText);
    default: return FormPalette().color(QPalette::WindowText);
    }
}

namespace {

// The family that fontconfig gives for a font name in English text. The form's texts are English
// under every locale; left to the locale, fontconfig puts a CJK font first for a name it lacks
// (Verdana, Tahoma) under a Japanese or Chinese one, which changes the glyphs and line breaks.
QString EnglishFamily(const std::string& name)
{
    static std::map<std::string, QString> families;
    if (const auto known = families.find(name); known != families.end())
        return known->second;
    QString family = QString::fromStdString(name);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("en"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* matched = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
            family = QString::fromUtf8(reinterpret_cast<const char*>(matched));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return families[name] = family;
}

}  // namespace

QFont ToQFont(const TFont& font)
{
    QFont result(EnglishFamily(font.Name));
    result.setPixelSize(font.PixelSize());
    result.setBold(font.Style.contains(TFontStyle::fsBold));
    result.setItalic(font.Style.contains(TFontStyle::fsItalic));
    result.setUnderline(font.Style.contains(TFontStyle::fsUnderline));
    result.setStrikeOut(font.Style.contains(TFontStyle::fsStrikeOut));
    return result;
}
