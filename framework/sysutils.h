#pragma once

#include <stdexcept>
#include <string>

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
