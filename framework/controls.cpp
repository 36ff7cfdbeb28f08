/*
 * Keeps the tree of controls, which is separate from ownership: a TWinControl lists its children
 * in controls_, in the order they are painted. Fonts and colours run down the tree through Changed
 * and ParentChanged, while visibility and the enabled state are asked for upwards. Setters store a
 * value first and pass it to window_ if there is one, so they work before the window exists, and
 * AttachWindow hands over what was set until then. Graphic controls have no window: their parent
 * paints them, finds them under the mouse and turns press and release into Click, which goes
 * through the event dispatcher.
 */
#include "controls.h"

#include "accessibility.h"

#include <algorithm>
#include <utility>

namespace {

// A static inside a function is made on first use, so a global object in another unit can set the
// dispatcher from its constructor, whatever the order of initialisation.
EventDispatcher& Dispatcher()
{
    static EventDispatcher dispatcher;
    return dispatcher;
}

}  // namespace

void SetEventDispatcher(EventDispatcher dispatcher)
{
    Dispatcher() = std::move(dispatcher);
}

// ---- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl()
{
    if (parent_)
        parent_->RemoveControl(this);
}

const ClassInfo& TControl::StaticClass()
{
    // A property of the control's font ("Font.Name"): the stream sets one member of it.
    const auto FontProperty = []<class T>(std::string_view name, T TFont::*member) -> PropertyInfo {
        return {name, [member](TComponent& self, const Value& value, TComponent&) {
                    static_cast<TControl&>(self).ChangeFont(
                        [&](TFont& font) { font.*member = ValueConverter<T>::From(value); });
                }};
    };
    static const ClassInfo info{
        .name = "TControl",
        .parent = &TComponent::StaticClass(),
        .properties = {
            Property("Left", &TControl::SetLeft),
            Property("Top", &TControl::SetTop),
            Property("Width", &TControl::SetWidth),
            Property("Height", &TControl::SetHeight),
            Property("Align", &TControl::SetAlign),
            Property("Cursor", &TControl::SetCursor),
            Property("Hint", &TControl::SetHint),
            Property("ShowHint", &TControl::SetShowHint),
            Property("ParentShowHint", &TControl::SetParentShowHint),
            Property("Color", &TControl::SetColor),
            Property("ParentColor", &TControl::SetParentColor),
            Property("ParentFont", &TControl::SetParentFont),
            Property("Visible", &TControl::SetVisible),
            Property("Enabled", &TControl::SetEnabled),
            Property("AccessibleName", &TControl::SetAccessibleName),
            FontProperty("Font.Name", &TFont::Name),
            FontProperty("Font.Height", &TFont::Height),
            FontProperty("Font.Color", &TFont::Color),
            FontProperty("Font.Style", &TFont::Style),
            FontProperty("Font.Charset", &TFont::Charset),
            EventProperty("OnClick", &TControl::SetOnClick),
        },
    };
    return info;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    Invalidate();
    left_ = left;
    top_ = top;
    // AlignControls can pass a negative remainder: a top bar 50 high in a client area of 40 leaves
    // -10 for the client control, which is stored as 0.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    Invalidate();
}

void TControl::SetAlign(TAlign value)
{
    align_ = value;
    if (parent_)
        parent_->AlignControls();
}

void TControl::SetCursor(TCursor value)
{
    cursor_ = value;
}

// The answer comes from the nearest control up the tree that does not follow its parent, or from
// the topmost one.
bool TControl::ShowHint() const
{
    return parentShowHint_ && parent_ ? parent_->ShowHint() : showHint_;
}

void TControl::SetShowHint(bool value)
{
    showHint_ = value;
    parentShowHint_ = false;
}

void TControl::SetColor(TColor value)
{
    color_ = value;
    parentColor_ = false;
    Changed();
}

void TControl::SetParentColor(bool value)
{
    parentColor_ = value;
    // ParentChanged reads from parent_, so it must not run without one. A flag set earlier takes
    // effect when SetParent calls it.
    if (parent_)
        ParentChanged();
}

void TControl::SetParentFont(bool value)
{
    parentFont_ = value;
    if (parent_)
        ParentChanged();
}

void TControl::SetVisible(bool value)
{
    visible_ = value;
    // The parent is invalidated rather than this control, because a windowed control's Invalidate
    // covers only its own window and not the area that it uncovers.
    if (parent_)
        parent_->Invalidate();
    if (Showing())
        ShowingChanged();
}

void TControl::SetEnabled(bool value)
{
    enabled_ = value;
}

// A disabled parent disables everything inside it without touching the children's own flags, which
// count again once it is enabled.
bool TControl::IsEnabled() const
{
    return enabled_ && (!parent_ || parent_->IsEnabled());
}

bool TControl::Showing() const
{
    return visible_ && (!parent_ || parent_->Showing());
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    Invalidate();
    if (parent_)
        parent_->RemoveControl(this);
    // parent_ is set before InsertControl because that may create the window, which needs the
    // parent's window. ParentChanged comes last, so that the inherited font and colour also reach
    // a window just made.
    parent_ = parent;
    if (parent_) {
        parent_->InsertControl(this);
        ParentChanged();
    }
}

