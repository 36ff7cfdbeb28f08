#pragma once

// Forms, the application that owns them and runs the message loop, and the screen.

#include "buttons.h"

#include <memory>

class QApplication;
class QEventLoop;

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

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // Reads the form description named after the form's class, then runs OnCreate.
    void Create();

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    void SetClientWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
    void SetClientHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
    void SetBounds(int left, int top, int width, int height) override;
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

    // Makes the window visible and brings it to the front.
    void Show();
    void Hide();
    // Closing the main form ends the program; any other form is hidden.
    void Close();

    // The button that Enter presses when the focus is on no button.
    TButton* DefaultButton() const;

protected:
    void Changed() override;

private:
    void UpdateWindowFlags();

    std::string caption_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    bool placed_ = false;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Brings up the toolkit; throws Exception when no display can be opened.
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
        RegisterClass(T::StaticClass());
        auto* form = new T(this);
        *reference = form;
        try {
            form->Create();
        } catch (...) {
            *reference = nullptr;
            delete form;
            throw;
        }
        if (!mainForm_)
            mainForm_ = form;
    }
    TForm* MainForm() const { return mainForm_; }

    // Runs the message loop until termination is requested, then destroys the forms and
    // shuts the toolkit down.
    void Run();
    // Requests the loop's end; only the first request counts. A box that is open, or opens
    // before the loop takes the request, still waits for the user.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The default error handling: the current exception's text in one message box, or on
    // standard error where no display is open.
    void HandleException();
    void ShowException(const std::exception& error);

private:
    std::string title_;
    TForm* mainForm_ = nullptr;
    std::unique_ptr<QApplication> toolkit_;
    QEventLoop* loop_ = nullptr;
    bool terminated_ = false;
};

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
