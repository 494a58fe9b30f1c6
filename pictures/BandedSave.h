#pragma once
// The command line's result written band by band as the run makes it: a BMP
// from its bottom row up, as the file holds it, or a PNG from the top; with a
// strip of rows of the caller's own (the guide marks) above or below the
// picture.
#include <cstdint>
#include <functional>
#include <optional>

#include "AtomicSave.h"
#include "BandedRun.h"

// Rows added to the picture: `height` rows above it, or below it, each drawn
// by draw(row, y) for y = 0 … height − 1 as `width` blue, green, red bytes.
struct AddedRows {
    bool below = false;
    int height = 0;
    std::function<void(std::uint8_t* row, int y)> draw;
};

// The same bytes as the whole picture with its added rows, saved as a BMP
// (bmp) or a PNG.
void SaveInBands(AtomicSave& file, StereogramBands& bands, bool bmp, const std::optional<AddedRows>& added);
