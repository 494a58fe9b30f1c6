#pragma once
// Why the system refused the last call that failed, in words for the user.
#include <optional>

#include "AnsiString.h"

// The common reasons in Russian (no such folder, permission denied, a
// read-only file system, a full disk, …), any other in the system's words.
// Read it at once after the failure: later calls may replace it.
AnsiString LastSystemError();

// Why the program may not make a new file in the folder, as
// LastSystemError words it; nothing when it may, or when the system does
// not tell beforehand.
std::optional<AnsiString> FolderWriteRefusal(const AnsiString& folder);
