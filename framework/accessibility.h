// The order in which screen readers meet what a form shows, and which of it lies at a point.

#pragma once

#include "platform.h"

#include <functional>
#include <optional>
#include <vector>

// The objects in lines, top to bottom (an object whose top lies above the middle of the first
// object of the line so far belongs to that line), each line left to right: as a page is read.
std::vector<std::vector<AccessibleObject>> ReadingLines(std::vector<AccessibleObject> objects);

// The index of the topmost object whose index `contains` holds (the one drawn last: a control's
// own window lies above all that the form paints); none where it holds for none.
std::optional<std::size_t> TopmostAccessibleObject(const std::vector<AccessibleObject>& objects,
                                                   const std::function<bool(std::size_t index)>& contains);
