#pragma once

// How the Windows test programs read an element of an accessible object, as screen readers do:
// by a VARIANT that holds its number (CHILDID_SELF for the object itself).

#include <windows.h>

#include <oleacc.h>

#include <optional>

inline VARIANT Child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The element's state bits; none where the object gives none.
inline std::optional<long> StateOf(IAccessible* object, long id)
{
    VARIANT state;
    VariantInit(&state);
    if (FAILED(object->get_accState(Child(id), &state)) || state.vt != VT_I4)
        return std::nullopt;
    return state.lVal;
}
