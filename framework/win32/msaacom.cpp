/*
 * Looks up the system's accessibility and string functions at run time, once each, and answers
 * with null or an error code where one cannot be had.
 */
#include "msaacom.h"

decltype(&LresultFromObject) HandOver()
{
    // COM starts before the lookup, and a failure is remembered: later calls return null without
    // trying again.
    static const auto handOver =
        StartCom() ? AccessibilityFunction<decltype(&LresultFromObject)>("LresultFromObject") : nullptr;
    return handOver;
}

HRESULT ReturnText(const std::wstring& text, BSTR* out)
{
    // The reader frees it with the system's allocator: it must come from there.
    static const auto allocate = SystemFunction<decltype(&SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
    *out = allocate ? allocate(text.data(), static_cast<UINT>(text.size())) : nullptr;
    // An empty text still gets a string of its own, so null means failure.
    return *out ? S_OK : E_OUTOFMEMORY;
}

void SetChildId(VARIANT* out, long id)
{
    *out = VARIANT{};
    out->vt = VT_I4;
    out->lVal = id;
}

HRESULT ClientObject(HWND window, IDispatch** out)
{
    static const auto fromWindow =
        AccessibilityFunction<decltype(&AccessibleObjectFromWindow)>("AccessibleObjectFromWindow");
    *out = nullptr;
    if (!fromWindow)
        return E_FAIL;
    return fromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IDispatch), reinterpret_cast<void**>(out));
}
