#pragma once
// Why the system refused the last call that failed, in words for the user.
#include <optional>

#include "AnsiString.h"

// The system's code for why a call failed (errno, or what GetLastError
// gave) in words: the common reasons in Russian (no such folder, permission
// denied, a read-only file system, a full disk, …), any other in the
// system's words.
AnsiString SystemErrorText(int code);

// Why the program may not make a new file in the folder, as SystemErrorText
// words it; nothing when it may, or when the system does not tell
// beforehand.
std::optional<AnsiString> FolderWriteRefusal(const AnsiString& folder);
