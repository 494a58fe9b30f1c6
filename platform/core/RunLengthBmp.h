#pragma once
// Decoding the run-length streams of 8- and 4-bit BMP files.
#include <array>
#include <memory>

#include "Bitmap.h"
#include "BmpHeaders.h"

// The picture of a run-length file whose stream lies in memory (bmp.pixels),
// as a palette image of the colours given, the file's. The stream's runs, literal runs
// (padded to 16 bits), ends of line and deltas fill the rows from the bottom
// up; pixels it leaves unset take palette entry 0, and pixels it writes into
// a row's padding (to 4 bytes, as the row would be stored uncompressed) are
// dropped. Null when the stream is damaged: a pixel past the end of its
// stored row or outside the picture, or a
// stream that ends, or is cut short, before its end-of-picture code. Raises
// std::bad_alloc when there is no memory for the picture. Nothing is read
// outside the stream.
std::unique_ptr<BitmapImage> DecodeRunLength(const BmpLayout& bmp,
                                             const std::array<COLORREF, BitmapImage::kPaletteSize>& colours);
