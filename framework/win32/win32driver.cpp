// The platform driver for Windows: windows, GDI painting and message boxes of the Win32
// interface. The form's units are pixels at 96 dpi; everything on the screen is scaled to the
// system's density.

#include "platform.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

const wchar_t ApplicationClass[] = L"TApplication";
const wchar_t FormClass[] = L"TFormWindow";
// The window property that leads from a window of ours to its driver object; other windows
// (a message box's, the system's) have none.
const wchar_t WindowProperty[] = L"FormLibraryWindow";
const UINT WakeLoop = WM_APP + 1;

int Dpi()
{
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

int Scale(int units)
{
    return MulDiv(units, Dpi(), 96);
}

int Unscale(int pixels)
{
    return MulDiv(pixels, 96, Dpi());
}

RECT ToRect(const TRect& r)
{
    return {Scale(r.Left), Scale(r.Top), Scale(r.Right), Scale(r.Bottom)};
}

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()));
    return wide;
}

COLORREF ToColorRef(TColor color)
{
    const int system = SystemColorIndex(color);
    return system >= 0 ? GetSysColor(system) : RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

HFONT CreateFontFor(const TFont& font)
{
    return CreateFontW(-Scale(font.PixelSize()), 0, 0, 0, font.Style.contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL,
                       font.Style.contains(TFontStyle::fsItalic), font.Style.contains(TFontStyle::fsUnderline),
                       font.Style.contains(TFontStyle::fsStrikeOut), static_cast<BYTE>(font.Charset), OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name).c_str());
}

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

void ShowCursorShape(TCursor cursor)
{
    SetCursor(LoadCursorA(nullptr, CursorName(cursor)));
}

class GdiCanvas : public TCanvas {
public:
    explicit GdiCanvas(HDC dc) : dc_(dc) { SetBkMode(dc_, TRANSPARENT); }

    void FillRect(const TRect& rect, TColor color) override
    {
        const RECT r = ToRect(rect);
        HBRUSH brush = CreateSolidBrush(ToColorRef(color));
        ::FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }

    TSize TextExtent(const std::string& text, int wrapWidth) override
    {
        RECT r{0, 0, wrapWidth > 0 ? Scale(wrapWidth) : 0, 0};
        Draw(text, r, DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
        return {Unscale(r.right), Unscale(r.bottom)};
    }

    void TextRect(const TRect& rect, const std::string& text, bool wordWrap) override
    {
        RECT r = ToRect(rect);
        SetTextColor(dc_, ToColorRef(Font.Color));
        Draw(text, r, wordWrap ? DT_WORDBREAK : DT_SINGLELINE);
    }

    void StretchDraw(const TRect& rect, const TBitmap& bitmap, bool transparent) override
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = bitmap.Width();
        info.bmiHeader.biHeight = -bitmap.Height();  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!section)
            return;
        // Transparent pixels are 0 in every channel: premultiplied as AlphaBlend wants them.
        const auto& pixels = transparent ? bitmap.MaskedPixels() : bitmap.Pixels();
        std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
        HDC source = CreateCompatibleDC(dc_);
        HGDIOBJ old = SelectObject(source, section);
        const RECT r = ToRect(rect);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        SetStretchBltMode(dc_, HALFTONE);
        AlphaBlend(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, bitmap.Width(), bitmap.Height(),
                   blend);
        SelectObject(source, old);
        DeleteDC(source);
        DeleteObject(section);
    }

    void SetClipRect(const TRect& rect) override
    {
        const RECT r = ToRect(rect);
        SelectClipRgn(dc_, nullptr);
        IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);  // in the DC's own coordinates
    }

private:
    // Draws, or measures, the text in Font.
    void Draw(const std::string& text, RECT& r, UINT format)
    {
        HFONT font = CreateFontFor(Font);
        HGDIOBJ old = SelectObject(dc_, font);
        const std::wstring wide = Wide(text);
        DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &r, format | DT_LEFT | DT_TOP | DT_NOPREFIX);
        SelectObject(dc_, old);
        DeleteObject(font);
    }

    HDC dc_;
};

// Paints into a bitmap first and shows it at once, so that nothing flickers.
template <class PaintFunction>
void PaintBuffered(HDC target, const RECT& area, PaintFunction paint)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC buffer = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max(width, 1), std::max(height, 1));
    HGDIOBJ old = SelectObject(buffer, bitmap);
    SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    BitBlt(buffer, area.left, area.top, width, height, target, area.left, area.top, SRCCOPY);
    paint(buffer);
    SetViewportOrgEx(buffer, 0, 0, nullptr);
    BitBlt(target, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, old);
    DeleteObject(bitmap);
    DeleteDC(buffer);
}

class Win32Window;

Win32Window* WindowFrom(HWND hwnd)
{
    return static_cast<Win32Window*>(GetPropW(hwnd, WindowProperty));
}

