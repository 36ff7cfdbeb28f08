/*
 * Puts a thin wrapper round the accessible object that Windows makes for a control's client area:
 * most questions go on to that object, while the parent and navigation are answered here. A call
 * that returns something passes through Forward, which checks and clears the out-pointer, tests
 * that the window still exists and only then runs the lambda with the real answer. The two actions
 * without an out-pointer make the window test themselves. The wrapper owns one reference to
 * Windows' object from construction to destruction.
 */
#include "controlaccessible.h"

#include "msaacom.h"

namespace {

// Both bases declare the IUnknown methods, so the three overrides below serve both, and a pointer
// to either interface shares one reference count.
class ControlAccessible final : public AccessibleBase, public IOleWindow {
public:
    // No AddRef on `standard`: the caller's reference becomes this object's, and the destructor
    // gives it back.
    ControlAccessible(HWND hwnd, IAccessible* standard) : hwnd_(hwnd), standard_(standard) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // IOleWindow is the one interface added here. The cast matters, because the two bases lie
        // at different addresses in the object and the reader must get the IOleWindow one.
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
        // There is no test for a live window here: the handle is given as it was at construction,
        // even after the window is destroyed.
        if (!window)
            return E_POINTER;
        *window = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible: every call checks its out-pointers and, once the window is gone, answers
    // that the object is disconnected, as the form's object does; the rest is Windows' object's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        // `standard_` is not asked. The parent window is looked up at each call and its client
        // object returned.
        return Forward(parent, [&] { return ClientObject(::GetParent(hwnd_), parent); });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return Forward(count, [&] { return standard_->get_accChildCount(count); });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override
    {
        return Forward(child, [&] { return standard_->get_accChild(id, child); });
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override
    {
        return Forward(name, [&] { return standard_->get_accName(id, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override
    {
        return Forward(value, [&] { return standard_->get_accValue(id, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* text) override
    {
        return Forward(text, [&] { return standard_->get_accDescription(id, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override
    {
        return Forward(role, [&] { return standard_->get_accRole(id, role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override
    {
        return Forward(state, [&] { return standard_->get_accState(id, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* text) override
    {
        return Forward(text, [&] { return standard_->get_accHelp(id, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, long* topic) override
    {
        // Forward takes one out-pointer, so the second is checked before it.
        if (!topic)
            return E_POINTER;
        return Forward(file, [&] { return standard_->get_accHelpTopic(file, id, topic); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* text) override
    {
        return Forward(text, [&] { return standard_->get_accKeyboardShortcut(id, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        return Forward(focus, [&] { return standard_->get_accFocus(focus); });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return Forward(selection, [&] { return standard_->get_accSelection(selection); });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override
    {
        return Forward(action, [&] { return standard_->get_accDefaultAction(id, action); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT id) override
    {
        // With nothing to clear, only the window test of Forward is needed.
        return Connected() ? standard_->accSelect(flags, id) : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT id) override
    {
        // Forward checks `height`; the other three must be checked before the lambda hands them
        // on.
        if (!left || !top || !width)
            return E_POINTER;
        return Forward(height, [&] { return standard_->accLocation(left, top, width, height, id); });
    }
    // A button holds no parts, and its siblings are the form's parts, which readers meet through
    // the form's object; Windows' object would navigate among the parts of its own client area.
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT, VARIANT* end) override
    {
        // Asking for a first or last child gives S_FALSE, "none"; NAVDIR_NEXT, for example, gives
        // E_NOTIMPL. In both cases `end` is already cleared to VT_EMPTY.
        return Forward(end, [&] {
            return direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD ? S_FALSE : E_NOTIMPL;
        });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override
    {
        return Forward(hit, [&] { return standard_->accHitTest(x, y, hit); });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override
    {
        return Connected() ? standard_->accDoDefaultAction(id) : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that outside code can let go of the object only through Release.
    ~ControlAccessible() override { standard_->Release(); }

    bool Connected() const { return IsWindow(hwnd_) != FALSE; }

    // The out-pointer checked and cleared, the window still there, then the answer.
    template <class Out, class Answer>
    HRESULT Forward(Out* out, Answer&& answer) const
    {
        // The result is cleared before the window test, so that a failing call also leaves a
        // defined value: a null BSTR or interface pointer, a count of 0, a VARIANT of type
        // VT_EMPTY.
        if (!out)
            return E_POINTER;
        *out = Out{};
        return Connected() ? answer() : CO_E_OBJNOTCONNECTED;
    }

    HWND hwnd_;
    // An owned reference, released once in the destructor.
    IAccessible* standard_;
};

}  // namespace

IAccessible* NewControlAccessible(HWND control, IAccessible* standard)
{
    // No AddRef: the count that the object starts with is the caller's reference.
    return new ControlAccessible(control, standard);
}
