// Reads the notice window from another process as a Windows screen reader does, through
// Microsoft Active Accessibility, and prints what it finds.
//
//   msaa tree        the window, then one line a visible descendant, whether a simple element
//                    or an object of its own (a child window's): depth, role, name, states,
//                    place in the client area (pixels), default action; tab-separated; then the
//                    window's description on a line of its own
//   msaa focus       the name of the child that has the focus
//   msaa hit X Y     the name of the child at that point of the client area
//   msaa do NAME     performs the default action of the first child named NAME
//   msaa focusevents SECONDS
//                    for that long, one line a focus event of the program's windows: the name of
//                    the object that took the focus
//
// Exits with 1 when the window or the child cannot be found or read.

#include "accessiblechild.h"

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const wchar_t Caption[] = L"Quillbrook New Release Info";

struct Name {
    long value;
    const char* name;
};

const Name Roles[] = {
    {ROLE_SYSTEM_DIALOG, "dialog"},         {ROLE_SYSTEM_CLIENT, "client"},  {ROLE_SYSTEM_WINDOW, "window"},
    {ROLE_SYSTEM_STATICTEXT, "static text"}, {ROLE_SYSTEM_LINK, "link"},
    {ROLE_SYSTEM_GRAPHIC, "graphic"},       {ROLE_SYSTEM_PUSHBUTTON, "push button"},
};

const Name States[] = {
    {STATE_SYSTEM_FOCUSABLE, "focusable"}, {STATE_SYSTEM_FOCUSED, "focused"},  {STATE_SYSTEM_DEFAULT, "default"},
    {STATE_SYSTEM_LINKED, "linked"},       {STATE_SYSTEM_READONLY, "read-only"},
    {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
};

[[noreturn]] void Fail(const char* what, HRESULT result = S_OK)
{
    std::fprintf(stderr, "msaa: %s (0x%08lx)\n", what, static_cast<unsigned long>(result));
    std::exit(1);
}

std::string Utf8(const wchar_t* text)
{
    if (!text || !*text)
        return {};
    std::string result(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    result.pop_back();
    return result;
}

// A text that the object gives, as UTF-8; empty where it gives none.
template <class Getter>
std::string Text(IAccessible* object, Getter getter, long id)
{
    BSTR text = nullptr;
    if ((object->*getter)(Child(id), &text) != S_OK)
        return {};
    std::string result = Utf8(text);
    SysFreeString(text);
    return result;
}

std::string RoleOf(IAccessible* object, long id)
{
    VARIANT role;
    VariantInit(&role);
    if (FAILED(object->get_accRole(Child(id), &role)) || role.vt != VT_I4)
        return "?";
    for (const Name& r : Roles)
        if (r.value == role.lVal)
            return r.name;
    return std::to_string(role.lVal);
}

std::string StatesOf(IAccessible* object, long id)
{
    const std::optional<long> state = StateOf(object, id);
    if (!state)
        return "?";
    std::string names;
    for (const Name& s : States)
        if (*state & s.value)
            names += (names.empty() ? "" : ",") + std::string(s.name);
    return names;
}

// "x,y wxh" in the window's client area.
std::string PlaceOf(IAccessible* object, long id, HWND window)
{
    long left = 0, top = 0, width = 0, height = 0;
    if (FAILED(object->accLocation(&left, &top, &width, &height, Child(id))))
        return "?";
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return std::to_string(left - origin.x) + "," + std::to_string(top - origin.y) + " " + std::to_string(width) + "x" +
           std::to_string(height);
}

// The children, in order, as AccessibleChildren gives them: a number for a simple element, an
// object for a child with an object of its own.
std::vector<VARIANT> ChildrenOf(IAccessible* object)
{
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)))
        Fail("no child count");
    if (count == 0)
        return {};
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long obtained = 0;
    if (const HRESULT result = AccessibleChildren(object, 0, count, children.data(), &obtained); FAILED(result))
        Fail("AccessibleChildren failed", result);
    children.resize(static_cast<std::size_t>(obtained));
    return children;
}

IAccessible* ObjectOf(const VARIANT& child)
{
    IAccessible* object = nullptr;
    if (child.vt != VT_DISPATCH || !child.pdispVal ||
        FAILED(child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object))))
        Fail("a child object without IAccessible");
    return object;
}

bool Invisible(IAccessible* object, long id)
{
    const std::optional<long> state = StateOf(object, id);
    return state && (*state & STATE_SYSTEM_INVISIBLE);
}

