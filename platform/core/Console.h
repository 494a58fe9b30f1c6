#pragma once
// The command line's side of the system: its arguments and its console, both
// in the program's UTF-8.
#include <vector>

#include "AnsiString.h"

// The arguments that started the program, the program's name first.
class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv);
    int Count() const { return static_cast<int>(pointers_.size()); }
    const char* const* Values() const { return pointers_.data(); }

private:
    std::vector<AnsiString> texts_;
    std::vector<const char*> pointers_;
};

// Makes the console show what the program writes as UTF-8, until the program
// ends and the console gets back the code pages it had.
void UseUtf8Console();

// True when standard error is a terminal that redraws a line in place (a
// carriage return and the escape that clears to the end of the line).
bool ErrorsGoToTerminal();
