#pragma once

// What the program's accessible objects are made of: Active Accessibility and OLE automation
// loaded when the first screen reader asks (oleacc.dll, oleaut32.dll: most users never start
// one), texts and child numbers handed out as COM wants them, and a base with the references
// and an IDispatch that offers nothing (screen readers call IAccessible's methods directly).
// The interfaces are named by __uuidof: the import library of oleacc.dll offers IID_IAccessible
// as a function of the DLL, not as the identifier itself.

#include "systemlibrary.h"

#include <oleacc.h>

#include <string>

template <class Function>
Function AccessibilityFunction(const char* name)
{
    return SystemFunction<Function>(L"oleacc.dll", name);
}

// What hands an object to the reader that asked for it (oleacc.dll's LresultFromObject), with COM
// started; null where either cannot be had.
decltype(&LresultFromObject) HandOver();

// `text` as a string that the reader frees with the system's allocator.
HRESULT ReturnText(const std::wstring& text, BSTR* out);
void SetChildId(VARIANT* out, long id);
// The object of a window's client area, as the window answers for it.
HRESULT ClientObject(HWND window, IDispatch** out);

// The references, and an IDispatch that offers nothing.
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
