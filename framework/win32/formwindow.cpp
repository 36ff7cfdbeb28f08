#include "formwindow.h"

#include "accessible.h"
#include "monitors.h"
#include "nativewindow.h"
#include "taskbar.h"

#include <optional>
#include <vector>

namespace {

const wchar_t FormClass[] = L"TFormWindow";
const UINT DpiChanged = 0x02E0;  // WM_DPICHANGED: Windows 8.1 and later send it, to per-monitor aware windows
const UINT GetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE: Windows 10 1703 and later, before WM_DPICHANGED

class Win32FormWindow : public NativeWindowOf<FormWindow>, public AccessibleWindow {
public:
    Win32FormWindow(WindowEvents& events, HWND owner) : NativeWindowOf(events)
    {
        HWND hwnd = CreateWindowExW(0, FormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                    0, 0, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
        Attach(hwnd, Density{WindowDpi(hwnd)});
    }

    void SetBounds(const TRect& bounds) override
    {
        bounds_ = bounds;
        Place();
    }

    void SetAccessibleName(const std::string&) override {}

    std::vector<AccessiblePart> AccessibleChildren() const override { return events_.AccessibleChildren(); }
    std::string AccessibleDescription() const override { return events_.AccessibleDescription(); }
    bool DialogFrame() const override { return dialog_; }
    bool Enabled() const override { return enabled_; }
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
        SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(windowStyle | (IsWindowVisible(hwnd_) ? WS_VISIBLE : 0)));
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(extended));
        stayOnTop_ = frame.stayOnTop;
        // A window not yet placed takes its frame and its place among the windows when it first
        // shows: the form description sets the frame piece by piece, each a round trip.
        if (!placed_)
            return;
        ApplyFrame();
        Place();
    }

    // The first time, on the monitor the user works on (as a message box opens), at its density,
    // without a move anywhere else before.
    void Show(bool centred) override
    {
        if (!placed_) {
            placed_ = true;
            const OpeningMonitor monitor = MonitorToOpenOn();
            if (centred)
                centredOn_ = monitor.work;
            ApplyFrame();
            if (monitor.dpi != density_.dpi)
                Rescale(monitor.dpi);
            Place();
        }
        // The owner stands for the program in the task bar from the moment a form shows, where
        // the form is; it follows the form from then on.
        if (HWND owner = GetWindow(hwnd_, GW_OWNER); owner && !IsWindowVisible(owner)) {
            PlaceTaskBarWindow(owner, hwnd_);
            ShowWindow(owner, SW_SHOWNOACTIVATE);
        }
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
    }

    // Screen readers that keep what they read hear of the new states: the form's own and those
    // of the parts it paints (a button's window keeps its state). The window itself is not
    // disabled here: the model refuses the form's input, and a message box disables its owner
    // itself, and enables it again before it goes, so that the activation comes back to the form.
    void SetEnabled(bool enabled) override
    {
        enabled_ = enabled;
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
        const std::vector<AccessiblePart> children = events_.AccessibleChildren();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!children[i].window)
                NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, static_cast<LONG>(i + 1));
    }

    // The window's size at another density, which Windows asks for before a move to a monitor
    // of that density: exact (the client area the form's size at that density, the frame at it),
    // so that the rectangle it then suggests is the window's whole, and a window near a
    // monitor's edge does not move back and forth between densities over a linear guess.
    SIZE SizeAt(int dpi) const
    {
        RECT r = Density{dpi}.ToRect(bounds_);
        AdjustForDpi(r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi);
        return {r.right - r.left, r.bottom - r.top};
    }

    // Moved to a monitor of another density: the form, its fonts and pictures at that density,
    // the window where the system suggests, at the size given for it (SizeAt). A "change" to
    // the density the window has already (after its own placement on a monitor) changes nothing.
    void ChangeDensity(int dpi, const RECT& suggested)
    {
        if (dpi == density_.dpi)
            return;
        Rescale(dpi);
        origin_ = POINT{suggested.left, suggested.top};
        Place();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }

