/*
 * Works out where a glyph and a caption stand on a button's face, and draws them there for bitmap
 * buttons. PlaceGlyph is plain arithmetic on sizes; Paint measures the caption, passes the sizes
 * in and draws into the rectangles it gets back. Where the platform offers no bitmap button, a
 * plain one is made instead and plainFace_ records it, so that the accessible name can stand in
 * for a missing caption.
 */
#include "buttons.h"

// ---- Glyph layout

GlyphPlacement PlaceGlyph(TSize face, TSize glyph, TSize caption, TButtonLayout layout, int margin, bool down)
{
    const bool hasGlyph = glyph.cx > 0 && glyph.cy > 0;
    const bool hasCaption = caption.cx > 0 && caption.cy > 0;
    const int spacing = hasGlyph && hasCaption ? 4 : 0;
    const bool vertical = layout == blGlyphTop || layout == blGlyphBottom;
    const bool glyphFirst = layout == blGlyphTop || layout == blGlyphLeft;
    const auto along = [vertical](TSize s) { return vertical ? s.cy : s.cx; };

    const int extent = along(glyph) + spacing + along(caption);
    // The offset counts from the glyph's side. A face 100 wide with a glyph of 16 and a caption of
    // 40 has an extent of 60, so centring gives 20: glyph left puts the glyph at 20 and the
    // caption at 40, glyph right puts the glyph at 64 and the caption at 20.
    const int offset = margin >= 0 ? margin : (along(face) - extent) / 2;
    const int glyphAt = glyphFirst ? offset : along(face) - offset - along(glyph);
    const int captionAt = glyphFirst ? glyphAt + along(glyph) + spacing : glyphAt - spacing - along(caption);
    const int shift = down ? 1 : 0;
    const auto place = [&](TSize s, int at) {
        return vertical ? Bounds((face.cx - s.cx) / 2 + shift, at + shift, s.cx, s.cy)
                        : Bounds(at + shift, (face.cy - s.cy) / 2 + shift, s.cx, s.cy);
    };
    return {place(glyph, glyphAt), place(caption, captionAt)};
}

// ---- TBitBtn

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

PUBLISHED_CLASS_INFO(TBitBtn, TButton,
    .create = NewComponent<TBitBtn>,
    .properties = {
        Property("Glyph.Data", &TBitBtn::SetGlyphData),
        Property("Layout", &TBitBtn::SetLayout),
        Property("Margin", &TBitBtn::SetMargin),
    })

std::unique_ptr<ButtonWindow> TBitBtn::CreateButtonWindow()
{
    if (auto window = Platform().CreateBitBtnWindow(*this, *Parent()->Window()))
        return window;
    plainFace_ = true;
    return TButton::CreateButtonWindow();
}

void TBitBtn::CreateHandle()
{
    TButton::CreateHandle();
    ShowNameOnPlainFace();
}

void TBitBtn::SetAccessibleName(const std::string& value)
{
    TButton::SetAccessibleName(value);
    ShowNameOnPlainFace();
}

// Called both when the handle is made and when the name changes, since either can come first;
// while Button() is null it does nothing. A real caption is never replaced.
void TBitBtn::ShowNameOnPlainFace()
{
    if (plainFace_ && Caption().empty() && Button())
        Button()->SetCaption(AccessibleName());
}

void TBitBtn::SetGlyphData(const Bytes& data)
{
    glyph_.LoadFromBytes(data);
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout value)
{
    layout_ = value;
    Invalidate();
}

void TBitBtn::SetMargin(int value)
{
    margin_ = value;
    Invalidate();
}

void TBitBtn::Paint(TCanvas& canvas)
{
    // The canvas needs the font before TextExtent, which measures with it. Only the canvas's font
    // is recoloured; the control's own keeps its colour.
    canvas.Font = Font();
    canvas.Font.Color = ShownColor(Font().Color, TColorRole::ButtonText, Platform().HighContrast());
    const TSize caption = Caption().empty() ? TSize{} : canvas.TextExtent(Caption());
    const GlyphPlacement place = PlaceGlyph({Width(), Height()}, {glyph_.Width(), glyph_.Height()}, caption,
                                            layout_, margin_, Button() && Button()->Down());
    if (!glyph_.Empty())
        canvas.StretchDraw(place.glyph, glyph_, true);
    if (!Caption().empty())
        canvas.TextRect(place.caption, Caption(), false);
}
