#include "forms.h"

#include "dialogs.h"
#include "resources.h"
#include "x11.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QResource>
#include <QScreen>

#include <cerrno>  // program_invocation_short_name
#include <iostream>

namespace {

// Where the program's icon is compiled in, if it has one.
const char ProgramIconResource[] = ":/ICON/MAINICON";

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm& form) : form_(form) {}

protected:
    // Closing from the window manager's side goes the form's own way.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        form_.Close();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        TButton* button = form_.DefaultButton();
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && button) {
            button->Click();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    TForm& form_;
};

TApplication applicationInstance;
TScreen screenInstance;

}  // namespace

TApplication* Application = &applicationInstance;
TScreen* Screen = &screenInstance;

void DispatchEvent(const TNotifyEvent& handler, TObject* sender)
{
    // Once the program is ending, a click or key that was already queued does nothing more.
    if (!handler || Application->Terminated())
        return;
    try {
        handler(sender);
    } catch (...) {
        Application->HandleException();
    }
}

// ---- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new FormWidget(*this))
{
    SetTabStop(false);
    UpdateWindowFlags();
}

const ClassInfo& TForm::StaticClass()
{
    static const ClassInfo info{
        "TForm",
        &TWinControl::StaticClass(),
        {},
        {
            Property("Caption", &TForm::SetCaption),
            Property("ClientWidth", &TForm::SetClientWidth),
            Property("ClientHeight", &TForm::SetClientHeight),
            Property("BorderStyle", &TForm::SetBorderStyle),
            Property("BorderIcons", &TForm::SetBorderIcons),
            Property("FormStyle", &TForm::SetFormStyle),
            Property("Position", &TForm::SetPosition),
            EventProperty("OnCreate", &TForm::SetOnCreate),
        },
        {},
        {},
    };
    return info;
}

void TForm::Create()
{
    if (!InitInheritedComponent(*this))
        throw EReadError("the program holds no form description " + std::string(Class().name));
    if (OnCreate)
        OnCreate(this);
}

void TForm::Changed()
{
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Window, ColorToQColor(Color()));
    Widget()->setPalette(palette);
    Widget()->setAutoFillBackground(true);
    TWinControl::Changed();
}

void TForm::SetCaption(const std::string& value)
{
    caption_ = value;
    Widget()->setWindowTitle(QString::fromStdString(value));
}

// A form's size is its client area's; the window manager adds the frame around it.
void TForm::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    if (borderStyle_ == bsDialog || borderStyle_ == bsSingle)
        Widget()->setFixedSize(Width(), Height());
    AlignControls();
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    borderStyle_ = value;
    if (value == bsSizeable || value == bsNone) {
        Widget()->setMinimumSize(0, 0);
        Widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    SetBounds(Left(), Top(), Width(), Height());
    UpdateWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons value)
{
    borderIcons_ = std::move(value);
    UpdateWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value)
{
    formStyle_ = value;
    UpdateWindowFlags();
}

void TForm::UpdateWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons_.contains(TBorderIcon::biSystemMenu)) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // A dialog frame carries no minimise or maximise button.
            if (borderStyle_ != bsDialog && borderIcons_.contains(TBorderIcon::biMinimize))
                flags |= Qt::WindowMinimizeButtonHint;
            if (borderStyle_ == bsSizeable && borderIcons_.contains(TBorderIcon::biMaximize))
                flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (formStyle_ == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    const bool visible = Widget()->isVisible();
    Widget()->setWindowFlags(flags);
    if (visible)
        Widget()->show();
}

void TForm::Show()
{
    QWidget* window = Widget();
    if (!placed_) {
        placed_ = true;
        QRect client(Left(), Top(), Width(), Height());
        if (position_ == poScreenCenter)
            client.moveCenter(QGuiApplication::primaryScreen()->geometry().center());
        window->setGeometry(client);
        SetWindowIconName(window, Application->Title());
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (!window->focusWidget()) {
        const std::vector<TWinControl*> tabs = TabList();
        if (!tabs.empty())
            tabs.front()->SetFocus();
    }
}

void TForm::Hide()
{
    Widget()->hide();
}

void TForm::Close()
{
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

TButton* TForm::DefaultButton() const
{
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* button = dynamic_cast<TButton*>(Controls(i)); button && button->Default())
            return button;
    return nullptr;
}

// ---- TApplication

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication()
{
    DestroyComponents();
}

void TApplication::Initialize()
{
    if (QCoreApplication::instance())
        return;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform.startsWith("xcb")) && !CanOpenDisplay())
        throw Exception("cannot open a graphical display: this program shows a window and needs an X server "
                        "(set DISPLAY, or start it under xvfb-run)");
    // The toolkit is given the program's name alone: no argument of the command line is read.
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    toolkit_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The icon is a bitmap like the form's pictures; its bottom-left colour is transparent.
    if (const QByteArray icon = QResource(ProgramIconResource).uncompressedData(); !icon.isEmpty()) {
        TBitmap bitmap;
        bitmap.LoadFromBytes(Bytes(icon.begin(), icon.end()));
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(bitmap.TransparentImage())));
    }
}

void TApplication::SetTitle(const std::string& value)
{
    title_ = value;
    if (mainForm_)
        SetWindowIconName(mainForm_->Widget(), value);
}

void TApplication::Run()
{
    if (!terminated_) {
        // A loop of the program's own, so that ending it leaves the loops of boxes alone.
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }
    DestroyComponents();
    mainForm_ = nullptr;
    toolkit_.reset();
}

void TApplication::Terminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    if (loop_)
        loop_->exit();
}

void TApplication::HandleException()
{
    try {
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception("an unknown error occurred"));
    }
}

void TApplication::ShowException(const std::exception& error)
{
    const std::string caption = title_.empty() ? program_invocation_short_name : title_;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        MessageBoxWithCaption(caption, error.what(), mtError, {mbOK});
    else
        std::cerr << caption << ": " << error.what() << std::endl;
}

// ---- TScreen

void TScreen::SetCursor(TCursor value)
{
    if (value == cursor_)
        return;
    if (cursor_ != crDefault)
        QGuiApplication::restoreOverrideCursor();
    cursor_ = value;
    if (value != crDefault)
        QGuiApplication::setOverrideCursor(CursorToQCursor(value));
    FlushDisplay();
}
