#include "x11.h"

#include "localsocket.h"

#include <QGuiApplication>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>


#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t* Connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root window of the X screen the program is on: the one that DISPLAY names (":0.1" the
// second), where the toolkit opens the program's windows. Places asked of another screen's root
// would be of the wrong screen.
xcb_window_t Root(xcb_connection_t* connection)
{
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen))
        std::free(host);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screen > 0 && roots.rem > 1; --screen)
        xcb_screen_next(&roots);
    return roots.data->root;
}

// Questions to the X server are asked first and answered after, so that those asked together
// cost one round trip, not one each: long over a network.
xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomFrom(xcb_connection_t* connection, xcb_intern_atom_cookie_t asked)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, asked, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Where a window's top-left corner is on the X screen, in its pixels.
xcb_translate_coordinates_cookie_t AskOrigin(xcb_connection_t* connection, xcb_window_t window)
{
    return xcb_translate_coordinates(connection, window, Root(connection), 0, 0);
}

std::optional<TPoint> OriginFrom(xcb_connection_t* connection, xcb_translate_coordinates_cookie_t asked)
{
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, asked, nullptr);
    if (!reply)
        return std::nullopt;
    const TPoint origin{reply->dst_x, reply->dst_y};
    std::free(reply);
    return origin;
}

}  // namespace

void GiveStartupId(const std::string& id)
{
    // The X11 platform's own setter, what it would otherwise take from the environment itself;
    // the toolkit hands its functions out untyped.
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (void* setter =
            native ? reinterpret_cast<void*>(native->nativeResourceFunctionForIntegration("setstartupid")) : nullptr)
        reinterpret_cast<void (*)(const char*)>(setter)(id.c_str());
}

DisplayProbe::DisplayProbe()
    : connection_(xcb_connect(nullptr, nullptr)), reached_(xcb_connection_has_error(connection_) == 0)
{
    char* host = nullptr;
    int display = 0;
    if (!reached_ && xcb_parse_display(nullptr, &host, &display, nullptr)) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        refused_ = (!*host || std::strcmp(host, "unix") == 0) &&
                   (LocalSocketAnswers(socket, true) || LocalSocketAnswers(socket, false));
        std::free(host);
    }
}

std::string DisplayProbe::Name() const
{
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

DisplayProbe::~DisplayProbe()
{
    xcb_disconnect(connection_);
}

void SetWindowIconName(QWidget* window, const std::string& name)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto length = static_cast<std::uint32_t>(name.size());
    const xcb_intern_atom_cookie_t iconName = AskAtom(connection, "_NET_WM_ICON_NAME");
    const xcb_intern_atom_cookie_t utf8 = AskAtom(connection, "UTF8_STRING");
    // The title is plain ASCII in practice; UTF-8 goes to the property that is defined for it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, length,
                        name.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, AtomFrom(connection, iconName),
                        AtomFrom(connection, utf8), 8, length, name.data());
    xcb_flush(connection);
}

std::optional<QPoint> ScreenPixelOrigin(const QWidget* window)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const std::optional<TPoint> origin =
        OriginFrom(connection, AskOrigin(connection, static_cast<xcb_window_t>(window->winId())));
    return origin ? std::optional(QPoint(origin->X, origin->Y)) : std::nullopt;
}

UserPlace WhereTheUserWorks()
{
    UserPlace place;
    xcb_connection_t* connection = Connection();
    if (!connection)
        return place;
    const xcb_query_pointer_cookie_t pointerAsked = xcb_query_pointer(connection, Root(connection));
    const xcb_intern_atom_cookie_t activeAtom = AskAtom(connection, "_NET_ACTIVE_WINDOW");
    if (xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(connection, pointerAsked, nullptr)) {
        if (pointer->same_screen)
            place.pointer = TPoint{pointer->root_x, pointer->root_y};
        std::free(pointer);
    }
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, Root(connection), AtomFrom(connection, activeAtom), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t active = XCB_WINDOW_NONE;
    if (property && xcb_get_property_value_length(property) == sizeof active)
        std::memcpy(&active, xcb_get_property_value(property), sizeof active);
    std::free(property);
    if (active == XCB_WINDOW_NONE)
        return place;
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection, active);
    const xcb_translate_coordinates_cookie_t originAsked = AskOrigin(connection, active);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, geometryAsked, nullptr);
    const std::optional<TPoint> origin = OriginFrom(connection, originAsked);
    if (geometry && origin && geometry->width > 0 && geometry->height > 0)
        place.activeWindow = Bounds(origin->X, origin->Y, geometry->width, geometry->height);
    std::free(geometry);
    return place;
}

void FlushDisplay()
{
    if (xcb_connection_t* connection = Connection())
        xcb_flush(connection);
}
