// The platform driver for Windows: the program's loop and its task bar window, message boxes,
// resources and the factories of the windows (formwindow.cpp, buttonwindow.cpp), which paint with
// GDI (gdi.cpp) at their monitor's density (density.cpp).

#include "buttonwindow.h"
#include "formwindow.h"
#include "gdi.h"
#include "nativewindow.h"
#include "platform.h"
#include "shell.h"
#include "systemlibrary.h"
#include "taskbar.h"
#include "widetext.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const wchar_t ApplicationClass[] = L"TApplication";
const UINT WakeLoop = WM_APP + 1;

class Win32Driver : public PlatformDriver {
public:
    void Initialize() override
    {
        if (initialized_)
            return;
        initialized_ = true;
        RestrictLibrarySearch();
        HINSTANCE instance = GetModuleHandleW(nullptr);
        HICON icon = LoadIconW(instance, L"MAINICON");
        RegisterFormClass(instance, icon);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ApplicationProcedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = icon;
        windowClass.lpszClassName = ApplicationClass;
        RegisterClassExW(&windowClass);
        // The task bar shows this window, zero-sized but visible, under the program's title; it
        // owns the forms, which therefore stay out of the task bar.
        application_ = CreateWindowExW(0, ApplicationClass, Wide(title_).c_str(),
                                       WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                       GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                       nullptr, instance, nullptr);
    }

    bool Initialized() const override { return initialized_; }

    void SetApplicationTitle(const std::string& title) override
    {
        title_ = title;
        if (application_)
            SetWindowTextW(application_, Wide(title).c_str());
    }

