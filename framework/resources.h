#pragma once

// Resources compiled into the program, found by name as the form classes look them up.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The form description of that name, compared case-insensitively, as the program holds it
// (read-only, no copy), or nothing.
std::optional<std::span<const std::uint8_t>> FindFormResource(std::string_view name);

// Reads the form description named after the root's class into the root (see ReadComponent);
// false when the program holds no such description.
bool InitInheritedComponent(class TComponent& root);