void TControl::SetParentComponent(TComponent* parent)
{
    // The cast also gives null for a null parent, so that is refused with the same error.
    auto* windowed = dynamic_cast<TWinControl*>(parent);
    if (!windowed)
        throw EReadError("a control needs a windowed control as its parent");
    SetParent(windowed);
}

// With a dispatcher, the application catches what the handler throws; without one, the exception
// reaches the caller.
void TControl::Click()
{
    if (!OnClick || !IsEnabled())
        return;
    if (Dispatcher())
        Dispatcher()(OnClick, this);
    else
        OnClick(this);
}

void TControl::Invalidate()
{
    if (parent_)
        parent_->Invalidate();
}

void TControl::Changed()
{
    Invalidate();
}

// Writes font_ and color_ directly, as SetColor would end the following of the parent. Changed is
// virtual and, in a windowed control, calls this on the children, so one change travels through
// the whole subtree.
void TControl::ParentChanged()
{
    if (parentFont_)
        font_ = parent_->Font();
    if (parentColor_)
        color_ = parent_->Color();
    Changed();
}

// ---- TGraphicControl

PUBLISHED_CLASS_INFO(TGraphicControl, TControl)

// ---- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // Children go first, while this control can still take them off its list.
    DestroyComponents();
    // Those left have another owner, as when a form owns the buttons on a panel. Clearing parent_
    // keeps their destructors from calling RemoveControl on a control that is gone.
    for (TControl* control : controls_)
        control->parent_ = nullptr;
}

PUBLISHED_CLASS_INFO(TWinControl, TControl,
    .properties = {
        Property("TabOrder", &TWinControl::SetTabOrder),
        Property("TabStop", &TWinControl::SetTabStop),
    })

void TWinControl::AttachWindow(std::unique_ptr<PlatformWindow> window)
{
    window_ = std::move(window);
    // The window gets everything set before it existed, and is made visible last, so that it
    // appears with its place and font already right.
    window_->SetBounds(WindowBounds());
    if (Showing())
        window_->SetFont(Font());
    window_->SetCursor(Cursor());
    window_->SetAccessibleName(AccessibleName());
    window_->SetVisible(Visible());
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    if (window_)
        window_->SetBounds(WindowBounds());
}

void TWinControl::SetCursor(TCursor value)
{
    TControl::SetCursor(value);
    if (window_)
        window_->SetCursor(value);
}

void TWinControl::SetVisible(bool value)
{
    // The base goes first: it gives the window its font through ShowingChanged before the window
    // is shown.
    TControl::SetVisible(value);
    if (window_)
        window_->SetVisible(value);
}

void TWinControl::SetAccessibleName(const std::string& value)
{
    TControl::SetAccessibleName(value);
    if (window_)
        window_->SetAccessibleName(value);
}

void TWinControl::Invalidate()
{
    if (window_)
        window_->Invalidate();
}

// Focus is recorded in the parent, one child for each parent, so a control without a parent never
// counts as focused.
bool TWinControl::Focused() const
{
    return Parent() && Parent()->focusedChild_ == this;
}

void TWinControl::SetFocus()
{
    if (window_)
        window_->SetFocus();
    // Recorded here at once, without waiting for FocusReceived, and also when there is no window
    // yet.
    if (Parent())
        Parent()->ChildFocused(this);
}

void TWinControl::FocusReceived()
{
    if (Parent())
        Parent()->ChildFocused(this);
}

void TWinControl::ChildFocused(TWinControl* child)
{
    focusedChild_ = child;
    for (TControl* control : controls_)
        control->ParentFocusChanged();
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
    // A windowed control that already has a window keeps it; CreateHandle runs only for one that
    // has none.
    if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && !windowed->window_)
        windowed->CreateHandle();
    Invalidate();
}

// Runs from the control's destructor too, so no pointer to it may stay in pressed_ or
// focusedChild_. It leaves the list first, so that ChildFocused does not call a control that is
// half destroyed.
void TWinControl::RemoveControl(TControl* control)
{
    std::erase(controls_, control);
    if (pressed_ == control)
        pressed_ = nullptr;
    if (focusedChild_ == control)
        ChildFocused(nullptr);
    Invalidate();
}

void TWinControl::Changed()
{
    if (window_ && Showing())
        window_->SetFont(Font());
    TControl::Changed();
    for (TControl* control : controls_)
        control->ParentChanged();
}

