#include "buttonwindow.h"

#include "accessible.h"

#include <commctrl.h>
#include <vssym32.h>

namespace {

WNDPROC systemButtonProcedure = nullptr;

LRESULT CALLBACK ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ForwardToObject(hwnd, message, wParam, lParam, systemButtonProcedure);
}

}  // namespace

// ---- Win32ButtonWindow

Win32ButtonWindow::Win32ButtonWindow(WindowEvents& events, const NativeWindow& parent) : NativeWindowOf(events)
{
    Attach(CreateWindowExW(0, WC_BUTTONW, L"", WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | BS_NOTIFY | BS_PUSHBUTTON, 0,
                           0, 0, 0, parent.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr),
           parent.Scaling());
    systemButtonProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProcedure)));
}

// The system's button, but for the object that screen readers get for its client area.
LRESULT Win32ButtonWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETOBJECT: return WMGetObject(wParam, lParam);
    }
    return DefaultHandler(message, wParam, lParam);
}

LRESULT Win32ButtonWindow::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(systemButtonProcedure, hwnd_, message, wParam, lParam);
}

LRESULT Win32ButtonWindow::WMGetObject(WPARAM wParam, LPARAM lParam)
{
    if (const std::optional<LRESULT> answer = AnswerControlGetObject(hwnd_, wParam, lParam))
        return *answer;
    return DefaultHandler(WM_GETOBJECT, wParam, lParam);
}

void Win32ButtonWindow::SetBounds(const TRect& bounds)
{
    bounds_ = bounds;
    const RECT r = density_.ToRect(bounds);
    MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void Win32ButtonWindow::SetDensity(Density density)
{
    NativeWindowOf::SetDensity(density);
    SetBounds(bounds_);
}

void Win32ButtonWindow::SetDefault(bool isDefault)
{
    SendMessageW(hwnd_, BM_SETSTYLE, BS_NOTIFY | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
}

bool Win32ButtonWindow::Down() const
{
    return SendMessageW(hwnd_, BM_GETSTATE, 0, 0) & BST_PUSHED;
}

std::optional<LRESULT> Win32ButtonWindow::Notified(UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (message) {
    case WM_COMMAND: return CNCommand(wParam);
    }
    return std::nullopt;
}

LRESULT Win32ButtonWindow::CNCommand(WPARAM wParam)
{
    // A click that reaches a button under a disabled form (a screen reader's press while a box
    // is up) is the form's input all the same: dropped, as the form's window takes none.
    if (HIWORD(wParam) == BN_CLICKED && IsWindowEnabled(GetAncestor(hwnd_, GA_ROOT)))
        events_.Clicked();
    else if (HIWORD(wParam) == BN_SETFOCUS)
        events_.FocusReceived();
    return 0;
}

// ---- Win32BitBtnWindow

void Win32BitBtnWindow::SetAccessibleName(const std::string& name)
{
    if (!name.empty())
        SetWindowTextW(hwnd_, Wide(name).c_str());
}

void Win32BitBtnWindow::SetCaption(const std::string& caption)
{
    if (!caption.empty())
        Win32ButtonWindow::SetCaption(caption);
}

std::optional<LRESULT> Win32BitBtnWindow::Notified(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: return CNNotify(lParam);
    }
    return Win32ButtonWindow::Notified(message, wParam, lParam);
}

std::optional<LRESULT> Win32BitBtnWindow::CNNotify(LPARAM lParam)
{
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.code == NM_CUSTOMDRAW) {
        const auto& item = *reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
        if (item.dwDrawStage != CDDS_PREPAINT)
            return CDRF_DODEFAULT;
        DrawFace(item);
        return CDRF_SKIPDEFAULT;
    }
    if (header.code == BCN_HOTITEMCHANGE) {
        // The pointer came or went: the face is drawn again, hot or not.
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    }
    return std::nullopt;
}

// A push button's face as the current visual style draws it (the classic frame where visual
// styles are off), then the control's glyph.
void Win32BitBtnWindow::DrawFace(const NMCUSTOMDRAW& item)
{
    PaintBuffered(item.hdc, item.rc, [&](HDC dc) {
        RECT face = item.rc;
        const VisualStyle& style = CurrentVisualStyle();
        HTHEME theme = style.Available() && style.isAppThemed() ? style.open(hwnd_, L"BUTTON") : nullptr;
        if (theme) {
            // The form shows through the rounded corners of the face.
            if (style.drawParentBackground)
                style.drawParentBackground(hwnd_, dc, &face);
            style.drawBackground(theme, dc, BP_PUSHBUTTON, FaceState(item), &face, nullptr);
            style.close(theme);
        } else {
            DrawFrameControl(dc, &face, DFC_BUTTON,
                             DFCS_BUTTONPUSH | (item.uItemState & CDIS_SELECTED ? DFCS_PUSHED : 0));
        }
        GdiCanvas canvas(dc, density_);
        events_.Paint(canvas);
        // The focus rectangle only where the system shows focus cues (after a key, say).
        if ((item.uItemState & CDIS_FOCUS) && !(SendMessageW(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
            RECT focus = item.rc;
            InflateRect(&focus, -density_.Scale(3), -density_.Scale(3));
            DrawFocusRect(dc, &focus);
        }
    });
}

int Win32BitBtnWindow::FaceState(const NMCUSTOMDRAW& item) const
{
    if (item.uItemState & CDIS_DISABLED)
        return PBS_DISABLED;
    if (item.uItemState & CDIS_SELECTED)
        return PBS_PRESSED;
    if (SendMessageW(hwnd_, BM_GETSTATE, 0, 0) & BST_HOT)
        return PBS_HOT;
    return (GetWindowLongW(hwnd_, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? PBS_DEFAULTED : PBS_NORMAL;
}
