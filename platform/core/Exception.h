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

// A file that could not be made ("Cannot create file NAME") or written
// ("Stream write error"), with the system's code for why (errno, or what
// GetLastError gave) taken as the call failed, before any clean-up could
// replace it.
class EStreamError : public Exception {
public:
    explicit EStreamError(const AnsiString& message, int systemCode = 0) : Exception(message), code_(systemCode) {}
    int SystemCode() const { return code_; }
    // The same error, for the call that failed with code: built beforehand,
    // it throws without allocating, which could change the code.
    EStreamError Because(int systemCode) const {
        EStreamError error(*this);
        error.code_ = systemCode;
        return error;
    }

private:
    int code_;
};

// "Stream write error" for the call that failed with systemCode: read as the
// argument, before the message is allocated, which could change it.
inline EStreamError WriteError(int systemCode) { return EStreamError("Stream write error", systemCode); }
