/*
 * Opens an address through GIO: takes its scheme, looks up the default handler for that scheme and
 * launches it with the address.
 */
#include "shell.h"

#include <gio/gio.h>

#include <cstring>

int ShellExecuteA(void* /*Owner*/, const char* Operation, const char* File, const char* Parameters,
                  const char* /*Directory*/, int /*ShowCmd*/)
{
    if ((Operation && std::strcmp(Operation, "open") != 0) || (Parameters && *Parameters) || !File || !*File)
        return SE_ERR_NOASSOC;

    g_autofree char* scheme = g_uri_parse_scheme(File);
    // An address without a scheme, such as "page.html", ends here.
    if (!scheme)
        return SE_ERR_NOASSOC;
    g_autoptr(GAppInfo) handler = g_app_info_get_default_for_uri_scheme(scheme);
    if (!handler)
        return SE_ERR_NOASSOC;

    // A one-element list on the stack; the launch only reads it.
    GList uris{const_cast<char*>(File), nullptr, nullptr};
    g_autoptr(GError) error = nullptr;
    return g_app_info_launch_uris(handler, &uris, nullptr, &error) ? SHELL_EXECUTE_OK : SE_ERR_FNF;
}
