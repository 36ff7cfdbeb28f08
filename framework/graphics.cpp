#include "graphics.h"

#include <QApplication>
#include <QPalette>

namespace {

const EnumEntry<TColor> ColorNames[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},   {"clNavy", clNavy},
    {"clGray", clGray},   {"clRed", clRed},       {"clBlue", clBlue},     {"clWhite", clWhite},
    {"clWindowText", clWindowText}, {"clWindow", clWindow}, {"clBtnFace", clBtnFace},
};

}  // namespace

QColor ColorToQColor(TColor color)
{
    const auto value = static_cast<std::uint32_t>(color);
    if ((value & 0xFF000000u) == 0xFF000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFF) {
        case 5: return palette.color(QPalette::Base);
        case 8: return palette.color(QPalette::WindowText);
        case 15: return palette.color(QPalette::Button);
        default: return palette.color(QPalette::WindowText);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TColor ValueConverter<TColor>::From(const Value& v)
{
    if (v.kind == ValueKind::Integer)
        return TColor(static_cast<std::int32_t>(v.integer));
    return EnumFromValue(v, ColorNames);
}

QFont TFont::ToQFont() const
{
    QFont font(QString::fromStdString(Name));
    // The cell height of a positive Height holds some leading above the characters.
    font.setPixelSize(Height < 0 ? -Height : std::max(1, Height * 4 / 5));
    font.setBold(Style.contains(TFontStyle::fsBold));
    font.setItalic(Style.contains(TFontStyle::fsItalic));
    font.setUnderline(Style.contains(TFontStyle::fsUnderline));
    font.setStrikeOut(Style.contains(TFontStyle::fsStrikeOut));
    return font;
}

QCursor CursorToQCursor(TCursor cursor)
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

void TBitmap::LoadFromBytes(const Bytes& data)
{
    QImage image;
    if (data.size() < 2 || data[0] != 'B' || data[1] != 'M' ||
        !image.loadFromData(data.data(), static_cast<int>(data.size()), "BMP"))
        throw EReadError("expected a bitmap (.bmp) picture");
    image_ = image.convertToFormat(QImage::Format_RGB32);
    transparent_ = image_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image_.pixel(0, image_.height() - 1);
    for (int y = 0; y < transparent_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(transparent_.scanLine(y));
        for (int x = 0; x < transparent_.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
}
