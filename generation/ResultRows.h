#pragma once
// The generators' output: finished colours into the result's 24-bit rows.
#include <cstdint>

#include "Bitmap.h"

// Stores `width` COLORREFs as blue, green, red bytes at the start of row.
void WriteRow(const COLORREF* colors, int width, std::uint8_t* row);
