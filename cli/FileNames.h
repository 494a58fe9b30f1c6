#pragma once
// What the command line reads from file names.
#include "AnsiString.h"

// True when the name ends in the extension (".png"), in any case.
bool HasExtension(const AnsiString& path, const char* extension);

// The name without its folders ('/' or '\') and without its last extension:
// "maps/f01.png" gives "f01".
AnsiString BaseName(const AnsiString& path);