// Each edge takes its strip from what the earlier ones left, and within an edge the list order
// counts. In an area of 200 by 100, a top bar of 20, a bottom bar of 10 and a left panel of 50
// leave the client control at 50, 20 with a size of 150 by 70. Client controls take nothing away,
// so several of them overlap.
void TWinControl::AlignControls()
{
    int left = 0, top = 0, right = ClientWidth(), bottom = ClientHeight();
    for (const TAlign edge : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->Align() != edge)
                continue;
            switch (edge) {
            case alTop: c->SetBounds(left, top, right - left, c->Height()); top += c->Height(); break;
            case alBottom:
                c->SetBounds(left, bottom - c->Height(), right - left, c->Height());
                bottom -= c->Height();
                break;
            case alLeft: c->SetBounds(left, top, c->Width(), bottom - top); left += c->Width(); break;
            case alRight: c->SetBounds(right - c->Width(), top, c->Width(), bottom - top); right -= c->Width(); break;
            default: c->SetBounds(left, top, right - left, bottom - top); break;
            }
        }
    }
}

std::vector<TWinControl*> TWinControl::TabList() const
{
    std::vector<TWinControl*> list;
    for (TControl* control : controls_)
        if (auto* windowed = dynamic_cast<TWinControl*>(control);
            windowed && windowed->TabStop() && windowed->Visible())
            list.push_back(windowed);
    // Being stable, the sort keeps controls with equal TabOrder in the order they were inserted.
    std::ranges::stable_sort(list, {}, &TWinControl::TabOrder);
    return list;
}

TGraphicControl* TWinControl::GraphicControlAt(TPoint at) const
{
    // Searched backwards because later controls are painted over earlier ones: the topmost wins.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (auto* graphic = dynamic_cast<TGraphicControl*>(*it);
            graphic && graphic->Visible() && graphic->BoundsRect().Contains(at))
            return graphic;
    return nullptr;
}

// Climbs from parent to parent until an override handles the key; false means that none did.
bool TWinControl::NavigationKey(TNavigationKey key, bool shift)
{
    return Parent() && Parent()->NavigationKey(key, shift);
}

void TWinControl::Loaded()
{
    // Sizes may be read after Align, so the layout is done again once all of them are known.
    AlignControls();
}

// A window is given its font once it is on the screen, as a label measures its text then: the
// first font the platform makes loads its fonts, which waits until the form's window is asked for.
void TWinControl::ShowingChanged()
{
    if (window_)
        window_->SetFont(Font());
    // Hidden children are passed over; SetVisible calls ShowingChanged for them when they are
    // shown.
    for (TControl* control : controls_)
        if (control->Visible())
            control->ShowingChanged();
}

void TWinControl::Paint(TCanvas& canvas)
{
    const TRect client{0, 0, ClientWidth(), ClientHeight()};
    for (TControl* control : controls_) {
        auto* graphic = dynamic_cast<TGraphicControl*>(control);
        if (!graphic || !graphic->Visible())
            continue;
        // Clipping keeps each control from drawing over its neighbours. Windowed children are
        // skipped above, as they have windows of their own.
        canvas.SetClipRect(graphic->BoundsRect());
        graphic->Paint(canvas);
    }
    canvas.SetClipRect(client);
}

// A press and a release of the button on the same control make a click, as on a button.
void TWinControl::MouseDown(TPoint at)
{
    pressed_ = IsEnabled() ? GraphicControlAt(at) : nullptr;
}

void TWinControl::MouseUp(TPoint at)
{
    // The press is cleared before Click runs, so a release that arrives while the handler has a
    // box open does not click again. A release elsewhere just drops the press.
    TGraphicControl* pressed = std::exchange(pressed_, nullptr);
    if (pressed && pressed == GraphicControlAt(at))
        pressed->Click();
}

TCursor TWinControl::CursorAt(TPoint at)
{
    const TGraphicControl* graphic = GraphicControlAt(at);
    return graphic && graphic->Cursor() != crDefault ? graphic->Cursor() : Cursor();
}

bool TWinControl::KeyDown(TNavigationKey key, bool shift)
{
    // A disabled control answers true without asking its parents, so the key moves nothing.
    return !IsEnabled() || NavigationKey(key, shift);
}

// In reading order, each with its place in the stack: the children are drawn in the order of the
// list, and a child's own window above all that is painted.
std::vector<AccessiblePart> TWinControl::AccessibleChildren()
{
    std::vector<AccessiblePart> children;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        AccessiblePart description{};
        if (!controls_[i]->Visible() || !controls_[i]->Describe(description))
            continue;
        // Adding the size of the list lifts windowed children above all painted ones: of three
        // children, a painted one at index 2 gets 2, and a windowed one at index 0 gets 3.
        description.stacking = static_cast<int>(i + (description.window ? controls_.size() : 0));
        // IsEnabled takes the parents into account, so a part in a disabled group also loses its
        // press action and cannot be pressed through a screen reader.
        if (!controls_[i]->IsEnabled()) {
            description.enabled = false;
            description.press = nullptr;
        }
        children.push_back(std::move(description));
    }
    std::vector<AccessiblePart> inReadingOrder;
    for (std::vector<AccessiblePart>& line : ReadingLines(std::move(children)))
        std::ranges::move(line, std::back_inserter(inReadingOrder));
    return inReadingOrder;
}
