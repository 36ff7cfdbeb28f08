#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The base of every error the framework raises; its text is what the user is shown.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A form description that cannot be read.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A to Z in lower case, as the C locale's tolower makes them, without its call into the C
// library for each letter (on Windows a call into a system library, thousands while a form
// is read).
inline char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the two texts are the same but for the case of A to Z, as names are compared in form
// descriptions.
bool SameText(std::string_view a, std::string_view b);
