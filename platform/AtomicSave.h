#pragma once
// Saving a file whole or not at all: the bytes go to a temporary file beside
// it, which is renamed over it once every byte is written.
#include <functional>

#include "AnsiString.h"
#include "ByteSink.h"
#include "IoPieces.h"

// Writes the pieces, none of them empty, in order as the file at path.
// Through symbolic links: the file they lead to is written, its temporary
// beside it, and the links stay. The temporary has no name while it is
// written where the file system allows it; elsewhere SIGINT, SIGTERM and
// SIGHUP remove it before they end the program. A result of several names,
// or in a folder that takes no new file, is written in place instead (an
// incomplete write then leaves it incomplete). Raises "Cannot create file
// <path>" when no file can be made there, the result may not be written or
// the links loop, and "Stream write error" when the bytes cannot all be
// written; but for in-place writing, an existing file of that name survives
// either. The pieces are used up in the writing.
void SaveAtomically(const AnsiString& path, IoPieces& pieces);

// The same save for bytes that an encoder makes as it goes: encode hands
// them, in order, to the sink it is given. Raises as above, and lets what
// encode raises through; either way an existing file survives, but for
// in-place writing.
void SaveAtomically(const AnsiString& path, const std::function<void(const ByteSink& sink)>& encode);