// What every window of ours does for its control.
class Win32Window {
public:
    Win32Window(WindowEvents& events) : events_(events) {}
    virtual ~Win32Window()
    {
        if (hwnd_) {
            RemovePropW(hwnd_, WindowProperty);
            DestroyWindow(hwnd_);
        }
        if (font_)
            DeleteObject(font_);
    }
    HWND Handle() const { return hwnd_; }
    WindowEvents& Events() const { return events_; }
    TCursor Cursor() const { return cursor_; }

protected:
    void Attach(HWND hwnd)
    {
        hwnd_ = hwnd;
        SetPropW(hwnd_, WindowProperty, this);
    }
    void ApplyFont(const TFont& font)
    {
        HFONT created = CreateFontFor(font);
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
        if (font_)
            DeleteObject(font_);
        font_ = created;
    }

    HWND hwnd_ = nullptr;
    WindowEvents& events_;
    TCursor cursor_ = crDefault;
    HFONT font_ = nullptr;
};

// The members that forms and buttons share, over their window handle.
template <class Interface>
class CommonWindow : public Interface, public Win32Window {
public:
    using Win32Window::Win32Window;
    void SetCaption(const std::string& caption) override { SetWindowTextW(hwnd_, Wide(caption).c_str()); }
    void SetFont(const TFont& font) override { ApplyFont(font); }
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    void SetVisible(bool visible) override { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
    void Invalidate() override { InvalidateRect(hwnd_, nullptr, FALSE); }
    void SetFocus() override { ::SetFocus(hwnd_); }
    bool Focused() const override { return GetFocus() == hwnd_; }
};

class Win32ButtonWindow : public CommonWindow<ButtonWindow> {
public:
    Win32ButtonWindow(WindowEvents& events, HWND parent, bool ownerDrawn) : CommonWindow(events), ownerDrawn_(ownerDrawn)
    {
        Attach(CreateWindowExW(0, WC_BUTTONW, L"",
                               WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | (ownerDrawn ? BS_OWNERDRAW : BS_PUSHBUTTON), 0, 0, 0,
                               0, parent, nullptr, GetModuleHandleW(nullptr), nullptr));
    }
    void SetBounds(const TRect& bounds) override
    {
        const RECT r = ToRect(bounds);
        MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    // An owner-drawn button has no text on its face: its window text is what screen readers read.
    void SetAccessibleName(const std::string& name) override
    {
        if (ownerDrawn_ && !name.empty())
            SetWindowTextW(hwnd_, Wide(name).c_str());
    }
    void SetCaption(const std::string& caption) override
    {
        if (!ownerDrawn_ || !caption.empty())
            CommonWindow::SetCaption(caption);
    }
    void SetDefault(bool isDefault) override
    {
        if (!ownerDrawn_)
            SendMessageW(hwnd_, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    bool Down() const override { return SendMessageW(hwnd_, BM_GETSTATE, 0, 0) & BST_PUSHED; }

    // The face the parent is asked to draw: the system's push button frame, then the control's glyph.
    void DrawFace(const DRAWITEMSTRUCT& item)
    {
        PaintBuffered(item.hDC, item.rcItem, [&](HDC dc) {
            RECT face = item.rcItem;
            const bool pushed = item.itemState & ODS_SELECTED;
            DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
            GdiCanvas canvas(dc);
            events_.Paint(canvas);
            if (item.itemState & ODS_FOCUS) {
                RECT focus = item.rcItem;
                InflateRect(&focus, -Scale(3), -Scale(3));
                DrawFocusRect(dc, &focus);
            }
        });
    }

private:
    bool ownerDrawn_;
};

class Win32FormWindow : public CommonWindow<FormWindow> {
public:
    Win32FormWindow(WindowEvents& events, HWND owner) : CommonWindow(events)
    {
        Attach(CreateWindowExW(0, FormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                               owner, nullptr, GetModuleHandleW(nullptr), nullptr));
    }

    void SetBounds(const TRect& bounds) override
    {
        bounds_ = bounds;
        Place();
    }

    void SetAccessibleName(const std::string&) override {}

    void SetFrame(const WindowFrame& frame) override
    {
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
        SetWindowPos(hwnd_, frame.stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        Place();
    }

    void Show(bool centred) override
    {
        if (!placed_) {
            placed_ = true;
            centred_ = centred;
            Place();
        }
        // The owner stands for the program in the task bar from the moment a form shows.
        if (HWND owner = GetWindow(hwnd_, GW_OWNER); owner && !IsWindowVisible(owner))
            ShowWindow(owner, SW_SHOWNOACTIVATE);
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
    }

    // The window whose client area has the form's size, where the form wants it.
    void Place()
    {
        RECT r = ToRect(bounds_);
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
        int left = r.left, top = r.top;
        const int width = r.right - r.left, height = r.bottom - r.top;
        if (centred_) {
            RECT work{};
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            left = work.left + (work.right - work.left - width) / 2;
            top = work.top + (work.bottom - work.top - height) / 2;
        }
        SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

private:
    TRect bounds_;
    bool placed_ = false;
    bool centred_ = false;
};

TPoint PointFrom(LPARAM lParam)
{
    return {Unscale(static_cast<short>(LOWORD(lParam))), Unscale(static_cast<short>(HIWORD(lParam)))};
}

class Win32Driver : public PlatformDriver {
public:
    void Initialize() override
    {
        if (initialized_)
            return;
        initialized_ = true;
        // The shell's address handlers and extensions are COM objects: the thread that asks the
        // shell to open an address has COM set up, as the shell's documentation requires.
        comReady_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        HICON icon = LoadIconW(instance, L"MAINICON");
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = FormProcedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = icon;
        windowClass.hCursor = nullptr;  // the cursor is chosen on WM_SETCURSOR
        windowClass.lpszClassName = FormClass;
        RegisterClassExW(&windowClass);
        windowClass.lpfnWndProc = ApplicationProcedure;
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
            if (NavigationKey(message))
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
        if (application_)
            DestroyWindow(application_);
        application_ = nullptr;
        if (std::exchange(comReady_, false))
            CoUninitialize();
    }

    std::optional<TMsgDlgBtn> ShowMessageBox(const std::string& caption, const std::string& text, TMsgDlgType type,
                              const std::vector<TMsgDlgBtn>& buttons) override
    {
        static const UINT icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION};
        const auto has = [&](TMsgDlgBtn b) { return std::ranges::find(buttons, b) != buttons.end(); };
        UINT kind = MB_OK;
        if (has(mbYes) && has(mbNo))
            kind = has(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
        else if (has(mbOK) && has(mbCancel))
            kind = MB_OKCANCEL;
        HWND owner = GetActiveWindow();
        const int pressed = MessageBoxW(owner ? owner : application_, Wide(text).c_str(), Wide(caption).c_str(),
                                        kind | icons[static_cast<int>(type)]);
        switch (pressed) {
        case IDYES: return mbYes;
        case IDNO: return mbNo;
        case IDOK: return mbOK;
        case IDCANCEL: return has(mbCancel) ? std::optional(mbCancel) : std::nullopt;  // or closed
        default: return std::nullopt;
        }
    }

    void SetScreenCursor(TCursor cursor) override
    {
        screenCursor_ = cursor;
        ShowCursorShape(cursor);
    }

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

    // The screen's own DC: text measures there as it paints in a window (a memory DC's
    // monochrome bitmap would measure unsmoothed, narrower glyphs).
    TCanvas& MeasuringCanvas() override
    {
        static GdiCanvas canvas(GetDC(nullptr));
        return canvas;
    }

    std::unique_ptr<FormWindow> CreateFormWindow(WindowEvents& events) override
    {
        return std::make_unique<Win32FormWindow>(events, application_);
    }

    std::unique_ptr<ButtonWindow> CreateButtonWindow(WindowEvents& events, PlatformWindow& parent, bool ownerDrawn) override
    {
        return std::make_unique<Win32ButtonWindow>(events, dynamic_cast<Win32Window&>(parent).Handle(), ownerDrawn);
    }

    TCursor ScreenCursor() const { return screenCursor_; }

private:
    // Enter, Escape and Tab go to the control whose window has the focus, before the system
    // handles them.
    static bool NavigationKey(const MSG& message)
    {
        if (message.message != WM_KEYDOWN)
            return false;
        Win32Window* window = WindowFrom(message.hwnd);
        if (!window)
            return false;
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (message.wParam) {
        case VK_RETURN: return window->Events().KeyDown(TNavigationKey::Enter, shift);
        case VK_ESCAPE: return window->Events().KeyDown(TNavigationKey::Escape, shift);
        case VK_TAB: return window->Events().KeyDown(TNavigationKey::Tab, shift);
        default: return false;
        }
    }

    static LRESULT CALLBACK ApplicationProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    static LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    bool initialized_ = false;
    bool comReady_ = false;
    bool quit_ = false;
    HWND application_ = nullptr;
    std::string title_;
    TCursor screenCursor_ = crDefault;
};

Win32Driver& Driver()
{
    static Win32Driver driver;
    return driver;
}

LRESULT CALLBACK Win32Driver::FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32Window* window = WindowFrom(hwnd);
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    WindowEvents& events = window->Events();
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintBuffered(dc, paint.rcPaint, [&](HDC buffer) {
            GdiCanvas canvas(buffer);
            events.Paint(canvas);
        });
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        events.MouseDown(PointFrom(lParam));
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        events.MouseUp(PointFrom(lParam));
        return 0;
    case WM_SETCURSOR: {
        if (LOWORD(lParam) != HTCLIENT)
            break;
        TCursor cursor = Driver().ScreenCursor();
        if (cursor == crDefault) {
            if (Win32Window* child = WindowFrom(reinterpret_cast<HWND>(wParam)); child && child != window) {
                cursor = child->Cursor();
            } else {
                POINT at;
                GetCursorPos(&at);
                ScreenToClient(hwnd, &at);
                cursor = events.CursorAt({Unscale(at.x), Unscale(at.y)});
            }
        }
        ShowCursorShape(cursor);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            if (Win32Window* button = WindowFrom(reinterpret_cast<HWND>(lParam)))
                button->Events().Clicked();
        return 0;
    case WM_DRAWITEM:
        if (auto* button = dynamic_cast<Win32ButtonWindow*>(WindowFrom(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem))) {
            button->DrawFace(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        events.CloseRequested();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

PlatformDriver& Platform()
{
    return Driver();
}
