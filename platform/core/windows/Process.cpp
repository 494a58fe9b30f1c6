/*
 * Passes on the system's number of the running process as a plain unsigned long.
 */
#include "Process.h"

#include <windows.h>

unsigned long CurrentProcessId() { return GetCurrentProcessId(); }
