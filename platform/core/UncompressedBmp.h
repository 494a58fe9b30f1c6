#pragma once
// Decoding the rows of uncompressed BMP files of every bit depth.
#include <array>
#include <memory>

#include "Bitmap.h"
#include "BmpHeaders.h"

// The picture of an uncompressed file whose rows lie in memory (bmp.pixels),
// as 24-bit rows: 1-, 4- and 8-bit indices (the high bits first) take the
// colours given, the file's palette; 16- and 32-bit pixels are split by
// their masks, the file's bitfields or else 5-5-5 and 8-8-8, and each field
// of n bits is stretched to 8 by repeating its bits from the top (a 5-bit v
// becomes v << 3 | v >> 2). Null for masks that cannot be read: one of them
// empty or wider than 8 bits, or all three alike; for a picture whose 24-bit
// rows would pass 2^31 bytes, as the form has always been read; and when
// there is no memory for it.
std::unique_ptr<BitmapImage> DecodeUncompressed(const BmpLayout& bmp,
                                                const std::array<COLORREF, BitmapImage::kPaletteSize>& colours);
