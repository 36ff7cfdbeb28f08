/*
 * Converts text in two passes: one measures, one fills.
 */
#pragma once

// The form library's text is UTF-8; Windows' own is UTF-16.

#include <windows.h>

#include <string>

inline std::wstring Wide(const std::string& text)
{
    // MultiByteToWideChar fails on a length of zero.
    if (text.empty())
        return {};
    // The explicit length leaves out the terminator: "é", two bytes, gives size 1.
    std::wstring wide(static_cast<std::size_t>(
                          MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        static_cast<int>(wide.size()));
    return wide;
}
