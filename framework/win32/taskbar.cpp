#include "taskbar.h"

#include "messages.h"
#include "nativewindow.h"
#include "systemlibrary.h"
#include "widetext.h"

#include <algorithm>
#include <vector>

namespace {

// Of Windows 7 and later, which the headers for Vista leave out.
const DWORD ForceIconicRepresentation = 7;  // DWMWA_FORCE_ICONIC_REPRESENTATION
const DWORD HasIconicBitmap = 10;           // DWMWA_HAS_ICONIC_BITMAP

// Whether DWM has been told that the program gives the previews itself.
bool previewsGiven = false;

// dwmapi.dll is loaded when the task bar first has a button for the program.
template <class Function>
Function DwmFunction(const char* name)
{
    return SystemFunction<Function>(L"dwmapi.dll", name);
}

}  // namespace

void PlaceTaskBarWindow(HWND taskBarWindow, HWND form)
{
    RECT r{}, at{};
    GetWindowRect(form, &r);
    GetWindowRect(taskBarWindow, &at);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (at.left != middle.x || at.top != middle.y)  // a move is a round trip to the window system
        SetWindowPos(taskBarWindow, nullptr, middle.x, middle.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InvalidateTaskBarPreviews(HWND taskBarWindow)
{
    if (!previewsGiven)
        return;
    if (const auto invalidate = DwmFunction<HRESULT(WINAPI*)(HWND)>("DwmInvalidateIconicBitmaps"))
        invalidate(taskBarWindow);
}

HBITMAP FormSnapshot(HWND form, SIZE limit)
{
    RECT r{};
    GetWindowRect(form, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0 || limit.cx <= 0 || limit.cy <= 0)
        return nullptr;
    const double scale = std::min({1.0, double(limit.cx) / width, double(limit.cy) / height});
    const int shownWidth = std::max(1, static_cast<int>(width * scale)),
              shownHeight = std::max(1, static_cast<int>(height * scale));

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), shownWidth, -shownHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP snapshot = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!snapshot)
        return nullptr;
    HDC screen = GetDC(nullptr);
    HDC whole = CreateCompatibleDC(screen), shown = CreateCompatibleDC(screen);
    HBITMAP wholeBitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ wholeBefore = SelectObject(whole, wholeBitmap), shownBefore = SelectObject(shown, snapshot);
    PrintWindow(form, whole, 0);
    SetStretchBltMode(shown, HALFTONE);
    SetBrushOrgEx(shown, 0, 0, nullptr);
    StretchBlt(shown, 0, 0, shownWidth, shownHeight, whole, 0, 0, width, height, SRCCOPY);
    GdiFlush();
    // GDI leaves the alpha at nothing, which DWM would show as transparent.
    auto* pixel = static_cast<DWORD*>(bits);
    std::for_each(pixel, pixel + static_cast<std::size_t>(shownWidth) * shownHeight, [](DWORD& p) { p |= 0xFF000000; });
    SelectObject(shown, shownBefore);
    SelectObject(whole, wholeBefore);
    DeleteObject(wholeBitmap);
    DeleteDC(shown);
    DeleteDC(whole);
    ReleaseDC(nullptr, screen);
    return snapshot;
}

namespace {

const wchar_t TaskBarClass[] = L"TApplication";
void (*destroyedTold)(HWND) = nullptr;

// The forms that a window owns, as EnumThreadWindows finds them.
struct OwnedForms {
    HWND owner;
    std::vector<HWND> forms;

    static BOOL CALLBACK Add(HWND window, LPARAM self)
    {
        auto& found = *reinterpret_cast<OwnedForms*>(self);
        if (GetWindow(window, GW_OWNER) == found.owner && NativeWindowFrom(window))
            found.forms.push_back(window);
        return TRUE;
    }
};

std::vector<HWND> FormsOwnedBy(HWND owner)
{
    OwnedForms found{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), OwnedForms::Add, reinterpret_cast<LPARAM>(&found));
    return found.forms;
}

// Asks each form that `owner` owns to close, as its close button would, and first the box that
// is up over it, as the box's own close button would: the box's loop would otherwise keep the
// program waiting for an answer that no one is left to give. False when it owns no form.
bool CloseForms(HWND owner)
{
    const std::vector<HWND> forms = FormsOwnedBy(owner);
    for (HWND form : forms) {
        if (!IsWindow(form))
            continue;
        if (HWND box = GetLastActivePopup(form); box && box != form && IsWindowVisible(box))
            SendMessageW(box, WM_CLOSE, 0, 0);
        SendMessageW(form, WM_CLOSE, 0, 0);
    }
    return !forms.empty();
}

