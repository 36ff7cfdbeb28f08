#pragma once

// The standard controls: labels, which their form paints, and push buttons with a caption.

#include "controls.h"

class TLabel : public TGraphicControl {
    PUBLISHED_CLASS
    explicit TLabel(TComponent* AOwner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    void SetAutoSize(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // A label shows its Enabled: it is painted anew.
    void SetEnabled(bool value) override;
    void Loaded() override;

    // The caption in the label's font, greyed while the label is not Enabled, on the label's
    // colour unless transparent.
    void Paint(TCanvas& canvas) const override;
    // A label that answers a click reads as a link, any other as a text.
    bool Describe(AccessiblePart& description) override;

protected:
    void Changed() override;
    void ShowingChanged() override { AdjustBounds(); }

private:
    void AdjustBounds();

    std::string caption_;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
};

class TButton : public TWinControl {
    PUBLISHED_CLASS
    explicit TButton(TComponent* AOwner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    // The default button answers Enter wherever the focus is not on another button.
    bool Default() const { return default_; }
    void SetDefault(bool value);
    // Whether Enter presses this button now: the focused button, or the default one while no
    // button has the focus. That button shows the default emphasis.
    bool ShowsDefault() const;
    void SetEnabled(bool value) override;
    // A push button, focusable, the one that Enter presses marked as the default.
    bool Describe(AccessiblePart& description) override;

protected:
    void CreateHandle() override;
    void ParentFocusChanged() override;
    // The platform's window for the button.
    virtual std::unique_ptr<ButtonWindow> CreateButtonWindow();
    ButtonWindow* Button() const { return static_cast<ButtonWindow*>(Window()); }
    void Clicked() override { Click(); }

private:
    std::string caption_;
    bool default_ = false;
};
