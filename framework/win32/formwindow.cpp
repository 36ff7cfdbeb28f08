#include "formwindow.h"

#include "accessible.h"
#include "formaccessible.h"
#include "messages.h"
#include "monitors.h"
#include "nativewindow.h"
#include "taskbar.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

const wchar_t FormClass[] = L"TFormWindow";

class Win32FormWindow : public NativeWindowOf<FormWindow>, public AccessibleWindow {
public:
    Win32FormWindow(WindowEvents& events, HWND owner) : NativeWindowOf(events)
    {
        HWND hwnd = CreateWindowExW(0, FormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 0, 0, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
        Attach(hwnd, Density{WindowDpi(hwnd)});
    }

    void SetBounds(const TRect& bounds) override
    {
        bounds_ = bounds;
        Place();
    }

    void SetAccessibleName(const std::string&) override {}

    // Each message to its handler; a notification about a child window to the child's own object.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (NativeWindow* child = NativeWindowFrom(NotifyingChild(message, wParam, lParam)); child && child != this)
            if (const std::optional<LRESULT> answer = child->Notified(message, wParam, lParam))
                return *answer;
        switch (message) {
        case WM_ERASEBKGND: return WMEraseBkgnd();
        case WM_PAINT: return WMPaint();
        case WM_PRINTCLIENT: return WMPrintClient(reinterpret_cast<HDC>(wParam));
        case WM_LBUTTONDOWN: return WMLButtonDown(lParam);
        case WM_LBUTTONUP: return WMLButtonUp(lParam);
        case WM_SETCURSOR: return WMSetCursor(wParam, lParam);
        case WM_ACTIVATE: return WMActivate(wParam, lParam);
        case WM_ENABLE: return WMEnable();
        case WM_GETOBJECT: return WMGetObject(wParam, lParam);
        case WM_SYSCOLORCHANGE: return WMSysColorChange(wParam, lParam);
        case WM_SETTINGCHANGE: return WMSettingChange(wParam, lParam);
        case WM_THEMECHANGED: return WMThemeChanged(wParam, lParam);
        case WM_WINDOWPOSCHANGED: return WMWindowPosChanged(wParam, lParam);
        case WM_CLOSE: return WMClose();
        case WM_GETDPISCALEDSIZE: return WMGetDpiScaledSize(wParam, lParam);
        case WM_DPICHANGED: return WMDpiChanged(wParam, lParam);
        case PressAccessibleChild: return WMPressAccessibleChild(wParam);
        }
        return DefaultHandler(message, wParam, lParam);
    }

    AccessibleWindow* AccessibleForm() override { return this; }
    // While the window is disabled (a message box over it disables its owner, as Windows' own
    // boxes do) the parts it paints take no input either: disabled, with no action.
    std::vector<AccessiblePart> AccessibleChildren() const override
    {
        std::vector<AccessiblePart> parts = events_.AccessibleChildren();
        return IsWindowEnabled(hwnd_) ? parts : WhileWindowTakesNoInput(std::move(parts));
    }
    std::string AccessibleDescription() const override { return events_.AccessibleDescription(); }
    bool DialogFrame() const override { return dialog_; }
    bool Enabled() const override { return IsWindowEnabled(hwnd_); }
    RECT ScreenRect(const TRect& bounds) const override
    {
        RECT r = density_.ToRect(bounds);
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    void SetFrame(const WindowFrame& frame) override
    {
        dialog_ = frame.dialog;
        DWORD windowStyle = WS_CLIPCHILDREN;
        DWORD extended = 0;
        if (!frame.caption) {
            windowStyle |= WS_POPUP;
        } else if (frame.dialog) {
            windowStyle |= WS_POPUP | WS_CAPTION | DS_MODALFRAME;
            extended |= WS_EX_DLGMODALFRAME;
        } else {
            windowStyle |= WS_CAPTION | (frame.resizable ? WS_THICKFRAME : WS_BORDER);
        }
        if (frame.systemMenu)
            windowStyle |= WS_SYSMENU;
        if (frame.minimizeButton)
            windowStyle |= WS_MINIMIZEBOX;
        if (frame.maximizeButton)
            windowStyle |= WS_MAXIMIZEBOX;
        SetWindowLongPtrW(hwnd_, GWL_STYLE,
                          static_cast<LONG_PTR>(windowStyle | (IsWindowVisible(hwnd_) ? WS_VISIBLE : 0)));
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(extended));
        stayOnTop_ = frame.stayOnTop;
        // A window not yet placed takes its frame and its place among the windows when it first
        // shows: the form description sets the frame piece by piece, each a round trip.
        if (!placed_)
            return;
        Place(NewFrame::Apply);
    }

