#pragma once

// The shell, which opens addresses: loaded at the first one (shell.cpp).

#include "platform.h"

#include <string>

// The driver's OpenAddress: the shell's default action for the address.
TOpenResult OpenWithShell(const std::string& address);
