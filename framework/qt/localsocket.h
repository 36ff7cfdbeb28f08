#pragma once

// How the program finds a display server where the toolkit would connect: an X server or a
// Wayland compositor, each listening at a local socket.

#include <string>

// Whether a server listens at a local socket: by its path, or, abstract, by its name.
bool LocalSocketAnswers(const std::string& name, bool abstract);
