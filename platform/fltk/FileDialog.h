#pragma once
// The open and save dialogs through FLTK's native file chooser (GTK's when
// GTK is there, FLTK's own otherwise).
#include <string>

#include "WidgetSet.h"

// True with request.fileName the chosen full path; false when cancelled.
bool RunFileDialog(FileDialogRequest& request);

// The library's "description|mask|…" filter, masks separated by ';', as the
// chooser's "description\tpattern\n…".
std::string ChooserFilter(const AnsiString& filter);
