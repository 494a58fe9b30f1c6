#pragma once
// Reading a BMP file into an image handle, as the system's image loader does.
#include <cstddef>
#include <cstdint>

#include "Bitmap.h"

constexpr unsigned IMAGE_BITMAP = 0;
constexpr unsigned LR_LOADFROMFILE = 0x10;
constexpr unsigned LR_DEFAULTSIZE = 0x40;

// The file's own colours at its own size: 1-, 4- and 8-bit palettes, 16-, 24-
// and 32-bit, top-down and bottom-up, and 8- and 4-bit run-length files.
// Returns a new image the caller owns, or null when the file is missing, is
// no BMP, or is damaged. Raises std::bad_alloc when there is no memory for
// the picture: the caller tells the user so, rather than that the file is bad.
HBITMAP LoadImageA(void* instance, const char* name, unsigned type, int cx, int cy,
                   unsigned flags);

// The same decoding from bytes in memory.
HBITMAP DecodeBmp(const std::uint8_t* data, std::size_t size);

// The same pixels from the general decoders alone (UncompressedBmp and
// RunLengthBmp), which DecodeBmp and LoadImageA bypass for uncompressed 8-bit
// palette and 24-bit files; for comparing the two.
HBITMAP DecodeBmpGenerally(const std::uint8_t* data, std::size_t size);

// The picture's size from the headers alone, when they show that LoadImageA
// reads the file: an 8-bit palette or 24-bit file whose length holds every
// row. False otherwise, also for files that only decoding can judge.
bool ProbeBmpSize(const char* name, int& width, int& height);
