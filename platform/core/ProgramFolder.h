#pragma once
#include "AnsiString.h"

// The folder whose relative names the program takes, entered at every
// generation: the executable's own folder, unless the front chose another.
AnsiString ProgramFolder();
void SetProgramFolder(const AnsiString& folder);
