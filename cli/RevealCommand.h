#pragma once
// --reveal STEREOGRAM OUT: the relief of a stereogram, saved as a picture.
#include <ostream>

#include "Arguments.h"

// Exit status as the command line's: 2 when the stereogram cannot be read,
// 1 when the relief cannot be saved.
int RevealFile(const Arguments& args, std::ostream& out, std::ostream& err);