    // Once the window is placed, its outer rectangle less its client area, as the system draws
    // the frame (wine draws it at the system's density whatever the monitor's); before, what the
    // frame it will take adds at its density.
    TSize FrameSize() const override
    {
        RECT outer{}, client{};
        if (placed_) {
            GetWindowRect(hwnd_, &outer);
            GetClientRect(hwnd_, &client);
        } else {
            AdjustForDpi(outer, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), density_.dpi);
        }
        return {density_.Unscale(outer.right - outer.left - client.right),
                density_.Unscale(outer.bottom - outer.top - client.bottom)};
    }

    // The first time, on the monitor the user works on (as a message box opens), at its density,
    // without a move anywhere else before.
    void Show(bool centred) override
    {
        if (!placed_) {
            placed_ = true;
            const OpeningMonitor monitor = MonitorToOpenOn(hwnd_);
            if (centred)
                centredOn_ = monitor.work;
            if (monitor.dpi != density_.dpi)
                Rescale(monitor.dpi);
            Place(NewFrame::Apply);
        }
        // The owner stands for the program in the task bar from the moment a form shows, where
        // the form is; it follows the form from then on.
        if (HWND owner = GetWindow(hwnd_, GW_OWNER); owner && !IsWindowVisible(owner)) {
            PlaceTaskBarWindow(owner, hwnd_);
            if (ShowAsLaunched(owner))
                return;
            ShowWindow(owner, SW_SHOWNOACTIVATE);
        }
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
    }

    // The program's first window shows as its launcher asked. Windows applies the launcher's
    // show command to a program's first unowned window only, the task bar's here, and would
    // leave the form to be shown in front: so the form is shown first, without activation, and
    // the owner then as asked (minimised, it hides the form until the user restores it from the
    // task bar). False for a usual start.
    bool ShowAsLaunched(HWND owner)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        GetStartupInfoW(&startup);
        const LaunchShow asked = LaunchShowFrom(startup);
        if (asked == LaunchShow::Normal)
            return false;
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        ShowWindow(owner, asked == LaunchShow::Minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
        return true;
    }

