#include "systemapi.h"

#include <gio/gio.h>

#include <dlfcn.h>

#include <cstring>

namespace {

// GIO is loaded when the first address is opened, not at start: most runs open none before
// the window shows, and loading it costs start-up time for nothing.
struct Gio {
    decltype(&g_app_info_get_default_for_uri_scheme) defaultForScheme = nullptr;
    decltype(&g_app_info_launch_uris) launch = nullptr;
    decltype(&g_object_unref) unref = nullptr;

    static const Gio* Load()
    {
        static const Gio gio = [] {
            Gio loaded;
            if (void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL)) {
                loaded.defaultForScheme = reinterpret_cast<decltype(defaultForScheme)>(
                    dlsym(library, "g_app_info_get_default_for_uri_scheme"));
                loaded.launch = reinterpret_cast<decltype(launch)>(dlsym(library, "g_app_info_launch_uris"));
                loaded.unref = reinterpret_cast<decltype(unref)>(dlsym(library, "g_object_unref"));
            }
            return loaded;
        }();
        return gio.defaultForScheme && gio.launch && gio.unref ? &gio : nullptr;
    }
};

HINSTANCE Result(int value)
{
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(value));
}

// What the shell returns once the handler has been started: any value above 32.
constexpr int Started = 42;

}  // namespace

HINSTANCE ShellExecuteA(HWND /*Owner*/, const char* Operation, const char* File, const char* Parameters,
                        const char* /*Directory*/, int /*ShowCmd*/)
{
    if ((Operation && std::strcmp(Operation, "open") != 0) || (Parameters && *Parameters) || !File || !*File)
        return Result(SE_ERR_NOASSOC);
    const Gio* gio = Gio::Load();
    if (!gio)
        return Result(SE_ERR_NOASSOC);

    g_autofree char* scheme = g_uri_parse_scheme(File);
    if (!scheme)
        return Result(SE_ERR_NOASSOC);
    GAppInfo* handler = gio->defaultForScheme(scheme);
    if (!handler)
        return Result(SE_ERR_NOASSOC);

    GList uris{const_cast<char*>(File), nullptr, nullptr};
    g_autoptr(GError) error = nullptr;
    const bool started = gio->launch(handler, &uris, nullptr, &error);
    gio->unref(handler);
    return Result(started ? Started : SE_ERR_FNF);
}
