/*
 * Answers WM_GETOBJECT for forms and controls. Only a request for the client area gets an object
 * made here; otherwise a form falls back to DefWindowProcW and a control's caller gets nothing.
 */
#include "accessible.h"

#include "controlaccessible.h"
#include "formaccessible.h"
#include "msaacom.h"

namespace {

// Hands `object` to the reader that sent WM_GETOBJECT (HandOver() is there).
LRESULT Answer(IAccessible* object, WPARAM wParam)
{
    const LRESULT result = HandOver()(__uuidof(IAccessible), wParam, object);
    // Gives up the caller's reference, so the object must not be used after Answer().
    object->Release();
    return result;
}

}  // namespace

LRESULT AnswerGetObject(HWND form, WPARAM wParam, LPARAM lParam)
{
    // OBJID_CLIENT is negative, so only the low 32 bits are compared, however lParam was extended.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT) || !HandOver())
        return DefWindowProcW(form, WM_GETOBJECT, wParam, lParam);
    return Answer(NewFormAccessible(form), wParam);
}

std::optional<LRESULT> AnswerControlGetObject(HWND control, WPARAM wParam, LPARAM lParam)
{
    static const auto create = AccessibilityFunction<decltype(&CreateStdAccessibleObject)>("CreateStdAccessibleObject");
    IAccessible* standard = nullptr;
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT) || !HandOver() || !create ||
        FAILED(create(control, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return std::nullopt;
    return Answer(NewControlAccessible(control, standard), wParam);
}
