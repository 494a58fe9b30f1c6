/*
 * Sets a process environment variable, replacing an earlier value, or removes it.
 */
#include <cstdlib>

#include "platform/ScopedEnvironment.h"

// Null removes the variable; an empty string leaves it set but empty.
void SetVariable(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}
