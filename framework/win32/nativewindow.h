#pragma once

// What the driver's windows share: each window of ours leads to its object, which reports to
// its control and shows it at the density of the monitor it is on; and the cursor that the
// program sets for all of them at once (Screen's), which each window shows over its own.

#include "density.h"
#include "gdi.h"
#include "platform.h"
#include "widetext.h"

#include <windows.h>

#include <optional>
#include <string>

class AccessibleWindow;
class NativeWindow;

// The object of a window of ours; null for other windows (a message box's, the system's).
NativeWindow* NativeWindowFrom(HWND hwnd);
// The handle of a platform window of this driver.
HWND NativeOf(const PlatformWindow& window);
// The child window that a notification to its parent is about, or null for other messages.
HWND NotifyingChild(UINT message, WPARAM wParam, LPARAM lParam);
// What the window procedure of a class of ours does: it hands each message to the window's
// object (NativeWindow::WindowProc), and, before the window has its object or after, to
// `fallback` (the class's own procedure).
LRESULT ForwardToObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC fallback);

// The cursor that every window of the program shows while it is set (crDefault: each its own).
TCursor ProgramCursor();
void SetProgramCursor(TCursor cursor);
void ShowCursorShape(TCursor cursor);

// What every window of ours does for its control, at the density of the monitor it is on.
class NativeWindow {
public:
    explicit NativeWindow(WindowEvents& events) : events_(events) {}
    virtual ~NativeWindow()
    {
        if (hwnd_) {
            Unregister();
            DestroyWindow(hwnd_);
        }
    }
    HWND Handle() const { return hwnd_; }
    WindowEvents& Events() const { return events_; }
    TCursor Cursor() const { return cursor_; }
    const Density& Scaling() const { return density_; }
    // A point of the client area in the form's units.
    TPoint PointFrom(LPARAM lParam) const
    {
        return {density_.Unscale(static_cast<short>(LOWORD(lParam))),
                density_.Unscale(static_cast<short>(HIWORD(lParam)))};
    }
    // What the window does with a message, one member handler per message or group.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // A notification that the parent got for this window (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
    // WM_CTLCOLOR...): the answer, or none to leave it to the parent.
    virtual std::optional<LRESULT> Notified(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
    {
        return std::nullopt;
    }
    // What a form's accessible object reads of the window; null for a window that is no form's.
    virtual AccessibleWindow* AccessibleForm() { return nullptr; }
    // Shows the window anew at another density: its font, its place and its size.
    virtual void SetDensity(Density density)
    {
        density_ = density;
        if (font_)
            ApplyFont(*font_);
    }

protected:
    void Attach(HWND hwnd, Density density)
    {
        hwnd_ = hwnd;
        density_ = density;
        Register();
    }
    void Register();
    void Unregister();
    void ApplyFont(const TFont& font)
    {
        font_ = font;
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Objects().Font(font, density_)), TRUE);
    }

    HWND hwnd_ = nullptr;
    WindowEvents& events_;
    TCursor cursor_ = crDefault;
    Density density_;
    std::optional<TFont> font_;
};

// The members that forms and buttons share, over their window handle.
template <class Interface>
class NativeWindowOf : public Interface, public NativeWindow {
public:
    using NativeWindow::NativeWindow;
    void SetCaption(const std::string& caption) override { SetWindowTextW(hwnd_, Wide(caption).c_str()); }
    void SetFont(const TFont& font) override { ApplyFont(font); }
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    void SetVisible(bool visible) override { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
    // A window not on the screen yet is painted whole when it shows: nothing to mark before.
    void Invalidate() override
    {
        if (IsWindowVisible(hwnd_))
            InvalidateRect(hwnd_, nullptr, FALSE);
    }
    // Only within the active window: ::SetFocus would activate a form that is not (one shown
    // without activation, as its launcher asked). The form gives its control the focus when it
    // is activated.
    void SetFocus() override
    {
        if (GetAncestor(hwnd_, GA_ROOT) == GetActiveWindow())
            ::SetFocus(hwnd_);
    }
};
