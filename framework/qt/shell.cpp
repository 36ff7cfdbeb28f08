#include "shell.h"

#include "startup.h"

#include <gio/gio.h>

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

std::uint32_t userTime = 0;
bool opening = false;  // a launch is being waited for

// GIO is loaded when the first address is opened, not at start: most runs open none before
// the window shows, and loading it costs start-up time for nothing.
struct Gio {
    decltype(&g_app_info_get_default_for_uri_scheme) defaultForScheme = nullptr;
    decltype(&g_app_info_supports_uris) supportsUris = nullptr;
    decltype(&g_app_info_launch_uris_async) launch = nullptr;
    decltype(&g_app_info_launch_uris_finish) launched = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_object_new) newObject = nullptr;
    decltype(&g_type_register_static_simple) registerType = nullptr;
    decltype(&g_app_launch_context_get_type) contextType = nullptr;
    decltype(&g_app_launch_context_setenv) setenv = nullptr;
    decltype(&g_app_launch_context_unsetenv) unsetenv = nullptr;

    static const Gio* Load()
    {
        static const Gio gio = [] {
            Gio loaded;
            if (void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL)) {
                loaded.defaultForScheme = reinterpret_cast<decltype(defaultForScheme)>(
                    dlsym(library, "g_app_info_get_default_for_uri_scheme"));
                loaded.supportsUris =
                    reinterpret_cast<decltype(supportsUris)>(dlsym(library, "g_app_info_supports_uris"));
                loaded.launch = reinterpret_cast<decltype(launch)>(dlsym(library, "g_app_info_launch_uris_async"));
                loaded.launched = reinterpret_cast<decltype(launched)>(dlsym(library, "g_app_info_launch_uris_finish"));
                loaded.unref = reinterpret_cast<decltype(unref)>(dlsym(library, "g_object_unref"));
                // GObject's own functions are found through GIO, which depends on it.
                loaded.newObject = reinterpret_cast<decltype(newObject)>(dlsym(library, "g_object_new"));
                loaded.registerType =
                    reinterpret_cast<decltype(registerType)>(dlsym(library, "g_type_register_static_simple"));
                loaded.contextType =
                    reinterpret_cast<decltype(contextType)>(dlsym(library, "g_app_launch_context_get_type"));
                loaded.setenv = reinterpret_cast<decltype(setenv)>(dlsym(library, "g_app_launch_context_setenv"));
                loaded.unsetenv = reinterpret_cast<decltype(unsetenv)>(dlsym(library, "g_app_launch_context_unsetenv"));
            }
            return loaded;
        }();
        return gio.defaultForScheme && gio.supportsUris && gio.launch && gio.launched && gio.unref && gio.newObject &&
                       gio.registerType && gio.contextType && gio.setenv && gio.unsetenv
                   ? &gio
                   : nullptr;
    }
};

// The startup id of a handler that takes part in startup notification (GIO asks only for those
// whose desktop entry says StartupNotify=true): where the user's last click or key is known, an
// id that carries its time (as X11 startup notification defines it). Null for none.
char* StartupId(GAppLaunchContext*, GAppInfo*, GList*)
{
    if (userTime == 0)
        return nullptr;
    static int sequence = 0;
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const std::string id = std::string(program_invocation_short_name) + "-" + std::to_string(getpid()) + "-" + host +
        "-" + std::to_string(sequence++) + "_TIME" + std::to_string(userTime);
    return g_strdup(id.c_str());
}

// A launch context that answers GIO's question for the startup id: GIO then passes it on both
// ways it starts a handler, in DESKTOP_STARTUP_ID to a program it runs and in the platform data
// of a D-Bus activation (DBusActivatable=true), which the environment never reaches.
GType StartupLaunchContextType(const Gio& gio)
{
    static const GType type = gio.registerType(
        gio.contextType(), "NoticeLaunchContext", sizeof(GAppLaunchContextClass),
        [](gpointer type, gpointer) { static_cast<GAppLaunchContextClass*>(type)->get_startup_notify_id = StartupId; },
        sizeof(GAppLaunchContext), nullptr, static_cast<GTypeFlags>(0));
    return type;
}

