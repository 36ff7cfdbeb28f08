#pragma once

// The Qt driver's windows, shared by its parts and its tests.

#include "platform.h"

#include <QWidget>

#include <memory>
#include <string>

// The widget that shows a windowed control.
QWidget* NativeOf(const PlatformWindow& window);

// A form's window: its client area is painted by the form.
class FormWidget : public QWidget {
public:
    explicit FormWidget(WindowEvents& events);
    WindowEvents& Events() const { return events_; }
    // A dialog frame, which screen readers announce as a dialog.
    bool DialogFrame() const { return dialogFrame_; }
    void SetDialogFrame(bool value) { dialogFrame_ = value; }
    // A modal window of the program's (a message box) stands over the form, as the toolkit tells
    // it: the window takes no input meanwhile.
    bool Blocked() const { return blocked_; }
    // What a screen reader meets in the form, in reading order: the parts it paints disabled,
    // with no action, while the window is blocked.
    std::vector<AccessiblePart> AccessibleChildren() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AnnounceBlocked();

    WindowEvents& events_;
    bool dialogFrame_ = false;
    bool blocked_ = false;
};

// The driver's windows.
std::unique_ptr<FormWindow> CreateQtFormWindow(WindowEvents& events, const std::string& title);
// The program's title for the form's task bar button, once the window is on the screen.
void SetTaskBarTitle(FormWindow& window, const std::string& title);
std::unique_ptr<ButtonWindow> CreateQtButtonWindow(WindowEvents& events, PlatformWindow& parent);
std::unique_ptr<ButtonWindow> CreateQtBitBtnWindow(WindowEvents& events, PlatformWindow& parent);
