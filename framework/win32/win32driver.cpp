// The platform driver for Windows: windows, GDI painting and message boxes of the Win32
// interface. The form's units are pixels at 96 dpi; everything on the screen is scaled to the
// density of the monitor the window is on, and again when it moves to another.

#include "accessible.h"
#include "platform.h"
#include "shell.h"
#include "systemlibrary.h"
#include "widetext.h"

#include <windows.h>

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const wchar_t ApplicationClass[] = L"TApplication";
const wchar_t FormClass[] = L"TFormWindow";
// The window property that leads from a window of ours to its driver object; other windows
// (a message box's, the system's) have none.
const wchar_t WindowProperty[] = L"FormLibraryWindow";
const UINT WakeLoop = WM_APP + 1;
const UINT DpiChanged = 0x02E0;  // WM_DPICHANGED: Windows 8.1 and later send it, to per-monitor aware windows

// ---- Screen density

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
}

// The density of the monitor that the window is on (Windows 10 1607 and later); elsewhere the
// screen's, which is every monitor's there.
int WindowDpi(HWND hwnd)
{
    // Functions of newer Windows than the oldest the program runs on (Vista) are looked up.
    static const auto getDpiForWindow = SystemFunction<UINT(WINAPI*)(HWND)>(L"user32.dll", "GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(hwnd) : 0;
    return dpi ? static_cast<int>(dpi) : ScreenDpi();
}

// The window rectangle around client rectangle `r`, with the frame at density `dpi`.
void AdjustForDpi(RECT& r, DWORD style, DWORD extended, int dpi)
{
    static const auto adjust = SystemFunction<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&r, style, FALSE, extended, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&r, style, FALSE, extended);
}

// The form's units (pixels at 96 dpi) on a screen of `dpi`.
struct Density {
    int dpi = 96;
    int Scale(int units) const { return MulDiv(units, dpi, 96); }
    int Unscale(int pixels) const { return MulDiv(pixels, 96, dpi); }
    RECT ToRect(const TRect& r) const { return {Scale(r.Left), Scale(r.Top), Scale(r.Right), Scale(r.Bottom)}; }
};

COLORREF ToColorRef(TColor color)
{
    const int system = SystemColorIndex(color);
    return system >= 0 ? GetSysColor(system) : RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

// ---- Smooth scaling

// How one line of `from` pixels makes each of `to` pixels: the pixels it averages over when
// shrinking, the two nearest blended when enlarging, with weights that add up to 1.
std::vector<std::vector<std::pair<int, float>>> Taps(int from, int to)
{
    std::vector<std::vector<std::pair<int, float>>> taps(static_cast<std::size_t>(to));
    const float ratio = static_cast<float>(from) / static_cast<float>(to);
    for (int d = 0; d < to; ++d) {
        auto& tap = taps[static_cast<std::size_t>(d)];
        if (ratio > 1) {
            const float begin = d * ratio, end = begin + ratio;
            for (int s = static_cast<int>(begin); s < from && s < end; ++s)
                tap.emplace_back(s, (std::min(end, s + 1.0f) - std::max(begin, static_cast<float>(s))) / ratio);
        } else {
            const float at = std::clamp((d + 0.5f) * ratio - 0.5f, 0.0f, static_cast<float>(from - 1));
            const int s = static_cast<int>(at);
            const float next = at - static_cast<float>(s);
            tap.emplace_back(s, 1 - next);
            if (next > 0)
                tap.emplace_back(s + 1, next);
        }
    }
    return taps;
}

// The premultiplied 0xAARRGGBB pixels of a `width` x `height` picture at another size.
std::vector<std::uint32_t> ScaleSmoothly(const std::vector<std::uint32_t>& pixels, int width, int height, SIZE to)
{
    const auto across = Taps(width, static_cast<int>(to.cx)), down = Taps(height, static_cast<int>(to.cy));
    const auto channel = [](std::uint32_t pixel, int c) { return static_cast<float>((pixel >> (8 * c)) & 0xFF); };
    std::vector<std::array<float, 4>> rows(static_cast<std::size_t>(to.cx) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < to.cx; ++x)
            for (const auto& [s, weight] : across[static_cast<std::size_t>(x)])
                for (int c = 0; c < 4; ++c)
                    rows[static_cast<std::size_t>(y * to.cx + x)][static_cast<std::size_t>(c)] +=
                        weight * channel(pixels[static_cast<std::size_t>(y * width + s)], c);
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(to.cx) * static_cast<std::size_t>(to.cy));
    for (int y = 0; y < to.cy; ++y)
        for (int x = 0; x < to.cx; ++x) {
            std::array<float, 4> sum{};
            for (const auto& [s, weight] : down[static_cast<std::size_t>(y)])
                for (int c = 0; c < 4; ++c)
                    sum[static_cast<std::size_t>(c)] += weight * rows[static_cast<std::size_t>(s * to.cx + x)][static_cast<std::size_t>(c)];
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= static_cast<std::uint32_t>(std::clamp(std::lround(sum[static_cast<std::size_t>(c)]), 0L, 255L)) << (8 * c);
            scaled[static_cast<std::size_t>(y * to.cx + x)] = pixel;
        }
    return scaled;
}

