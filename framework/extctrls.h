#pragma once

// Pictures, which their form paints.

#include "controls.h"

class TImage : public TGraphicControl {
    PUBLISHED_CLASS
    explicit TImage(TComponent* AOwner);

    const TBitmap& Picture() const { return picture_; }
    void SetPictureData(const Bytes& data);
    void SetAutoSize(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    void Loaded() override;

    // The picture stretched to the bounds, or at its own size from their top-left corner.
    void Paint(TCanvas& canvas) const override;
    // A named picture reads as a graphic; an unnamed one is decoration, passed over.
    bool Describe(AccessiblePart& description) override;

private:
    void AdjustBounds();

    TBitmap picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
};
