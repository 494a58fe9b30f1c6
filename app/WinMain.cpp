// The wizard's entry on Windows, a GUI program: the platform's own controls,
// then the start-up. The four standard arguments are not used.
#include <memory>

#include "StartUp.h"
#include "Win32WidgetSet.h"

// <windows.h> cannot meet the platform's headers here; the entry's own types suffice.
struct HINSTANCE__;

extern "C" int WinMain(HINSTANCE__*, HINSTANCE__*, char*, int) {
    UseWidgetSet(std::make_unique<Win32WidgetSet>());
    return StartUp();
}
