// How screen readers meet a form: the children are what the form says a screen reader meets, in
// its order, which is reading order. A control with a widget of its own (a button) is that
// widget; the texts, links and pictures that the form paints are offered here. Places are given
// in the screen's own pixels.

#include "accessible.h"

#include "qtwindows.h"
#include "shell.h"
#include "x11.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <cmath>

namespace {

// Where a rectangle of the form's client area lies on the screen, in the screen's pixels. Qt
// 6.4 hands screen readers its device-independent places as they are, which above 96 dpi
// (Xft.dpi) are not where the pixels are: screen readers' pointers, highlights and magnifiers
// work in the X screen's pixels. Each edge is scaled and rounded, as the pixels are painted.
// Without X (Wayland, off screen) the places stay Qt's own.
QRect ScreenPlace(const FormWidget* form, const QRect& inForm)
{
    const std::optional<QPoint> origin = ScreenPixelOrigin(form);
    if (!origin)
        return QRect(form->mapToGlobal(inForm.topLeft()), inForm.size());
    const qreal ratio = form->devicePixelRatioF();
    const auto scaled = [ratio](int value) { return static_cast<int>(std::lround(value * ratio)); };
    return QRect(QPoint(scaled(inForm.left()), scaled(inForm.top())),
                 QPoint(scaled(inForm.left() + inForm.width()) - 1, scaled(inForm.top() + inForm.height()) - 1))
        .translated(*origin);
}

std::vector<AccessiblePart> ChildrenOf(const FormWidget* form)
{
    return form ? form->AccessibleChildren() : std::vector<AccessiblePart>{};
}

QAccessibleInterface* WidgetAccessible(const AccessiblePart& object)
{
    return object.window ? QAccessible::queryAccessibleInterface(NativeOf(*object.window)) : nullptr;
}

class GraphicAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    GraphicAccessible(FormWidget* form, int index) : form_(form), index_(index) {}

    bool isValid() const override { return form_ && index_ < static_cast<int>(Children().size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return form_ ? form_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(form_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? QString::fromStdString(Children()[index_].name) : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const TRect bounds = Children()[index_].bounds;
        return ScreenPlace(form_, QRect(bounds.Left, bounds.Top, bounds.Width(), bounds.Height()));
    }

    QAccessible::Role role() const override
    {
        if (!isValid())
            return QAccessible::NoRole;
        switch (Children()[index_].role) {
        case AccessiblePart::Role::Link: return QAccessible::Link;
        // Paragraphs of the window's message, not labels: Orca reads a dialog's loose labels
        // of three words or more in place of its description, which gives the message whole.
        case AccessiblePart::Role::Text: return QAccessible::Paragraph;
        case AccessiblePart::Role::Picture: return QAccessible::Graphic;
        case AccessiblePart::Role::PushButton: return QAccessible::Button;
        }
        return QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !form_ || !form_->isVisible();
        state.readOnly = true;
        state.disabled = isValid() && !Children()[index_].enabled;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && Children()[index_].press ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid() && Children()[index_].press && !OpeningAddress())
            Children()[index_].press();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::vector<AccessiblePart> Children() const { return ChildrenOf(form_); }

    QPointer<FormWidget> form_;
    int index_;
};

class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWidget* form) : QAccessibleWidget(form), form_(form) {}
    ~FormAccessible() override
    {
        for (QAccessible::Id id : graphics_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override
    {
        return form_->DialogFrame() ? QAccessible::Dialog : QAccessibleWidget::role();
    }

    QRect rect() const override { return ScreenPlace(form_, form_->rect()); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Description ? QString::fromStdString(form_->Events().AccessibleDescription())
                                             : QAccessibleWidget::text(t);
    }

    int childCount() const override { return static_cast<int>(ChildrenOf(form_).size()); }

    QAccessibleInterface* child(int index) const override { return ChildAt(ChildrenOf(form_), index); }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<AccessiblePart> children = ChildrenOf(form_);
        for (int i = 0; i < static_cast<int>(children.size()); ++i)
            if (ChildAt(children, i) == child)
                return i;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const std::vector<AccessiblePart> children = ChildrenOf(form_);
        const std::optional<std::size_t> topmost = TopmostAccessiblePart(children, [&](std::size_t i) {
            const QAccessibleInterface* child = ChildAt(children, static_cast<int>(i));
            return child && child->rect().contains(x, y);
        });
        return topmost ? ChildAt(children, static_cast<int>(*topmost)) : nullptr;
    }

private:
    // The interface of children[index]: its widget's, or one of ours for what the form paints.
    QAccessibleInterface* ChildAt(const std::vector<AccessiblePart>& children, int index) const
    {
        if (index < 0 || index >= static_cast<int>(children.size()))
            return nullptr;
        if (QAccessibleInterface* widget = WidgetAccessible(children[static_cast<std::size_t>(index)]))
            return widget;
        while (static_cast<int>(graphics_.size()) <= index)
            graphics_.push_back(QAccessible::registerAccessibleInterface(
                new GraphicAccessible(form_, static_cast<int>(graphics_.size()))));
        return QAccessible::accessibleInterface(graphics_[static_cast<std::size_t>(index)]);
    }

    FormWidget* form_;
    mutable std::vector<QAccessible::Id> graphics_;
};

// A form's button as Qt offers a push button (its name, the default emphasis, pressed, press
// and focus actions), at its place in the screen's pixels.
class ButtonAccessible : public QAccessibleWidget {
public:
    ButtonAccessible(QPushButton* button, FormWidget* form)
        : QAccessibleWidget(button, QAccessible::Button), button_(button), form_(form)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button_->accessibleName().isEmpty())
            return button_->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.defaultButton = button_->isDefault();
        state.pressed = button_->isDown();
        return state;
    }

    QRect rect() const override
    {
        if (!form_)
            return QAccessibleWidget::rect();
        return ScreenPlace(form_, QRect(button_->mapTo(form_, QPoint(0, 0)), button_->size()));
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && button_->isEnabled() && !(form_ && form_->Blocked()) && !OpeningAddress())
            button_->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        return action == pressAction() ? QStringList{} : QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QPushButton* button_;
    QPointer<FormWidget> form_;
};

QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object)
{
    if (auto* form = dynamic_cast<FormWidget*>(object))
        return new FormAccessible(form);
    // Only the forms' own buttons: a box's buttons stay Qt's.
    if (auto* button = qobject_cast<QPushButton*>(object))
        if (auto* form = dynamic_cast<FormWidget*>(button->window()))
            return new ButtonAccessible(button, form);
    return nullptr;
}

}  // namespace

void InstallFormAccessibility()
{
    static const bool installed = (QAccessible::installFactory(FormAccessibleFactory), true);
    (void)installed;
}
