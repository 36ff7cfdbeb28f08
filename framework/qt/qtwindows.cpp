#include "qtwindows.h"

#include "qtgraphics.h"
#include "x11.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <utility>

namespace {

// Enter, Escape and Tab go to the control first, before Qt's own handling of them.
bool ForwardNavigationKey(QEvent* event, WindowEvents& events)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return events.KeyDown(TNavigationKey::Enter, shift);
    case Qt::Key_Escape: return events.KeyDown(TNavigationKey::Escape, shift);
    case Qt::Key_Tab: return events.KeyDown(TNavigationKey::Tab, shift);
    case Qt::Key_Backtab: return events.KeyDown(TNavigationKey::Tab, true);
    default: return false;
    }
}

class ButtonWidget : public QPushButton {
public:
    ButtonWidget(WindowEvents& events, QWidget* parent) : QPushButton(parent), events_(events)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoDefault(false);  // the form decides which button shows the default emphasis
        connect(this, &QPushButton::clicked, this, [this] { events_.Clicked(); });
    }

protected:
    bool event(QEvent* event) override { return ForwardNavigationKey(event, events_) || QPushButton::event(event); }
    void focusInEvent(QFocusEvent* event) override
    {
        QPushButton::focusInEvent(event);
        events_.FocusReceived();
    }

    WindowEvents& events_;
};

// A bitmap button's face: the style's empty button, then what the control paints on it.
class BitBtnWidget : public ButtonWidget {
public:
    using ButtonWidget::ButtonWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        painter.drawControl(QStyle::CE_PushButton, option);
        QtCanvas canvas(&painter);
        events_.Paint(canvas);
    }
};

// The driver's object behind a window: it owns the widget that shows a windowed control.
class NativeWindow {
public:
    explicit NativeWindow(QWidget* widget) : widget_(widget) {}
    virtual ~NativeWindow() { delete widget_; }
    QWidget* Widget() const { return widget_; }

private:
    QPointer<QWidget> widget_;  // null once the toolkit has deleted it (with its parent)
};

// The members that forms and buttons share, over their widget of class W.
template <class Interface, class W>
class NativeWindowOf : public Interface, public NativeWindow {
public:
    explicit NativeWindowOf(W* widget) : NativeWindow(widget) {}

    void SetFont(const TFont& font) override { widget()->setFont(ToQFont(font)); }
    void SetVisible(bool visible) override { widget()->setVisible(visible); }
    void SetCursor(TCursor cursor) override
    {
        if (cursor == crDefault)
            widget()->unsetCursor();
        else
            widget()->setCursor(ToShape(cursor));
    }
    void SetAccessibleName(const std::string& name) override
    {
        widget()->setAccessibleName(QString::fromStdString(name));
    }
    void Invalidate() override { widget()->update(); }
    void SetFocus() override { widget()->setFocus(Qt::OtherFocusReason); }

protected:
    W* widget() const { return static_cast<W*>(Widget()); }
};

class QtButtonWindow : public NativeWindowOf<ButtonWindow, ButtonWidget> {
public:
    using NativeWindowOf::NativeWindowOf;
    void SetBounds(const TRect& bounds) override { widget()->setGeometry(ToQRect(bounds)); }
    void SetEnabled(bool enabled) override { widget()->setEnabled(enabled); }
    void SetCaption(const std::string& caption) override { widget()->setText(QString::fromStdString(caption)); }
    void SetDefault(bool isDefault) override { widget()->setDefault(isDefault); }
    bool Down() const override { return widget()->isDown(); }
};

// The monitor the user works on, as ChooseMonitor picks it, from the monitors of the X screen
// the program is on (the primary first; Qt's list holds every X screen's) in that screen's
// pixels; on Wayland, where a program cannot place its window, the primary.
QScreen* ScreenToOpenOn()
{
    QList<QScreen*> screens = QGuiApplication::primaryScreen()->virtualSiblings();
    screens.removeOne(QGuiApplication::primaryScreen());
    screens.prepend(QGuiApplication::primaryScreen());
    const UserPlace user = WhereTheUserWorks();
    if (!user.pointer)
        return screens.front();
    std::vector<TRect> monitors;
    for (const QScreen* screen : screens) {
        // A screen's place keeps its corner in the X screen's pixels; its size is scaled.
        const QRect area = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        monitors.push_back(
            Bounds(area.left(), area.top(), qRound(area.width() * ratio), qRound(area.height() * ratio)));
    }
    return screens[static_cast<qsizetype>(ChooseMonitor(monitors, user.activeWindow, *user.pointer))];
}

class QtFormWindow : public NativeWindowOf<FormWindow, FormWidget> {
public:
    QtFormWindow(FormWidget* widget, const std::string& title) : NativeWindowOf(widget), title_(title) {}

