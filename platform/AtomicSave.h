#pragma once
// Saving a file whole or not at all: the bytes go to a temporary file beside
// it, which is renamed over it once every byte is written.
#include "AnsiString.h"
#include "IoPieces.h"

// Writes the pieces, none of them empty, in order as the file at path.
// Raises "Cannot create file <path>" when no file can be made there and
// "Stream write error" when the bytes cannot all be written; an existing
// file of that name survives either. The pieces are used up in the writing.
void SaveAtomically(const AnsiString& path, IoPieces& pieces);
