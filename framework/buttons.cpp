#include "buttons.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(TControl& control) : control_(control)
    {
        // Enter presses whichever button holds the focus, as in a dialog.
        setAutoDefault(true);
        connect(this, &QPushButton::clicked, this, [this] { control_.Click(); });
    }

protected:
    TControl& control_;
};

// The face shows the glyph and the caption together, the glyph at the layout's side.
class BitButtonWidget : public ButtonWidget {
public:
    explicit BitButtonWidget(TBitBtn& button) : ButtonWidget(button) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& button = static_cast<const TBitBtn&>(control_);
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        painter.drawControl(QStyle::CE_PushButton, option);

        const QSize face = size();
        const QSize glyph = button.Glyph().Empty() ? QSize(0, 0) : button.Glyph().Image().size();
        const QSize caption = text().isEmpty() ? QSize(0, 0) : fontMetrics().size(Qt::TextShowMnemonic, text());
        const int spacing = glyph.isEmpty() || caption.isEmpty() ? 0 : 4;
        const bool vertical = button.Layout() == blGlyphTop || button.Layout() == blGlyphBottom;
        const bool glyphFirst = button.Layout() == blGlyphTop || button.Layout() == blGlyphLeft;
        const auto along = [vertical](QSize s) { return vertical ? s.height() : s.width(); };

        // Along the layout's axis: Margin pixels from the glyph's side, or glyph and caption centred.
        const int extent = along(glyph) + spacing + along(caption);
        const int offset = button.Margin() >= 0 ? button.Margin() : (along(face) - extent) / 2;
        const int glyphAt = glyphFirst ? offset : along(face) - offset - along(glyph);
        const int captionAt = glyphFirst ? glyphAt + along(glyph) + spacing : glyphAt - spacing - along(caption);
        const auto place = [&](QSize s, int at) {
            return vertical ? QRect((face.width() - s.width()) / 2, at, s.width(), s.height())
                            : QRect(at, (face.height() - s.height()) / 2, s.width(), s.height());
        };
        QRect glyphRect = place(glyph, glyphAt);
        QRect captionRect = place(caption, captionAt);
        if (isDown()) {
            glyphRect.translate(1, 1);
            captionRect.translate(1, 1);
        }
        if (!glyph.isEmpty())
            painter.drawImage(glyphRect.topLeft(), button.Glyph().TransparentImage());
        if (!caption.isEmpty())
            painter.drawText(captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
};

}  // namespace

// ---- TButton

TButton::TButton(TComponent* AOwner) : TButton(AOwner, nullptr) {}

TButton::TButton(TComponent* AOwner, QWidget* widget)
    : TWinControl(AOwner, widget ? widget : new ButtonWidget(*this))
{
    SetTabStop(true);
}

const ClassInfo& TButton::StaticClass()
{
    static const ClassInfo info{
        "TButton",
        &TWinControl::StaticClass(),
        [](TComponent* owner) { return new TButton(owner); },
        {
            Property("Caption", &TButton::SetCaption),
            Property("Default", &TButton::SetDefault),
        },
        {},
        {},
    };
    return info;
}

void TButton::SetCaption(const std::string& value)
{
    caption_ = value;
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(value));
}

void TButton::SetDefault(bool value)
{
    default_ = value;
    static_cast<QPushButton*>(Widget())->setDefault(value);
}

// ---- TBitBtn

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner, new BitButtonWidget(*this)) {}

const ClassInfo& TBitBtn::StaticClass()
{
    static const ClassInfo info{
        "TBitBtn",
        &TButton::StaticClass(),
        [](TComponent* owner) { return new TBitBtn(owner); },
        {
            Property("Glyph.Data", &TBitBtn::SetGlyphData),
            Property("Layout", &TBitBtn::SetLayout),
            Property("Margin", &TBitBtn::SetMargin),
        },
        {},
        {},
    };
    return info;
}

void TBitBtn::SetGlyphData(const Bytes& data)
{
    glyph_.LoadFromBytes(data);
    Widget()->update();
}

void TBitBtn::SetLayout(TButtonLayout value)
{
    layout_ = value;
    Widget()->update();
}

void TBitBtn::SetMargin(int value)
{
    margin_ = value;
    Widget()->update();
}
