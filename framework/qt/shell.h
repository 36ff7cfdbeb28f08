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

// The time of the user's last click or key, on the display's clock: the browser started for it
// is told (startup notification), so that its window may come to the front.
void NoteUserTime(std::uint32_t time);
