#include "Console.h"

#include <unistd.h>

// The terminal shows the bytes as they come: the program's texts are UTF-8,
// as the arguments are under a UTF-8 locale.
ProgramArguments::ProgramArguments(int argc, char** argv) : texts_(argv, argv + argc) {
    for (const AnsiString& text : texts_) pointers_.push_back(text.c_str());
}

void UseUtf8Console() {}

bool ErrorsGoToTerminal() { return isatty(STDERR_FILENO) != 0; }
