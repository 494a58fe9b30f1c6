#pragma once
// Where an installed program finds its data, and the user's own folder for it.
#include "AnsiString.h"

// An installed program is told by its layout alone: the executable in a folder
// named bin, its data in ../share/<name>/. Gives that data folder, or an empty
// string for any other layout (a build tree, a copied folder).
AnsiString InstalledDataFolder(const AnsiString& executable, const AnsiString& name);
// The user's own folder for the program's files: <name> under $XDG_DATA_HOME,
// by default under ~/.local/share. Empty when there is no home to put it in.
AnsiString UserDataFolder(const AnsiString& name);
// Makes `folder` (and what is missing above it, private to the user) and copies
// into it what it lacks of `samples`; files already there are kept. Throws
// Exception naming the path that could not be made.
void MakeUserDataFolder(const AnsiString& folder, const AnsiString& samples);