private:
    // What the system does with a message that the window leaves to it.
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }

    // The form paints all of its client area.
    LRESULT WMEraseBkgnd() { return 1; }

    // The window's size at another density, which Windows asks for before a move to a monitor
    // of that density: exact (the client area the form's size at that density, the frame at it),
    // so that the rectangle it then suggests is the window's whole, and a window near a
    // monitor's edge does not move back and forth between densities over a linear guess.
    LRESULT WMGetDpiScaledSize(WPARAM wParam, LPARAM lParam)
    {
        const int dpi = LOWORD(wParam);
        RECT r = Density{dpi}.ToRect(bounds_);
        AdjustForDpi(r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi);
        *reinterpret_cast<SIZE*>(lParam) = {r.right - r.left, r.bottom - r.top};
        return TRUE;
    }

    // Moved to a monitor of another density: the form, its fonts and pictures at that density,
    // the window where the system suggests, at the size given for it (WMGetDpiScaledSize). A
    // "change" to the density the window has already (after its own placement on a monitor)
    // changes nothing.
    LRESULT WMDpiChanged(WPARAM wParam, LPARAM lParam)
    {
        const int dpi = HIWORD(wParam);
        if (dpi == density_.dpi)
            return 0;
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        Rescale(dpi);
        origin_ = POINT{suggested.left, suggested.top};
        Place();
        events_.FrameChanged();
        InvalidateRect(hwnd_, nullptr, FALSE);
        InvalidateTaskBarPreviews(GetWindow(hwnd_, GW_OWNER));
        return 0;
    }

    LRESULT WMPaint()
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        PaintBuffered(dc, paint.rcPaint, [&](HDC buffer) {
            GdiCanvas canvas(buffer, density_);
            events_.Paint(canvas);
        });
        EndPaint(hwnd_, &paint);
        return 0;
    }

    // Drawn into another's DC: the visual style's, for what shows around a button's face.
    LRESULT WMPrintClient(HDC dc)
    {
        GdiCanvas canvas(dc, density_);
        events_.Paint(canvas);
        return 0;
    }

    LRESULT WMLButtonDown(LPARAM lParam)
    {
        SetCapture(hwnd_);
        events_.MouseDown(PointFrom(lParam));
        return 0;
    }

    LRESULT WMLButtonUp(LPARAM lParam)
    {
        ReleaseCapture();
        events_.MouseUp(PointFrom(lParam));
        return 0;
    }

    // In the client area, the program's cursor while one is set; else the child window's, or
    // what the form shows at the pointer.
    LRESULT WMSetCursor(WPARAM wParam, LPARAM lParam)
    {
        if (LOWORD(lParam) != HTCLIENT)
            return DefaultHandler(WM_SETCURSOR, wParam, lParam);
        HWND under = reinterpret_cast<HWND>(wParam);
        TCursor cursor = ProgramCursor();
        if (cursor == crDefault) {
            if (NativeWindow* child = NativeWindowFrom(under); child && child != this) {
                cursor = child->Cursor();
            } else {
                POINT at;
                GetCursorPos(&at);
                ScreenToClient(hwnd_, &at);
                cursor = events_.CursorAt(PointFrom(MAKELPARAM(at.x, at.y)));
            }
        }
        ShowCursorShape(cursor);
        return TRUE;
    }

    // The system gives the window itself the focus; the form gives it to its control.
    LRESULT WMActivate(WPARAM wParam, LPARAM lParam)
    {
        const LRESULT result = DefaultHandler(WM_ACTIVATE, wParam, lParam);
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            events_.Activated();
        return result;
    }

    LRESULT WMGetObject(WPARAM wParam, LPARAM lParam) { return AnswerGetObject(hwnd_, wParam, lParam); }

    // The window enabled or disabled (a message box over it disables its owner while it is up):
    // screen readers that keep what they read hear of the new states, the form's own and those
    // of the parts it paints (a button's window keeps its state and its look).
    LRESULT WMEnable()
    {
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
        const std::vector<AccessiblePart> children = events_.AccessibleChildren();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!children[i].window)
                NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, static_cast<LONG>(i + 1));
        return 0;
    }

    LRESULT WMPressAccessibleChild(WPARAM number)
    {
        const std::vector<AccessiblePart> parts = AccessibleChildren();
        if (number >= 1 && number <= parts.size() && parts[number - 1].press)
            parts[number - 1].press();
        return 0;
    }

    // Only top-level windows get WM_SYSCOLORCHANGE: the controls, which may keep the colours in
    // brushes of their own (as the classic look does), are told by their window.
    LRESULT WMSysColorChange(WPARAM wParam, LPARAM lParam)
    {
        for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
        Repaint();
        return DefaultHandler(WM_SYSCOLORCHANGE, wParam, lParam);
    }

    // High contrast among them.
    LRESULT WMSettingChange(WPARAM wParam, LPARAM lParam)
    {
        Repaint();
        return DefaultHandler(WM_SETTINGCHANGE, wParam, lParam);
    }

    LRESULT WMThemeChanged(WPARAM wParam, LPARAM lParam)
    {
        Repaint();
        return DefaultHandler(WM_THEMECHANGED, wParam, lParam);
    }

    // High contrast, the system colours or the visual style changed: the form and its controls
    // are painted anew in what they now ask for, and so are the task bar's previews of it.
    void Repaint()
    {
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        InvalidateTaskBarPreviews(GetWindow(hwnd_, GW_OWNER));
    }

    // The task bar's window follows the form.
    LRESULT WMWindowPosChanged(WPARAM wParam, LPARAM lParam)
    {
        if (HWND owner = GetWindow(hwnd_, GW_OWNER); owner && IsWindowVisible(owner))
            PlaceTaskBarWindow(owner, hwnd_);
        return DefaultHandler(WM_WINDOWPOSCHANGED, wParam, lParam);
    }

    // A close from the window manager's side, or the task bar's: the form decides.
    LRESULT WMClose()
    {
        events_.CloseRequested();
        return 0;
    }

    // The form, its children's fonts and pictures at another density.
    void Rescale(int dpi)
    {
        SetDensity(Density{dpi});
        for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (NativeWindow* window = NativeWindowFrom(child))
                window->SetDensity(density_);
    }

    // Whether a move also applies the frame that the styles ask for, and the window's place on
    // top of other programs' windows or not: in the same move, one round trip to the window
    // system.
    enum class NewFrame { Keep, Apply };

    // The window whose client area has the form's size at the window's density, where the form
    // wants it: centred on its monitor's work area, or where the system last placed it. Not
    // before the window is first shown, which places it once: while its description is read, the
    // form's bounds come property by property, and each move is a round trip to the window
    // system.
    void Place(NewFrame frame = NewFrame::Keep)
    {
        if (!placed_)
            return;
        RECT r = density_.ToRect(bounds_);
        AdjustForDpi(r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), density_.dpi);
        int left = r.left, top = r.top;
        const int width = r.right - r.left, height = r.bottom - r.top;
        if (origin_) {
            left = origin_->x;
            top = origin_->y;
        } else if (centredOn_) {
            left = centredOn_->left + (centredOn_->right - centredOn_->left - width) / 2;
            top = centredOn_->top + (centredOn_->bottom - centredOn_->top - height) / 2;
        }
        if (frame == NewFrame::Apply)
            SetWindowPos(hwnd_, stayOnTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, left, top, width, height,
                         SWP_NOACTIVATE | SWP_FRAMECHANGED);
        else
            SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        // Where the frame is not at the window's density after all (wine's is at the system's),
        // the client area is made right by what it lacks.
        RECT client{};
        GetClientRect(hwnd_, &client);
        const RECT wanted = density_.ToRect(bounds_);
        const int wider = wanted.right - wanted.left - client.right,
                  taller = wanted.bottom - wanted.top - client.bottom;
        if (wider || taller)
            SetWindowPos(hwnd_, nullptr, 0, 0, width + wider, height + taller,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    TRect bounds_;
    bool dialog_ = false;
    bool stayOnTop_ = false;
    bool placed_ = false;
    std::optional<POINT> origin_;
    std::optional<RECT> centredOn_;  // the work area of the monitor it opened on, where it is centred
};

LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ForwardToObject(hwnd, message, wParam, lParam, DefWindowProcW);
}

}  // namespace

LaunchShow LaunchShowFrom(const STARTUPINFOW& startup)
{
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return LaunchShow::Normal;
    switch (startup.wShowWindow) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: return LaunchShow::Minimized;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: return LaunchShow::NoActivate;
    default: return LaunchShow::Normal;
    }
}

void RegisterFormClass(HINSTANCE instance, HICON icon, HICON smallIcon)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = nullptr;  // the cursor is chosen on WM_SETCURSOR
    windowClass.lpszClassName = FormClass;
    RegisterClassExW(&windowClass);
}

std::unique_ptr<FormWindow> CreateWin32FormWindow(WindowEvents& events, HWND owner)
{
    return std::make_unique<Win32FormWindow>(events, owner);
}
