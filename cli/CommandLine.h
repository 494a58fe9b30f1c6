#pragma once
// The command-line front: one stereogram a call, as the first generation
// after a fresh start of the program would make it; or one per depth map
// (frames); or the relief revealed from a stereogram.
#include <ostream>

// Exit status: 0 done, 1 the run (or a frame) failed, 2 bad arguments or
// files refused. errIsTerminal: err is a terminal, where the frames' progress
// is a bar drawn in place.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   bool errIsTerminal = false);
