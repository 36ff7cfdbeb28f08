#include "forms.h"

#include "resources.h"

#include <algorithm>

namespace {

TForm*& ActiveForm()
{
    static TForm* form = nullptr;
    return form;
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    SetVisible(false);  // until shown
    AttachWindow(Platform().CreateFormWindow(*this));
    UpdateFrame();
}

TForm::~TForm()
{
    if (ActiveForm() == this)
        ActiveForm() = nullptr;
}

TForm* TForm::Active()
{
    TForm* form = ActiveForm();
    return form && form->Visible() ? form : nullptr;
}

PUBLISHED_CLASS_INFO(TForm, TWinControl,
    .properties = {
        Property("Caption", &TForm::SetCaption),
        Property("ClientWidth", &TForm::SetClientWidth),
        Property("ClientHeight", &TForm::SetClientHeight),
        Property("BorderStyle", &TForm::SetBorderStyle),
        Property("BorderIcons", &TForm::SetBorderIcons),
        Property("FormStyle", &TForm::SetFormStyle),
        Property("Position", &TForm::SetPosition),
        EventProperty("OnCreate", &TForm::SetOnCreate),
    })

void TForm::Create()
{
    if (!InitInheritedComponent(*this))
        throw EReadError("the program holds no form description " + std::string(Class().name));
    if (OnCreate)
        OnCreate(this);
}

void TForm::SetCaption(const std::string& value)
{
    caption_ = value;
    TopLevelWindow().SetCaption(value);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    TWinControl::SetBounds(left, top, width, height);
    AlignControls();
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    borderStyle_ = value;
    UpdateFrame();
}

void TForm::SetBorderIcons(TBorderIcons value)
{
    borderIcons_ = std::move(value);
    UpdateFrame();
}

void TForm::SetFormStyle(TFormStyle value)
{
    formStyle_ = value;
    UpdateFrame();
}

WindowFrame FrameOf(TFormBorderStyle style, const TBorderIcons& icons, TFormStyle formStyle)
{
    WindowFrame frame;
    frame.caption = style != bsNone;
    frame.dialog = style == bsDialog;
    frame.resizable = style == bsSizeable;
    frame.systemMenu = frame.caption && icons.contains(TBorderIcon::biSystemMenu);
    frame.minimizeButton = frame.systemMenu && style != bsDialog && icons.contains(TBorderIcon::biMinimize);
    frame.maximizeButton = frame.systemMenu && style == bsSizeable && icons.contains(TBorderIcon::biMaximize);
    frame.stayOnTop = formStyle == fsStayOnTop;
    return frame;
}

void TForm::UpdateFrame()
{
    TopLevelWindow().SetFrame(FrameOf(borderStyle_, borderIcons_, formStyle_));
}

void TForm::Show()
{
    TopLevelWindow().Show(position_ == poScreenCenter);
    TControl::SetVisible(true);
    ActiveForm() = this;
    if (!ActiveControl()) {
        const std::vector<TWinControl*> tabs = TabList();
        if (!tabs.empty())
            tabs.front()->SetFocus();
    }
}

void TForm::Hide()
{
    SetVisible(false);
}

void TForm::SetVisible(bool value)
{
    if (value)
        Show();
    else
        TWinControl::SetVisible(false);
}

void TForm::Close()
{
    if (closeAction_)
        closeAction_();
    else
        Hide();
}

void TForm::Activated()
{
    ActiveForm() = this;
    if (TWinControl* control = ActiveControl(); control && control->Window())
        control->Window()->SetFocus();
}

void TForm::ChildFocused(TWinControl* child)
{
    const bool moved = child != FocusedChild();
    TWinControl::ChildFocused(child);
    if (!moved)
        return;
    const std::vector<AccessibleObject> children = AccessibleChildren();
    const auto focused = std::ranges::find_if(children, &AccessibleObject::focused);
    if (focused != children.end())
        TopLevelWindow().AnnounceFocus(static_cast<int>(focused - children.begin()));
}

void TForm::Paint(TCanvas& canvas)
{
    canvas.FillRect({0, 0, ClientWidth(), ClientHeight()}, Color());
    TWinControl::Paint(canvas);
}

bool TForm::NavigationKey(TNavigationKey key, bool shift)
{
    switch (key) {
    case TNavigationKey::Tab: {
        const std::vector<TWinControl*> tabs = TabList();
        if (tabs.empty())
            return true;
        const auto at = std::ranges::find(tabs, ActiveControl());
        const auto count = static_cast<std::ptrdiff_t>(tabs.size());
        std::ptrdiff_t next = at == tabs.end() ? (shift ? count - 1 : 0) : (at - tabs.begin()) + (shift ? -1 : 1);
        next = (next + count) % count;
        tabs[static_cast<std::size_t>(next)]->SetFocus();
        return true;
    }
    case TNavigationKey::Enter:
        for (int i = 0; i < ControlCount(); ++i)
            if (auto* button = dynamic_cast<TButton*>(Controls(i)); button && button->Visible() && button->ShowsDefault()) {
                button->Click();
                break;
            }
        return true;
    case TNavigationKey::Escape:
        return true;
    }
    return false;
}
