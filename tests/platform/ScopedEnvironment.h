#pragma once
// Sets an environment variable (nullptr: unsets it) for one scope. Setting
// one is a call of each system's own: posix/ and windows/ hold SetVariable.
#include <cstdlib>
#include <optional>
#include <string>

void SetVariable(const char* name, const char* value);

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        SetVariable(name, value);
    }
    ~ScopedEnvironment() { SetVariable(name_, old_ ? old_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};
