#include "accessible.h"

#include "nativewindow.h"
#include "systemlibrary.h"
#include "widetext.h"

#include <oleacc.h>

#include <optional>
#include <string>

// The interfaces are named by __uuidof: the import library of oleacc.dll offers IID_IAccessible as
// a function of the DLL, not as the identifier itself.

namespace {

// What a screen reader names each kind of child, and what its default action is called.
struct Reading {
    long role;
    long states;
    const wchar_t* action;  // null for none
};

Reading ReadingOf(AccessiblePart::Role role)
{
    switch (role) {
    case AccessiblePart::Role::Text: return {ROLE_SYSTEM_STATICTEXT, STATE_SYSTEM_READONLY, nullptr};
    case AccessiblePart::Role::Link: return {ROLE_SYSTEM_LINK, STATE_SYSTEM_LINKED, L"Jump"};
    case AccessiblePart::Role::Picture: return {ROLE_SYSTEM_GRAPHIC, STATE_SYSTEM_READONLY, nullptr};
    case AccessiblePart::Role::PushButton: return {ROLE_SYSTEM_PUSHBUTTON, 0, L"Press"};
    }
    return {ROLE_SYSTEM_CLIENT, 0, nullptr};
}

// Active Accessibility and OLE automation are loaded when the first screen reader asks
// (oleacc.dll, oleaut32.dll): most users never start one.
template <class Function>
Function AccessibilityFunction(const char* name)
{
    return SystemFunction<Function>(L"oleacc.dll", name);
}

// What hands an object to the reader that asked for it (oleacc.dll's LresultFromObject), with COM
// started; null where either cannot be had.
decltype(&LresultFromObject) HandOver()
{
    static const auto handOver =
        StartCom() ? AccessibilityFunction<decltype(&LresultFromObject)>("LresultFromObject") : nullptr;
    return handOver;
}

HRESULT ReturnText(const std::wstring& text, BSTR* out)
{
    // The reader frees it with the system's allocator: it must come from there.
    static const auto allocate = SystemFunction<decltype(&SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
    *out = allocate ? allocate(text.data(), static_cast<UINT>(text.size())) : nullptr;
    return *out ? S_OK : E_OUTOFMEMORY;
}

void SetChildId(VARIANT* out, long id)
{
    *out = VARIANT{};
    out->vt = VT_I4;
    out->lVal = id;
}

// The object of a window's client area, as the window answers for it.
HRESULT ClientObject(HWND window, IDispatch** out)
{
    static const auto fromWindow = AccessibilityFunction<decltype(&AccessibleObjectFromWindow)>("AccessibleObjectFromWindow");
    *out = nullptr;
    if (!fromWindow)
        return E_FAIL;
    return fromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IDispatch), reinterpret_cast<void**>(out));
}

// The accessible object of the child's own window: its client area's, the object that Windows
// names in the window's focus events (see ControlAccessible).
HRESULT WindowObject(const AccessiblePart& child, IDispatch** out)
{
    return ClientObject(NativeOf(*child.window), out);
}

// Child number `id` (from 1) as a reader is to use it: its window's object where it has a
// window, its number otherwise.
HRESULT SetChild(VARIANT* out, const AccessiblePart& child, long id)
{
    if (!child.window) {
        SetChildId(out, id);
        return S_OK;
    }
    *out = VARIANT{};
    IDispatch* object = nullptr;
    const HRESULT result = WindowObject(child, &object);
    if (FAILED(result))
        return result;
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return S_OK;
}

// What the program's accessible objects share: a count of references, and an IDispatch that
// offers nothing (screen readers call IAccessible's methods directly).
class AccessibleBase : public IAccessible {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    virtual ~AccessibleBase() = default;

    // IUnknown, IDispatch and IAccessible are the object itself.
    HRESULT AsAccessible(REFIID iid, void** out)
    {
        if (!out)
            return E_POINTER;
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch) && iid != __uuidof(IAccessible)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }

private:
    LONG references_ = 1;
};

