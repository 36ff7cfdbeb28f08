#pragma once

// Asking the desktop to open something with the user's default handler for it.

inline constexpr int SW_SHOWMAXIMIZED = 3;

// Results of 32 or less are failures, as the classic shell request numbers them.
inline constexpr int SE_ERR_FNF = 2;       // the handler could not be started
inline constexpr int SE_ERR_NOASSOC = 31;  // no handler is set up for such an address
inline constexpr int SHELL_EXECUTE_OK = 42;

// Opens `File`, an absolute address such as "http://host/page", with the default handler of its
// scheme, and returns at once: more than 32 once the handler has been started, 32 or less when
// it could not be. The handler runs detached and outlives the program; nothing passes through a
// command line. Only the default action is supported: an `Operation` other than "open", or
// `Parameters`, fail with SE_ERR_NOASSOC. `Owner` and `Directory` mean nothing for an address,
// and the handler chooses its own window state, so `ShowCmd` is accepted and has no effect.
int ShellExecuteA(void* Owner, const char* Operation, const char* File, const char* Parameters,
                  const char* Directory, int ShowCmd);
