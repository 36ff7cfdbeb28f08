#include "controls.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A widget that shows a control which paints on its parent.
class GraphicWidget {
public:
    virtual ~GraphicWidget() = default;
    virtual TControl& Control() const = 0;
};

// A press and a release of the left button within the widget make a click, as on a button.
template <class Base>
class ClickableWidget : public Base, public GraphicWidget {
public:
    explicit ClickableWidget(TControl& control) : control_(control) { Base::setFocusPolicy(Qt::NoFocus); }
    TControl& Control() const override { return control_; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool click = pressed_ && event->button() == Qt::LeftButton && Base::rect().contains(event->position().toPoint());
        pressed_ = false;
        event->accept();
        if (click)
            control_.Click();
    }

    TControl& control_;

private:
    bool pressed_ = false;
};

class LabelWidget : public ClickableWidget<QLabel> {
public:
    explicit LabelWidget(TControl& control) : ClickableWidget(control)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
};

class ImageWidget : public ClickableWidget<QWidget> {
public:
    explicit ImageWidget(TImage& image) : ClickableWidget(image) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& image = static_cast<const TImage&>(control_);
        if (image.Picture().Empty())
            return;
        const QImage& picture = image.Transparent() ? image.Picture().TransparentImage() : image.Picture().Image();
        QPainter painter(this);
        if (image.Stretch()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), picture);
        } else {
            painter.drawImage(0, 0, picture);
        }
    }
};

// How screen readers meet labels and pictures: a label that answers a click is a link, any
// other a text; a picture is a graphic, decorative unless the description gives it a name.
class GraphicAccessible : public QAccessibleWidget {
public:
    GraphicAccessible(QWidget* widget, TControl& control) : QAccessibleWidget(widget), control_(control) {}

    QAccessible::Role role() const override
    {
        if (dynamic_cast<const TLabel*>(&control_))
            return control_.OnClick ? QAccessible::Link : QAccessible::StaticText;
        return QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (auto* label = dynamic_cast<const TLabel*>(&control_))
            return QString::fromStdString(label->Caption());
        return {};
    }

    QStringList actionNames() const override
    {
        return role() == QAccessible::Link ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && role() == QAccessible::Link)
            control_.Click();
    }

private:
    TControl& control_;
};

QAccessibleInterface* GraphicAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* graphic = dynamic_cast<GraphicWidget*>(object);
    return widget && graphic ? new GraphicAccessible(widget, graphic->Control()) : nullptr;
}

}  // namespace

// ---- TControl

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), widget_(widget)
{
    static const bool accessible = (QAccessible::installFactory(GraphicAccessibleFactory), true);
    (void)accessible;
}

TControl::~TControl()
{
    if (parent_)
        parent_->RemoveControl(this);
    delete widget_;
}

const ClassInfo& TControl::StaticClass()
{
    static const ClassInfo info{
        "TControl",
        &TComponent::StaticClass(),
        {},
        {
            Property("Left", &TControl::SetLeft),
            Property("Top", &TControl::SetTop),
            Property("Width", &TControl::SetWidth),
            Property("Height", &TControl::SetHeight),
            Property("Align", &TControl::SetAlign),
            Property("Cursor", &TControl::SetCursor),
            Property("Hint", &TControl::SetHint),
            Property("ShowHint", &TControl::SetShowHint),
            Property("ParentShowHint", &TControl::SetParentShowHint),
            Property("Color", &TControl::SetColor),
            Property("ParentColor", &TControl::SetParentColor),
            Property("ParentFont", &TControl::SetParentFont),
            Property("Visible", &TControl::SetVisible),
            Property("AccessibleName", &TControl::SetAccessibleName),
            {"Font.Name", [](TComponent& c, const Value& v, TComponent&) {
                 static_cast<TControl&>(c).ChangeFont([&](TFont& f) { f.Name = ValueConverter<std::string>::From(v); });
             }},
            {"Font.Height", [](TComponent& c, const Value& v, TComponent&) {
                 static_cast<TControl&>(c).ChangeFont([&](TFont& f) { f.Height = ValueConverter<int>::From(v); });
             }},
            {"Font.Color", [](TComponent& c, const Value& v, TComponent&) {
                 static_cast<TControl&>(c).ChangeFont([&](TFont& f) { f.Color = ValueConverter<TColor>::From(v); });
             }},
            {"Font.Style", [](TComponent& c, const Value& v, TComponent&) {
                 static_cast<TControl&>(c).ChangeFont([&](TFont& f) { f.Style = ValueConverter<TFontStyles>::From(v); });
             }},
            {"Font.Charset", [](TComponent& c, const Value& v, TComponent&) {
                 static_cast<TControl&>(c).ChangeFont([&](TFont& f) { f.Charset = ValueConverter<TFontCharset>::From(v); });
             }},
            EventProperty("OnClick", &TControl::SetOnClick),
        },
        {},
        {},
    };
    return info;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    if (parent_)
        widget_->setGeometry(left_, top_, width_, height_);
    else
        widget_->resize(width_, height_);
}

