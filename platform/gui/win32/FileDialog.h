#pragma once
// The system's open and save dialogs, GetOpenFileNameW and GetSaveFileNameW.
#include "WidgetSet.h"

bool RunWin32FileDialog(FileDialogRequest& request);
