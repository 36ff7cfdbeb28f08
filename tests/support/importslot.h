#pragma once

// A program's own calls into a system library, redirected: for tests and the benchmark's build,
// which link the program's code and replace a system function it calls through its imports.

#include <windows.h>

#include <cstring>

// The slot of this program's import table through which it calls `function` of `library`; null
// where it does not import it.
inline void** ImportSlot(const char* library, const char* function)
{
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
         ++entry) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), library) != 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots)
            if (!IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal) &&
                std::strcmp(reinterpret_cast<const char*>(
                                reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name),
                            function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
    }
    return nullptr;
}

// Puts `function` in the import slot.
inline void Replace(void** slot, void* function)
{
    DWORD protection = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = function;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

// Puts `standIn` in the import slot of `name` for as long as it lives, and the function it
// replaces in `real`; false where the program does not import it.
class StandIn {
public:
    template <typename Function>
    StandIn(const char* library, const char* name, Function& real, Function standIn) : slot_(ImportSlot(library, name))
    {
        if (!slot_)
            return;
        real = reinterpret_cast<Function>(*slot_);
        old_ = *slot_;
        Replace(slot_, reinterpret_cast<void*>(standIn));
    }
    ~StandIn()
    {
        if (slot_)
            Replace(slot_, old_);
    }
    explicit operator bool() const { return slot_ != nullptr; }

private:
    void** slot_;
    void* old_ = nullptr;
};
