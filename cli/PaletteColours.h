#pragma once
// The colours that --palette gives the dots: a picture's distinct colours.
#include <cstddef>
#include <optional>
#include <vector>

#include "Bitmap.h"

// Each colour of the picture once, in the order the rows show them first (top
// row first, each from the left); nothing when there are more than `most`.
std::optional<std::vector<COLORREF>> DistinctColours(TBitmap& picture, std::size_t most);
