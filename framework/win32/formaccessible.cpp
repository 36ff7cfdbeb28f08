/*
 * Answers a screen reader's questions about a form's client area from a list of parts that the
 * form's window supplies afresh. A call that uses an id goes through ForTarget, which finds the
 * window, then the part, and passes both to the lambda that answers; calls without one look up the
 * window themselves where they need it. A part's number is its place in the list plus one, so it
 * holds only as long as the list keeps its order. The object stores nothing but the window handle,
 * and a default action is posted to the window instead of being run within the call.
 */
#include "formaccessible.h"

#include "messages.h"
#include "msaacom.h"
#include "nativewindow.h"
#include "widetext.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// What a screen reader names each kind of part, and what its default action is called.
struct Reading {
    long role;
    // The states that a kind of part has in any condition; get_accState adds those that vary, such
    // as focus.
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
    // A role outside the four cases reads as a plain client area with no action.
    return {ROLE_SYSTEM_CLIENT, 0, nullptr};
}

// The accessible object of the part's own window: its client area's, the object that Windows
// names in the window's focus events (see controlaccessible.h).
HRESULT WindowObject(const AccessiblePart& part, IDispatch** out)
{
    // `part.window` must not be null: both callers test it first.
    return ClientObject(NativeOf(*part.window), out);
}

// Part number `id` (from 1) as a reader is to use it: its window's object where it has a
// window, its number otherwise.
HRESULT SetChild(VARIANT* out, const AccessiblePart& part, long id)
{
    if (!part.window) {
        SetChildId(out, id);
        return S_OK;
    }
    *out = VARIANT{};
    // The type is set only once the object is there, so a failure leaves `out` as VT_EMPTY and the
    // receiver has no pointer to release.
    IDispatch* object = nullptr;
    const HRESULT result = WindowObject(part, &object);
    if (FAILED(result))
        return result;
    // The reference moves into the VARIANT, so it is not released here; the receiver drops it when
    // it clears the VARIANT.
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return S_OK;
}

