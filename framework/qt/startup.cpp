// Bringing the toolkit up: which window system the window goes to, and the environment that
// the toolkit starts in (plug-in folders, the session manager, the runtime folder, the bus).

#include "startup.h"

#include "localsocket.h"
#include "x11.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char BusVariable[] = "DBUS_SESSION_BUS_ADDRESS";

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

// Why no window can be shown: the X server named refused the program, or there is none to reach
// (or none was looked for).
Exception NoDisplayError(const std::optional<DisplayProbe>& display)
{
    if (display && display->Refused())
        return Exception("cannot open the graphical display " + display->Name() +
                         ": the X server there refused the connection (this user is not let in)");
    return Exception(NoDisplay);
}

// The window systems that the user named (QT_QPA_PLATFORM, a list separated by ';' that the
// toolkit tries in turn, each name with its options after a ':'); none where none is named. The
// toolkit reads the names in any case (SameText).
std::vector<std::string_view> NamedWindowSystems()
{
    std::vector<std::string_view> names;
    const char* named = std::getenv("QT_QPA_PLATFORM");
    for (std::string_view list = named ? named : ""; !list.empty();) {
        const std::string_view entry = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(list.size(), entry.size() + 1));
        names.push_back(entry.substr(0, entry.find(':')));
    }
    return names;
}

// The window system that the user named stands. Otherwise, where an X server is there (XWayland
// included), the window goes to it: only there can the program place it in the middle of the
// screen, keep it on top and name its task bar button; a session with Wayland alone gets a
// native Wayland window. Null for the user's own choice. `display` is the X server found, where
// one was looked for: only where the user named none, or named xcb.
const char* ChooseWindowSystem(const std::vector<std::string_view>& named, const std::optional<DisplayProbe>& display)
{
    const bool xReached = display && display->Reached();
    if (!named.empty()) {
        // The toolkit aborts where none of the named systems can be had: where each is a display
        // that cannot be reached, the program says so instead. Others (offscreen, vnc, ...) are
        // the toolkit's to judge.
        const bool reachable = std::ranges::any_of(named, [&](std::string_view name) {
            if (SameText(name, "xcb"))
                return xReached;
            if (SameText(name.substr(0, 7), "wayland"))
                return CanReachWayland();
            return !name.empty();
        });
        if (!reachable)
            throw NoDisplayError(display);
        return nullptr;
    }
    if (xReached)
        return "xcb";
    if (CanReachWayland())
        return "wayland";
    throw NoDisplayError(display);
}

