#pragma once
// Frames: one stereogram for each of several depth maps, each exactly the
// picture that a single call would make for its map (the random sequence
// starts afresh for each, so random dots stay still from frame to frame and
// only the relief moves). They are made on all cores, a frame's BMP written
// while the next is made (FramePipeline.h).
#include <ostream>

#include "Arguments.h"

// Each map's frame is saved under the name FrameResult gives. Refuses before making
// anything (2) an empty folder name, maps that share such a name, and a frame
// whose result is the file of a map or of the texture; a frame that fails is
// reported by its map's name and the others are still made (1). With
// args.animation.file the frames also go, in the maps' order, into one
// animated PNG, saved only when every frame is in it (else 1); refused (2)
// when it is the file of a map, of the texture or of a frame.
int MakeFrames(const Arguments& args, std::ostream& err, bool errIsTerminal);
