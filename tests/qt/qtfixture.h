#pragma once

// The notice form on the Qt driver, drawn off screen, and what a user does to it there.

#include "noticefixture.h"
#include "qtgraphics.h"
#include "qtwindows.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ostream>
#include <string>
#include <vector>

// Qt's strings in failure reports as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline QWidget* WidgetOfControl(const TWinControl* control)
{
    return NativeOf(*control->Window());
}

// What a screen reader meets as the notice window.
inline QAccessibleInterface* FormAccessible()
{
    return QAccessible::queryAccessibleInterface(WidgetOfControl(frmSetup));
}

// The first of the notice window's children for screen readers with that role and name.
inline QAccessibleInterface* AccessibleChild(QAccessible::Role role, const std::string& name)
{
    QAccessibleInterface* window = FormAccessible();
    for (int i = 0; window && i < window->childCount(); ++i)
        if (QAccessibleInterface* child = window->child(i);
            child && child->role() == role && child->text(QAccessible::Name).toStdString() == name)
            return child;
    return nullptr;
}

// A click of the left button: on a button's own widget, or on the form where a label or
// picture stands.
inline void ClickOn(const TControl* control)
{
    if (auto* windowed = dynamic_cast<const TWinControl*>(control))
        QTest::mouseClick(WidgetOfControl(windowed), Qt::LeftButton);
    else
        QTest::mouseClick(WidgetOfControl(control->Parent()), Qt::LeftButton, {},
                          QPoint(control->Left() + 5, control->Top() + 5));
}

// Answers every message box that opens with its first button, noting "caption|text" of each.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back((box->windowTitle() + "|" + box->text()).toStdString());
                busyOverBox = busyOverBox || QGuiApplication::overrideCursor();
                box->buttons().at(0)->click();
            }
        });
        timer_.start(10);
    }
    std::vector<std::string> boxes;
    bool busyOverBox = false;  // the program's busy cursor shown over a box

private:
    QTimer timer_;
};
