#include "nativewindow.h"

namespace {

// The window property that leads from a window of ours to its object.
const wchar_t WindowProperty[] = L"FormLibraryWindow";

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
    return static_cast<NativeWindow*>(GetPropW(hwnd, WindowProperty));
}

HWND NativeOf(const PlatformWindow& window)
{
    return dynamic_cast<const NativeWindow&>(window).Handle();
}

HWND NotifyingChild(UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM:
        return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    default:
        return nullptr;
    }
}

void NativeWindow::Register()
{
    SetPropW(hwnd_, WindowProperty, this);
}

void NativeWindow::Unregister()
{
    RemovePropW(hwnd_, WindowProperty);
}
