#include "controlaccessible.h"

#include "msaacom.h"

namespace {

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

}  // namespace

IAccessible* NewControlAccessible(HWND control, IAccessible* standard)
{
    return new ControlAccessible(control, standard);
}