// ---- The GDI objects that painting uses: each made once, kept until the windows are gone

class GdiObjects {
public:
    HFONT Font(const TFont& font, Density density)
    {
        const FontKey key{font.Name, font.PixelSize(), StyleBits(font), static_cast<int>(font.Charset), density.dpi};
        HFONT& made = fonts_[key];
        if (!made)
            made = CreateFontW(-density.Scale(font.PixelSize()), 0, 0, 0,
                               font.Style.contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL,
                               font.Style.contains(TFontStyle::fsItalic), font.Style.contains(TFontStyle::fsUnderline),
                               font.Style.contains(TFontStyle::fsStrikeOut), static_cast<BYTE>(font.Charset),
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               Wide(FaceAt(font.Name, density)).c_str());
        return made;
    }

    HBRUSH Brush(COLORREF colour)
    {
        HBRUSH& made = brushes_[colour];
        if (!made)
            made = CreateSolidBrush(colour);
        return made;
    }

    // The picture at `size` pixels, scaled smoothly once, premultiplied as AlphaBlend wants it.
    HBITMAP Picture(const TBitmap& bitmap, bool transparent, SIZE size)
    {
        HBITMAP& made = pictures_[{bitmap.CacheKey(), transparent, size.cx, size.cy}];
        if (made)
            return made;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!made)
            return nullptr;
        // Transparent pixels are 0 in every channel: premultiplied already.
        const auto& pixels = transparent ? bitmap.MaskedPixels() : bitmap.Pixels();
        auto* target = static_cast<std::uint32_t*>(bits);
        if (size.cx == bitmap.Width() && size.cy == bitmap.Height()) {
            std::copy(pixels.begin(), pixels.end(), target);
        } else {
            const std::vector<std::uint32_t> scaled = ScaleSmoothly(pixels, bitmap.Width(), bitmap.Height(), size);
            std::copy(scaled.begin(), scaled.end(), target);
        }
        return made;
    }

    void Release()
    {
        for (auto& [key, font] : fonts_)
            DeleteObject(font);
        for (auto& [key, brush] : brushes_)
            DeleteObject(brush);
        for (auto& [key, picture] : pictures_)
            DeleteObject(picture);
        fonts_.clear();
        brushes_.clear();
        pictures_.clear();
    }

private:
    // "MS Sans Serif" is a bitmap font on Windows 7 to 11: crisp at 96 dpi, where it gives the
    // look the form was made with, coarse and without ClearType when scaled. Above 96 dpi its
    // outline twin takes its place.
    static std::string FaceAt(const std::string& name, Density density)
    {
        return density.dpi > 96 && lstrcmpiA(name.c_str(), "MS Sans Serif") == 0 ? "Microsoft Sans Serif" : name;
    }

    using FontKey = std::tuple<std::string, int, int, int, int>;  // name, size, style, character set, dpi
    using PictureKey = std::tuple<std::uint64_t, bool, LONG, LONG>;
    static int StyleBits(const TFont& font)
    {
        int bits = 0;
        for (TFontStyle style : font.Style)
            bits |= 1 << static_cast<int>(style);
        return bits;
    }

    std::map<FontKey, HFONT> fonts_;
    std::map<COLORREF, HBRUSH> brushes_;
    std::map<PictureKey, HBITMAP> pictures_;
};

