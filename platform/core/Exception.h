#pragma once
// The library's exception: every error that the platform raises carries a
// user-readable message, shown by the application's default error box.
#include <stdexcept>

#include "AnsiString.h"

class Exception : public std::runtime_error {
public:
    explicit Exception(const AnsiString& message) : std::runtime_error(message) {}
    AnsiString Message() const { return what(); }
};
