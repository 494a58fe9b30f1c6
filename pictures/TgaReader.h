#pragma once
// TGA pictures (the format has no signature: the caller knows one by its
// name): true colour at 15, 16, 24 or 32 bits, grey at 8 (or 16, with alpha),
// and colour-mapped with 8- or 16-bit indices into a map of 8-, 15-, 16-, 24-
// or 32-bit entries; each stored plainly or run-length encoded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "Bitmap.h"

struct TgaLayout {
    int width = 0;
    int height = 0;
};

// The size of a TGA whose header is within the format and whose pixels are
// all in the file: every stored pixel, or run-length packets (which may run
// on from one row to the next) that give exactly width × height pixels, each
// index inside the colour map. Walks the packets, reserving nothing.
std::optional<TgaLayout> ReadTgaLayout(const std::uint8_t* data, std::size_t size);

// The picture: grey (and 8-bit map entries) as a palette image of greys, the
// rest as 24-bit rows; alpha and the attribute bit are ignored, 5-bit levels
// become v × 255 / 31 (truncated). Rows and columns in the order the header
// gives. Null for a file ReadTgaLayout refuses (checked before anything is
// reserved), and when there is no memory.
std::unique_ptr<BitmapImage> DecodeTga(const std::uint8_t* data, std::size_t size);