GdiObjects& Objects()
{
    static GdiObjects objects;
    return objects;
}

// What draws in the current visual style (uxtheme.dll, loaded at the first face drawn); where
// it cannot be loaded, faces are drawn in the classic look.
struct VisualStyle {
    template <class Function>
    static Function Find(const char* name) { return SystemFunction<Function>(L"uxtheme.dll", name); }
    bool Available() const { return isAppThemed && open && drawBackground && close; }

    decltype(&IsAppThemed) isAppThemed = Find<decltype(&IsAppThemed)>("IsAppThemed");
    decltype(&OpenThemeData) open = Find<decltype(&OpenThemeData)>("OpenThemeData");
    decltype(&DrawThemeBackground) drawBackground = Find<decltype(&DrawThemeBackground)>("DrawThemeBackground");
    decltype(&CloseThemeData) close = Find<decltype(&CloseThemeData)>("CloseThemeData");
};

const VisualStyle& CurrentVisualStyle()
{
    static const VisualStyle style;
    return style;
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
    GdiCanvas(HDC dc, Density density) : dc_(dc), density_(density)
    {
        if (dc_)
            SetBkMode(dc_, TRANSPARENT);
    }

    void FillRect(const TRect& rect, TColor color) override
    {
        const RECT r = density_.ToRect(rect);
        ::FillRect(dc_, &r, Objects().Brush(ToColorRef(color)));
    }

    TSize TextExtent(const std::string& text, int wrapWidth) override
    {
        RECT r{0, 0, wrapWidth > 0 ? density_.Scale(wrapWidth) : 0, 0};
        Draw(text, r, DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
        return {density_.Unscale(r.right), density_.Unscale(r.bottom)};
    }

    void TextRect(const TRect& rect, const std::string& text, bool wordWrap) override
    {
        RECT r = density_.ToRect(rect);
        SetTextColor(dc_, ToColorRef(Font.Color));
        Draw(text, r, wordWrap ? DT_WORDBREAK : DT_SINGLELINE);
    }

    void StretchDraw(const TRect& rect, const TBitmap& bitmap, bool transparent) override
    {
        const RECT r = density_.ToRect(rect);
        const SIZE size{r.right - r.left, r.bottom - r.top};
        HBITMAP picture = size.cx > 0 && size.cy > 0 ? Objects().Picture(bitmap, transparent, size) : nullptr;
        if (!picture)
            return;
        HDC source = CreateCompatibleDC(dc_);
        HGDIOBJ old = SelectObject(source, picture);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc_, r.left, r.top, size.cx, size.cy, source, 0, 0, size.cx, size.cy, blend);
        SelectObject(source, old);
        DeleteDC(source);
    }

    void SetClipRect(const TRect& rect) override
    {
        const RECT r = density_.ToRect(rect);
        SelectClipRgn(dc_, nullptr);
        IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);  // in the DC's own coordinates
    }

protected:
    // Draws, or measures, the text in Font.
    void Draw(const std::string& text, RECT& r, UINT format)
    {
        HGDIOBJ old = SelectObject(dc_, Objects().Font(Font, density_));
        const std::wstring wide = Wide(text);
        DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &r, format | DT_LEFT | DT_TOP | DT_NOPREFIX);
        SelectObject(dc_, old);
    }

    HDC dc_;
    Density density_;
};

