// The order in which screen readers meet what a form shows. (Which of it lies at a point, which
// the drivers ask, is declared with AccessibleObject.)

#pragma once

#include "platform.h"

#include <vector>

// The objects in lines, top to bottom (an object whose top lies above the middle of the first
// object of the line so far belongs to that line), each line left to right: as a page is read.
std::vector<std::vector<AccessibleObject>> ReadingLines(std::vector<AccessibleObject> objects);
