/*
 * Hands the address of work to a CreateThread thread and waits without limit for its end, so the
 * reference stays valid throughout.
 */
#include "SystemThread.h"

#include <windows.h>

namespace {

DWORD WINAPI Run(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

}  // namespace

bool RunOnSystemThread(const std::function<void()>& work) {
    const HANDLE thread = CreateThread(nullptr, 0, Run, const_cast<std::function<void()>*>(&work), 0, nullptr);
    if (thread == nullptr) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}