// Measures on the screen's own DC, taken for each measurement only: text measures there as it
// paints in a window (a memory DC's monochrome bitmap would measure unsmoothed, narrower glyphs).
class MeasuringCanvas : public GdiCanvas {
public:
    MeasuringCanvas() : GdiCanvas(nullptr, Density{ScreenDpi()}) {}
    TSize TextExtent(const std::string& text, int wrapWidth) override
    {
        dc_ = GetDC(nullptr);
        const TSize size = GdiCanvas::TextExtent(text, wrapWidth);
        ReleaseDC(nullptr, std::exchange(dc_, nullptr));
        return size;
    }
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

// What every window of ours does for its control, at the density of the monitor it is on.
class Win32Window {
public:
    Win32Window(WindowEvents& events) : events_(events) {}
    virtual ~Win32Window()
    {
        if (hwnd_) {
            RemovePropW(hwnd_, WindowProperty);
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
        return {density_.Unscale(static_cast<short>(LOWORD(lParam))), density_.Unscale(static_cast<short>(HIWORD(lParam)))};
    }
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
        SetPropW(hwnd_, WindowProperty, this);
    }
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
class CommonWindow : public Interface, public Win32Window {
public:
    using Win32Window::Win32Window;
    void SetCaption(const std::string& caption) override { SetWindowTextW(hwnd_, Wide(caption).c_str()); }
    void SetFont(const TFont& font) override { ApplyFont(font); }
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    void SetVisible(bool visible) override { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
    void Invalidate() override { InvalidateRect(hwnd_, nullptr, FALSE); }
    void SetFocus() override { ::SetFocus(hwnd_); }
};

class Win32ButtonWindow : public CommonWindow<ButtonWindow> {
public:
    Win32ButtonWindow(WindowEvents& events, const Win32Window& parent, bool ownerDrawn)
        : CommonWindow(events), ownerDrawn_(ownerDrawn)
    {
        Attach(CreateWindowExW(0, WC_BUTTONW, L"",
                               WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | BS_NOTIFY | (ownerDrawn ? BS_OWNERDRAW : BS_PUSHBUTTON), 0, 0, 0,
                               0, parent.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr),
               parent.Scaling());
    }
    void SetBounds(const TRect& bounds) override
    {
        bounds_ = bounds;
        const RECT r = density_.ToRect(bounds);
        MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    void SetDensity(Density density) override
    {
        CommonWindow::SetDensity(density);
        SetBounds(bounds_);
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
        emphasised_ = isDefault;
        if (ownerDrawn_)
            InvalidateRect(hwnd_, nullptr, FALSE);
        else
            SendMessageW(hwnd_, BM_SETSTYLE, BS_NOTIFY | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
    }
    bool Down() const override { return SendMessageW(hwnd_, BM_GETSTATE, 0, 0) & BST_PUSHED; }

    // The face the parent is asked to draw: a push button's as the current visual style draws
    // it (the classic frame where visual styles are off), then the control's glyph.
    void DrawFace(const DRAWITEMSTRUCT& item)
    {
        PaintBuffered(item.hDC, item.rcItem, [&](HDC dc) {
            RECT face = item.rcItem;
            const VisualStyle& style = CurrentVisualStyle();
            HTHEME theme = style.Available() && style.isAppThemed() ? style.open(hwnd_, L"BUTTON") : nullptr;
            if (theme) {
                style.drawBackground(theme, dc, BP_PUSHBUTTON, FaceState(item), &face, nullptr);
                style.close(theme);
            } else {
                DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (item.itemState & ODS_SELECTED ? DFCS_PUSHED : 0));
            }
            GdiCanvas canvas(dc, density_);
            events_.Paint(canvas);
            // The focus rectangle only where the system shows focus cues (after a key, say).
            if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
                RECT focus = item.rcItem;
                InflateRect(&focus, -density_.Scale(3), -density_.Scale(3));
                DrawFocusRect(dc, &focus);
            }
        });
    }

private:
    int FaceState(const DRAWITEMSTRUCT& item) const
    {
        if (item.itemState & ODS_DISABLED)
            return PBS_DISABLED;
        if (item.itemState & ODS_SELECTED)
            return PBS_PRESSED;
        if (SendMessageW(hwnd_, BM_GETSTATE, 0, 0) & BST_HOT)
            return PBS_HOT;
        return emphasised_ ? PBS_DEFAULTED : PBS_NORMAL;
    }

    bool ownerDrawn_;
    bool emphasised_ = false;
    TRect bounds_;
};

class Win32FormWindow : public CommonWindow<FormWindow>, public AccessibleWindow {
public:
    Win32FormWindow(WindowEvents& events, HWND owner) : CommonWindow(events)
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

    void AnnounceFocus(int child) override { AnnounceAccessibleFocus(hwnd_, child); }
    std::vector<AccessibleObject> AccessibleChildren() const override { return events_.AccessibleChildren(); }
    bool DialogFrame() const override { return dialog_; }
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