// Every visible element below `object`, depth first: the object and the number in it that
// stands for the element (CHILDID_SELF for an object of its own).
template <class Visit>
void Walk(IAccessible* object, int depth, Visit visit)
{
    for (VARIANT& child : ChildrenOf(object)) {
        if (child.vt == VT_I4) {
            if (!Invisible(object, child.lVal))
                visit(depth, object, child.lVal);
            continue;
        }
        IAccessible* own = ObjectOf(child);
        if (!Invisible(own, CHILDID_SELF)) {
            visit(depth, own, CHILDID_SELF);
            Walk(own, depth + 1, visit);
        }
        own->Release();
        VariantClear(&child);
    }
}

std::string NameOfVariant(IAccessible* object, VARIANT& v)
{
    if (v.vt == VT_I4)
        return v.lVal == CHILDID_SELF ? "(the window)" : Text(object, &IAccessible::get_accName, v.lVal);
    if (v.vt == VT_DISPATCH) {
        IAccessible* own = ObjectOf(v);
        std::string name = Text(own, &IAccessible::get_accName, CHILDID_SELF);
        own->Release();
        return name;
    }
    return v.vt == VT_EMPTY ? "(nothing)" : "(an object)";
}

// The element named `name`: the object that holds it and its number there.
std::pair<IAccessible*, long> Named(IAccessible* form, const std::string& name)
{
    std::pair<IAccessible*, long> found{nullptr, 0};
    Walk(form, 1, [&](int, IAccessible* object, long id) {
        if (!found.first && Text(object, &IAccessible::get_accName, id) == name &&
            Text(object, &IAccessible::get_accDefaultAction, id) != "") {
            object->AddRef();
            found = {object, id};
        }
    });
    if (!found.first)
        Fail("nothing of that name with an action");
    return found;
}

// Prints the name of the object of each focus event in the notice's process.
void CALLBACK FocusEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG objectId, LONG childId, DWORD, DWORD)
{
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(objectId), static_cast<DWORD>(childId), &object,
                                         &child)) ||
        !object) {
        std::printf("(unreadable)\n");
        return;
    }
    std::printf("%s\n", Text(object, &IAccessible::get_accName, child.vt == VT_I4 ? child.lVal : CHILDID_SELF).c_str());
    std::fflush(stdout);
    object->Release();
}

void ListenForFocus(HWND window, int seconds)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, FocusEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook)
        Fail("SetWinEventHook failed");
    std::printf("listening\n");
    std::fflush(stdout);
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    while (GetTickCount() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        Fail("usage: msaa tree | focus | hit X Y | do NAME | focusevents SECONDS");
    const std::string command = argv[1];
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = FindWindowW(nullptr, Caption);
    if (!window)
        Fail("no notice window");
    IAccessible* form = nullptr;
    if (const HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                          __uuidof(IAccessible), reinterpret_cast<void**>(&form));
        FAILED(result) || !form)
        Fail("AccessibleObjectFromWindow failed", result);

    const auto line = [&](int depth, IAccessible* object, long id) {
        std::printf("%d\t%s\t%s\t%s\t%s\t%s\n", depth, RoleOf(object, id).c_str(),
                    Text(object, &IAccessible::get_accName, id).c_str(), StatesOf(object, id).c_str(),
                    PlaceOf(object, id, window).c_str(), Text(object, &IAccessible::get_accDefaultAction, id).c_str());
    };
    if (command == "tree") {
        line(0, form, CHILDID_SELF);
        Walk(form, 1, line);
        std::printf("%s\n", Text(form, &IAccessible::get_accDescription, CHILDID_SELF).c_str());
    } else if (command == "focus") {
        VARIANT focus;
        VariantInit(&focus);
        form->get_accFocus(&focus);
        std::printf("%s\n", NameOfVariant(form, focus).c_str());
    } else if (command == "hit" && argc == 4) {
        POINT at{std::atoi(argv[2]), std::atoi(argv[3])};
        ClientToScreen(window, &at);
        VARIANT hit;
        VariantInit(&hit);
        form->accHitTest(at.x, at.y, &hit);
        std::printf("%s\n", NameOfVariant(form, hit).c_str());
    } else if (command == "do" && argc == 3) {
        const auto [object, id] = Named(form, argv[2]);
        if (const HRESULT result = object->accDoDefaultAction(Child(id)); FAILED(result))
            Fail("accDoDefaultAction failed", result);
        object->Release();
    } else if (command == "focusevents" && argc == 3) {
        ListenForFocus(window, std::atoi(argv[2]));
    } else {
        Fail("usage: msaa tree | focus | hit X Y | do NAME | focusevents SECONDS");
    }
    form->Release();
    CoUninitialize();
    std::fflush(stdout);
    return 0;
}
