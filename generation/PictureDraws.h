#pragma once
// Where a run's picture draws its random dots from, and where the program's
// sequence stands after it.
#include "Data.h"
#include "Random.h"

// The run's own start, or the program's sequence as it stands.
RandomSequence PictureRandomStart(const TModule& module);

// Once the picture is made: the program's sequence past its draws (a texture
// draws no colours, but the sequence advances as for random dots), unless
// the run drew from a start of its own.
void PassPictureDraws(const TModule& module);