    // Moved to a monitor of another density: the form, its fonts and pictures at that density,
    // the window where the system suggests.
    void ChangeDensity(int dpi, const RECT& suggested)
    {
        SetDensity(Density{dpi});
        for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (Win32Window* window = WindowFrom(child))
                window->SetDensity(density_);
        origin_ = POINT{suggested.left, suggested.top};
        Place();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }

private:
    // The window whose client area has the form's size at the window's density, where the form
    // wants it: centred on its monitor's work area, or where the system last placed it.
    void Place()
    {
        RECT r = density_.ToRect(bounds_);
        AdjustForDpi(r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), density_.dpi);
        int left = r.left, top = r.top;
        const int width = r.right - r.left, height = r.bottom - r.top;
        if (origin_) {
            left = origin_->x;
            top = origin_->y;
        } else if (centred_) {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
            const RECT& work = monitor.rcWork;
            left = work.left + (work.right - work.left - width) / 2;
            top = work.top + (work.bottom - work.top - height) / 2;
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
    bool placed_ = false;
    bool centred_ = false;
    std::optional<POINT> origin_;
};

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
        HWND ownerWindow = owner ? dynamic_cast<Win32Window&>(*owner).Handle() : application_;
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

    TCanvas& MeasuringCanvas() override
    {
        static class MeasuringCanvas canvas;
        return canvas;
    }

    TOpenResult OpenAddress(const std::string& address) override { return OpenWithShell(address); }

    std::unique_ptr<FormWindow> CreateFormWindow(WindowEvents& events) override
    {
        return std::make_unique<Win32FormWindow>(events, application_);
    }

    std::unique_ptr<ButtonWindow> CreateButtonWindow(WindowEvents& events, PlatformWindow& parent, bool ownerDrawn) override
    {
        return std::make_unique<Win32ButtonWindow>(events, dynamic_cast<Win32Window&>(parent), ownerDrawn);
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

    static LRESULT CALLBACK ApplicationProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    bool initialized_ = false;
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

// The forms that a window owns, as EnumThreadWindows finds them.
struct OwnedForms {
    HWND owner;
    std::vector<HWND> forms;

    static BOOL CALLBACK Add(HWND window, LPARAM self)
    {
        auto& found = *reinterpret_cast<OwnedForms*>(self);
        if (GetWindow(window, GW_OWNER) == found.owner && WindowFrom(window))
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
// worked in last. Closing it (the task bar's "Close window", Alt+Tab's or a thumbnail's close)
// or the end of the user's session closes the forms, which ends the program; once it is gone,
// for whatever reason, so is the program.
LRESULT CALLBACK Win32Driver::ApplicationProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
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
            GdiCanvas canvas(buffer, window->Scaling());
            events.Paint(canvas);
        });
        EndPaint(hwnd, &paint);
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
        TCursor cursor = Driver().ScreenCursor();
        if (cursor == crDefault) {
            if (Win32Window* child = WindowFrom(reinterpret_cast<HWND>(wParam)); child && child != window) {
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
    case WM_COMMAND:
        if (Win32Window* button = WindowFrom(reinterpret_cast<HWND>(lParam))) {
            if (HIWORD(wParam) == BN_CLICKED)
                button->Events().Clicked();
            else if (HIWORD(wParam) == BN_SETFOCUS)
                button->Events().FocusReceived();
        }
        return 0;
    case WM_ACTIVATE: {
        // The system gives the window itself the focus; the form gives it to its control.
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            events.Activated();
        return result;
    }
    case WM_GETOBJECT:
        return AnswerGetObject(hwnd, wParam, lParam, [](HWND form) -> AccessibleWindow* {
            return dynamic_cast<Win32FormWindow*>(WindowFrom(form));
        });
    case PressAccessibleChild: {
        const std::vector<AccessibleObject> children = events.AccessibleChildren();
        if (wParam >= 1 && wParam <= children.size() && children[wParam - 1].press)
            children[wParam - 1].press();
        return 0;
    }
    case WM_DRAWITEM:
        if (auto* button = dynamic_cast<Win32ButtonWindow*>(WindowFrom(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem))) {
            button->DrawFace(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        events.CloseRequested();
        return 0;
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

PlatformDriver& Platform()
{
    return Driver();
}