// The form's client area as a screen reader meets it: the form itself (CHILDID_SELF) and its
// children numbered from 1, read anew from the form at every call.
class FormAccessible final : public AccessibleBase {
public:
    FormAccessible(HWND hwnd, FindAccessibleWindow find) : hwnd_(hwnd), find_(find) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return AsAccessible(iid, out); }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        static const auto create = AccessibilityFunction<decltype(&CreateStdAccessibleObject)>("CreateStdAccessibleObject");
        if (!create)
            return E_FAIL;
        return create(hwnd_, OBJID_WINDOW, __uuidof(IDispatch), reinterpret_cast<void**>(parent));
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        AccessibleWindow* window = Window();
        if (!window)
            return CO_E_OBJNOTCONNECTED;
        *count = static_cast<long>(window->AccessibleChildren().size());
        return S_OK;
    }

    // A child with a window is that window's object; the others are simple elements.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override
    {
        if (!child)
            return E_POINTER;
        *child = nullptr;
        Target target;
        const HRESULT found = Find(id, target);
        if (FAILED(found))
            return found;
        if (!target.child)
            return E_INVALIDARG;
        return target.child->window ? WindowObject(*target.child, child) : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        Target target;
        if (const HRESULT found = Find(id, target); FAILED(found))
            return found;
        if (target.child)
            return ReturnText(Wide(target.child->name), name);
        std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
        caption.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, caption.data(), static_cast<int>(caption.size()))));
        return ReturnText(caption, name);
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override { return NoText(id, value); }
    // The form's message, which screen readers read out with its name.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        Target target;
        if (const HRESULT found = Find(id, target); FAILED(found))
            return found;
        const std::string description = target.child ? std::string() : target.window->AccessibleDescription();
        return description.empty() ? S_FALSE : ReturnText(Wide(description), text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* text) override { return NoText(id, text); }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* text) override { return NoText(id, text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override
    {
        if (!file || !topic)
            return E_POINTER;
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override
    {
        if (!role)
            return E_POINTER;
        *role = VARIANT{};
        Target target;
        if (const HRESULT found = Find(id, target); FAILED(found))
            return found;
        SetChildId(role, target.child ? ReadingOf(target.child->role).role
                                      : (target.window->DialogFrame() ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_CLIENT));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override
    {
        if (!state)
            return E_POINTER;
        *state = VARIANT{};
        Target target;
        if (const HRESULT found = Find(id, target); FAILED(found))
            return found;
        long states = 0;
        if (const AccessiblePart* child = target.child) {
            states = ReadingOf(child->role).states;
            if (child->focusable)
                states |= STATE_SYSTEM_FOCUSABLE;
            if (child->focused && Active())
                states |= STATE_SYSTEM_FOCUSED;
            if (child->isDefault)
                states |= STATE_SYSTEM_DEFAULT;
            if (!child->enabled)
                states |= STATE_SYSTEM_UNAVAILABLE;
        } else {
            states = STATE_SYSTEM_FOCUSABLE | (GetFocus() == hwnd_ ? STATE_SYSTEM_FOCUSED : 0);
            if (!target.window->Enabled())
                states |= STATE_SYSTEM_UNAVAILABLE;
        }
        SetChildId(state, states);
        return S_OK;
    }

    // The focused child while the form's window is active; nothing otherwise. (Windows itself
    // finds a focused child window first; this is for readers that ask the form.)
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (!focus)
            return E_POINTER;
        *focus = VARIANT{};
        AccessibleWindow* window = Window();
        if (!window)
            return CO_E_OBJNOTCONNECTED;
        if (!Active())
            return S_FALSE;
        const std::vector<AccessiblePart> children = window->AccessibleChildren();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i].focused)
                return SetChild(focus, children[i], static_cast<long>(i + 1));
        SetChildId(focus, CHILDID_SELF);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        if (!selection)
            return E_POINTER;
        *selection = VARIANT{};
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override
    {
        if (!action)
            return E_POINTER;
        *action = nullptr;
        Target target;
        if (const HRESULT found = Find(id, target); FAILED(found))
            return found;
        const wchar_t* name = target.child && target.child->press ? ReadingOf(target.child->role).action : nullptr;
        return name ? ReturnText(name, action) : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override
    {
        Target target;
        if (const HRESULT found = Find(id, target); FAILED(found))
            return found;
        if (!(flags & SELFLAG_TAKEFOCUS) || !target.child || !target.child->focusable || !target.child->window)
            return S_FALSE;
        target.child->window->SetFocus();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT id) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        Target target;
        if (const HRESULT found = Find(id, target); FAILED(found))
            return found;
        const RECT r = target.child ? target.window->ScreenRect(target.child->bounds) : ClientOnScreen();
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override
    {
        if (!end)
            return E_POINTER;
        *end = VARIANT{};
        return E_NOTIMPL;
    }

    // The topmost child at that point of the screen, the form itself where none is, nothing
    // outside the client area.
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override
    {
        if (!hit)
            return E_POINTER;
        *hit = VARIANT{};
        AccessibleWindow* window = Window();
        if (!window)
            return CO_E_OBJNOTCONNECTED;
        const POINT at{x, y};
        const RECT client = ClientOnScreen();
        if (!PtInRect(&client, at))
            return S_FALSE;
        const std::vector<AccessiblePart> children = window->AccessibleChildren();
        const std::optional<std::size_t> topmost = TopmostAccessiblePart(children, [&](std::size_t i) {
            const RECT r = window->ScreenRect(children[i].bounds);
            return PtInRect(&r, at) != FALSE;
        });
        if (topmost)
            return SetChild(hit, children[*topmost], static_cast<long>(*topmost + 1));
        SetChildId(hit, CHILDID_SELF);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override
    {
        Target target;
        if (const HRESULT found = Find(id, target); FAILED(found))
            return found;
        if (!target.child || !target.child->press)
            return DISP_E_MEMBERNOTFOUND;
        PostMessageW(hwnd_, PressAccessibleChild, static_cast<WPARAM>(id.lVal), 0);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~FormAccessible() override = default;

    struct Target {
        AccessibleWindow* window = nullptr;
        std::vector<AccessiblePart> children;
        const AccessiblePart* child = nullptr;  // null for the form itself
    };

    AccessibleWindow* Window() const { return IsWindow(hwnd_) ? find_(hwnd_) : nullptr; }
    bool Active() const { return GetActiveWindow() == hwnd_; }

    // The form or the child that `id` names.
    HRESULT Find(const VARIANT& id, Target& target) const
    {
        target.window = Window();
        if (!target.window)
            return CO_E_OBJNOTCONNECTED;
        if (id.vt != VT_I4)
            return E_INVALIDARG;
        if (id.lVal == CHILDID_SELF)
            return S_OK;
        target.children = target.window->AccessibleChildren();
        if (id.lVal < 1 || static_cast<std::size_t>(id.lVal) > target.children.size())
            return E_INVALIDARG;
        target.child = &target.children[static_cast<std::size_t>(id.lVal - 1)];
        return S_OK;
    }

    HRESULT NoText(const VARIANT& id, BSTR* text) const
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        Target target;
        const HRESULT found = Find(id, target);
        return FAILED(found) ? found : S_FALSE;
    }

    RECT ClientOnScreen() const
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return client;
    }

    HWND hwnd_;
    FindAccessibleWindow find_;
};

// A control window's client area as Windows' own object gives it (name, role, states, place,
// action), but with the form's object as its parent: Windows' own would name the control's
// window object, which the form's object does not list, and the tree read upward from a focus
// event would differ from the tree read downward from the form.
class ControlAccessible final : public AccessibleBase, public IOleWindow {
public:
    ControlAccessible(HWND hwnd, IAccessible* standard) : hwnd_(hwnd), standard_(standard) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out || iid != __uuidof(IOleWindow))
            return AsAccessible(iid, out);
        *out = static_cast<IOleWindow*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AccessibleBase::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return AccessibleBase::Release(); }

    // IOleWindow: the control's window, as WindowFromAccessibleObject finds it.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (!window)
            return E_POINTER;
        *window = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        return ClientObject(::GetParent(hwnd_), parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override { return standard_->get_accChild(id, child); }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override { return standard_->get_accName(id, name); }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override { return standard_->get_accValue(id, value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override
    {
        return standard_->get_accDescription(id, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override { return standard_->get_accRole(id, role); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override { return standard_->get_accState(id, state); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* text) override { return standard_->get_accHelp(id, text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, long* topic) override
    {
        return standard_->get_accHelpTopic(file, id, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* text) override
    {
        return standard_->get_accKeyboardShortcut(id, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return standard_->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override { return standard_->get_accSelection(selection); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override
    {
        return standard_->get_accDefaultAction(id, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override { return standard_->accSelect(flags, id); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT id) override
    {
        return standard_->accLocation(left, top, width, height, id);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override { return standard_->accHitTest(x, y, hit); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override { return standard_->accDoDefaultAction(id); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~ControlAccessible() override { standard_->Release(); }

    HWND hwnd_;
    IAccessible* standard_;
};

// Hands `object` to the reader that sent WM_GETOBJECT (HandOver() is there).
LRESULT Answer(IAccessible* object, WPARAM wParam)
{
    const LRESULT result = HandOver()(__uuidof(IAccessible), wParam, object);
    object->Release();
    return result;
}

}  // namespace

LRESULT AnswerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam, FindAccessibleWindow find)
{
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT) || !HandOver())
        return DefWindowProcW(hwnd, WM_GETOBJECT, wParam, lParam);
    return Answer(new FormAccessible(hwnd, find), wParam);
}

std::optional<LRESULT> AnswerControlGetObject(HWND control, WPARAM wParam, LPARAM lParam)
{
    static const auto create = AccessibilityFunction<decltype(&CreateStdAccessibleObject)>("CreateStdAccessibleObject");
    IAccessible* standard = nullptr;
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT) || !HandOver() || !create ||
        FAILED(create(control, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return std::nullopt;
    return Answer(new ControlAccessible(control, standard), wParam);
}
