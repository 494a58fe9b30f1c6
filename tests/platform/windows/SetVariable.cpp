#include <cstdlib>

#include "platform/ScopedEnvironment.h"

// An empty value removes the variable.
void SetVariable(const char* name, const char* value) { _putenv_s(name, value ? value : ""); }
