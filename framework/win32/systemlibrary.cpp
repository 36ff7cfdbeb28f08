#include "systemlibrary.h"

#include <map>
#include <string>

namespace {

// Whether this Windows restricts the search for libraries to the system folder itself (Windows 8
// and later, and Windows 7 with its 2011 security update, KB2533623), as found at start.
bool searchRestricted = false;

HMODULE Load(const wchar_t* name)
{
    if (searchRestricted)
        return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Elsewhere (Vista, 7 without its update) the file is named by its full path in the system
    // folder, and the libraries it needs are looked for beside it, there, before the program's
    // folder (LOAD_WITH_ALTERED_SEARCH_PATH).
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return LoadLibraryExW((std::wstring(folder, length) + L"\\" + name).c_str(), nullptr,
                          LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

void RestrictLibrarySearch()
{
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const auto setDefaultDllDirectories = reinterpret_cast<SetDirectories>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    searchRestricted = setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!searchRestricted)
        SetDllDirectoryW(L"");  // at least not the current folder (Load names full paths there)
}

HMODULE SystemLibrary(const wchar_t* name)
{
    static std::map<std::wstring, HMODULE> loaded;  // each library asked for once, loaded or not
    const auto found = loaded.find(name);
    return found != loaded.end() ? found->second : loaded.emplace(name, Load(name)).first->second;
}

bool StartCom()
{
    static bool started = [] {
        const auto initialize = SystemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
        return initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }();
    return started;
}