    std::string ProgramName() const override
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string name = path;
        name = name.substr(name.find_last_of("\\/") + 1);
        return name.substr(0, name.rfind('.'));
    }

    void RunLoop() override
    {
        quit_ = false;
        MSG message;
        while (!quit_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (ForwardNavigationKey(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // Not WM_QUIT: that would end the loop of a message box that is open too.
    void QuitLoop() override
    {
        quit_ = true;
        PostMessageW(application_, WakeLoop, 0, 0);
    }

    void Finalize() override
    {
        if (HWND application = std::exchange(application_, nullptr))
            DestroyWindow(application);
        Objects().Release();
    }

    // The owner takes no input while the box is open.
    std::optional<TMsgDlgBtn> ShowMessageBox(FormWindow* owner, const std::string& caption, const std::string& text,
                                             TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons) override
    {
        static const UINT icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION};
        const auto has = [&](TMsgDlgBtn b) { return std::ranges::find(buttons, b) != buttons.end(); };
        UINT kind = MB_OK;
        if (has(mbYes) && has(mbNo))
            kind = has(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
        else if (has(mbOK) && has(mbCancel))
            kind = MB_OKCANCEL;
        // The box disables its owner only, as Windows' boxes do: the owner's controls keep their
        // look, and take no input meanwhile, being children of a disabled window.
        HWND ownerWindow = owner ? NativeOf(*owner) : application_;
        const int pressed = MessageBoxW(ownerWindow, Wide(text).c_str(), Wide(caption).c_str(),
                                        kind | icons[static_cast<int>(type)]);
        switch (pressed) {
        case IDYES: return mbYes;
        case IDNO: return mbNo;
        case IDOK: return mbOK;
        case IDCANCEL: return has(mbCancel) ? std::optional(mbCancel) : std::nullopt;  // or closed
        default: return std::nullopt;
        }
    }

    void SetScreenCursor(TCursor cursor) override { SetProgramCursor(cursor); }

    std::optional<std::span<const std::uint8_t>> FindFormResource(std::string_view name) override
    {
        const std::wstring wide = Wide(std::string(name));
        HMODULE module = GetModuleHandleW(nullptr);
        HRSRC resource = FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
        HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
        if (!loaded)
            return std::nullopt;
        return std::span(static_cast<const std::uint8_t*>(LockResource(loaded)), SizeofResource(module, resource));
    }

    TCanvas& MeasuringCanvas() override
    {
        static ScreenCanvas canvas;
        return canvas;
    }

    bool HighContrast() const override
    {
        HIGHCONTRASTW setting{sizeof setting, 0, nullptr};
        return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
               (setting.dwFlags & HCF_HIGHCONTRASTON);
    }

    TOpenResult OpenAddress(const std::string& address) override { return OpenWithShell(address); }

    std::unique_ptr<FormWindow> CreateFormWindow(WindowEvents& events) override
    {
        return CreateWin32FormWindow(events, application_);
    }

    std::unique_ptr<ButtonWindow> CreateButtonWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return std::make_unique<Win32ButtonWindow>(events, dynamic_cast<NativeWindow&>(parent));
    }

    std::unique_ptr<ButtonWindow> CreatePictureButtonWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return std::make_unique<Win32PictureButtonWindow>(events, dynamic_cast<NativeWindow&>(parent));
    }

private:
    // Enter, Escape and Tab go to the control whose window has the focus, before the system
    // handles them.
    static bool ForwardNavigationKey(const MSG& message)
    {
        if (message.message != WM_KEYDOWN)
            return false;
        NativeWindow* window = NativeWindowFrom(message.hwnd);
        if (!window)
            return false;
        // The keyboard is in use: from now on the window shows where the focus is, as Windows
        // does once Tab is pressed in a dialog (focus cues are hidden until then by default).
        if (message.wParam == VK_TAB)
            SendMessageW(GetAncestor(message.hwnd, GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (message.wParam) {
        case VK_RETURN: return window->Events().KeyDown(TNavigationKey::Enter, shift);
        case VK_ESCAPE: return window->Events().KeyDown(TNavigationKey::Escape, shift);
        case VK_TAB: return window->Events().KeyDown(TNavigationKey::Tab, shift);
        default: return false;
        }
    }

    static LRESULT CALLBACK ApplicationProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    bool initialized_ = false;
    bool quit_ = false;
    HWND application_ = nullptr;
    std::string title_;
};

Win32Driver& Driver()
{
    static Win32Driver driver;
    return driver;
}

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

// Asks each form that `owner` owns to close, as its close button would; false when it owns none.
bool CloseForms(HWND owner)
{
    OwnedForms found{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), OwnedForms::Add, reinterpret_cast<LPARAM>(&found));
    for (HWND form : found.forms)
        if (IsWindow(form))
            SendMessageW(form, WM_CLOSE, 0, 0);
    return !found.forms.empty();
}

// The window of the task bar button hands its activation on to the form (or box) that the user
// worked in last, and its previews show the form. Closing it (the task bar's "Close window",
// Alt+Tab's or a thumbnail's close) or the end of the user's session closes the forms, which ends
// the program; once it is gone, for whatever reason, so is the program.
LRESULT CALLBACK Win32Driver::ApplicationProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsPreviewMessage(message)) {
        OwnedForms found{hwnd, {}};
        EnumThreadWindows(GetCurrentThreadId(), OwnedForms::Add, reinterpret_cast<LPARAM>(&found));
        return AnswerPreview(hwnd, found.forms.empty() ? nullptr : found.forms.front(), message, lParam);
    }
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND last = GetLastActivePopup(hwnd);
            if (last != hwnd && IsWindowVisible(last) && IsWindowEnabled(last)) {
                SetActiveWindow(last);
                return 0;
            }
        }
        break;
    case WM_CLOSE:
        if (!CloseForms(hwnd))
            DestroyWindow(hwnd);
        return 0;
    case WM_ENDSESSION:
        if (wParam)
            CloseForms(hwnd);
        return 0;
    case WM_DESTROY:
        if (hwnd == Driver().application_)
            Driver().QuitLoop();
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

PlatformDriver& Platform()
{
    return Driver();
}
