// The platform driver for Windows: the program's loop, message boxes, resources and the
// factories of the windows (formwindow.cpp, buttonwindow.cpp; the task bar's, taskbar.cpp), which
// paint with GDI (gdi.cpp) at their monitor's density (density.cpp).

#include "buttonwindow.h"
#include "formwindow.h"
#include "gdi.h"
#include "messages.h"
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

class Win32Driver;
Win32Driver& Driver();

class Win32Driver : public PlatformDriver {
public:
    void Initialize() override
    {
        if (initialized_)
            return;
        initialized_ = true;
        RestrictLibrarySearch();
        HINSTANCE instance = GetModuleHandleW(nullptr);
        // The small icon is made here once for both classes: a class given none gets a copy of
        // its own, scaled from the large one when the class is registered.
        HICON icon = LoadIconW(instance, L"MAINICON");
        HICON smallIcon =
            static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        RegisterFormClass(instance, icon, smallIcon);
        // The task bar shows this window under the program's title; it owns the forms, which
        // therefore stay out of the task bar. Once it is gone, for whatever reason, so is the
        // program.
        taskBarWindow_ = CreateTaskBarWindow(instance, icon, smallIcon, title_, [](HWND window) {
            if (window == Driver().taskBarWindow_)
                Driver().QuitLoop();
        });
    }

    bool Initialized() const override { return initialized_; }

    void SetApplicationTitle(const std::string& title) override
    {
        title_ = title;
        if (taskBarWindow_)
            SetWindowTextW(taskBarWindow_, Wide(title).c_str());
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
        PostMessageW(taskBarWindow_, WakeLoop, 0, 0);
    }

    // Initialize brings it all up again, as a new start (the classes are registered already).
    void Finalize() override
    {
        if (HWND window = std::exchange(taskBarWindow_, nullptr))
            DestroyWindow(window);
        Objects().Release();
        initialized_ = false;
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
        HWND ownerWindow = owner ? NativeOf(*owner) : taskBarWindow_;
        const int pressed =
            MessageBoxW(ownerWindow, Wide(text).c_str(), Wide(caption).c_str(), kind | icons[static_cast<int>(type)]);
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
        return CreateWin32FormWindow(events, taskBarWindow_);
    }

    std::unique_ptr<ButtonWindow> CreateButtonWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return std::make_unique<Win32ButtonWindow>(events, dynamic_cast<NativeWindow&>(parent));
    }

    std::unique_ptr<ButtonWindow> CreateBitBtnWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return std::make_unique<Win32BitBtnWindow>(events, dynamic_cast<NativeWindow&>(parent));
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
            SendMessageW(GetAncestor(message.hwnd, GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS),
                         0);
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (message.wParam) {
        case VK_RETURN: return window->Events().KeyDown(TNavigationKey::Enter, shift);
        case VK_ESCAPE: return window->Events().KeyDown(TNavigationKey::Escape, shift);
        case VK_TAB: return window->Events().KeyDown(TNavigationKey::Tab, shift);
        default: return false;
        }
    }

    bool initialized_ = false;
    bool quit_ = false;
    HWND taskBarWindow_ = nullptr;
    std::string title_;
};

Win32Driver& Driver()
{
    static Win32Driver driver;
    return driver;
}

}  // namespace

PlatformDriver& Platform()
{
    return Driver();
}
