#pragma once
// The library's message dialog and the system's message box, drawn by FLTK:
// the icon of the box's kind, the text, and a row of buttons with the
// library's captions; Enter presses the focused button (the default one at
// first), and closing the box answers as its cancel button would.
#include "WidgetSet.h"

int RunFltkMessageBox(const MessageBoxRequest& request);
