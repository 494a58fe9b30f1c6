#pragma once
// Reading a BMP file into an image handle, as the system's image loader does.
#include <cstddef>
#include <cstdint>

#include "Bitmap.h"

constexpr unsigned IMAGE_BITMAP = 0;
constexpr unsigned LR_LOADFROMFILE = 0x10;
constexpr unsigned LR_DEFAULTSIZE = 0x40;

// The file's own colours at its own size: 1-, 4- and 8-bit palettes, 16-, 24-
// and 32-bit, top-down and bottom-up. Returns a new image the caller owns, or
// null when the file is missing, is no BMP, or is damaged.
HBITMAP LoadImageA(void* instance, const char* name, unsigned type, int cx, int cy,
                   unsigned flags);

// The same decoding from bytes in memory.
HBITMAP DecodeBmp(const std::uint8_t* data, std::size_t size);
