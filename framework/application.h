#pragma once

// The application that owns the forms and runs the message loop, and the screen.

#include "classes.h"
#include "graphics.h"

class TForm;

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