class FormAccessible final : public AccessibleBase {
public:
    explicit FormAccessible(HWND hwnd) : hwnd_(hwnd) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return AsAccessible(iid, out); }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        // Looked up at the first call and kept for the rest of the run; where the function is not
        // found, the form reports no parent.
        static const auto create =
            AccessibilityFunction<decltype(&CreateStdAccessibleObject)>("CreateStdAccessibleObject");
        if (!create)
            return E_FAIL;
        // The parent of the client area is Windows' standard object for the same window as a
        // whole, frame included.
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

    // A part with a window is that window's object; the others are simple elements.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override
    {
        // CHILDID_SELF is refused, as the form is not its own child. A painted part gives S_FALSE
        // with `child` null, which tells the reader to go on asking this object by number.
        return ForTarget(id, child, [&](const Target& target) {
            if (!target.part)
                return E_INVALIDARG;
            return target.part->window ? WindowObject(*target.part, child) : S_FALSE;
        });
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override
    {
        return ForTarget(id, name, [&](const Target& target) {
            if (target.part)
                return ReturnText(Wide(target.part->name), name);
            // The buffer has room for the terminating null, and is then cut to the characters
            // copied. For "Exit" the length is 4, the buffer 5, and the text ends up as 4
            // characters; an empty caption ends up as 0.
            std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
            caption.resize(
                static_cast<std::size_t>(GetWindowTextW(hwnd_, caption.data(), static_cast<int>(caption.size()))));
            return ReturnText(caption, name);
        });
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override { return NoText(id, value); }
    // The form's message, which screen readers read out with its name.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override
    {
        return ForTarget(id, text, [&](const Target& target) {
            // Only the form has a description. For a part, or an empty message, the answer is
            // S_FALSE with `text` null.
            const std::string description = target.part ? std::string() : target.window->AccessibleDescription();
            return description.empty() ? S_FALSE : ReturnText(Wide(description), text);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* text) override { return NoText(id, text); }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* text) override { return NoText(id, text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override
    {
        // Neither the id nor the window is looked at: the answer is the same for any element.
        if (!file || !topic)
            return E_POINTER;
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override
    {
        return ForTarget(id, role, [&](const Target& target) {
            // SetChildId serves for roles and states too, since they go back as numbers in a
            // VARIANT just as ids do.
            SetChildId(role, target.part ? ReadingOf(target.part->role).role
                                         : (target.window->DialogFrame() ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_CLIENT));
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override
    {
        return ForTarget(id, state, [&](const Target& target) {
            long states = 0;
            if (const AccessiblePart* part = target.part) {
                states = ReadingOf(part->role).states;
                // The variable states are added one by one to those of the kind. An enabled
                // default push button with the focus in the active window starts at 0 and gets
                // FOCUSABLE, FOCUSED and DEFAULT, 0x100104 in all.
                if (part->focusable)
                    states |= STATE_SYSTEM_FOCUSABLE;
                // A part can stay the form's focused one while another window is active; it reads
                // as focused only while the form is active.
                if (part->focused && Active())
                    states |= STATE_SYSTEM_FOCUSED;
                if (part->isDefault)
                    states |= STATE_SYSTEM_DEFAULT;
                if (!part->enabled)
                    states |= STATE_SYSTEM_UNAVAILABLE;
            } else {
                // The form itself reads as focused only when its own window has the keyboard
                // focus, not when a child window such as a button has it.
                states = STATE_SYSTEM_FOCUSABLE | (GetFocus() == hwnd_ ? STATE_SYSTEM_FOCUSED : 0);
                if (!target.window->Enabled())
                    states |= STATE_SYSTEM_UNAVAILABLE;
            }
            SetChildId(state, states);
            return S_OK;
        });
    }

    // The focused part while the form's window is active; nothing otherwise. (Windows itself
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
        const std::vector<AccessiblePart> parts = window->AccessibleChildren();
        // The first part marked as focused is the answer, and index 0 becomes number 1. With none
        // marked, the form itself is named below.
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].focused)
                return SetChild(focus, parts[i], static_cast<long>(i + 1));
        SetChildId(focus, CHILDID_SELF);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        // A form has no selection, so after the pointer check the answer is an empty VARIANT,
        // without a look at the window.
        if (!selection)
            return E_POINTER;
        *selection = VARIANT{};
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override
    {
        return ForTarget(id, action, [&](const Target& target) {
            // An action is named only where the part can be pressed and its kind has a word for
            // it. The parts of a disabled form come without `press`, so they name none.
            const wchar_t* name = target.part && target.part->press ? ReadingOf(target.part->role).action : nullptr;
            return name ? ReturnText(name, action) : S_FALSE;
        });
    }

    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override
    {
        return ForTarget(id, [&](const Target& target) {
            // Taking the focus is the one request carried out, and only for a focusable part with
            // a window of its own; other flags passed along with it are ignored.
            if (!(flags & SELFLAG_TAKEFOCUS) || !target.part || !target.part->focusable || !target.part->window)
                return S_FALSE;
            target.part->window->SetFocus();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT id) override
    {
        // Four results do not fit the ForTarget that clears one, so they are checked and zeroed
        // here, before the window or the id can fail.
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        return ForTarget(id, [&](const Target& target) {
            // Both rectangles are in screen pixels. Right and bottom lie just outside, so the
            // plain difference is the size: left 100 and right 180 give a width of 80.
            const RECT r = target.part ? target.window->ScreenRect(target.part->bounds) : ClientOnScreen();
            *left = r.left;
            *top = r.top;
            *width = r.right - r.left;
            *height = r.bottom - r.top;
            return S_OK;
        });
    }

    // Among the parts in reading order: the first and the last from the form, the next and the
    // previous from a part (one with a window as that window's object, as get_accChild gives
    // it). Nothing beyond either end; no navigation by direction on the screen.
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return ForTarget(start, end, [&](const Target& target) {
            // ForTarget fills the list only when the id names a part; for the form it is fetched
            // here.
            const std::vector<AccessiblePart> parts = target.part ? target.parts : target.window->AccessibleChildren();
            const long count = static_cast<long>(parts.size());
            // 0 stands for "nowhere", since parts count from 1. With three parts, next from 3
            // gives 4 and previous from 1 gives 0, both outside the range; the last child of a
            // form without parts is 0 too.
            long to = 0;
            switch (direction) {
            case NAVDIR_FIRSTCHILD: to = target.part ? 0 : 1; break;
            case NAVDIR_LASTCHILD: to = target.part ? 0 : count; break;
            case NAVDIR_NEXT: to = target.part ? start.lVal + 1 : 0; break;
            case NAVDIR_PREVIOUS: to = target.part ? start.lVal - 1 : 0; break;
            default: return E_NOTIMPL;
            }
            if (to < 1 || to > count)
                return S_FALSE;
            return SetChild(end, parts[static_cast<std::size_t>(to - 1)], to);
        });
    }

    // The topmost part at that point of the screen, the form itself where none is, nothing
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
        // Tested before the parts, so a part reaching beyond the client area is not found out
        // there.
        if (!PtInRect(&client, at))
            return S_FALSE;
        const std::vector<AccessiblePart> parts = window->AccessibleChildren();
        // The callback tests one part by index, its bounds converted to screen pixels to match the
        // point. The result is an index as well, hence the 1 added below.
        const std::optional<std::size_t> topmost = TopmostAccessiblePart(parts, [&](std::size_t i) {
            const RECT r = window->ScreenRect(parts[i].bounds);
            return PtInRect(&r, at) != FALSE;
        });
        if (topmost)
            return SetChild(hit, parts[*topmost], static_cast<long>(*topmost + 1));
        SetChildId(hit, CHILDID_SELF);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override
    {
        return ForTarget(id, [&](const Target& target) {
            if (!target.part || !target.part->press)
                return DISP_E_MEMBERNOTFOUND;
            // Posted, so the call returns before the press happens and is not held up by what it
            // sets off, a message box for instance. S_OK therefore means "asked for". The form's
            // handler fetches the list again and checks the number and `press` once more, as both
            // may have changed meanwhile.
            PostMessageW(hwnd_, PressAccessibleChild, static_cast<WPARAM>(id.lVal), 0);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that the object is let go through Release and not deleted from outside.
    ~FormAccessible() override = default;

    // `part` points into `parts` of the same Target. A copy would still point into the original's
    // list, so it is passed by reference and the list is left alone once `part` is set.
    struct Target {
        AccessibleWindow* window = nullptr;
        std::vector<AccessiblePart> parts;
        const AccessiblePart* part = nullptr;  // null for the form itself
    };

    AccessibleWindow* Window() const
    {
        // Found from the handle at each call and not kept, as the window may be gone by the next
        // one. Null also for a window that is not a form.
        NativeWindow* window = NativeWindowFrom(hwnd_);
        return window ? window->AccessibleForm() : nullptr;
    }
    // GetActiveWindow tells of the calling thread's windows, so the answer has meaning only on the
    // form's own thread.
    bool Active() const { return GetActiveWindow() == hwnd_; }

    // What every call about the form or one of its parts does first: it finds the form's window
    // (gone: CO_E_OBJNOTCONNECTED) and the part that `id` names (none such: E_INVALIDARG), then
    // answers; with an out-pointer, that is checked and cleared before.
    template <class Answer>
    HRESULT ForTarget(const VARIANT& id, Answer&& answer) const
    {
        Target target;
        target.window = Window();
        // The window comes first: once it is gone, even a bad id gets the "disconnected" answer.
        if (!target.window)
            return CO_E_OBJNOTCONNECTED;
        if (id.vt != VT_I4)
            return E_INVALIDARG;
        if (id.lVal != CHILDID_SELF) {
            target.parts = target.window->AccessibleChildren();
            // With three parts, 1 to 3 pass, while 4 or -1 is refused. CHILDID_SELF does not get
            // here and leaves `part` null.
            if (id.lVal < 1 || static_cast<std::size_t>(id.lVal) > target.parts.size())
                return E_INVALIDARG;
            target.part = &target.parts[static_cast<std::size_t>(id.lVal - 1)];
        }
        return answer(target);
    }
    template <class Out, class Answer>
    HRESULT ForTarget(const VARIANT& id, Out* out, Answer&& answer) const
    {
        // Cleared before anything can fail, so a reader that ignores the result finds a null
        // pointer or an empty VARIANT.
        if (!out)
            return E_POINTER;
        *out = Out{};
        return ForTarget(id, answer);
    }

    HRESULT NoText(const VARIANT& id, BSTR* text) const
    {
        // The id is still checked: a valid one gives S_FALSE with null text, a bad one
        // E_INVALIDARG.
        return ForTarget(id, text, [](const Target&) { return S_FALSE; });
    }

    RECT ClientOnScreen() const
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        // Both corners are mapped in one call, from the window to the screen (the null handle). A
        // client area of 400 by 300 whose corner is at 120, 80 becomes 120, 80, 520, 380.
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return client;
    }

    // Not owned: the window can be destroyed while readers still hold this object.
    HWND hwnd_;
};

}  // namespace

IAccessible* NewFormAccessible(HWND form)
{
    // The new object's first reference goes to the caller as it is.
    return new FormAccessible(form);
}
