#pragma once
// Stereograms for viewers who cross their eyes: the map's relief turned
// inside out, so that what lay behind comes forward.
#include <memory>

#include "AnsiString.h"
#include "Bitmap.h"

// Every colour channel v of every pixel becomes 255 − v.
void InvertColours(TBitmap& bitmap);
