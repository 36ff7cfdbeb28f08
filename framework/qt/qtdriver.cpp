// The platform driver for Linux desktops: Qt Widgets, with a little X11 of its own. The loop,
// the boxes, the cursor and resources are here; the windows in qtwindows.cpp, drawing in
// qtgraphics.cpp, opening addresses in shell.cpp.

#include "launch.h"
#include "qtgraphics.h"
#include "qtwindows.h"
#include "x11.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QInputEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Where the build compiles the program's icon and form descriptions in (form descriptions
// uncompressed, their names in capitals).
const char ProgramIconResource[] = ":/ICON/MAINICON";
const char FormResourceFolder[] = ":/RCDATA/";

// Whether a Wayland compositor answers where Qt's Wayland platform would look for one.
bool CanReachWayland()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path = name && *name ? name : "wayland-0";
    if (path.front() != '/') {
        if (!runtime)
            return false;
        path = std::string(runtime) + "/" + path;
    }
    return LocalSocketAnswers(path, false);
}

const char NoDisplay[] = "cannot open a graphical display: this program shows a window and needs an X server or a "
                        "Wayland compositor (set DISPLAY or WAYLAND_DISPLAY, or start it under xvfb-run)";

// Why no window can be shown: the X server named refused the program, or there is none to reach.
Exception NoDisplayError(const DisplayProbe& display)
{
    if (display.Refused())
        return Exception("cannot open the graphical display " + display.Name() +
                         ": the X server there refused the connection (this user is not let in)");
    return Exception(NoDisplay);
}

// The window system that the user named (QT_QPA_PLATFORM, a list separated by ';' that the
// toolkit tries in turn, each name with its options after a ':') stands. Otherwise, where an X
// server is there (XWayland included), the window goes to it: only there can the program place
// it in the middle of the screen, keep it on top and name its task bar button; a session with
// Wayland alone gets a native Wayland window. Null for the user's own choice.
const char* ChooseWindowSystem(const DisplayProbe& display)
{
    if (const char* named = std::getenv("QT_QPA_PLATFORM"); named && *named) {
        // The toolkit aborts where none of the named systems can be had: where each is a display
        // that cannot be reached, the program says so instead. Others (offscreen, vnc, ...) are
        // the toolkit's to judge.
        bool reachable = false;
        for (std::string_view list = named; !reachable && !list.empty();) {
            const std::string_view entry = list.substr(0, list.find(';'));
            list.remove_prefix(std::min(list.size(), entry.size() + 1));
            const std::string_view name = entry.substr(0, entry.find(':'));
            if (name == "xcb")
                reachable = display.Reached();
            else if (name.starts_with("wayland"))
                reachable = CanReachWayland();
            else
                reachable = !name.empty();
        }
        if (!reachable)
            throw NoDisplayError(display);
        return nullptr;
    }
    if (display.Reached())
        return "xcb";
    if (CanReachWayland())
        return "wayland";
    throw NoDisplayError(display);
}