// The activation goes on to the form (or box) that the user worked in last, or to the form
// where none has been active yet (one shown without activation, as its launcher asked).
LRESULT WMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != WA_INACTIVE) {
        HWND last = GetLastActivePopup(hwnd);
        if (last == hwnd)
            if (const std::vector<HWND> forms = FormsOwnedBy(hwnd); !forms.empty())
                last = forms.front();
        if (last != hwnd && IsWindowVisible(last) && IsWindowEnabled(last)) {
            SetActiveWindow(last);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, WM_ACTIVATE, wParam, lParam);
}

// Minimised, it takes the forms off the screen with it, and brings them back restored, as
// Windows does with a window's owned windows (said here for systems that do not).
LRESULT WMSize(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (wParam == SIZE_MINIMIZED || wParam == SIZE_RESTORED)
        ShowOwnedPopups(hwnd, wParam == SIZE_RESTORED);
    return DefWindowProcW(hwnd, WM_SIZE, wParam, lParam);
}

// The first form the task bar window owns, whose snapshots its previews show; null for none.
HWND PreviewedForm(HWND taskBarWindow)
{
    const std::vector<HWND> forms = FormsOwnedBy(taskBarWindow);
    return forms.empty() ? nullptr : forms.front();
}

// Once the button is there, DWM is told that the program gives the snapshots itself (its own
// would show the empty window).
LRESULT WMTaskbarButtonCreated(HWND hwnd)
{
    if (const auto setAttribute = DwmFunction<HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD)>("DwmSetWindowAttribute")) {
        const BOOL yes = TRUE;
        setAttribute(hwnd, ForceIconicRepresentation, &yes, sizeof yes);
        setAttribute(hwnd, HasIconicBitmap, &yes, sizeof yes);
        previewsGiven = true;
    }
    return 0;
}

// The thumbnail: at most as wide as the high word says and as high as the low word says.
LRESULT WMDwmSendIconicThumbnail(HWND hwnd, LPARAM lParam)
{
    HWND form = PreviewedForm(hwnd);
    if (HBITMAP snapshot = form ? FormSnapshot(form, {HIWORD(lParam), LOWORD(lParam)}) : nullptr) {
        if (const auto set = DwmFunction<HRESULT(WINAPI*)(HWND, HBITMAP, DWORD)>("DwmSetIconicThumbnail"))
            set(hwnd, snapshot, 0);
        DeleteObject(snapshot);
    }
    return 0;
}

// Peek shows the form where it stands: its place from the task bar window's.
LRESULT WMDwmSendIconicLivePreviewBitmap(HWND hwnd)
{
    HWND form = PreviewedForm(hwnd);
    if (!form)
        return 0;
    RECT formPlace{}, taskBarPlace{};
    GetWindowRect(form, &formPlace);
    GetWindowRect(hwnd, &taskBarPlace);
    POINT offset{formPlace.left - taskBarPlace.left, formPlace.top - taskBarPlace.top};
    if (HBITMAP snapshot = FormSnapshot(form, {formPlace.right - formPlace.left, formPlace.bottom - formPlace.top})) {
        if (const auto set =
                DwmFunction<HRESULT(WINAPI*)(HWND, HBITMAP, POINT*, DWORD)>("DwmSetIconicLivePreviewBitmap"))
            set(hwnd, snapshot, &offset, 0);
        DeleteObject(snapshot);
    }
    return 0;
}

// Closing the program's button closes its forms; with none left, the window goes.
LRESULT WMClose(HWND hwnd)
{
    if (!CloseForms(hwnd))
        DestroyWindow(hwnd);
    return 0;
}

LRESULT WMEndSession(HWND hwnd, WPARAM ending)
{
    if (ending)
        CloseForms(hwnd);
    return 0;
}

LRESULT WMDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    destroyedTold(hwnd);
    return DefWindowProcW(hwnd, WM_DESTROY, wParam, lParam);
}

LRESULT CALLBACK TaskBarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The task bar's message, numbered when first asked for.
    static const UINT taskbarButtonCreated = RegisterWindowMessageW(L"TaskbarButtonCreated");
    if (message == taskbarButtonCreated)
        return WMTaskbarButtonCreated(hwnd);
    switch (message) {
    case WM_DWMSENDICONICTHUMBNAIL: return WMDwmSendIconicThumbnail(hwnd, lParam);
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP: return WMDwmSendIconicLivePreviewBitmap(hwnd);
    case WM_ACTIVATE: return WMActivate(hwnd, wParam, lParam);
    case WM_SIZE: return WMSize(hwnd, wParam, lParam);
    case WM_CLOSE: return WMClose(hwnd);
    case WM_ENDSESSION: return WMEndSession(hwnd, wParam);
    case WM_DESTROY: return WMDestroy(hwnd, wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

HWND CreateTaskBarWindow(HINSTANCE instance, HICON icon, HICON smallIcon, const std::string& title,
                         void (*destroyed)(HWND window))
{
    destroyedTold = destroyed;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = TaskBarProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.lpszClassName = TaskBarClass;
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, TaskBarClass, Wide(title).c_str(),
                           WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                           GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                           instance, nullptr);
}