    void SetBounds(const TRect& bounds) override
    {
        bounds_ = bounds;
        widget()->resize(bounds.Width(), bounds.Height());
        if (fixed_)
            widget()->setFixedSize(bounds.Width(), bounds.Height());
    }

    void SetCaption(const std::string& caption) override { widget()->setWindowTitle(QString::fromStdString(caption)); }

    void SetFrame(const WindowFrame& frame) override
    {
        Qt::WindowFlags flags = Qt::Window;
        if (!frame.caption)
            flags |= Qt::FramelessWindowHint;
        else
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (frame.systemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (frame.minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (frame.maximizeButton)
            flags |= Qt::WindowMaximizeButtonHint;
        if (frame.stayOnTop)
            flags |= Qt::WindowStaysOnTopHint;
        fixed_ = frame.caption && !frame.resizable;
        widget()->SetDialogFrame(frame.dialog);
        if (!fixed_) {
            widget()->setMinimumSize(0, 0);
            widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        const bool visible = widget()->isVisible();
        widget()->setWindowFlags(flags);
        SetBounds(bounds_);
        if (visible)
            widget()->show();
    }

    // The window manager draws the frame around the form's window, and tells of it only once
    // the window is mapped: the program's window is the client area alone.
    TSize FrameSize() const override { return {}; }

    void Show(bool centred) override
    {
        if (!placed_) {
            placed_ = true;
            QRect client = ToQRect(bounds_);
            if (centred)
                client.moveCenter(ScreenToOpenOn()->availableGeometry().center());
            widget()->setGeometry(client);
            SetTitle(title_);
        }
        widget()->show();
        widget()->raise();
        widget()->activateWindow();
        // Off to the X server now: the window manager frames and activates the window while the
        // form measures its texts, which loads the fonts.
        FlushDisplay();
    }

    // The program's title, for the task bar, once the window is on the screen.
    void SetTitle(const std::string& title)
    {
        title_ = title;
        if (placed_)
            SetWindowIconName(widget(), title);
    }

private:
    TRect bounds_;
    bool fixed_ = false;
    bool placed_ = false;
    std::string title_;
};

}  // namespace

std::unique_ptr<FormWindow> CreateQtFormWindow(WindowEvents& events, const std::string& title)
{
    return std::make_unique<QtFormWindow>(new FormWidget(events), title);
}

void SetTaskBarTitle(FormWindow& window, const std::string& title)
{
    dynamic_cast<QtFormWindow&>(window).SetTitle(title);
}

std::unique_ptr<ButtonWindow> CreateQtButtonWindow(WindowEvents& events, PlatformWindow& parent)
{
    return std::make_unique<QtButtonWindow>(new ButtonWidget(events, NativeOf(parent)));
}

std::unique_ptr<ButtonWindow> CreateQtBitBtnWindow(WindowEvents& events, PlatformWindow& parent)
{
    return std::make_unique<QtButtonWindow>(new BitBtnWidget(events, NativeOf(parent)));
}

QWidget* NativeOf(const PlatformWindow& window)
{
    return dynamic_cast<const NativeWindow&>(window).Widget();
}

// ---- FormWidget

FormWidget::FormWidget(WindowEvents& events) : events_(events)
{
    setPalette(FormPalette());  // its buttons' too
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool FormWidget::event(QEvent* event)
{
    if (ForwardNavigationKey(event, events_))
        return true;
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        events_.Activated();
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
        blocked_ = event->type() == QEvent::WindowBlocked;
        AnnounceBlocked();
    }
    return handled;
}

std::vector<AccessiblePart> FormWidget::AccessibleChildren() const
{
    std::vector<AccessiblePart> parts = events_.AccessibleChildren();
    return blocked_ ? WhileWindowTakesNoInput(std::move(parts)) : parts;
}

// Screen readers that keep what they read hear of the painted parts' new state; the buttons'
// windows keep theirs and their look. The form's accessible object lists the parts in the
// form's order.
void FormWidget::AnnounceBlocked()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(this);
    const std::vector<AccessiblePart> parts = AccessibleChildren();
    for (int i = 0; form && i < static_cast<int>(parts.size()); ++i) {
        if (parts[static_cast<std::size_t>(i)].window)
            continue;
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent changedEvent(form->child(i), changed);
        QAccessible::updateAccessibility(&changedEvent);
    }
}

void FormWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QtCanvas canvas(&painter);
    events_.Paint(canvas);
}

void FormWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        events_.MouseDown({event->position().toPoint().x(), event->position().toPoint().y()});
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        events_.MouseUp({event->position().toPoint().x(), event->position().toPoint().y()});
}

void FormWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(ToShape(events_.CursorAt({event->position().toPoint().x(), event->position().toPoint().y()})));
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    events_.CloseRequested();
}