// An environment variable set to `value` (or, with none, taken away) for the object's life,
// then put back as it was.
class VariableAside {
public:
    VariableAside(const char* name, const char* value) : name_(name)
    {
        if (const char* given = std::getenv(name))
            given_ = given;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~VariableAside()
    {
        if (given_)
            setenv(name_, given_->c_str(), 1);
        else
            unsetenv(name_);
    }
    VariableAside(const VariableAside&) = delete;
    VariableAside& operator=(const VariableAside&) = delete;

private:
    const char* name_;
    std::optional<std::string> given_;
};

// Plug-ins come from Qt's own installed folder only (the embedded configuration's, see
// embed_qt_paths): by default Qt also looks in the program's folder (platforms/, styles/, ...),
// which for a downloaded file is the Downloads folder. Qt 6.4 adds that folder when the
// application is made, and then takes out again only the folders that the list it had before
// held and the list set by the program does not: so the list before is made with the program's
// folder in it (through QT_PLUGIN_PATH, for that moment), and the list set leaves it out.
void OnlyInstalledPlugins()
{
    const QString installed = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    const QByteArray programFolder = QFileInfo("/proc/self/exe").canonicalFilePath().section('/', 0, -2).toLocal8Bit();
    {
        const VariableAside folder("QT_PLUGIN_PATH", programFolder.constData());
        (void)QCoreApplication::libraryPaths();
    }
    QCoreApplication::setLibraryPaths({installed});
}

// The runtime folder named, or else, for the toolkit's start, a folder of the user's that is one
// already. At start the toolkit looks in the runtime folder (whether the program runs in a
// sandbox); where none is named (plain sudo, su, some ssh logins) it makes one in the temporary
// folder and says so. A folder is given only where it is already all a runtime folder must be
// (a real folder, the user's own, 0700), so that the toolkit makes and changes nothing: the
// user's own under /run/user, else the home folder. Null where none is.
const char* RuntimeFolderForStart()
{
    if (const char* named = std::getenv("XDG_RUNTIME_DIR"); named && *named)
        return named;
    static std::string folder;
    const char* home = std::getenv("HOME");
    for (std::string candidate : {"/run/user/" + std::to_string(geteuid()), std::string(home ? home : "")}) {
        struct stat status {};
        if (candidate.starts_with('/') && lstat(candidate.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
            status.st_uid == geteuid() && (status.st_mode & 0777) == 0700)
            return (folder = candidate).c_str();
    }
    return nullptr;
}

class QtDriver;
QtDriver& Driver();

class QtDriver : public PlatformDriver {
public:
    void Initialize() override
    {
        if (QCoreApplication::instance())
            return;
        // The toolkit is given the program's name and the window system: no argument of the
        // command line is read.
        static char platformOption[] = "-platform";
        static char* argv[] = {program_invocation_short_name, platformOption, nullptr, nullptr};
        static int argc = 1;
        const DisplayProbe display;  // held until the toolkit has its own connection
        if (const char* system = ChooseWindowSystem(display)) {
            argv[2] = const_cast<char*>(system);
            argc = 3;
        }
        OnlyInstalledPlugins();
        DoWithoutAbsentSessionBus();
        // The platform theme is the user's where QT_QPA_PLATFORMTHEME names one. Otherwise the
        // toolkit takes no desktop's settings, so it makes its built-in generic theme: on the
        // GNOME family of desktops it would load its GTK 3 theme, and with it all of GTK (its
        // settings, theme and CSS, before the first window: a third more start-up time and half
        // as much memory again), for nothing the form shows (its palette and fonts are its own);
        // and Qt 6.4 tries a plug-in for each of the desktop's theme names before any built-in
        // theme. The warning box keeps the toolkit's light look, as Windows' own boxes do.
        if (const char* theme = std::getenv("QT_QPA_PLATFORMTHEME"); !theme || !*theme)
            QGuiApplication::setDesktopSettingsAware(false);
        {
            // A notice is never to be restored at the next login, so it has nothing to tell a
            // session manager: the toolkit does not register with one (a manager that ends or
            // hangs would end or stop it through the connection). The browser gets it back.
            const VariableAside noSessionManager("SESSION_MANAGER", nullptr);
            const VariableAside runtimeFolder("XDG_RUNTIME_DIR", RuntimeFolderForStart());
            application_ = new QApplication(argc, argv);
        }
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
        if (const QByteArray icon = QResource(ProgramIconResource).uncompressedData(); !icon.isEmpty()) {
            TBitmap bitmap;
            bitmap.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(icon.data()), static_cast<std::size_t>(icon.size())});
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ImageOf(bitmap, true))));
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
        QObject::connect(NativeOf(*window), &QObject::destroyed, [this, form = window.get()] { std::erase(forms_, form); });
        return window;
    }

    std::unique_ptr<ButtonWindow> CreateButtonWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return CreateQtButtonWindow(events, parent);
    }

    std::unique_ptr<ButtonWindow> CreatePictureButtonWindow(WindowEvents& events, PlatformWindow& parent) override
    {
        return CreateQtPictureButtonWindow(events, parent);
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
