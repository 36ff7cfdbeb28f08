// Reads the notice window from another process as a Windows screen reader does, through
// Microsoft Active Accessibility, and prints what it finds.
//
//   msaa tree        the window, then one line a child: depth, role, name, states, place in
//                    the client area (pixels), default action; tab-separated
//   msaa focus       the name of the child that has the focus
//   msaa hit X Y     the name of the child at that point of the client area
//   msaa do NAME     performs the default action of the first child named NAME
//
// Exits with 1 when the window or the child cannot be found or read.

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const wchar_t Caption[] = L"Quillbrook New Release Info";

struct Name {
    long value;
    const char* name;
};

const Name Roles[] = {
    {ROLE_SYSTEM_DIALOG, "dialog"},         {ROLE_SYSTEM_CLIENT, "client"},
    {ROLE_SYSTEM_STATICTEXT, "static text"}, {ROLE_SYSTEM_LINK, "link"},
    {ROLE_SYSTEM_GRAPHIC, "graphic"},       {ROLE_SYSTEM_PUSHBUTTON, "push button"},
};

const Name States[] = {
    {STATE_SYSTEM_FOCUSABLE, "focusable"}, {STATE_SYSTEM_FOCUSED, "focused"},  {STATE_SYSTEM_DEFAULT, "default"},
    {STATE_SYSTEM_LINKED, "linked"},       {STATE_SYSTEM_READONLY, "read-only"},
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
    std::string result(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    result.pop_back();
    return result;
}

VARIANT Child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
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
    VARIANT state;
    VariantInit(&state);
    if (FAILED(object->get_accState(Child(id), &state)) || state.vt != VT_I4)
        return "?";
    std::string names;
    for (const Name& s : States)
        if (state.lVal & s.value)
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

// The child ids, in order, as AccessibleChildren gives them.
std::vector<long> ChildrenOf(IAccessible* object)
{
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)))
        Fail("no child count");
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long obtained = 0;
    if (const HRESULT result = AccessibleChildren(object, 0, count, children.data(), &obtained); FAILED(result))
        Fail("AccessibleChildren failed", result);
    std::vector<long> ids;
    for (long i = 0; i < obtained; ++i) {
        if (children[static_cast<std::size_t>(i)].vt != VT_I4)
            Fail("a child is not a simple element");
        ids.push_back(children[static_cast<std::size_t>(i)].lVal);
    }
    return ids;
}

long ChildNamed(IAccessible* object, const std::string& name)
{
    for (long id : ChildrenOf(object))
        if (Text(object, &IAccessible::get_accName, id) == name)
            return id;
    Fail("no child of that name");
}

std::string NameOfVariant(IAccessible* object, const VARIANT& v)
{
    if (v.vt == VT_I4)
        return v.lVal == CHILDID_SELF ? "(the window)" : Text(object, &IAccessible::get_accName, v.lVal);
    return v.vt == VT_EMPTY ? "(nothing)" : "(an object)";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        Fail("usage: msaa tree | focus | hit X Y | do NAME");
    const std::string command = argv[1];
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = FindWindowW(nullptr, Caption);
    if (!window)
        Fail("no notice window");
    IAccessible* form = nullptr;
    if (const HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                          reinterpret_cast<void**>(&form));
        FAILED(result) || !form)
        Fail("AccessibleObjectFromWindow failed", result);

    if (command == "tree") {
        const auto line = [&](int depth, long id) {
            std::printf("%d\t%s\t%s\t%s\t%s\t%s\n", depth, RoleOf(form, id).c_str(),
                        Text(form, &IAccessible::get_accName, id).c_str(), StatesOf(form, id).c_str(),
                        PlaceOf(form, id, window).c_str(), Text(form, &IAccessible::get_accDefaultAction, id).c_str());
        };
        line(0, CHILDID_SELF);
        for (long id : ChildrenOf(form))
            line(1, id);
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
        if (const HRESULT result = form->accDoDefaultAction(Child(ChildNamed(form, argv[2]))); FAILED(result))
            Fail("accDoDefaultAction failed", result);
    } else {
        Fail("usage: msaa tree | focus | hit X Y | do NAME");
    }
    form->Release();
    CoUninitialize();
    std::fflush(stdout);
    return 0;
}
