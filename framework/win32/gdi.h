#pragma once

// Painting with GDI: the objects it uses (made once, kept until the windows are gone), the
// canvas that the model paints on, the visual style's functions, and double buffering.

#include "density.h"
#include "graphics.h"
#include "systemlibrary.h"
#include "widetext.h"

#include <windows.h>

#include <uxtheme.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>

COLORREF ToColorRef(TColor color);

// The GDI objects that painting uses: each made once, kept until the windows are gone.
class GdiObjects {
public:
    HFONT Font(const TFont& font, Density density);
    HBRUSH Brush(COLORREF colour);
    // The bitmap at `size` pixels, scaled smoothly once, premultiplied as AlphaBlend wants it.
    HBITMAP ScaledBitmap(const TBitmap& bitmap, bool transparent, SIZE size);
    void Release();

private:
    // "MS Sans Serif" is a bitmap font on Windows 7 to 11: crisp at 96 dpi, where it gives the
    // look the form was made with, coarse and without ClearType when scaled. Above 96 dpi its
    // outline twin takes its place.
    static std::string FaceAt(const std::string& name, Density density)
    {
        return density.dpi > 96 && lstrcmpiA(name.c_str(), "MS Sans Serif") == 0 ? "Microsoft Sans Serif" : name;
    }

    using FontKey = std::tuple<std::string, int, int, int, int>;  // name, size, style, character set, dpi
    using ScaledKey = std::tuple<std::uint64_t, bool, LONG, LONG>;
    static int StyleBits(const TFont& font)
    {
        int bits = 0;
        for (TFontStyle style : font.Style)
            bits |= 1 << static_cast<int>(style);
        return bits;
    }

    std::map<FontKey, HFONT> fonts_;
    std::map<COLORREF, HBRUSH> brushes_;
    std::map<ScaledKey, HBITMAP> scaledBitmaps_;
};

GdiObjects& Objects();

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
    decltype(&DrawThemeParentBackground) drawParentBackground =
        Find<decltype(&DrawThemeParentBackground)>("DrawThemeParentBackground");
};

const VisualStyle& CurrentVisualStyle();

// The canvas of a device context, at a density.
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
        HBITMAP scaled = size.cx > 0 && size.cy > 0 ? Objects().ScaledBitmap(bitmap, transparent, size) : nullptr;
        if (!scaled)
            return;
        HDC source = CreateCompatibleDC(dc_);
        HGDIOBJ old = SelectObject(source, scaled);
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
class ScreenCanvas : public GdiCanvas {
public:
    ScreenCanvas() : GdiCanvas(nullptr, Density{ScreenDpi()}) {}
    TSize TextExtent(const std::string& text, int wrapWidth) override
    {
        dc_ = GetDC(nullptr);
        const TSize size = GdiCanvas::TextExtent(text, wrapWidth);
        ReleaseDC(nullptr, std::exchange(dc_, nullptr));
        return size;
    }
};

// Paints into a bitmap first and shows it at once, so that nothing flickers. The painting covers
// the whole area (a form fills its background first; a button's face has the form drawn behind
// it), so nothing is read back from the screen into the bitmap: under wine that is a round trip
// for the window's pixels.
template <class PaintFunction>
void PaintBuffered(HDC target, const RECT& area, PaintFunction paint)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC buffer = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max(width, 1), std::max(height, 1));
    HGDIOBJ old = SelectObject(buffer, bitmap);
    SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    paint(buffer);
    SetViewportOrgEx(buffer, 0, 0, nullptr);
    BitBlt(target, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, old);
    DeleteObject(bitmap);
    DeleteDC(buffer);
}

