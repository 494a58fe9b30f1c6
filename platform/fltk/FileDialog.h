#pragma once
// The open and save dialogs through FLTK's native file chooser (GTK's when
// GTK is there, FLTK's own otherwise).
#include "WidgetSet.h"

// True with request.fileName the chosen full path; false when cancelled.
bool RunFileDialog(FileDialogRequest& request);
