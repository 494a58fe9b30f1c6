#pragma once
// --reveal STEREOGRAM OUT: the relief of a stereogram, saved as a picture.
#include <ostream>

#include "Arguments.h"

// Exit status as the command line's: 2 when the names are refused (the
// stereogram cannot be read, the result is empty, is the stereogram's file
// or too large for a BMP), 1 when the relief cannot be made or saved. The
// line that names the result goes to standard error when the result goes to
// standard output or is a stream.
int RevealFile(const Arguments& args, std::ostream& out, std::ostream& err);
