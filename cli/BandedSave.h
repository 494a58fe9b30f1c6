#pragma once
// The command line's result written band by band as the run makes it: a BMP
// from its bottom row up, as the file holds it, or a PNG from the top; with
// the guide marks' strip, when asked for, as rows of the picture.
#include <optional>

#include "AtomicSave.h"
#include "BandedRun.h"
#include "Guides.h"

// The same bytes as the whole picture, with its strip, saved as a BMP (bmp)
// or a PNG.
void SaveInBands(AtomicSave& file, StereogramBands& bands, bool bmp, const std::optional<GuideMarks>& guides);
