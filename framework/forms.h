#pragma once

// Forms: the windows of the program, read from their form descriptions; the application that
// owns them and runs the message loop; the screen.

#include "controls.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
using enum TFormBorderStyle;
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = std::set<TBorderIcon>;
enum class TFormStyle { fsNormal, fsStayOnTop };
using enum TFormStyle;
enum class TPosition { poDesigned, poScreenCenter };
using enum TPosition;

template <>
struct EnumNames<TFormBorderStyle> {
    static constexpr EnumEntry<TFormBorderStyle> table[] = {
        {"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}};
};
template <>
struct EnumNames<TBorderIcon> {
    static constexpr EnumEntry<TBorderIcon> table[] = {
        {"biSystemMenu", TBorderIcon::biSystemMenu},
        {"biMinimize", TBorderIcon::biMinimize},
        {"biMaximize", TBorderIcon::biMaximize},
    };
};
template <>
struct EnumNames<TFormStyle> {
    static constexpr EnumEntry<TFormStyle> table[] = {{"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}};
};
template <>
struct EnumNames<TPosition> {
    static constexpr EnumEntry<TPosition> table[] = {{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}};
};

// The frame that a border style and border icons give a window, on every platform: a dialog
// frame has no minimise or maximise button, and only a sizeable frame maximises.
WindowFrame FrameOf(TFormBorderStyle style, const TBorderIcons& icons, TFormStyle formStyle);

class TForm : public TWinControl {
    PUBLISHED_CLASS
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // Reads the form description named after the form's class, then runs OnCreate.
    void Create();

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    // Width and Height are the window's with its frame; ClientWidth and ClientHeight the client
    // area that the frame leaves, as the platform measures the frame. A client size that a form
    // description gives is applied once the description is read, with the frame it asks for.
    int ClientWidth() const override { return std::max(0, Width() - frameSize_.cx); }
    int ClientHeight() const override { return std::max(0, Height() - frameSize_.cy); }
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    const TBorderIcons& BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }
    TNotifyEvent OnCreate;
    void SetOnCreate(TNotifyEvent handler) { OnCreate = std::move(handler); }

    // Makes the window visible and brings it to the front, the focus on the first control in
    // tab order unless a control has it already.
    void Show();
    void Hide();
    // Making a form visible shows it as Show does.
    void SetVisible(bool value) override;
    // Hides the form, or does what its owner asked closing it to do instead (the application's
    // main form: closing it ends the program).
    void Close();
    void SetCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }

    // The windowed control that has the form's focus, or null: the keyboard's while the form's
    // window is active, and given back when it is activated again.
    TWinControl* ActiveControl() const { return FocusedChild(); }
    // The form that the user works in: the one shown or activated last, while it is visible;
    // null for none. Message boxes belong to it.
    static TForm* Active();
    // The form's window, which owns its message boxes.
    FormWindow& TopLevelWindow() const { return static_cast<FormWindow&>(*Window()); }

protected:
    // The window is told its client area's size.
    TRect WindowBounds() const override { return Bounds(Left(), Top(), ClientWidth(), ClientHeight()); }
    // The background in the form's colour, then the controls without a window in their order.
    void Paint(TCanvas& canvas) override;
    // Tab and Shift+Tab move the focus along the tab order; Enter presses the focused button or
    // the default one; Escape does nothing. Wherever the key was pressed, the form's focus decides.
    bool NavigationKey(TNavigationKey key, bool shift) override;
    // Closing from the platform's side (a window manager's close) goes the form's own way.
    void CloseRequested() override { Close(); }
    // The control that had the focus has it again.
    void Activated() override;
    void FrameChanged() override;
    // The texts of the form, and the links within their lines, in reading order.
    std::string AccessibleDescription() override;

private:
    void UpdateFrame();

    std::string caption_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    std::function<void()> closeAction_;
    TSize frameSize_;  // what the frame adds to the client area's width and height
    std::optional<int> loadedClientWidth_, loadedClientHeight_;
};

// The application that owns the forms and runs the message loop.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Brings up the platform's windowing; throws Exception when no display can be reached.
    void Initialize();
    // The program's name on its task bar button.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& value);

    // Creates a form owned by the application: the reference is set before the form reads its
    // description, and the first form created becomes the main form. On an error the reference
    // is cleared, the form freed, and the error passed on.
    template <class T>
    void CreateForm(T** reference)
    {
        RegisterComponentClass(T::StaticClass());
        auto* form = new T(this);
        *reference = form;
        try {
            form->Create();
        } catch (...) {
            *reference = nullptr;
            delete form;
            throw;
        }
        if (!mainForm_) {
            mainForm_ = form;
            form->SetCloseAction([this] { Terminate(); });
        }
    }
    TForm* MainForm() const { return mainForm_; }

    // Runs the message loop until termination is requested, then destroys the forms.
    void Run();
    // Requests the loop's end; only the first request counts. A box that is open, or opens
    // before the loop takes the request, still waits for the user.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // A box with `buttons` in that order over the active form, which takes no input while it
    // is up (as Windows' own boxes disable their owner), and gets its state back after; returns
    // the button pressed, or none when the box was closed without one.
    std::optional<TMsgDlgBtn> MessageBox(const std::string& text, const std::string& caption, TMsgDlgType type,
                                         const std::vector<TMsgDlgBtn>& buttons);

    // The default error handling: the current exception's text in one message box, or on
    // standard error where no display is open.
    void HandleException();
    void ShowException(const std::exception& error);

private:
    // Runs a control's event handler, unless the program is already ending; an exception that
    // escapes it goes to the default error handling, never into the platform's event dispatch.
    void DispatchEvent(const TNotifyEvent& handler, TObject* sender);

    std::string title_;
    TForm* mainForm_ = nullptr;
    bool running_ = false;
    bool terminated_ = false;
};

// The screen, which shows the program's cursor.
class TScreen : public TComponent {
public:
    TScreen() : TComponent(nullptr) {}

    TCursor Cursor() const { return cursor_; }
    // The cursor of every window of the program at once, shown before this returns;
    // crDefault gives each control its own cursor back.
    void SetCursor(TCursor value);

private:
    TCursor cursor_ = crDefault;
};

extern TApplication* Application;
extern TScreen* Screen;
