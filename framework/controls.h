#pragma once

// Controls: the ones that their parent paints (pictures, labels) and the windowed ones that
// take the keyboard focus (buttons, forms).

#include "graphicnames.h"
#include "platform.h"

#include <memory>
#include <vector>

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

template <>
struct EnumNames<TAlign> {
    static constexpr EnumEntry<TAlign> table[] = {
        {"alNone", alNone}, {"alTop", alTop},     {"alBottom", alBottom},
        {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient},
    };
};

class TWinControl;

// How controls run their event handlers: the application sets it (it drops an event once the
// program is ending and reports an error that escapes a handler); until one is set, or once it
// is cleared, handlers run as they are.
using EventDispatcher = std::function<void(const TNotifyEvent& handler, TObject* sender)>;
void SetEventDispatcher(EventDispatcher dispatcher);

// What a control shows in a colour: under high contrast, each becomes the desktop's colour for it.
enum class TColorRole { Background, Text, Link, ButtonText };

// The colour shown for `designed` in `role`: the designed one, or while the user asks for high
// contrast the desktop's (window, window text, hot-tracked item, button text). Pictures keep
// their colours.
TColor ShownColor(TColor designed, TColorRole role);

class TControl : public TComponent {
    PUBLISHED_CLASS
    ~TControl() override;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);
    TCursor Cursor() const { return cursor_; }
    virtual void SetCursor(TCursor value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value) { hint_ = value; }
    // Whether a tooltip may show the hint: the parent's choice where ParentShowHint. The
    // framework itself shows no tooltips.
    bool ShowHint() const;
    void SetShowHint(bool value);
    void SetParentShowHint(bool value) { parentShowHint_ = value; }
    const TFont& Font() const { return font_; }
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    void SetParentColor(bool value);
    void SetParentFont(bool value);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    // Visible, and so is every parent: on the screen once its form is.
    bool Showing() const;
    // What screen readers call the control where its caption does not say it, such as a
    // button whose face is a picture; a picture without one is decorative.
    const std::string& AccessibleName() const { return accessibleName_; }
    virtual void SetAccessibleName(const std::string& value) { accessibleName_ = value; }
    TNotifyEvent OnClick;
    void SetOnClick(TNotifyEvent handler) { OnClick = std::move(handler); }

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;

    // Runs OnClick, as a click of the mouse or a key does; nothing while a message box is up
    // over the control's form.
    virtual void Click();
    // True while a message box is up over the control's form: the user answers the box first.
    bool UnderBox() const;
    // Has the control shown anew.
    virtual void Invalidate();
    // How a screen reader meets the control; false for one it passes over.
    virtual bool Describe(AccessibleObject& /*description*/) { return false; }

protected:
    friend class TWinControl;
    explicit TControl(TComponent* AOwner);
    // The font, colour or caption changed.
    virtual void Changed();
    virtual void ParentChanged();
    // The focus moved among the parent's children.
    virtual void ParentFocusChanged() {}
    // The control has come on the screen, with its form or on its own.
    virtual void ShowingChanged() {}
    template <class F>
    void ChangeFont(F&& change)
    {
        change(font_);
        parentFont_ = false;
        Changed();
    }

private:
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TCursor cursor_ = crDefault;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TFont font_;
    bool parentFont_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    bool visible_ = true;
    std::string accessibleName_;
};

// A control that its parent paints, in the order of its children, and that never takes the
// focus; the parent passes it the clicks within its bounds.
class TGraphicControl : public TControl {
    PUBLISHED_CLASS

    // Paints the control on its parent's canvas, within BoundsRect.
    virtual void Paint(TCanvas& canvas) const = 0;

protected:
    using TControl::TControl;
};

// A control with a window of its own: it can take the focus and hold other controls.
class TWinControl : public TControl, protected WindowEvents {
    PUBLISHED_CLASS
    ~TWinControl() override;

    void SetBounds(int left, int top, int width, int height) override;
    void SetCursor(TCursor value) override;
    void SetVisible(bool value) override;
    void SetAccessibleName(const std::string& value) override;
    void Invalidate() override;

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int value) { tabOrder_ = value; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value) { tabStop_ = value; }
    // Whether the control has the keyboard focus in its parent: the focus that its form gives
    // back whenever the form's window is active.
    bool Focused() const;
    void SetFocus();
    // The child that has the focus, or had it when the window was last active; null for none.
    TWinControl* FocusedChild() const { return focusedChild_; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
    // The client area, where the child controls stand.
    virtual int ClientWidth() const { return Width(); }
    virtual int ClientHeight() const { return Height(); }
    // The topmost visible control without a window at that point of the client area, or null.
    TGraphicControl* GraphicControlAt(TPoint at) const;

    // The platform's window; null until the control has one (for a button, a parent).
    PlatformWindow* Window() const { return window_.get(); }
    void Loaded() override;

protected:
    explicit TWinControl(TComponent* AOwner);
    // Gives the control its window and shows its state in it.
    void AttachWindow(std::unique_ptr<PlatformWindow> window);
    virtual void CreateHandle() {}
    void Changed() override;
    // Places the aligned children along the client area's edges.
    void AlignControls();
    // The windowed children that the Tab key visits, in tab order.
    std::vector<TWinControl*> TabList() const;
    // A key that this control or a child did not handle itself; the parent's turn.
    virtual bool NavigationKey(TNavigationKey key, bool shift);
    // Notes that `child` has the focus now and tells the children.
    void ChildFocused(TWinControl* child);

    // What the window reports.
    void Paint(TCanvas& canvas) override;
    void MouseDown(TPoint at) override;
    void MouseUp(TPoint at) override;
    TCursor CursorAt(TPoint at) override;
    bool KeyDown(TNavigationKey key, bool shift) override;
    void FocusReceived() override;
    std::vector<AccessibleObject> AccessibleChildren() override;
    void ShowingChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::unique_ptr<PlatformWindow> window_;
    std::vector<TControl*> controls_;  // in creation order, which is the painting order
    TGraphicControl* pressed_ = nullptr;
    TWinControl* focusedChild_ = nullptr;
    int tabOrder_ = -1;
    bool tabStop_ = false;

protected:
    bool underBox_ = false;  // a form's: a message box is up over it
};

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
    void Loaded() override;

    // The caption in the label's font, on the label's colour unless transparent.
    void Paint(TCanvas& canvas) const override;
    // A label that answers a click reads as a link, any other as a text.
    bool Describe(AccessibleObject& description) override;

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
    bool Describe(AccessibleObject& description) override;

private:
    void AdjustBounds();

    TBitmap picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
};
