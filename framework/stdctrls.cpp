/*
 * Labels that draw themselves on a canvas handed to them, and buttons that stand in front of a
 * platform window. A label's setters store the value and then refit or repaint the label, the
 * fitting being put off until the text can be measured. A button keeps its caption and default
 * flag itself, so both can be set before its window exists; CreateHandle() hands them on, and
 * later changes are forwarded at once.
 */
#include "stdctrls.h"

// ---- TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetParentColor(true);
}

PUBLISHED_CLASS_INFO(TLabel, TGraphicControl,
    .create = NewComponent<TLabel>,
    .properties = {
        Property("Caption", &TLabel::SetCaption),
        Property("AutoSize", &TLabel::SetAutoSize),
        Property("WordWrap", &TLabel::SetWordWrap),
        Property("Transparent", &TLabel::SetTransparent),
    })

void TLabel::SetCaption(const std::string& value)
{
    caption_ = value;
    Changed();
}

void TLabel::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool value)
{
    wordWrap_ = value;
    Changed();
}

void TLabel::SetTransparent(bool value)
{
    transparent_ = value;
    Changed();
}

void TLabel::SetEnabled(bool value)
{
    TGraphicControl::SetEnabled(value);
    Invalidate();
}

void TLabel::Changed()
{
    TControl::Changed();
    AdjustBounds();
}

// An auto-sized label fits its text; a word-wrapped one keeps its width and grows in height.
// It measures once it is on the screen: the first measurement loads the platform's fonts, and
// the form's window asks to be shown before that, so that it comes up while they load.
void TLabel::AdjustBounds()
{
    // While a form is read the setters end here without measuring. Loaded() tries again after the
    // read, and ShowingChanged() when the label's showing changes.
    if (!autoSize_ || Loading() || !Showing() || !Platform().Initialized())
        return;
    TCanvas& canvas = Platform().MeasuringCanvas();
    canvas.Font = Font();
    const TSize size = canvas.TextExtent(caption_, wordWrap_ ? Width() : 0);
    // If the text measures 80 by 16, an unwrapped label becomes 80 by 16, while a wrapped one 200
    // wide stays 200 and takes only the height.
    SetBounds(Left(), Top(), wordWrap_ ? Width() : size.cx, size.cy);
}

void TLabel::Loaded()
{
    AdjustBounds();
}

void TLabel::Paint(TCanvas& canvas) const
{
    if (!transparent_)
        canvas.FillRect(BoundsRect(), ShownColor(Color(), TColorRole::Background, Platform().HighContrast()));
    canvas.Font = Font();
    // Greyed by its own Enabled, as the class library's labels are.
    canvas.Font.Color = Enabled()
        ? ShownColor(Font().Color, OnClick ? TColorRole::Link : TColorRole::Text, Platform().HighContrast())
        : clGrayText;
    canvas.TextRect(BoundsRect(), caption_, wordWrap_);
}

bool TLabel::Describe(AccessiblePart& description)
{
    description.role = OnClick ? AccessiblePart::Role::Link : AccessiblePart::Role::Text;
    description.name = AccessibleName().empty() ? caption_ : AccessibleName();
    description.bounds = BoundsRect();
    // The callback holds a bare pointer to the label, so it must not be called once the label is
    // gone.
    if (OnClick)
        description.press = [this] { Click(); };
    return true;
}

// ---- TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
}

PUBLISHED_CLASS_INFO(TButton, TWinControl,
    .create = NewComponent<TButton>,
    .properties = {
        Property("Caption", &TButton::SetCaption),
        Property("Default", &TButton::SetDefault),
    })

void TButton::CreateHandle()
{
    // The window has to be attached first: Button() is the attached window, and the setters skip
    // it while it is null.
    AttachWindow(CreateButtonWindow());
    Button()->SetCaption(caption_);
    Button()->SetDefault(ShowsDefault());
    if (!Enabled())  // a window is made enabled
        Button()->SetEnabled(false);
}

void TButton::SetEnabled(bool value)
{
    TWinControl::SetEnabled(value);
    if (Button())
        Button()->SetEnabled(value);
}

std::unique_ptr<ButtonWindow> TButton::CreateButtonWindow()
{
    // The parent's window must exist by now, since the button's is created in it.
    return Platform().CreateButtonWindow(*this, *Parent()->Window());
}

void TButton::SetCaption(const std::string& value)
{
    caption_ = value;
    if (Button())
        Button()->SetCaption(value);
}

void TButton::SetDefault(bool value)
{
    default_ = value;
    // Refreshes the emphasis through ShowsDefault(), so a new default_ does not show while a
    // button of the same parent has the focus.
    ParentFocusChanged();
}

bool TButton::ShowsDefault() const
{
    // With OK as the default and the focus on Cancel, Cancel gets true and OK false. When the
    // focus moves to a control that is no button, the cast gives null and default_ decides again,
    // so OK gets true.
    const auto* focused = Parent() ? dynamic_cast<const TButton*>(Parent()->FocusedChild()) : nullptr;
    return focused ? focused == this : default_;
}

void TButton::ParentFocusChanged()
{
    if (Button())
        Button()->SetDefault(ShowsDefault());
}

bool TButton::Describe(AccessiblePart& description)
{
    description.role = AccessiblePart::Role::PushButton;
    description.name = AccessibleName().empty() ? caption_ : AccessibleName();
    description.bounds = BoundsRect();
    description.focusable = true;
    description.focused = Focused();
    description.isDefault = ShowsDefault();
    description.press = [this] { Click(); };
    description.window = Window();
    return true;
}
