/*
 * Holds the one application and screen object and carries the program from start to end:
 * Initialize, form creation, Run, Terminate. Control events pass through DispatchEvent, which the
 * constructor installs as the dispatcher, so an exception from a handler ends in ShowException and
 * the loop goes on.
 */
#include "application.h"

#include "controls.h"
#include "dialogs.h"

#include <cstdio>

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
    DestroyComponents();
    // The dispatcher captured this object, so it must not outlive it.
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
    // Terminate may come before Run, while forms are being created: the loop is then skipped, but
    // the forms and the platform are still shut down.
    if (!terminated_) {
        running_ = true;
        Platform().RunLoop();
        running_ = false;
    }
    // The forms go before Finalize, while the platform that made their windows is still up.
    DestroyComponents();
    mainForm_ = nullptr;
    Platform().Finalize();
}

void TApplication::Terminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    if (running_)
        Platform().QuitLoop();
}

void TApplication::HandleException()
{
    try {
        // Rethrows the exception being handled to learn its type, so this may be called only from
        // within a catch block.
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception("an unknown error occurred"));
    }
}

void TApplication::ShowException(const std::exception& error)
{
    const std::string caption = title_.empty() ? Platform().ProgramName() : title_;
    if (Platform().Initialized())
        MessageBoxWithCaption(caption, error.what(), mtError, {mbOK});
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), error.what());
}

// ---- TScreen

void TScreen::SetCursor(TCursor value)
{
    if (value == cursor_)
        return;
    cursor_ = value;
    Platform().SetScreenCursor(value);
}
