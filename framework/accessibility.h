// The order in which screen readers meet what a form shows. (Which of it lies at a point, which
// the drivers ask, is declared with AccessiblePart.)

#pragma once

#include "platform.h"

#include <vector>

// The parts in lines, top to bottom (a part whose top lies above the middle of the first part
// of the line so far belongs to that line), each line left to right: as a page is read.
std::vector<std::vector<AccessiblePart>> ReadingLines(std::vector<AccessiblePart> parts);