private:
    // The form, its children's fonts and pictures at another density.
    void Rescale(int dpi)
    {
        SetDensity(Density{dpi});
        for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (NativeWindow* window = NativeWindowFrom(child))
                window->SetDensity(density_);
    }

    // The window whose client area has the form's size at the window's density, where the form
    // wants it: centred on its monitor's work area, or where the system last placed it. Not
    // before the window is first shown, which places it once: while its description is read, the
    // form's bounds come property by property, and each move is a round trip to the window
    // system (under wine, some 1.2 ms each).
    // The frame that the styles ask for, on top of other programs' windows or not.
    void ApplyFrame()
    {
        SetWindowPos(hwnd_, stayOnTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    void Place()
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
        SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        // Where the frame is not at the window's density after all (wine's is at the system's),
        // the client area is made right by what it lacks.
        RECT client{};
        GetClientRect(hwnd_, &client);
        const RECT wanted = density_.ToRect(bounds_);
        const int wider = wanted.right - wanted.left - client.right, taller = wanted.bottom - wanted.top - client.bottom;
        if (wider || taller)
            SetWindowPos(hwnd_, nullptr, 0, 0, width + wider, height + taller, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    TRect bounds_;
    bool dialog_ = false;
    bool stayOnTop_ = false;
    bool enabled_ = true;
    bool placed_ = false;
    std::optional<POINT> origin_;
    std::optional<RECT> centredOn_;  // the work area of the monitor it opened on, where it is centred
};

// What a form's window does with the system's messages; notifications about a child window go
// to the child's own object.
LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    NativeWindow* window = NativeWindowFrom(hwnd);
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    WindowEvents& events = window->Events();
    if (NativeWindow* child = NativeWindowFrom(NotifyingChild(message, wParam, lParam)); child && child != window)
        if (const std::optional<LRESULT> answer = child->Notified(message, wParam, lParam))
            return *answer;
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintBuffered(dc, paint.rcPaint, [&](HDC buffer) {
            GdiCanvas canvas(buffer, window->Scaling());
            events.Paint(canvas);
        });
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        // Drawn into another's DC: the visual style's, for what shows around a button's face.
        GdiCanvas canvas(reinterpret_cast<HDC>(wParam), window->Scaling());
        events.Paint(canvas);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        events.MouseDown(window->PointFrom(lParam));
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        events.MouseUp(window->PointFrom(lParam));
        return 0;
    case WM_SETCURSOR: {
        if (LOWORD(lParam) != HTCLIENT)
            break;
        TCursor cursor = ProgramCursor();
        if (cursor == crDefault) {
            if (NativeWindow* child = NativeWindowFrom(reinterpret_cast<HWND>(wParam)); child && child != window) {
                cursor = child->Cursor();
            } else {
                POINT at;
                GetCursorPos(&at);
                ScreenToClient(hwnd, &at);
                cursor = events.CursorAt(window->PointFrom(MAKELPARAM(at.x, at.y)));
            }
        }
        ShowCursorShape(cursor);
        return TRUE;
    }
    case WM_ACTIVATE: {
        // The system gives the window itself the focus; the form gives it to its control.
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            events.Activated();
        return result;
    }
    case WM_GETOBJECT:
        return AnswerGetObject(hwnd, wParam, lParam, [](HWND form) -> AccessibleWindow* {
            return dynamic_cast<Win32FormWindow*>(NativeWindowFrom(form));
        });
    case PressAccessibleChild: {
        const std::vector<AccessiblePart> children = events.AccessibleChildren();
        if (wParam >= 1 && wParam <= children.size() && children[wParam - 1].press)
            children[wParam - 1].press();
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        // Only top-level windows get it: the controls, which may keep the colours in brushes of
        // their own (as the classic look does), are told by their window.
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
        [[fallthrough]];
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        // High contrast, the system colours or the visual style changed: the form and its
        // controls are painted anew in what they now ask for.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case WM_WINDOWPOSCHANGED:
        if (HWND owner = GetWindow(hwnd, GW_OWNER); owner && IsWindowVisible(owner))
            PlaceTaskBarWindow(owner, hwnd);
        break;
    case WM_CLOSE:
        events.CloseRequested();
        return 0;
    case GetDpiScaledSize:
        if (auto* form = dynamic_cast<Win32FormWindow*>(window)) {
            *reinterpret_cast<SIZE*>(lParam) = form->SizeAt(LOWORD(wParam));
            return TRUE;
        }
        break;
    case DpiChanged:
        if (auto* form = dynamic_cast<Win32FormWindow*>(window)) {
            form->ChangeDensity(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterFormClass(HINSTANCE instance, HICON icon)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = nullptr;  // the cursor is chosen on WM_SETCURSOR
    windowClass.lpszClassName = FormClass;
    RegisterClassExW(&windowClass);
}

std::unique_ptr<FormWindow> CreateWin32FormWindow(WindowEvents& events, HWND owner)
{
    return std::make_unique<Win32FormWindow>(events, owner);
}
