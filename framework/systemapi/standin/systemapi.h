#pragma once

// The few names of the Windows programming interface that programs written against the form
// library use, given here for other systems with the values Windows gives them. On Windows the
// system's own headers provide them instead (systemapi/windows).

#include <cstdint>

using HWND = struct HWND__*;
using HINSTANCE = struct HINSTANCE__*;
using INT_PTR = std::intptr_t;

inline constexpr int SW_SHOWMAXIMIZED = 3;

// Results of 32 or less are failures.
inline constexpr int SE_ERR_FNF = 2;       // the handler could not be started
inline constexpr int SE_ERR_NOASSOC = 31;  // no handler is set up for such an address

inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;

// Opens `File`, an absolute address such as "http://host/page", through the platform's
// OpenAddress, and returns at once: above 32 once the handler has been started, 32 or less when
// it could not be. Only the default action is supported: an `Operation` other than "open", or
// `Parameters`, fail with SE_ERR_NOASSOC. `Owner` and `Directory` mean nothing for an address,
// and the handler chooses its own window state, so `ShowCmd` has no effect.
HINSTANCE ShellExecuteA(HWND Owner, const char* Operation, const char* File, const char* Parameters,
                        const char* Directory, int ShowCmd);