// The variable's value, none where it is not set.
std::optional<std::string> ValueOf(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Sets the variable to `value`, or with none takes it away.
void WriteVariable(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// An environment variable set to `value` (or, with none, taken away) for the object's life,
// then put back as it was.
class VariableAside {
public:
    VariableAside(const char* name, const char* value) : name_(name), given_(ValueOf(name))
    {
        WriteVariable(name, value);
    }
    ~VariableAside() { WriteVariable(name_, given_ ? given_->c_str() : nullptr); }
    VariableAside(const VariableAside&) = delete;
    VariableAside& operator=(const VariableAside&) = delete;

private:
    const char* name_;
    std::optional<std::string> given_;
};

std::vector<GivenVariable>& VariablesLent()
{
    static std::vector<GivenVariable> lent;
    return lent;
}

// Sets the variable to `value` (or, with none, takes it away) for the rest of the program; the
// browser is given it as the program was (EnvironmentAsGiven).
void LendToToolkit(const char* name, const char* value)
{
    VariablesLent().push_back({name, ValueOf(name)});
    WriteVariable(name, value);
}

// Plug-ins come from Qt's own installed folder only (the embedded configuration's, see
// embed_qt_paths): by default Qt also looks in the program's folder (platforms/, styles/, ...),
// which for a downloaded file is the Downloads folder. Qt 6.4 (checked with 6.4.2; the
// x11.planted test guards it) adds that folder when the application is made, and then takes out
// again only the folders that the list it had before held and the list set by the program does
// not: so the list before is made with the program's folder in it (through QT_PLUGIN_PATH, for
// that moment), and the list set leaves it out. Folders that the user's own QT_PLUGIN_PATH names
// stay on the list: the user's choice.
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
// sandbox); where none is named (plain sudo, su, some ssh logins), or the one named is another
// user's (su keeps the first user's), it makes one in the temporary folder and says so. A folder
// is given only where it is already all a runtime folder must be (a real folder, the user's own,
// 0700), so that the toolkit makes and changes nothing: the user's own under /run/user, else the
// home folder. Null where none is.
const char* RuntimeFolderForStart()
{
    if (const char* named = std::getenv("XDG_RUNTIME_DIR"); named && *named) {
        struct stat status {};
        if (stat(named, &status) != 0 || status.st_uid == geteuid())
            return named;
    }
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

// Where no session bus runs (no address given or an empty one, no socket of the user's own at
// $XDG_RUNTIME_DIR/bus), the toolkit and GIO are kept from starting one, which would outlive the
// program and write under HOME: the address for them, or null to leave the variable as given.
// An empty address with the user's own socket there names that socket.
std::optional<std::string> BusAddressForToolkit()
{
    const char* given = std::getenv(BusVariable);
    if (given && *given)
        return std::nullopt;
    // The user's own bus socket where the D-Bus libraries look when no address is given; one of
    // another user's (after sudo --preserve-env or su) is refused by them, which starts a bus.
    struct stat bus {};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string socket = runtime ? std::string(runtime) + "/bus" : std::string();
    const bool usersOwn =
        runtime && stat(socket.c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode) && bus.st_uid == geteuid();
    if (usersOwn && !given)
        return std::nullopt;
    // An empty address is no address to Qt's D-Bus library, which then takes the user's own
    // socket, and an unusable one to GIO's: both are given that socket by name. Without one,
    // an address that neither library can reach, and neither starts a bus for.
    return usersOwn ? "unix:path=" + socket : "disabled:";
}

}  // namespace

const std::vector<GivenVariable>& EnvironmentAsGiven()
{
    return VariablesLent();
}

QApplication* StartToolkit()
{
    // The toolkit is given the program's name and the window system: no argument of the
    // command line is read.
    static char platformOption[] = "-platform";
    static char* argv[] = {program_invocation_short_name, platformOption, nullptr, nullptr};
    static int argc = 1;
    // An X server is looked for only where the window may go to one: no connection (which a
    // compositor may answer by starting XWayland) for a program that was told to use Wayland.
    const std::vector<std::string_view> named = NamedWindowSystems();
    std::optional<DisplayProbe> display;  // held until the toolkit has its own connection
    if (named.empty() || std::ranges::any_of(named, [](std::string_view name) { return SameText(name, "xcb"); }))
        display.emplace();
    if (const char* system = ChooseWindowSystem(named, display)) {
        argv[2] = const_cast<char*>(system);
        argc = 3;
    }
    // The environment is written here only, before the toolkit is made: from then on threads run
    // (the toolkit's X connection reads events on one, D-Bus and GIO bring theirs), and glibc's
    // getenv reads the environment unguarded while setenv may move and free it. Nothing is put
    // back after the start; the browser gets what was changed as given (EnvironmentAsGiven).
    OnlyInstalledPlugins();
    if (const std::optional<std::string> bus = BusAddressForToolkit())
        LendToToolkit(BusVariable, bus->c_str());
    // A notice is never to be restored at the next login, so it has nothing to tell a session
    // manager: the toolkit does not register with one (a manager that ends or hangs would end or
    // stop it through the connection). The browser gets it back.
    LendToToolkit("SESSION_MANAGER", nullptr);
    LendToToolkit("XDG_RUNTIME_DIR", RuntimeFolderForStart());
    // The launcher's startup id is spent on the notice's window: the toolkit's X11 platform would
    // take it out of the environment itself, with its event thread already running, so it is
    // taken here and handed over once the toolkit is up. The browser gets an id of its own.
    const std::optional<std::string> startupId = ValueOf("DESKTOP_STARTUP_ID");
    WriteVariable("DESKTOP_STARTUP_ID", nullptr);
    // The platform theme is the user's where QT_QPA_PLATFORMTHEME names one. Otherwise the
    // toolkit takes no desktop's settings, so it makes its built-in generic theme: on the
    // GNOME family of desktops it would load its GTK 3 theme, and with it all of GTK (its
    // settings, theme and CSS, before the first window: a noticeably longer start and more
    // memory), for nothing the form shows (its palette and fonts are its own); and Qt 6.4 tries
    // a plug-in for each of the desktop's theme names before any built-in theme. The warning box
    // keeps the toolkit's light look, as Windows' own boxes do.
    if (const char* theme = std::getenv("QT_QPA_PLATFORMTHEME"); !theme || !*theme)
        QGuiApplication::setDesktopSettingsAware(false);
    auto* application = new QApplication(argc, argv);
    if (startupId)
        GiveStartupId(*startupId);
    return application;
}
