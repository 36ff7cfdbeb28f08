// How screen readers meet a form: the children are what the form says a screen reader meets, in
// its order. A control with a widget of its own (a button) is that widget, as Qt offers it; the
// texts, links and pictures that the form paints are offered here.

#include "qtwindows.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace {

std::vector<AccessibleObject> ChildrenOf(const FormWidget* form)
{
    return form ? form->Events().AccessibleChildren() : std::vector<AccessibleObject>{};
}

QAccessibleInterface* WidgetAccessible(const AccessibleObject& object)
{
    return object.window ? QAccessible::queryAccessibleInterface(WidgetOf(*object.window)) : nullptr;
}

class GraphicAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    GraphicAccessible(FormWidget* form, int index) : form_(form), index_(index) {}

    bool isValid() const override { return form_ && index_ < static_cast<int>(Graphics().size()); }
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
        return t == QAccessible::Name && isValid() ? QString::fromStdString(Graphics()[index_].name) : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const TRect bounds = Graphics()[index_].bounds;
        return QRect(form_->mapToGlobal(QPoint(bounds.Left, bounds.Top)), QSize(bounds.Width(), bounds.Height()));
    }

    QAccessible::Role role() const override
    {
        if (!isValid())
            return QAccessible::NoRole;
        switch (Graphics()[index_].role) {
        case AccessibleObject::Role::Link: return QAccessible::Link;
        case AccessibleObject::Role::Text: return QAccessible::StaticText;
        case AccessibleObject::Role::Picture: return QAccessible::Graphic;
        case AccessibleObject::Role::PushButton: return QAccessible::Button;
        }
        return QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !form_ || !form_->isVisible();
        state.readOnly = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && Graphics()[index_].press ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid() && Graphics()[index_].press)
            Graphics()[index_].press();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::vector<AccessibleObject> Graphics() const { return ChildrenOf(form_); }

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

    int childCount() const override { return static_cast<int>(ChildrenOf(form_).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const std::vector<AccessibleObject> children = ChildrenOf(form_);
        if (index < 0 || index >= static_cast<int>(children.size()))
            return nullptr;
        if (QAccessibleInterface* widget = WidgetAccessible(children[static_cast<std::size_t>(index)]))
            return widget;
        while (static_cast<int>(graphics_.size()) <= index)
            graphics_.push_back(QAccessible::registerAccessibleInterface(
                new GraphicAccessible(form_, static_cast<int>(graphics_.size()))));
        return QAccessible::accessibleInterface(graphics_[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int count = childCount();
        for (int i = 0; i < count; ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }

    // The topmost child at that point: the form's children are listed bottom to top.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = childCount() - 1; i >= 0; --i)
            if (QAccessibleInterface* found = child(i); found && found->rect().contains(x, y))
                return found;
        return nullptr;
    }

private:

    FormWidget* form_;
    mutable std::vector<QAccessible::Id> graphics_;
};

QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object)
{
    auto* form = dynamic_cast<FormWidget*>(object);
    return form ? new FormAccessible(form) : nullptr;
}

}  // namespace

void InstallFormAccessibility()
{
    static const bool installed = (QAccessible::installFactory(FormAccessibleFactory), true);
    (void)installed;
}
