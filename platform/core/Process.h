#pragma once
// The running process, as the system numbers it.

// The process's id: a forked child has another than its parent.
unsigned long CurrentProcessId();