// How the handler is started: with the environment the program was given (what the toolkit's
// start changed, as given) and a startup id of its own. The launcher's startup id and
// activation token were the program's, spent on its own window: the browser does not get them
// (GIO gives it a fresh id where it takes one).
GAppLaunchContext* LaunchContext(const Gio& gio)
{
    auto* context = static_cast<GAppLaunchContext*>(gio.newObject(StartupLaunchContextType(gio), nullptr));
    for (const GivenVariable& variable : EnvironmentAsGiven())
        if (variable.value)
            gio.setenv(context, variable.name.c_str(), variable.value->c_str());
        else
            gio.unsetenv(context, variable.name.c_str());
    gio.unsetenv(context, "DESKTOP_STARTUP_ID");
    gio.unsetenv(context, "XDG_ACTIVATION_TOKEN");
    return context;
}

// While a launch is waited for, the notice is still painted but takes no input: every click and
// key is dropped (not kept for after, when the program is ending), and a screen reader's press is
// refused (OpeningAddress). A close request needs no holding: it asks the application to end,
// which it does once the launch has returned, as it would then anyway.
class InputHold : public QObject {
public:
    InputHold()
    {
        QCoreApplication::instance()->installEventFilter(this);
        opening = true;
    }
    ~InputHold() override { opening = false; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return dynamic_cast<QInputEvent*>(event) != nullptr;
    }
};

}  // namespace

TOpenResult OpenWithDefaultHandler(const std::string& address)
{
    const Gio* gio = Gio::Load();
    if (!gio)
        return TOpenResult::NoHandler;
    g_autofree char* scheme = g_uri_parse_scheme(address.c_str());
    if (!scheme)
        return TOpenResult::NoHandler;
    GAppInfo* handler = gio->defaultForScheme(scheme);
    if (!handler)
        return TOpenResult::NoHandler;
    // A handler whose command line takes no address (a hand-written desktop entry without %u or
    // %U) would be started without it: as good as none.
    if (!gio->supportsUris(handler)) {
        gio->unref(handler);
        return TOpenResult::NoHandler;
    }

    GList uris{const_cast<char*>(address.c_str()), nullptr, nullptr};
    GAppLaunchContext* context = LaunchContext(*gio);
    // The launch is waited for: a handler that D-Bus starts (DBusActivatable=true) gets the
    // address in a message that its bus drops if the program has ended before the handler is up,
    // and such a handler may take long to start. GIO's result always comes: its D-Bus call gives
    // up after its own timeout. GIO runs in a main context of its own, which only this loop
    // drives; the toolkit's events are handled between, so that the notice is painted.
    struct Launch {
        const Gio* gio;
        std::optional<bool> started;
    } launch{gio, std::nullopt};
    GMainContext* waiting = g_main_context_new();
    g_main_context_push_thread_default(waiting);
    gio->launch(handler, &uris, context, nullptr,
                [](GObject* source, GAsyncResult* result, gpointer data) {
                    auto& launch = *static_cast<Launch*>(data);
                    g_autoptr(GError) error = nullptr;
                    launch.started = launch.gio->launched(reinterpret_cast<GAppInfo*>(source), result, &error);
                },
                &launch);
    {
        const InputHold held;
        while (!launch.started)
            if (!g_main_context_iteration(waiting, FALSE)) {
                QCoreApplication::processEvents();
                g_usleep(5000);
            }
    }
    g_main_context_pop_thread_default(waiting);
    g_main_context_unref(waiting);
    gio->unref(context);
    gio->unref(handler);
    return *launch.started ? TOpenResult::Started : TOpenResult::NotStarted;
}

bool OpeningAddress()
{
    return opening;
}

void NoteUserTime(std::uint32_t time)
{
    userTime = time;
}
