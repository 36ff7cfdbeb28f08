#pragma once

// Opening an address with the desktop's default handler (GIO, loaded at the first address),
// and what that needs from the rest of the driver.

#include "platform.h"

#include <cstdint>
#include <string>

// The driver's OpenAddress: waits for the handler to have been started (or not), the notice
// painted meanwhile and taking no input.
TOpenResult OpenWithDefaultHandler(const std::string& address);

// True while OpenWithDefaultHandler waits: a screen reader's press is refused then.
bool OpeningAddress();

// Where no session bus runs (no address given or an empty one, no socket of the user's own at
// $XDG_RUNTIME_DIR/bus), the toolkit and GIO are kept from starting one, which would outlive the
// program and write under HOME; an empty address with the user's own socket there names that
// socket. The browser is still started with the environment the program was given. Before the
// toolkit.
void DoWithoutAbsentSessionBus();

// The time of the user's last click or key, on the display's clock: the browser started for it
// is told (startup notification), so that its window may come to the front.
void NoteUserTime(std::uint32_t time);