void TControl::SetAlign(TAlign value)
{
    align_ = value;
    if (parent_)
        parent_->AlignControls();
}

void TControl::SetCursor(TCursor value)
{
    cursor_ = value;
    if (value == crDefault)
        widget_->unsetCursor();
    else
        widget_->setCursor(CursorToQCursor(value));
}

void TControl::SetHint(const std::string& value)
{
    hint_ = value;
    UpdateToolTip();
}

bool TControl::ShowHint() const
{
    return parentShowHint_ && parent_ ? parent_->ShowHint() : showHint_;
}

void TControl::SetShowHint(bool value)
{
    showHint_ = value;
    parentShowHint_ = false;
    UpdateToolTip();
}

void TControl::SetParentShowHint(bool value)
{
    parentShowHint_ = value;
    UpdateToolTip();
}

void TControl::UpdateToolTip()
{
    widget_->setToolTip(ShowHint() ? QString::fromStdString(hint_) : QString());
}

void TControl::SetColor(TColor value)
{
    color_ = value;
    parentColor_ = false;
    Changed();
}

void TControl::SetParentColor(bool value)
{
    parentColor_ = value;
    if (parent_)
        ParentChanged();
}

void TControl::SetParentFont(bool value)
{
    parentFont_ = value;
    if (parent_)
        ParentChanged();
}

void TControl::SetAccessibleName(const std::string& value)
{
    widget_->setAccessibleName(QString::fromStdString(value));
}

void TControl::SetVisible(bool value)
{
    visible_ = value;
    if (parent_)
        widget_->setVisible(value);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_)
        parent_->RemoveControl(this);
    parent_ = parent;
    if (!parent_) {
        widget_->setParent(nullptr);
        return;
    }
    widget_->setParent(parent_->Widget());
    parent_->InsertControl(this);
    widget_->setGeometry(left_, top_, width_, height_);
    widget_->setVisible(visible_);
    ParentChanged();
}

void TControl::SetParentComponent(TComponent* parent)
{
    auto* windowed = dynamic_cast<TWinControl*>(parent);
    if (!windowed)
        throw EReadError("a control needs a windowed control as its parent");
    SetParent(windowed);
}

void TControl::Click()
{
    DispatchEvent(OnClick, this);
}

void TControl::Changed()
{
    widget_->setFont(font_.ToQFont());
    widget_->update();
}

void TControl::ParentChanged()
{
    if (parentFont_)
        font_ = parent_->Font();
    if (parentColor_)
        color_ = parent_->Color();
    UpdateToolTip();
    Changed();
}

// ---- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget) {}

const ClassInfo& TGraphicControl::StaticClass()
{
    static const ClassInfo info{"TGraphicControl", &TControl::StaticClass(), {}, {}, {}, {}};
    return info;
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget)
{
    windowed_ = true;
}

TWinControl::~TWinControl()
{
    // Children go first, while this control can still take them off its list.
    DestroyComponents();
    for (TControl* control : controls_)
        control->parent_ = nullptr;
}

const ClassInfo& TWinControl::StaticClass()
{
    static const ClassInfo info{
        "TWinControl",
        &TControl::StaticClass(),
        {},
        {
            Property("TabOrder", &TWinControl::SetTabOrder),
            Property("TabStop", &TWinControl::SetTabStop),
        },
        {},
        {},
    };
    return info;
}

