#pragma once
// Binary PGM (P5) and PPM (P6) pictures, whose samples run from 0 to the
// file's own maxval (1 … 65535, two bytes big-endian above 255).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Bitmap.h"

// True when the bytes begin as a Netpbm file of any kind, P1 … P7: the forms
// DecodePnm does not read are refused, never handed to another decoder.
bool LooksLikePnm(const std::uint8_t* data, std::size_t size);

// The size of a file DecodePnm reads, from its header: the header whole in
// the file's first `size` bytes, and the file (fileSize bytes) as long as
// its samples need.
bool ReadPnmSize(const std::uint8_t* data, std::size_t size, std::uint64_t fileSize, int& width, int& height);

// The picture, each sample scaled from 0 … maxval to 0 … 255 to nearest
// (halves up): a grey palette image for P5, 24-bit rows for P6. Null for a
// damaged file, an ASCII or bitmap form (P1 … P4) or PAM (P7); raises
// std::bad_alloc when there is no memory for the picture.
std::unique_ptr<BitmapImage> DecodePnm(const std::uint8_t* data, std::size_t size);

// The palette of the grey pictures that the command line reads: index i is
// the grey i, as in an 8-bit grey BMP.
std::array<COLORREF, BitmapImage::kPaletteSize> GreyPalette();
