// The platform driver for Linux desktops: Qt Widgets, with a little X11 of its own. The loop,
// the boxes, the cursor and resources are here; the toolkit's start in startup.cpp, the windows
// in qtwindows.cpp, drawing in qtgraphics.cpp, opening addresses in shell.cpp, screen readers in
// accessible.cpp.

#include "accessible.h"
#include "qtgraphics.h"
#include "qtwindows.h"
#include "shell.h"
#include "startup.h"
#include "x11.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QInputEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>


#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <string>

namespace {

// Where the build compiles the program's icon and form descriptions in (form descriptions
// uncompressed, their names in capitals).
const char ProgramIconResource[] = ":/ICON/MAINICON";
const char FormResourceFolder[] = ":/RCDATA/";

class QtDriver;
QtDriver& Driver();

class QtDriver : public PlatformDriver {
public:
    void Initialize() override
    {
        if (QCoreApplication::instance())
            return;
        application_ = StartToolkit();
        // When the display goes away under the window (the X server ends with the session, a
        // dropped ssh -X, xkill), the toolkit calls exit() from inside the loop: the program ends
        // there with exit code 1, before anything destroys the toolkit's objects under it.
        static const int endsAtDisplayLoss = std::atexit([] {
            if (Driver().loop_)
                std::_Exit(EXIT_FAILURE);
        });
        static_cast<void>(endsAtDisplayLoss);
        QApplication::setQuitOnLastWindowClosed(false);
        // The time of the user's last click or key, which the browser started for it is given.
        application_->installEventFilter(&userTime_);
        // The icon is a bitmap like the form's pictures; its bottom-left colour is transparent.
        // The icon keeps a copy of the pixels, which the image only borrows from the bitmap.
        if (const QByteArray icon = QResource(ProgramIconResource).uncompressedData(); !icon.isEmpty()) {
            TBitmap bitmap;
            bitmap.LoadFromBytes(
                {reinterpret_cast<const std::uint8_t*>(icon.data()), static_cast<std::size_t>(icon.size())});
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ImageOf(bitmap, true).copy())));
        }
    }

    bool Initialized() const override { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

    // Also the name by which screen readers know the program.
    void SetApplicationTitle(const std::string& title) override
    {
        title_ = title;
        QCoreApplication::setApplicationName(QString::fromStdString(title));
        for (FormWindow* form : forms_)
            SetTaskBarTitle(*form, title);
    }

    std::string ProgramName() const override { return program_invocation_short_name; }

    void RunLoop() override
    {
        // A loop of the program's own, so that ending it leaves the loops of boxes alone.
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }

    void QuitLoop() override
    {
        if (loop_)
            loop_->exit();
    }

    // The toolkit's application is deleted here only, never at the program's exit, when the
    // windows it would take along may already be gone.
    void Finalize() override
    {
        delete application_;
        application_ = nullptr;
    }

    // exec() makes the box modal to the whole program; it stands above its owner.
    std::optional<TMsgDlgBtn> ShowMessageBox(FormWindow* owner, const std::string& caption, const std::string& text,
                                             TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons) override
    {
        static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Information, QMessageBox::Question};
        static const QMessageBox::StandardButton standard[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok,
                                                               QMessageBox::Cancel};
        QMessageBox box(icons[static_cast<int>(type)], QString::fromStdString(caption), QString::fromStdString(text),
                        QMessageBox::NoButton, owner ? NativeOf(*owner) : nullptr);
        for (TMsgDlgBtn button : buttons)
            box.addButton(standard[static_cast<int>(button)]);
        // The box has the toolkit's look (or the user's theme's), not the form's; and the busy
        // cursor belongs to the request that may still be waiting, not to the box, which shows
        // the normal arrow.
        box.setPalette(QApplication::palette());
        const std::optional<QCursor> busy =
            QGuiApplication::overrideCursor() ? std::optional(*QGuiApplication::overrideCursor()) : std::nullopt;
        if (busy)
            QGuiApplication::restoreOverrideCursor();
        box.exec();
        if (busy)
            QGuiApplication::setOverrideCursor(*busy);
        const auto pressed = box.standardButton(box.clickedButton());
        for (TMsgDlgBtn button : buttons)
            if (standard[static_cast<int>(button)] == pressed)
                return button;
        return std::nullopt;
    }

    void SetScreenCursor(TCursor cursor) override
    {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (cursor != crDefault)
            QGuiApplication::setOverrideCursor(ToShape(cursor));
        FlushDisplay();
    }

    std::optional<std::span<const std::uint8_t>> FindFormResource(std::string_view name) override
    {
        const QResource resource(FormResourceFolder +
                                 QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper());
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return std::nullopt;
        return std::span(resource.data(), static_cast<std::size_t>(resource.size()));
    }

    TCanvas& MeasuringCanvas() override { return measuring_; }

    TOpenResult OpenAddress(const std::string& address) override { return OpenWithDefaultHandler(address); }

    std::unique_ptr<FormWindow> CreateFormWindow(WindowEvents& events) override
    {
        InstallFormAccessibility();
        auto window = CreateQtFormWindow(events, title_);
        forms_.push_back(window.get());
        QObject::connect(NativeOf(*window), &QObject::destroyed,
                         [this, form = window.get()] { std::erase(forms_, form); });
        return window;
    }

    std::unique_ptr<ButtonWindow> CreateButtonWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return CreateQtButtonWindow(events, parent);
    }

    std::unique_ptr<ButtonWindow> CreateBitBtnWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return CreateQtBitBtnWindow(events, parent);
    }

private:
    // Notes the time of each click and key press on the display's clock.
    class UserTime : public QObject {
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
                NoteUserTime(static_cast<std::uint32_t>(static_cast<QInputEvent*>(event)->timestamp()));
            return QObject::eventFilter(watched, event);
        }
    };

    friend QtDriver& Driver();
    QApplication* application_ = nullptr;
    QEventLoop* loop_ = nullptr;
    UserTime userTime_;
    std::string title_;
    std::vector<FormWindow*> forms_;
    QtCanvas measuring_;
};

QtDriver& Driver()
{
    static QtDriver driver;
    return driver;
}

}  // namespace

PlatformDriver& Platform()
{
    return Driver();
}
