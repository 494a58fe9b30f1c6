/*
 * Gives the process id from getpid as an unsigned long.
 */
#include "Process.h"

#include <unistd.h>

unsigned long CurrentProcessId() { return static_cast<unsigned long>(getpid()); }
