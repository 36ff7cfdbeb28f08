#pragma once

// Push buttons with a picture (glyph) on the face, and where the glyph and the caption stand.

#include "stdctrls.h"

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TButtonLayout;

template <>
struct EnumNames<TButtonLayout> {
    static constexpr EnumEntry<TButtonLayout> table[] = {
        {"blGlyphLeft", blGlyphLeft},
        {"blGlyphRight", blGlyphRight},
        {"blGlyphTop", blGlyphTop},
        {"blGlyphBottom", blGlyphBottom},
    };
};

// Where a bitmap button's glyph and caption stand on its face: along the layout's axis,
// `margin` pixels from the glyph's side (or both centred where it is -1), 4 pixels apart;
// across it, centred. A button held down shows both one pixel down and to the right.
struct GlyphPlacement {
    TRect glyph, caption;
};
GlyphPlacement PlaceGlyph(TSize face, TSize glyph, TSize caption, TButtonLayout layout, int margin, bool down);

class TBitBtn : public TButton {
    PUBLISHED_CLASS
    explicit TBitBtn(TComponent* AOwner);

    // The glyph's bottom-left pixel colour is transparent on the face.
    const TBitmap& Glyph() const { return glyph_; }
    void SetGlyphData(const Bytes& data);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout value);
    // Pixels between the face's edge and the glyph on its layout side; -1 centres the glyph.
    int Margin() const { return margin_; }
    void SetMargin(int value);

protected:
    // A bitmap button where the platform has one; a plain one, with the button's name on its
    // face, where it has none yet.
    std::unique_ptr<ButtonWindow> CreateButtonWindow() override;
    void CreateHandle() override;
    void SetAccessibleName(const std::string& value) override;
    // The glyph and the caption on the face that the platform has framed.
    void Paint(TCanvas& canvas) override;

private:
    void ShowNameOnPlainFace();

    bool plainFace_ = false;
    TBitmap glyph_;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
};
