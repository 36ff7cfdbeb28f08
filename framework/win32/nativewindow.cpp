/*
 * Ties window handles to the objects that answer for them. Register puts an object in the map,
 * ForwardToObject looks it up for each message and calls its WindowProc, and Unregister takes it
 * out. The map holds plain pointers and owns nothing, so an object must be taken out before it is
 * destroyed. The program's cursor is kept here too, apart from the shape on show.
 */
#include "nativewindow.h"

#include <unordered_map>

namespace {

// The object of each window of ours. Not a window property: every message asks, and under
// wine each property lookup is a round trip to the window server.
std::unordered_map<HWND, NativeWindow*>& WindowObjects()
{
    static std::unordered_map<HWND, NativeWindow*> objects;
    return objects;
}

TCursor programCursor = crDefault;

LPCSTR CursorName(TCursor cursor)
{
    switch (cursor) {
    case crIBeam: return IDC_IBEAM;
    case crHourGlass: return IDC_WAIT;
    case crAppStart: return IDC_APPSTARTING;
    case crHandPoint: return IDC_HAND;
    default: return IDC_ARROW;
    }
}

}  // namespace

void ShowCursorShape(TCursor cursor)
{
    SetCursor(LoadCursorA(nullptr, CursorName(cursor)));
}

TCursor ProgramCursor()
{
    return programCursor;
}

void SetProgramCursor(TCursor cursor)
{
    programCursor = cursor;
    ShowCursorShape(cursor);
}

NativeWindow* NativeWindowFrom(HWND hwnd)
{
    const auto found = WindowObjects().find(hwnd);
    return found == WindowObjects().end() ? nullptr : found->second;
}

HWND NativeOf(const PlatformWindow& window)
{
    // The cast throws std::bad_cast for a window of another kind.
    return dynamic_cast<const NativeWindow&>(window).Handle();
}

HWND NotifyingChild(UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        // Null for a command from a menu or an accelerator, which no control sent.
        return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM:
        return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    default:
        return nullptr;
    }
}

LRESULT ForwardToObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC fallback)
{
    if (NativeWindow* window = NativeWindowFrom(hwnd))
        return window->WindowProc(message, wParam, lParam);
    // Messages that come before Register or after Unregister end up here.
    return CallWindowProcW(fallback, hwnd, message, wParam, lParam);
}

void NativeWindow::Register()
{
    WindowObjects()[hwnd_] = this;
}

void NativeWindow::Unregister()
{
    WindowObjects().erase(hwnd_);
}
