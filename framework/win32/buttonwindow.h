#pragma once

// Push buttons: the system's own with its caption on the face, and one whose face the control
// paints over the visual style's empty button (a picture button).

#include "nativewindow.h"

class Win32ButtonWindow : public NativeWindowOf<ButtonWindow> {
public:
    Win32ButtonWindow(WindowEvents& events, const NativeWindow& parent) : Win32ButtonWindow(events, parent, BS_PUSHBUTTON) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetBounds(const TRect& bounds) override;
    void SetDensity(Density density) override;
    void SetAccessibleName(const std::string&) override {}
    void SetDefault(bool isDefault) override;
    bool Down() const override;
    // A click, or the focus taken (by a click, say).
    std::optional<LRESULT> Notified(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    Win32ButtonWindow(WindowEvents& events, const NativeWindow& parent, DWORD kind);

private:
    TRect bounds_;
};

class Win32PictureButtonWindow : public Win32ButtonWindow {
public:
    Win32PictureButtonWindow(WindowEvents& events, const NativeWindow& parent)
        : Win32ButtonWindow(events, parent, BS_OWNERDRAW)
    {
    }

    // No text on its face: its window text is what screen readers read.
    void SetAccessibleName(const std::string& name) override;
    void SetCaption(const std::string& caption) override;
    void SetDefault(bool isDefault) override;
    // Its face, which the parent is asked to draw (WM_DRAWITEM).
    std::optional<LRESULT> Notified(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawFace(const DRAWITEMSTRUCT& item);
    int FaceState(const DRAWITEMSTRUCT& item) const;

    bool emphasised_ = false;
};
