#pragma once

// Controls: the ones that paint on their parent (pictures, labels) and the windowed ones
// that take the keyboard focus (buttons, forms).

#include "graphics.h"

#include <QPointer>
#include <QWidget>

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

class TControl : public TComponent {
public:
    ~TControl() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);
    bool ShowHint() const;  // as the control shows it, taking the parent's where ParentShowHint
    void SetShowHint(bool value);
    void SetParentShowHint(bool value);
    const TFont& Font() const { return font_; }
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    void SetParentColor(bool value);
    void SetParentFont(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    // What screen readers call the control where its caption does not say it, such as a
    // button whose face is a picture; a picture without one is decorative.
    void SetAccessibleName(const std::string& value);
    TNotifyEvent OnClick;
    void SetOnClick(TNotifyEvent handler) { OnClick = std::move(handler); }

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;

    // Runs OnClick, as a click of the mouse or a key does.
    virtual void Click();

    QWidget* Widget() const { return widget_; }

protected:
    friend class TWinControl;
    explicit TControl(TComponent* AOwner, QWidget* widget);
    // The font, colour or caption changed: update the widget and the control's own size.
    virtual void Changed();
    virtual void ParentChanged();
    template <class F>
    void ChangeFont(F&& change)
    {
        change(font_);
        parentFont_ = false;
        Changed();
    }
    bool windowed_ = false;

private:
    void UpdateToolTip();

    QPointer<QWidget> widget_;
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
};

// A control that paints on its parent's surface and never takes the focus.
class TGraphicControl : public TControl {
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

protected:
    TGraphicControl(TComponent* AOwner, QWidget* widget);
};

// A control with a window of its own: it can take the focus and hold other controls.
class TWinControl : public TControl {
public:
    ~TWinControl() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int value) { tabOrder_ = value; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);
    bool Focused() const;
    void SetFocus();

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
    // The client area, where the child controls stand.
    virtual int ClientWidth() const { return Width(); }
    virtual int ClientHeight() const { return Height(); }

    void Loaded() override;

protected:
    TWinControl(TComponent* AOwner, QWidget* widget);
    void Changed() override;
    // Places the aligned children along the client area's edges.
    void AlignControls();
    // The windowed children that the Tab key visits, in tab order.
    std::vector<TWinControl*> TabList() const;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> controls_;  // in creation order, which is the painting order
    int tabOrder_ = -1;
    bool tabStop_ = false;
};

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    void SetAutoSize(bool value);
    void SetWordWrap(bool value);
    void SetTransparent(bool value);
    void Loaded() override;

protected:
    void Changed() override;

private:
    void AdjustBounds();

    std::string caption_;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const TBitmap& Picture() const { return picture_; }
    void SetPictureData(const Bytes& data);
    void SetAutoSize(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    void Loaded() override;

private:
    void AdjustBounds();

    TBitmap picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
};

// Runs an event handler, unless the program is already ending; an exception that escapes it
// goes to the application's default error handling, never into the toolkit's event dispatch.
void DispatchEvent(const TNotifyEvent& handler, TObject* sender);
