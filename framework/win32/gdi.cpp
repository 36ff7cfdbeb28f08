/*
 * Turns the model's colours, fonts and pictures into GDI objects to paint with. Each request goes
 * by a key into a map, and an object is made where the map holds none yet, so repeated paints
 * reuse it. The handles stay the cache's own: callers select them but don't delete them, and
 * Release frees them together.
 */
#include "gdi.h"

#include "widetext.h"

#include <algorithm>

COLORREF ToColorRef(TColor color)
{
    // A system colour is looked up anew at each call, so painting follows a change of the user's
    // colours.
    const int system = SystemColorIndex(color);
    return system >= 0 ? GetSysColor(system) : RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

HFONT GdiObjects::Font(const TFont& font, Density density)
{
    const FontKey key{font.Name, font.PixelSize(), StyleBits(font), static_cast<int>(font.Charset), density.dpi};
    // A missing key gets a null entry here; if creation fails it stays null, and the next call
    // tries again.
    HFONT& made = fonts_[key];
    // The negative height asks for the height of the characters, without the internal leading of
    // their cell.
    if (!made)
        made = CreateFontW(-density.Scale(font.PixelSize()), 0, 0, 0,
                           font.Style.contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL,
                           font.Style.contains(TFontStyle::fsItalic), font.Style.contains(TFontStyle::fsUnderline),
                           font.Style.contains(TFontStyle::fsStrikeOut), static_cast<BYTE>(font.Charset),
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           Wide(FaceAt(font.Name, density)).c_str());
    return made;
}

HBRUSH GdiObjects::Brush(COLORREF colour)
{
    HBRUSH& made = brushes_[colour];
    if (!made)
        made = CreateSolidBrush(colour);
    return made;
}

HBITMAP GdiObjects::ScaledBitmap(const TBitmap& bitmap, bool transparent, SIZE size)
{
    HBITMAP& made = scaledBitmaps_[{bitmap.CacheKey(), transparent, size.cx, size.cy}];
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
    // Rows of 32-bit pixels need no padding: a picture of 3 by 2 is six values in one run, and a
    // single copy fills it.
    auto* target = static_cast<std::uint32_t*>(bits);
    if (size.cx == bitmap.Width() && size.cy == bitmap.Height()) {
        std::copy(pixels.begin(), pixels.end(), target);
    } else {
        const std::vector<std::uint32_t> scaled = ScaleSmoothly(pixels, bitmap.Width(), bitmap.Height(),
                                                                {static_cast<int>(size.cx), static_cast<int>(size.cy)});
        std::copy(scaled.begin(), scaled.end(), target);
    }
    return made;
}

void GdiObjects::Release()
{
    for (auto& [key, font] : fonts_)
        DeleteObject(font);
    for (auto& [key, brush] : brushes_)
        DeleteObject(brush);
    for (auto& [key, picture] : scaledBitmaps_)
        DeleteObject(picture);
    // Emptied maps make later calls create new objects instead of returning deleted handles.
    fonts_.clear();
    brushes_.clear();
    scaledBitmaps_.clear();
}

GdiObjects& Objects()
{
    static GdiObjects objects;
    return objects;
}

const VisualStyle& CurrentVisualStyle()
{
    static const VisualStyle style;
    return style;
}
