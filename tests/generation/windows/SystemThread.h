#pragma once
// A thread that the system itself starts (CreateThread), without the set-up
// that the C runtime's threads get. Apart from the tests that use it, since
// <windows.h> cannot meet the platform's own Win32 names in one file.
#include <functional>

// Runs work on such a thread and returns when it is done; false when no
// thread could be started.
bool RunOnSystemThread(const std::function<void()>& work);
