#pragma once
// The command-line front: one generation per call, as the first generation
// after a fresh start of the program would make it.
#include <ostream>

// Exit status: 0 done, 1 the run failed, 2 bad arguments or files refused.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
