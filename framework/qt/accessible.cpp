// How screen readers meet a form: its buttons are widgets of their own; its labels and pictures,
// painted by the form, are offered as further children of the form's window.

#include "qtwindows.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace {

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
        case AccessibleGraphic::Role::Link: return QAccessible::Link;
        case AccessibleGraphic::Role::Text: return QAccessible::StaticText;
        case AccessibleGraphic::Role::Picture: return QAccessible::Graphic;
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
    std::vector<AccessibleGraphic> Graphics() const { return form_->Events().AccessibleGraphics(); }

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

    int childCount() const override { return GraphicCount() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        const int graphics = GraphicCount();
        if (index < 0)
            return nullptr;
        if (index >= graphics)
            return QAccessibleWidget::child(index - graphics);
        while (static_cast<int>(graphics_.size()) <= index)
            graphics_.push_back(QAccessible::registerAccessibleInterface(
                new GraphicAccessible(form_, static_cast<int>(graphics_.size()))));
        return QAccessible::accessibleInterface(graphics_[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < graphics_.size(); ++i)
            if (QAccessible::accessibleInterface(graphics_[i]) == child)
                return static_cast<int>(i);
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? index : index + GraphicCount();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (QAccessibleInterface* widget = QAccessibleWidget::childAt(x, y))
            return widget;
        for (int i = GraphicCount() - 1; i >= 0; --i)
            if (QAccessibleInterface* graphic = child(i); graphic->rect().contains(x, y))
                return graphic;
        return nullptr;
    }

private:
    int GraphicCount() const { return static_cast<int>(form_->Events().AccessibleGraphics().size()); }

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
