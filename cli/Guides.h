#pragma once
// Guide marks for fusing a stereogram: two dots above the picture (or below
// it), as far apart as its background repeats. A viewer converges until the two dots
// become three; the picture is then seen at the background's depth.
#include <memory>
#include <optional>

#include "Bitmap.h"
#include "Data.h"

// The separation of the farthest (largest) depth in the module's depth grid:
// the background's repeat. Needs the grid of the run under way.
int FarthestSeparation(TModule& module);

// Where the marks go and how large they are: by default above the picture,
// their radius a twelfth of the separation, from 3 to 12 pixels.
struct GuideMarks {
    bool below = false;
    std::optional<int> radius;
};

// The strip's height for marks this far apart: 4 radii and a row.
int GuideStripHeight(int separation, const GuideMarks& marks = {});

// A new picture: a white strip of GuideStripHeight rows with two black
// discs, their centres on the strip's middle row at columns c − s/2 and
// c − s/2 + s (c the picture's middle column, s the separation, halves
// truncated, as the generators place a pair), then the stereogram's rows as
// they are; the strip after them when the marks go below. Discs are clipped
// at the picture's sides.
std::unique_ptr<TBitmap> WithGuides(const TBitmap& stereogram, int separation, const GuideMarks& marks = {});
