/*
 * Compares texts byte by byte after lowering; different lengths never match.
 */
#include "sysutils.h"

#include <algorithm>

bool SameText(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}
