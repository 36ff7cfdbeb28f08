#pragma once

// The base classes of every control: TControl, TGraphicControl (painted by its parent: labels,
// pictures) and TWinControl (a window of its own, which can take the keyboard focus: buttons,
// forms). The controls themselves are in stdctrls, extctrls, buttons and forms.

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
    // Whether the control takes input: clicks, keys, a screen reader's press.
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool value);
    // Enabled, and so is every parent: a disabled form takes no input for any of its controls,
    // which keep their own Enabled and their look.
    bool IsEnabled() const;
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

    // Runs OnClick, as a click of the mouse or a key does; nothing while the control is not
    // IsEnabled.
    virtual void Click();
    // Has the control shown anew.
    virtual void Invalidate();
    // How a screen reader meets the control; false for one it passes over.
    virtual bool Describe(AccessiblePart& /*description*/) { return false; }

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
    bool enabled_ = true;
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
    // Where the window goes in its parent's client area, and its size: the control's bounds.
    virtual TRect WindowBounds() const { return BoundsRect(); }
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

    // What the window reports. A key or a click that the window reports while the control is
    // not IsEnabled is dropped.
    void Paint(TCanvas& canvas) override;
    void MouseDown(TPoint at) override;
    void MouseUp(TPoint at) override;
    TCursor CursorAt(TPoint at) override;
    bool KeyDown(TNavigationKey key, bool shift) override;
    void FocusReceived() override;
    std::vector<AccessiblePart> AccessibleChildren() override;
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
};
