/*
 * Paints a bitmap on the parent's canvas and, with AutoSize on, keeps the control as large as the
 * bitmap. Setters store their value and then resize or ask for a repaint, while Loaded does the
 * sizing that had to wait for the form description.
 */
#include "extctrls.h"

// ---- TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {}

PUBLISHED_CLASS_INFO(TImage, TGraphicControl,
    .create = NewComponent<TImage>,
    .properties = {
        Property("Picture.Data", &TImage::SetPictureData),
        Property("AutoSize", &TImage::SetAutoSize),
        Property("Stretch", &TImage::SetStretch),
        Property("Transparent", &TImage::SetTransparent),
    })

void TImage::SetPictureData(const Bytes& data)
{
    picture_.LoadFromBytes(data);
    AdjustBounds();
    Invalidate();
}

void TImage::Loaded()
{
    AdjustBounds();
}

void TImage::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustBounds();
}

void TImage::SetStretch(bool value)
{
    stretch_ = value;
    Invalidate();
}

void TImage::SetTransparent(bool value)
{
    transparent_ = value;
    Invalidate();
}

void TImage::AdjustBounds()
{
    // Bounds stay as they are during loading and for an empty picture. Otherwise a 32 by 16
    // picture turns a 100 by 100 control at (10, 20) into 32 by 16 at that corner.
    if (autoSize_ && !picture_.Empty() && !Loading())
        SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

void TImage::Paint(TCanvas& canvas) const
{
    if (picture_.Empty())
        return;
    const TRect target = stretch_ ? BoundsRect() : Bounds(Left(), Top(), picture_.Width(), picture_.Height());
    canvas.StretchDraw(target, picture_, transparent_);
}

bool TImage::Describe(AccessiblePart& description)
{
    if (AccessibleName().empty())
        return false;
    description.role = AccessiblePart::Role::Picture;
    description.name = AccessibleName();
    description.bounds = BoundsRect();
    return true;
}
