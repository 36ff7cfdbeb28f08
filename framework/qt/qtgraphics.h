#pragma once

// How the Qt driver draws what the model asks: colours, fonts, cursor shapes, pictures, and the
// canvas over a QPainter.

#include "platform.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <cmath>

// The form's own look, whatever the desktop's colour scheme: the standard light palette of the
// style, which the form description's colours assume.
QPalette FormPalette();
QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
Qt::CursorShape ToShape(TCursor cursor);
QRect ToQRect(const TRect& r);
// The bitmap's pixels as an image, without a copy; valid while the bitmap is.
QImage ImageOf(const TBitmap& bitmap, bool transparent);

class QtCanvas : public TCanvas {
public:
    explicit QtCanvas(QPainter* painter = nullptr) : painter_(painter) {}

    void FillRect(const TRect& rect, TColor color) override { painter_->fillRect(ToQRect(rect), ToQColor(color)); }

    TSize TextExtent(const std::string& text, int wrapWidth) override
    {
        const QFontMetrics metrics(ToQFont(Font));
        const QString s = QString::fromStdString(text);
        if (wrapWidth > 0) {
            const QRect r = metrics.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, s);
            return {r.width(), r.height()};
        }
        return {metrics.horizontalAdvance(s), metrics.height()};
    }

    void TextRect(const TRect& rect, const std::string& text, bool wordWrap) override
    {
        painter_->setFont(ToQFont(Font));
        painter_->setPen(ToQColor(Font.Color));
        painter_->drawText(ToQRect(rect), Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0),
                           QString::fromStdString(text));
    }

    void StretchDraw(const TRect& rect, const TBitmap& bitmap, bool transparent) override
    {
        const QRect target = ToQRect(rect);
        // Smooth wherever the picture's pixels are not the screen's one for one: another size,
        // or a screen scale that is not a whole number (1.25, 1.5).
        const qreal scale = painter_->device()->devicePixelRatioF();
        painter_->setRenderHint(QPainter::SmoothPixmapTransform,
                                target.size() != QSize(bitmap.Width(), bitmap.Height()) || scale != std::floor(scale));
        painter_->drawImage(target, ImageOf(bitmap, transparent));
    }

    void SetClipRect(const TRect& rect) override { painter_->setClipRect(ToQRect(rect)); }

private:
    QPainter* painter_;
};
