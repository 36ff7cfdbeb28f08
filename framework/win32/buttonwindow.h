#pragma once

// Push buttons: the system's own with its caption on the face, and one whose face the control
// paints over the visual style's empty button (a TBitBtn's).

#include "nativewindow.h"

#include <commctrl.h>

class Win32ButtonWindow : public NativeWindowOf<ButtonWindow> {
public:
    Win32ButtonWindow(WindowEvents& events, const NativeWindow& parent);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetBounds(const TRect& bounds) override;
    void SetDensity(Density density) override;
    void SetAccessibleName(const std::string&) override {}
    void SetEnabled(bool enabled) override { EnableWindow(hwnd_, enabled); }
    void SetDefault(bool isDefault) override;
    bool Down() const override;
    // The notifications that the parent passes on, each to its handler (CN<Message>, as the
    // class library names a notification that comes back to its control).
    std::optional<LRESULT> Notified(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // What the system's button does with a message that the window leaves to it.
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT WMGetObject(WPARAM wParam, LPARAM lParam);
    // A click, or the focus taken (by a click, say).
    LRESULT CNCommand(WPARAM wParam);

    TRect bounds_;
};

// A push button like any other (so that it can be the default push button as Exit can, and
// Windows' own accessible object reads it so), whose face the control paints through custom
// draw.
class Win32BitBtnWindow : public Win32ButtonWindow {
public:
    using Win32ButtonWindow::Win32ButtonWindow;

    // No text on its face: its window text is what screen readers read.
    void SetAccessibleName(const std::string& name) override;
    void SetCaption(const std::string& caption) override;
    std::optional<LRESULT> Notified(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Its face, which it asks the parent to draw (NM_CUSTOMDRAW), drawn again as the pointer
    // comes and goes; none for other notifications.
    std::optional<LRESULT> CNNotify(LPARAM lParam);
    void DrawFace(const NMCUSTOMDRAW& item);
    int FaceState(const NMCUSTOMDRAW& item) const;
};
