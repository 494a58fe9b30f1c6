#pragma once
// The open and save dialogs: FLTK's own file chooser, modal over the pages,
// held to the library's filter and options (FileDialog.cpp says how).
#include "WidgetSet.h"

// True with request.fileName the chosen full path; false when cancelled.
bool RunFltkFileDialog(FileDialogRequest& request);