void TWinControl::SetTabStop(bool value)
{
    tabStop_ = value;
    Widget()->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

bool TWinControl::Focused() const
{
    return Widget()->hasFocus();
}

void TWinControl::SetFocus()
{
    Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
    if (control->windowed_)
        return;
    // Pictures and labels paint below every windowed child, in the order they were created.
    const auto firstWindowed = std::ranges::find_if(controls_, [](TControl* c) { return c->windowed_; });
    if (firstWindowed != controls_.end())
        control->Widget()->stackUnder((*firstWindowed)->Widget());
}

void TWinControl::RemoveControl(TControl* control)
{
    std::erase(controls_, control);
}

void TWinControl::Changed()
{
    TControl::Changed();
    for (TControl* control : controls_)
        control->ParentChanged();
}

void TWinControl::AlignControls()
{
    int left = 0, top = 0, right = ClientWidth(), bottom = ClientHeight();
    for (const TAlign edge : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->Align() != edge)
                continue;
            switch (edge) {
            case alTop: c->SetBounds(left, top, right - left, c->Height()); top += c->Height(); break;
            case alBottom: c->SetBounds(left, bottom - c->Height(), right - left, c->Height()); bottom -= c->Height(); break;
            case alLeft: c->SetBounds(left, top, c->Width(), bottom - top); left += c->Width(); break;
            case alRight: c->SetBounds(right - c->Width(), top, c->Width(), bottom - top); right -= c->Width(); break;
            default: c->SetBounds(left, top, right - left, bottom - top); break;
            }
        }
    }
}

std::vector<TWinControl*> TWinControl::TabList() const
{
    std::vector<TWinControl*> list;
    for (TControl* control : controls_)
        if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->TabStop())
            list.push_back(windowed);
    std::ranges::stable_sort(list, {}, &TWinControl::TabOrder);
    return list;
}

void TWinControl::Loaded()
{
    AlignControls();
    const std::vector<TWinControl*> tabs = TabList();
    for (std::size_t i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1]->Widget(), tabs[i]->Widget());
}

// ---- TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner, new LabelWidget(*this))
{
    SetParentColor(true);
}

const ClassInfo& TLabel::StaticClass()
{
    static const ClassInfo info{
        "TLabel",
        &TGraphicControl::StaticClass(),
        [](TComponent* owner) { return new TLabel(owner); },
        {
            Property("Caption", &TLabel::SetCaption),
            Property("AutoSize", &TLabel::SetAutoSize),
            Property("WordWrap", &TLabel::SetWordWrap),
            Property("Transparent", &TLabel::SetTransparent),
        },
        {},
        {},
    };
    return info;
}

void TLabel::SetCaption(const std::string& value)
{
    caption_ = value;
    Changed();
}

void TLabel::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool value)
{
    wordWrap_ = value;
    Changed();
}

void TLabel::SetTransparent(bool value)
{
    transparent_ = value;
    Changed();
}

void TLabel::Changed()
{
    auto* label = static_cast<QLabel*>(Widget());
    label->setText(QString::fromStdString(caption_));
    label->setWordWrap(wordWrap_);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorToQColor(Font().Color));
    palette.setColor(QPalette::Window, ColorToQColor(Color()));
    label->setPalette(palette);
    label->setAutoFillBackground(!transparent_);
    TControl::Changed();
    AdjustBounds();
}

// An auto-sized label fits its text; a word-wrapped one keeps its width and grows in height.
void TLabel::AdjustBounds()
{
    if (!autoSize_ || Loading())
        return;
    const QFontMetrics metrics(Font().ToQFont());
    const QString text = QString::fromStdString(caption_);
    if (wordWrap_) {
        const QRect r = metrics.boundingRect(QRect(0, 0, Width(), 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, text);
        SetBounds(Left(), Top(), Width(), r.height());
    } else {
        SetBounds(Left(), Top(), metrics.horizontalAdvance(text), metrics.height());
    }
}

void TLabel::Loaded()
{
    AdjustBounds();
}

// ---- TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner, new ImageWidget(*this)) {}

const ClassInfo& TImage::StaticClass()
{
    static const ClassInfo info{
        "TImage",
        &TGraphicControl::StaticClass(),
        [](TComponent* owner) { return new TImage(owner); },
        {
            Property("Picture.Data", &TImage::SetPictureData),
            Property("AutoSize", &TImage::SetAutoSize),
            Property("Stretch", &TImage::SetStretch),
            Property("Transparent", &TImage::SetTransparent),
        },
        {},
        {},
    };
    return info;
}

void TImage::SetPictureData(const Bytes& data)
{
    picture_.LoadFromBytes(data);
    AdjustBounds();
    Widget()->update();
}

void TImage::Loaded()
{
    AdjustBounds();
}

void TImage::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustBounds();
}

void TImage::SetStretch(bool value)
{
    stretch_ = value;
    Widget()->update();
}

void TImage::SetTransparent(bool value)
{
    transparent_ = value;
    Widget()->update();
}

void TImage::AdjustBounds()
{
    if (autoSize_ && !picture_.Empty() && !Loading())
        SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}
