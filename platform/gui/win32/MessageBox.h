#pragma once
// The modal boxes. A box of OK alone (the system's message box of page 1, the
// exception box) is the system's MessageBoxW. The library's message dialog
// with Yes and No is a box of our own: the library gives its buttons its own
// captions, "&Yes" and "&No", where MessageBoxW would give the system's,
// which are another language's on a Russian system.
#include "WidgetSet.h"

int RunWin32MessageBox(const MessageBoxRequest& request);
