#include "qtgraphics.h"

#include <QApplication>
#include <QStyle>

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

QImage ImageOf(const TBitmap& bitmap, bool transparent)
{
    const auto& pixels = transparent ? bitmap.MaskedPixels() : bitmap.Pixels();
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), bitmap.Width(), bitmap.Height(), bitmap.Width() * 4,
                  transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QColor ToQColor(TColor color)
{
    switch (SystemColorIndex(color)) {
    case -1: return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    case 5: return FormPalette().color(QPalette::Base);
    case 15: return FormPalette().color(QPalette::Button);
    default: return FormPalette().color(QPalette::WindowText);
    }
}

QFont ToQFont(const TFont& font)
{
    // Fontconfig supplies a substitute where the named font is missing.
    QFont result(QString::fromStdString(font.Name));
    result.setPixelSize(font.PixelSize());
    result.setBold(font.Style.contains(TFontStyle::fsBold));
    result.setItalic(font.Style.contains(TFontStyle::fsItalic));
    result.setUnderline(font.Style.contains(TFontStyle::fsUnderline));
    result.setStrikeOut(font.Style.contains(TFontStyle::fsStrikeOut));
    return result;
}
