// The wizard's entry on Windows, a GUI program: the platform's own controls,
// then the start-up. The four standard arguments are not used.
#include <windows.h>

#include <memory>

#include "StartUp.h"
#include "Win32WidgetSet.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    UseWidgetSet(std::make_unique<Win32WidgetSet>());
    return StartUp();
}
