/*
 * Keeps each form's outer size, frame and native window in step, moves the focus among its
 * controls and gathers its texts for screen readers. The application creates the forms, runs the
 * platform's loop until Terminate, destroys what it owns and then finalizes the platform. Its
 * constructor installs the dispatcher for the controls' event handlers, so an exception escaping
 * one ends in a message box or on standard error. One pointer to the form last shown or activated
 * decides which window owns a message box.
 */
#include "forms.h"

#include "accessibility.h"
#include "resources.h"
#include "stdctrls.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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
    // AttachWindow shows the control's state in the new window, so the form has to be hidden
    // first. UpdateFrame follows because it needs the window.
    AttachWindow(Platform().CreateFormWindow(*this));
    UpdateFrame();
}

TForm::~TForm()
{
    // Without this, Active would read a freed form.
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
    // Called directly, not through the dispatcher, so an exception reaches CreateForm, which
    // clears the reference and frees the form.
    if (OnCreate)
        OnCreate(this);
}

void TForm::SetCaption(const std::string& value)
{
    caption_ = value;
    TopLevelWindow().SetCaption(value);
}

void TForm::SetClientWidth(int value)
{
    // The frame may still change while the description is read, so the value waits for Loaded.
    // Afterwards a client width of 300 with a frame adding 16 sets Width to 316.
    if (Loading())
        loadedClientWidth_ = value;
    else
        SetWidth(value + frameSize_.cx);
}

void TForm::SetClientHeight(int value)
{
    if (Loading())
        loadedClientHeight_ = value;
    else
        SetHeight(value + frameSize_.cy);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    TWinControl::SetBounds(left, top, width, height);
    AlignControls();
}

void TForm::Loaded()
{
    // Taking the stored size out applies it once; a later Loaded cannot bring it back over a newer
    // size.
    if (const std::optional<int> width = std::exchange(loadedClientWidth_, std::nullopt))
        SetClientWidth(*width);
    if (const std::optional<int> height = std::exchange(loadedClientHeight_, std::nullopt))
        SetClientHeight(*height);
    TWinControl::Loaded();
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
    // Each button depends on the system menu, and that on the caption. With all three icons,
    // bsDialog gets the system menu alone, bsSingle adds minimise, bsSizeable adds maximise too,
    // and bsNone gets nothing.
    frame.systemMenu = frame.caption && icons.contains(TBorderIcon::biSystemMenu);
    frame.minimizeButton = frame.systemMenu && style != bsDialog && icons.contains(TBorderIcon::biMinimize);
    frame.maximizeButton = frame.systemMenu && style == bsSizeable && icons.contains(TBorderIcon::biMaximize);
    frame.stayOnTop = formStyle == fsStayOnTop;
    return frame;
}

// The window keeps its size with the new frame, as the class library's does; the client area
// takes what the frame leaves.
void TForm::UpdateFrame()
{
    // The frame can be measured only once it is set. SetBounds with unchanged numbers still
    // matters: the client area now differs, so the aligned children must be placed again.
    TopLevelWindow().SetFrame(FrameOf(borderStyle_, borderIcons_, formStyle_));
    frameSize_ = TopLevelWindow().FrameSize();
    SetBounds(Left(), Top(), Width(), Height());
}

// The client area keeps its size, as the class library's forms keep it when they are scaled: the
// outer size takes the new frame.
void TForm::FrameChanged()
{
    // Read before frameSize_ changes, since both subtract it. A Width of 316 with a frame of 16
    // gives 300; a new frame of 24 then makes Width 324.
    const int clientWidth = ClientWidth(), clientHeight = ClientHeight();
    frameSize_ = TopLevelWindow().FrameSize();
    SetBounds(Left(), Top(), clientWidth + frameSize_.cx, clientHeight + frameSize_.cy);
}

void TForm::Show()
{
    TopLevelWindow().Show(position_ == poScreenCenter);
    // The base method is named on purpose: this class's SetVisible(true) calls Show and would
    // recurse without end.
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
    // The action replaces hiding altogether: the main form's calls Terminate, and the form stays
    // visible until Run destroys it.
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

std::string TForm::AccessibleDescription()
{
    std::vector<AccessiblePart> texts = AccessibleChildren();
    std::erase_if(texts, [](const AccessiblePart& child) {
        return child.role != AccessiblePart::Role::Text && child.role != AccessiblePart::Role::Link;
    });
    std::string description;
    for (const std::vector<AccessiblePart>& line : ReadingLines(std::move(texts))) {
        // A link on a line of its own is a thing to follow, not a part of the message.
        if (std::ranges::all_of(line,
                                [](const AccessiblePart& child) { return child.role == AccessiblePart::Role::Link; }))
            continue;
        // Each text's words, joined by one blank.
        for (const AccessiblePart& child : line) {
            // Each text begins a new word, and a blank is written only before a word that follows
            // another. "Save  the" and "file?" with a trailing line break become "Save the file?".
            bool newWord = true;
            for (const char c : child.name) {
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                    newWord = true;
                    continue;
                }
                if (newWord && !description.empty())
                    description += ' ';
                description += c;
                newWord = false;
            }
        }
    }
    return description;
}

void TForm::Paint(TCanvas& canvas)
{
    canvas.FillRect({0, 0, ClientWidth(), ClientHeight()},
                    ShownColor(Color(), TColorRole::Background, Platform().HighContrast()));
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
        // A focus outside the list starts at the first control, or the last with Shift. Adding
        // count before the remainder keeps it from going negative: of three controls, Tab from
        // index 2 gives 3, then 0, and Shift+Tab from 0 gives -1, then 2.
        std::ptrdiff_t next = at == tabs.end() ? (shift ? count - 1 : 0) : (at - tabs.begin()) + (shift ? -1 : 1);
        next = (next + count) % count;
        tabs[static_cast<std::size_t>(next)]->SetFocus();
        return true;
    }
    case TNavigationKey::Enter:
        // Looks at direct children in creation order and stops after one click, so a single Enter
        // presses at most one button.
        for (int i = 0; i < ControlCount(); ++i)
            if (auto* button = dynamic_cast<TButton*>(Controls(i));
                button && button->Visible() && button->ShowsDefault()) {
                button->Click();
                break;
            }
        return true;
    case TNavigationKey::Escape:
        return true;
    }
    return false;
}

namespace {

TApplication applicationInstance;
TScreen screenInstance;

}  // namespace

TApplication* Application = &applicationInstance;
TScreen* Screen = &screenInstance;

// ---- TApplication

TApplication::TApplication() : TComponent(nullptr)
{
    SetEventDispatcher([this](const TNotifyEvent& handler, TObject* sender) { DispatchEvent(handler, sender); });
}

TApplication::~TApplication()
{
    // Components are destroyed while the dispatcher still works. It is cleared afterwards because
    // its lambda holds this object's pointer.
    DestroyComponents();
    SetEventDispatcher(nullptr);
}

void TApplication::DispatchEvent(const TNotifyEvent& handler, TObject* sender)
{
    // Once the program is ending, a click or key that was already queued does nothing more.
    if (terminated_)
        return;
    try {
        handler(sender);
    } catch (...) {
        HandleException();
    }
}

void TApplication::Initialize()
{
    Platform().Initialize();
}

void TApplication::SetTitle(const std::string& value)
{
    title_ = value;
    Platform().SetApplicationTitle(value);
}

void TApplication::Run()
{
    // Terminate may have been called before the loop began, for instance in an OnCreate handler;
    // the loop is then skipped, but the cleanup below still runs.
    if (!terminated_) {
        running_ = true;
        Platform().RunLoop();
        running_ = false;
    }
    // Forms own their platform windows, so they must go before Finalize. The main form is among
    // them, which leaves mainForm_ dangling until it is cleared.
    DestroyComponents();
    mainForm_ = nullptr;
    Platform().Finalize();
}

void TApplication::Terminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    // A request made before the loop runs needs no QuitLoop, as Run checks terminated_ itself.
    if (running_)
        Platform().QuitLoop();
}

void TApplication::HandleException()
{
    try {
        // Rethrows the exception being handled to learn its type, so this method may be called
        // only from within a catch block; elsewhere the bare throw ends the program.
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception("an unknown error occurred"));
    }
}

std::optional<TMsgDlgBtn> TApplication::MessageBox(const std::string& text, const std::string& caption,
                                                   TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons)
{
    // The box is modal to its owner's window, as the platform's own boxes are: the owner takes no
    // input while it is up, whatever its Enabled.
    TForm* owner = TForm::Active();
    return Platform().ShowMessageBox(owner ? &owner->TopLevelWindow() : nullptr, caption, text, type, buttons);
}

void TApplication::ShowException(const std::exception& error)
{
    const std::string caption = title_.empty() ? Platform().ProgramName() : title_;
    // An error raised before the platform is up, such as a failed Initialize, has no box to appear
    // in.
    if (Platform().Initialized())
        MessageBox(error.what(), caption, mtError, {mbOK});
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), error.what());
}

// ---- TScreen

void TScreen::SetCursor(TCursor value)
{
    // There is one value and no count of nested calls, so a caller that changes the cursor for a
    // while must keep the earlier one to put back.
    if (value == cursor_)
        return;
    cursor_ = value;
    Platform().SetScreenCursor(value);
}
